// The yardstick for Plivona's memory: a minimal Qt tray application with the
// same windows and widgets (the program's own designer forms), pictures of
// the same sizes, a 500 ms clock in the editor's title and the same life at
// start: the splash shows for two seconds, then the editor is shown and sent
// to the tray.  It has none of the program's logic, files or hotkeys.
// With --dialogs its windows are made as Plivona makes them on Windows, of
// Qt's Dialog type (Qt probes the graphics adapter through Direct3D for the
// first window of its plain Window type).  With --tray-only it is smaller
// still: the tray icon alone, no window.
#include "ui_Form1.h"
#include "ui_Form2.h"
#include "ui_Form3.h"

#include <QApplication>
#include <QByteArray>
#include <QDateTime>
#include <QDialog>
#include <QIcon>
#include <QPixmap>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QWidget>

namespace {

QPixmap Plain(int w, int h, Qt::GlobalColor color)
{
    QPixmap pixmap(w, h);
    pixmap.fill(color);
    return pixmap;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    if (argc > 1 && QByteArray(argv[1]) == "--tray-only") {
        QIcon icon;
        icon.addPixmap(Plain(16, 16, Qt::darkGreen));
        icon.addPixmap(Plain(32, 32, Qt::darkGreen));
        QSystemTrayIcon tray(icon);
        tray.setToolTip(QStringLiteral("tray"));
        tray.show();
        return app.exec();
    }

    const bool dialogs = argc > 1 && QByteArray(argv[1]) == "--dialogs";
    QWidget splash;
    Ui::Form2 splashUi;
    splashUi.setupUi(&splash);
    if (dialogs)
        splash.setWindowFlags(Qt::Dialog);
    splashUi.Image1->setPixmap(Plain(114, 116, Qt::darkBlue));
    splash.show();

    QWidget editor;
    Ui::Form1 editorUi;
    editorUi.setupUi(&editor);
    if (dialogs)
        editor.setWindowFlags(Qt::Dialog);
    editorUi.Image1->setPixmap(Plain(706, 253, Qt::gray));

    QDialog report;
    Ui::Form3 reportUi;
    reportUi.setupUi(&report);

    QIcon icon;
    icon.addPixmap(Plain(16, 16, Qt::darkGreen));
    icon.addPixmap(Plain(32, 32, Qt::darkGreen));
    QSystemTrayIcon tray(icon);
    tray.setToolTip(QStringLiteral("tray"));
    tray.show();

    int ticks = 0;
    QTimer clock;
    clock.setInterval(500);
    QObject::connect(&clock, &QTimer::timeout, [&] {
        editor.setWindowTitle(QDateTime::currentDateTime().toString());
        if (++ticks == 4) {
            splash.hide();
            editor.show();
            editor.hide();
        }
    });
    clock.start();
    return app.exec();
}
