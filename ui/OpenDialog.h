// The file chooser of the "Обзор" buttons, OpenDialog1: its title and
// filters, file sizes and dates in Russian, columns wide enough for them,
// the folder it opens in, and name suggestions that leave the screen with
// the dialog.
#pragma once

#include <QString>

class QFileDialog;
class QWidget;

namespace plivona {

// Builds OpenDialog1.  Its filters: "Программы *.exe, *.com, *.bat" (shown
// first on Windows) and "Все (*.*)"; elsewhere a third, "Исполняемые файлы",
// shown first: the folders and the files the user may run.  It first opens
// in ProgramsFolder().  In its detail view the name column takes the room a
// wide dialog gives, and the size, kind and date columns are at least as
// wide as their titles and the texts they show.
QFileDialog* CreateOpenDialog(QWidget* parent);

// Where the programs are: the system's folder of programs (/usr/bin;
// "Program Files" on Windows).
QString ProgramsFolder();

// Turns the dialog to a field's path before it opens: to the path's folder,
// with its file chosen, when the path names a file (a full path, or a
// program's name found on the PATH); to the folder alone when only that is
// left.  For an empty field, or one naming nothing, the dialog stays where
// it was the last time (where the last file was chosen), at first in the
// programs' folder.
void ShowPathIn(QFileDialog* dialog, const QString& path);

// A file size as the dialog shows it: "1 байт", "3 байта", "1,5 КБ".
QString FileSizeText(qint64 bytes);

} // namespace plivona
