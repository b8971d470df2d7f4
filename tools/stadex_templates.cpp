// Writes the workbook templates into the folder given on the command line.
// The build runs it and puts the files beside the program.

#include "export/exporttemplate.h"
#include "platform/errors.h"
#include "refbooks/statusreport.h"
#include "summary/summarytemplate.h"
#include "workbook/layout.h"

#include <QCoreApplication>
#include <QDir>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 2) {
        QTextStream(stderr) << "usage: stadex_templates OUTPUT_FOLDER\n";
        return 2;
    }
    const QList<stadex::WorkbookLayout> workbooks{stadex::exportWorkbookLayout(),
                                                 stadex::summaryWorkbookLayout(),
                                                 stadex::statusWorkbookLayout()};
    try {
        QDir().mkpath(args[1]);
        for (const stadex::WorkbookLayout &book : workbooks)
            stadex::writeWorkbook(QDir(args[1]).filePath(book.fileName), book);
    } catch (const stadex::Error &e) {
        QTextStream(stderr) << e.message() << '\n';
        return 1;
    }
    return 0;
}
