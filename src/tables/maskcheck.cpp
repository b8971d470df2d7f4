#include "tables/maskcheck.h"

#include "platform/errors.h"

namespace stadex {

namespace {
bool isMaskDigit(QChar c) { return c == u'0' || c == u'9'; }

bool isAsciiDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// Digits before the comma, digits after it and whether there is one; false
// when the text holds anything else (a sign, a second comma, a letter).
bool splitNumber(const QString &text, int &whole, int &places, bool &comma)
{
    whole = places = 0;
    comma = false;
    for (const QChar c : text) {
        if (c == u',') {
            if (comma)
                return false;
            comma = true;
        } else if (isAsciiDigit(c)) {
            (comma ? places : whole) += 1;
        } else {
            return false;
        }
    }
    return whole + places > 0;
}

[[noreturn]] void refuse(const CellSpec &cell, const QString &text)
{
    if (cell.kind == ValueKind::Decimal)
        throw ConversionError::floating(text);
    throw ConversionError::integer(text);
}
} // namespace

void checkAgainstMask(const CellSpec &cell, const QString &text)
{
    if (cell.editor == CellEditor::ReadOnly || cell.editor == CellEditor::LineList)
        return;
    const QString trimmed = text.trimmed();
    int whole = 0;
    int places = 0;
    bool comma = false;
    if (!splitNumber(trimmed, whole, places, comma))
        refuse(cell, trimmed);

    if (cell.editor == CellEditor::Plain) {
        if (trimmed.size() > 5)
            refuse(cell, trimmed);
        return;
    }
    // The places the mask gives before and after its comma.
    const QString pattern = cell.mask.section(u';', 0, 0);
    const int maskComma = int(pattern.indexOf(u','));
    int maskWhole = 0;
    int maskPlaces = 0;
    for (int i = 0; i < pattern.size(); ++i)
        if (isMaskDigit(pattern.at(i)))
            (maskComma >= 0 && i > maskComma ? maskPlaces : maskWhole) += 1;
    if (whole > maskWhole || places > maskPlaces || (comma && maskComma < 0))
        refuse(cell, trimmed);
}

} // namespace stadex
