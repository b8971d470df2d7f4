/*
 * Builds the fixed-size About dialog: a sunken panel with a drawn badge on the left and a column
 * of labels on the right, and below it a default OK button that accepts the dialog. The two
 * anonymous helpers paint the badge in memory and make named labels owned by the panel. The
 * constructor then nests them through box layouts.
 */
#include "app/aboutbox.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace stadex {

namespace {
// The program picture: a plain badge with the program's initial.
QPixmap programPicture()
{
    // The picture is painted at exactly the size the icon label is fixed to below (65 by 57), so
    // setScaledContents never stretches it.
    QPixmap picture(65, 57);
    picture.fill(QColor(0, 102, 153));
    QPainter painter(&picture);
    painter.setPen(Qt::white);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(36);
    font.setBold(true);
    painter.setFont(font);
    // Centring in the whole pixmap rectangle puts the single letter in the middle of the badge
    // whatever the font's metrics.
    painter.drawText(picture.rect(), Qt::AlignCenter, QStringLiteral("S"));
    return picture;
}

// The parent takes ownership of the label, so callers never delete it; the object name lets it be
// found by name.
QLabel *label(const QString &text, const char *name, QWidget *parent)
{
    auto *result = new QLabel(text, parent);
    result->setObjectName(QString::fromLatin1(name));
    return result;
}
} // namespace

TAboutBox::TAboutBox(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(QStringLiteral("About"));
    // The dialog cannot be resized, so the layouts below must fit within 298 by 213.
    setFixedSize(298, 213);

    auto *panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Sunken);

    auto *icon = label(QString(), "ProgramIcon", panel);
    icon->setFixedSize(65, 57);
    icon->setScaledContents(true);
    icon->setPixmap(programPicture());

    auto *title = new QHBoxLayout;
    title->addWidget(label(QStringLiteral("АРМ"), "ProductName", panel));
    title->addWidget(label(QStringLiteral("\"Stadex\""), "ProductTitle", panel));
    // The stretch keeps both title labels packed to the left instead of spread across the row.
    title->addStretch();

    auto *comments = new QHBoxLayout;
    comments->addWidget(label(QStringLiteral("Comments: "), "Comments", panel));
    comments->addWidget(label(QStringLiteral("2009-2011"), "Copyright", panel));
    comments->addStretch();

    auto *text = new QVBoxLayout;
    text->addWidget(label(QStringLiteral("Product Name"), "ProductNameCaption", panel));
    text->addLayout(title);
    text->addWidget(label(QStringLiteral("Version 1.1.1"), "Version", panel));
    text->addLayout(comments);

    auto *inside = new QHBoxLayout(panel);
    inside->addWidget(icon, 0, Qt::AlignTop);
    // Stretch factor 1 gives the text column all spare width, while the icon keeps its fixed size
    // at the top.
    inside->addLayout(text, 1);

    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("OKButton"));
    // As the default button, OK is pressed by Enter, which accepts the dialog.
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(panel, 1);
    layout->addWidget(ok, 0, Qt::AlignHCenter);
}

} // namespace stadex
