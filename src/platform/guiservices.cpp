/*
 * Puts the desktop behind the program's service interfaces: message boxes, Qt's own open-file
 * dialog, the desktop's file opener and the default printer, all installed once by
 * installGuiServices. Every box is parented to whatever window is active at that moment. Printing,
 * on paper or into a PDF, goes through paintLines, which writes the lines from the top in a
 * fixed-pitch font and starts a new page when the next line would not fit. The size and date texts
 * of the open-file dialog read the default QLocale, so they follow installRussianLocale.
 */
#include "platform/guiservices.h"

#include "platform/errors.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QFontMetrics>
#include <QIdentityProxyModel>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTranslator>
#include <QTreeView>
#include <QUrl>

namespace stadex {

namespace {
// May be null when no window of the program is active; the boxes then open without a parent.
QWidget *activeParent() { return QApplication::activeWindow(); }

void paintLines(QPrinter &printer, const QString &title, const QStringList &lines)
{
    QPainter painter;
    // When the painter cannot start on this printer, nothing is drawn and an Error goes to the
    // caller's error boundary.
    if (!painter.begin(&printer))
        throw Error(QStringLiteral("Не удалось начать печать."));
    painter.setFont(QFont(QStringLiteral("Courier New"), 10));
    const QFontMetrics metrics(painter.font());
    const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
    const int lineHeight = metrics.lineSpacing();
    int y = lineHeight;
    auto newPageIfFull = [&] {
        if (y + lineHeight > page.height()) {
            printer.newPage();
            y = lineHeight;
        }
    };
    // The title appears on the first page only, followed by one blank line, and is not checked
    // against the page height.
    if (!title.isEmpty()) {
        painter.drawText(0, y, title);
        y += 2 * lineHeight;
    }
    for (const QString &line : lines) {
        newPageIfFull();
        painter.drawText(0, y, line);
        y += lineHeight;
    }
    painter.end();
}

// The columns of size and date of the open-file dialog in the program's
// locale: Qt's file model writes them in the system's.
class FileColumns : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    // Only the display texts of the size and modified columns are rewritten; every other role and
    // column, and any source that is not a file-system model, passes through unchanged.
    QVariant data(const QModelIndex &index, int role) const override
    {
        enum { Size = 1, Modified = 3 };
        const auto *files = qobject_cast<const QFileSystemModel *>(sourceModel());
        if (role != Qt::DisplayRole || !files || (index.column() != Size && index.column() != Modified))
            return QIdentityProxyModel::data(index, role);
        // The file model's getters take its own indexes, so the proxy index is mapped back first.
        const QModelIndex source = mapToSource(index);
        if (index.column() == Modified)
            return QLocale().toString(files->lastModified(source), QLocale::ShortFormat);
        // Folders get an empty size text.
        return files->isDir(source) ? QString() : fileSizeText(files->size(source));
    }
};
} // namespace

void installRussianLocale()
{
    QLocale russian(QLocale::Russian, QLocale::Russia);
    russian.setNumberOptions(QLocale::OmitGroupSeparator);
    QLocale::setDefault(russian);
}

QString fileSizeText(qint64 bytes)
{
    // Example: 500 gives "500 байт"; 5000000 is 5000000 / 1024 / 1024 ≈ 4.77 with two decimals,
    // written by the default locale.
    if (bytes < 1024)
        return QStringLiteral("%1 байт").arg(bytes);
    return QLocale().formattedDataSize(bytes, 2, QLocale::DataSizeTraditionalFormat);
}

void GuiDialogs::information(const QString &text)
{
    QMessageBox::information(activeParent(), QStringLiteral("Информация"), text);
}

void GuiDialogs::finding(const QString &text)
{
    // Built by hand because the static helpers each carry an icon, and a finding has none.
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Информация"), text, QMessageBox::Ok,
                    activeParent());
    box.exec();
}

bool GuiDialogs::confirmYesNo(const QString &caption, const QString &text)
{
    // No is the default button, so Enter alone never answers Yes.
    return QMessageBox::question(activeParent(), caption, text,
                                 QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
        == QMessageBox::Yes;
}

bool GuiDialogs::confirmOkCancel(const QString &caption, const QString &text)
{
    // Cancel is the default button, so Enter alone never confirms.
    return QMessageBox::question(activeParent(), caption, text,
                                 QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel)
        == QMessageBox::Ok;
}

void GuiDialogs::message(const QString &text)
{
    QMessageBox::information(activeParent(), QStringLiteral("Stadex"), text);
}

void GuiDialogs::error(const QString &text)
{
    QMessageBox::critical(activeParent(), QStringLiteral("Ошибка"), text);
}

QString GuiDialogs::openFile(const QString &caption, const QString &directory,
                             const QString &filter)
{
    // Qt's own dialog, the same on every desktop, with its columns in the
    // program's locale.
    QFileDialog dialog(activeParent(), caption, directory, filter);
    // The proxy model and the lookup of the tree view below only work on Qt's own dialog, not on a
    // platform one.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setProxyModel(new FileColumns(&dialog));
    // The detail view is found by its object name; when it is not there, the column widths stay as
    // Qt sets them.
    if (auto *list = dialog.findChild<QTreeView *>(QStringLiteral("treeView"))) {
        // Room for a whole type and date.
        const QFontMetrics metrics = list->fontMetrics();
        const int margin = 2 * metrics.averageCharWidth();
        // A sample date and time in the program's locale sets the width of the date column (3);
        // the type column (2) gets the width of the word "Неизвестно".
        const QString latest =
            QLocale().toString(QDateTime(QDate(2000, 12, 28), QTime(23, 59)), QLocale::ShortFormat);
        list->header()->resizeSection(2, metrics.horizontalAdvance(QStringLiteral("Неизвестно")) + margin);
        list->header()->resizeSection(3, metrics.horizontalAdvance(latest) + margin);
    }
    if (dialog.exec() != QDialog::Accepted)
        return {};
    // value(0) gives an empty string when nothing is selected, the same as a cancel.
    return dialog.selectedFiles().value(0);
}

bool DesktopLauncher::open(const QString &path)
{
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

void installGuiServices()
{
    // Function statics outlive every window; the null clock keeps the system clock, because
    // installServices ignores null members.
    static GuiDialogs dialogs;
    static DesktopLauncher launcher;
    static DefaultPrinter printer;
    installServices({&dialogs, &launcher, nullptr, &printer});
}

bool installQtTranslations()
{
    // Remembers the installed translator, so later calls do nothing and return true.
    static QTranslator *translator = nullptr;
    if (translator)
        return true;
    // Owned by the application object, which must already exist; on failure it is deleted and the
    // next call tries again.
    auto *candidate = new QTranslator(QCoreApplication::instance());
    if (!candidate->load(QLocale(QLocale::Russian, QLocale::Russia), QStringLiteral("qtbase"),
                         QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))
        || !QCoreApplication::installTranslator(candidate)) {
        delete candidate;
        return false;
    }
    translator = candidate;
    return true;
}

void DefaultPrinter::print(const QString &title, const QStringList &lines)
{
    // With no default printer, the operator gets this Error before any printer object is made.
    if (QPrinterInfo::defaultPrinter().isNull())
        throw Error(QStringLiteral("Принтер по умолчанию не найден."));
    QPrinter printer(QPrinterInfo::defaultPrinter());
    printer.setDocName(title);
    paintLines(printer, title, lines);
}

void printLinesToPdf(const QString &pdfPath, const QString &title, const QStringList &lines)
{
    // Any failure to start the painter on the PDF is reported by paintLines as an Error.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdfPath);
    paintLines(printer, title, lines);
}

} // namespace stadex
