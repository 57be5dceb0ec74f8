// The file chooser of the "Обзор" buttons, OpenDialog1: its title and
// filters, file sizes and dates in Russian, and name suggestions that leave
// the screen with the dialog.
#pragma once

#include <QString>

class QFileDialog;
class QWidget;

namespace plivona {

// Builds OpenDialog1.  Its filters: "Программы *.exe, *.com, *.bat" (shown
// first) and "Все (*.*)".
QFileDialog* CreateOpenDialog(QWidget* parent);

// A file size as the dialog shows it: "1 байт", "3 байта", "1,5 КБ".
QString FileSizeText(qint64 bytes);

} // namespace plivona
