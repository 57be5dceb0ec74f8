// The file chooser of the "Обзор" buttons, OpenDialog1: its title and
// filters, file sizes and dates in Russian, and name suggestions that leave
// the screen with the dialog.
#pragma once

#include <QString>

class QFileDialog;
class QWidget;

namespace plivona {

// Builds OpenDialog1.  Its filters: "Программы *.exe, *.com, *.bat" (shown
// first on Windows) and "Все (*.*)"; elsewhere a third, "Исполняемые файлы",
// shown first: the folders and the files the user may run.
QFileDialog* CreateOpenDialog(QWidget* parent);

// A file size as the dialog shows it: "1 байт", "3 байта", "1,5 КБ".
QString FileSizeText(qint64 bytes);

} // namespace plivona
