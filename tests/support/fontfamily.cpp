#include "fontfamily.h"

#include <QFont>
#include <QFontInfo>
#include <QRegularExpression>

namespace stadex {

QString arialFamilyMismatch()
{
    const QString wanted = qEnvironmentVariable("STADEX_ARIAL_FAMILY");
    if (wanted.isEmpty())
        return QString();
    QFont arial(QStringLiteral("Arial"));
    arial.setPixelSize(12);
    // Qt names the foundry after the family where two foundries make it:
    // "Nimbus Sans [urw]".
    QString got = QFontInfo(arial).family();
    got.remove(QRegularExpression(QStringLiteral("\\s*\\[[^]]*\\]$")));
    if (got.compare(wanted, Qt::CaseInsensitive) == 0)
        return QString();
    // The words the test registration reports as a skip.
    return QStringLiteral("font family not installed: \"Arial\" resolves to %1, not to %2")
        .arg(got, wanted);
}

} // namespace stadex
