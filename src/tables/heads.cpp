/*
 * Builds the printed heads of tables 1 and 2 and hands them out by table ordinal. A head is a set
 * of drawings, each a rectangle on the page holding ruled lines and placed texts, plus the page x
 * of each body column and the page y of each body row where the cells stand. Each head is
 * assembled by a plain builder function from literal coordinates. pageHead builds both heads once
 * and returns a shared empty head for every other ordinal.
 */
#include "tables/heads.h"

#include <QHash>

namespace stadex {

namespace {

// Takes y first so that a horizontal rule reads as its height followed by its span; vLine does the
// same for x.
QLine hLine(int y, int x1, int x2) { return QLine(x1, y, x2, y); }
QLine vLine(int x, int y1, int y2) { return QLine(x, y1, x, y2); }

// Table 1: column head above the grid, row captions on its left.
PageHead headOfTable1()
{
    // The column head's drawing sits at page (0, 48) and is 873 by 89; every line and text below
    // stays inside that extent.
    HeadImage columns{QStringLiteral("Image1"), QRect(0, 48, 873, 89), {}, {}};
    // The three full-width rules are the top edge, the rule above the number row at y 72, and the
    // bottom edge.
    for (int y : {2, 70, 87})
        columns.lines << hLine(y, 2, 871);
    // The shorter rules at y 22 and 44 span only the grouped columns and split each group caption
    // from its subcolumns.
    columns.lines << hLine(22, 250, 608) << hLine(44, 250, 871);
    for (int x : {2, 170, 250, 608, 745, 871})
        columns.lines << vLine(x, 2, 87);
    // Starts at y 22, below the group caption, and splits "по породности" from "по классам".
    columns.lines << vLine(393, 22, 87);
    for (int x : {322, 465, 537, 670, 797})
        columns.lines << vLine(x, 44, 87);
    columns.texts = {
        {{15, 15}, QStringLiteral("Группы животных")},
        {{172, 5}, QStringLiteral("Всего пробо-")},
        {{172, 17}, QStringLiteral("нитировано,")},
        {{185, 29}, QStringLiteral("гол.")},
        {{320, 5}, QStringLiteral("В том числе распределение ")},
        {{270, 30}, QStringLiteral("по породности,гол.")},
        {{450, 30}, QStringLiteral("по классам,гол.")},
        {{255, 45}, QStringLiteral("ч/п и 4")},
        {{255, 57}, QStringLiteral("поколения")},
        {{330, 45}, QStringLiteral("3 поко-")},
        {{330, 57}, QStringLiteral("ления")},
        {{400, 45}, QStringLiteral("Элита-")},
        {{400, 57}, QStringLiteral("рекорд")},
        {{470, 45}, QStringLiteral("Элита")},
        {{542, 45}, QStringLiteral("1 класс")},
        {{615, 45}, QStringLiteral("Всего")},
        {{675, 45}, QStringLiteral("в т.ч. за отчет")},
        {{675, 57}, QStringLiteral("ный период")},
        {{629, 5}, QStringLiteral("Исследовано")},
        {{615, 17}, QStringLiteral("иммуногенетически,")},
        {{647, 30}, QStringLiteral("гол.")},
        {{760, 5}, QStringLiteral("Записано")},
        {{760, 17}, QStringLiteral("в ГКПЖ,")},
        {{769, 30}, QStringLiteral("гол.")},
        {{750, 45}, QStringLiteral("Всего")},
        {{800, 45}, QStringLiteral("в т.ч. за отчет")},
        {{800, 57}, QStringLiteral("ный период")},
        {{75, 72}, QStringLiteral("А")},
    };
    // Gives the left x of each column number; entry i is drawn as the number i + 1, so 195 carries
    // "1" and 830 carries "10". There are ten entries, one per body column, like cellLefts.
    const int numberLefts[] = {195, 280, 345, 417, 487, 560, 630, 700, 770, 830};
    for (int i = 0; i < 10; ++i)
        columns.texts << HeadText{{numberLefts[i], 72}, QString::number(i + 1)};

    // The row captions drawing starts at page y 136, under the column head, and is 171 wide, which
    // is the width of the caption column.
    HeadImage rows{QStringLiteral("Image2"), QRect(0, 136, 171, 257), {}, {}};
    rows.lines << vLine(2, 0, 255) << vLine(170, 0, 255) << hLine(255, 2, 170);
    rows.texts = {
        {{15, 5}, QStringLiteral("Всего КРС")},
        {{7, 25}, QStringLiteral("В том числе")},
        {{7, 47}, QStringLiteral("Быки-производители")},
        {{7, 77}, QStringLiteral("Ремонтные бычки 10-12 мес.")},
        {{7, 107}, QStringLiteral("Коровы")},
        {{7, 137}, QStringLiteral("Нетели")},
        {{7, 167}, QStringLiteral("Телки 10-12 мес.")},
        {{7, 197}, QStringLiteral("Телки 12-18 мес.")},
        {{7, 227}, QStringLiteral("Телки старше 18 мес.")},
    };

    PageHead head;
    head.images = {columns, rows};
    head.cellLefts = {184, 264, 336, 408, 480, 552, 616, 688, 752, 816};
    // Gives eight body rows 32 apart, from 140 to 364 (140 + 7 × 32). The captions list has nine
    // texts because "В том числе" is a subheading with no row of cells.
    for (int top = 140; top <= 364; top += 32)
        head.cellTops << top;
    return head;
}

// Table 2: row captions on the left of its one column of cells.
PageHead headOfTable2()
{
    HeadImage captions{QStringLiteral("Image3"), QRect(0, 48, 313, 409), {}, {}};
    // Draws the four sides of the frame around all captions.
    captions.lines << QLine(2, 2, 312, 2) << QLine(2, 2, 2, 408) << QLine(312, 2, 312, 408)
                   << QLine(2, 408, 312, 408);
    const QList<QPair<int, const char *>> texts{
        {10, "Количество коров, гол."},
        {30, "В том числе по отелам"},
        {60, "1-ый отел всего"},
        {90, "Из них с незаконченной лактацией"},
        {120, "2-ой отел, гол. "},
        {150, "3-ой отел, гол. "},
        {180, "4-5 отел, гол. "},
        {212, "6-7 отел, гол. "},
        {244, "8-9 отел, гол. "},
        {274, "10 и старше, гол. "},
        {306, "Средний возраст в отелах"},
        {336, "Количество нетелей,переведенных в основное стадо, гол. "},
        {366, "Средний возраст при 1-ом отеле, дней"},
    };
    // Places every caption at x 7 at its own y; the pairs keep the captions in order from top to
    // bottom.
    for (const auto &[y, text] : texts)
        captions.texts << HeadText{{7, y}, QString::fromUtf8(text)};

    PageHead head;
    head.images = {captions};
    // There is a single body column at page x 336, right of the 313-wide captions drawing.
    head.cellLefts = {336};
    // There are twelve row tops for thirteen captions, because "В том числе по отелам" heads a
    // group and takes no cell.
    head.cellTops = {56, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416};
    return head;
}

} // namespace

const PageHead &pageHead(int ordinal)
{
    // Function-local statics are built on the first call only, so both heads are assembled once;
    // only ordinals 1 and 2 have a head.
    static const QHash<int, PageHead> heads{{1, headOfTable1()}, {2, headOfTable2()}};
    static const PageHead none;
    const auto found = heads.constFind(ordinal);
    // Any other ordinal gets the static empty head, whose isEmpty() is true; the returned
    // reference stays valid for the program's lifetime.
    return found == heads.cend() ? none : *found;
}

} // namespace stadex
