#pragma once

#include <QString>
#include <QStringList>

namespace stadex {

// Key columns of every data table, after the table's own columns.
const QStringList &keyColumns();

// CREATE TABLE and CREATE INDEX statements of the eighteen data tables.
QStringList dataTablesDdl();

} // namespace stadex
