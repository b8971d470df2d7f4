#pragma once

#include <QDialog>

namespace stadex {

// The About box: the program's name, version and years.
class TAboutBox : public QDialog {
    Q_OBJECT
public:
    explicit TAboutBox(QWidget *parent = nullptr);
};

} // namespace stadex
