#pragma once

#include <QString>

namespace stadex {

// A layout test runs once per font family that "Arial" may resolve to (the
// run names it in STADEX_ARIAL_FAMILY). Gives why this run cannot measure
// with that family, for a skip, or an empty text when it can (or when no
// family is asked for). Call it in initTestCase:
//     if (const QString why = arialFamilyMismatch(); !why.isEmpty())
//         QSKIP(qPrintable(why));
QString arialFamilyMismatch();

} // namespace stadex
