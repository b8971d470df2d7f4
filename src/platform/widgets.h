#pragma once

#include <QComboBox>
#include <QString>

namespace stadex {

// A list the operator may pick from or type into; typed text is never added
// to the items.
inline QComboBox *editableList(QWidget *parent, const QString &objectName)
{
    auto *list = new QComboBox(parent);
    list->setObjectName(objectName);
    list->setEditable(true);
    list->setInsertPolicy(QComboBox::NoInsert);
    return list;
}

} // namespace stadex
