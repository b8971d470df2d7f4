#include "app/windows.h"

namespace stadex {

void receiveData(QWidget *, QPlainTextEdit *) { notAvailableYet("Принять данные"); }
void sendData(QWidget *, QPlainTextEdit *) { notAvailableYet("Отправить данные"); }
void archiveDatabase(QWidget *) { notAvailableYet("Создать архив БД"); }
void restoreDatabase(QWidget *) { notAvailableYet("Восстановить БД из архива"); }
void compactDatabase(QWidget *) { notAvailableYet("Сжать БД"); }
void clearDatabase(QWidget *) { notAvailableYet("Очистить БД"); }

} // namespace stadex
