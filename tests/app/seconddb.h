#pragma once

#include "platform/datamodule.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QUuid>

namespace stadex {

// A second, empty workstation database at the given path, with no settings
// row; the working connection is left as it was.
inline void makeSecondDatabase(const QString &path)
{
    TDataMdl::createDatabase(path);
    const QString name = QStringLiteral("second-") + QUuid::createUuid().toString();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        db.open();
        QSqlQuery query(db);
        // The data tables come from the table registry; make sure the one a
        // workstation database is recognised by is there.
        query.exec(QStringLiteral("create table if not exists tabl1 (kobl INTEGER)"));
        query.exec(QStringLiteral("insert into spobl (kod, kodb, im, okrug) values (77, 'ТСТ', 'Тестовая область', 1)"));
        query.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

} // namespace stadex
