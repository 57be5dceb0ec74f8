// The program's pictures: the splash image, the about page image and the
// application icon. All of them are drawn at run time; the program ships no
// image files.
#pragma once

#include <QIcon>
#include <QPixmap>

namespace plivona {

// The splash window's picture (Form2's Image1): 114 x 116 pixels with the
// program's name, its version and an author line.
QPixmap SplashPicture();

// The about page's picture (Form1's Image1 on TabSheet5): 706 x 253 pixels,
// the program's name, version and author line in large lettering on grey,
// and "Программа бесплатная." in small yellow letters at the bottom edge.
QPixmap AboutPicture();

// The mail buttons' glyph: the desktop theme's "mail-send" icon, or else a
// drawn envelope.
QIcon MailIcon();

// The program's icon (windows and tray): a key cap carrying a "P", drawn at
// 16 x 16 and 32 x 32 pixels.
QIcon AppIcon();

// The same key cap drawn at size x size pixels, for the icon files of the
// desktop's icon theme.
QPixmap AppIconPixmap(int size);

}  // namespace plivona
