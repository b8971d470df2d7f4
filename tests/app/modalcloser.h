#pragma once

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <functional>

namespace stadex {

// Closes every modal window that opens while it lives, after letting the test
// look at it, so a command that shows a window modally returns by itself.
class ModalCloser : public QObject {
public:
    explicit ModalCloser(std::function<void(QWidget *)> inspect = {}) : m_inspect(std::move(inspect))
    {
        connect(&m_timer, &QTimer::timeout, this, [this] {
            QWidget *modal = QApplication::activeModalWidget();
            if (!modal || modal == m_last)
                return;
            m_last = modal;
            seen.append(modal);
            if (m_inspect)
                m_inspect(modal);
            if (auto *dialog = qobject_cast<QDialog *>(modal))
                dialog->reject();
            else
                modal->close();
            m_last = nullptr;
        });
        m_timer.start(10);
    }
    QList<QPointer<QWidget>> seen;

private:
    std::function<void(QWidget *)> m_inspect;
    QTimer m_timer;
    QWidget *m_last = nullptr;
};

} // namespace stadex
