/*
 * Every call returns a refusal message, leaving written false and nothing stored.
 */
#include "entry/saveengine.h"

namespace stadex {

SaveReport saveTable(int, const CellTexts &)
{
    SaveReport report;
    report.refusal.message = QStringLiteral("Сохранение этой таблицы пока недоступно.");
    return report;
}

} // namespace stadex
