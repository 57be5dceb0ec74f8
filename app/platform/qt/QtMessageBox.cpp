/*
 * Maps the icon and owner onto a QMessageBox and runs it in a nested event loop, so timers and
 * other events are still handled before the call returns.
 */
#include "app/platform/qt/QtMessageBox.h"

#include <QApplication>
#include <QMessageBox>

namespace plivona {

void ShowQtMessageBox(const std::string& text, const std::string& caption, BoxIcon icon,
                      BoxOwner owner)
{
    QMessageBox::Icon qicon = QMessageBox::Information;
    switch (icon) {
    case BoxIcon::Error:
        qicon = QMessageBox::Critical;
        break;
    case BoxIcon::Warning:
        qicon = QMessageBox::Warning;
        break;
    case BoxIcon::Information:
        qicon = QMessageBox::Information;
        break;
    }
    QMessageBox box(qicon, QString::fromStdString(caption), QString::fromStdString(text),
                    QMessageBox::Ok);
    box.setObjectName(QStringLiteral("PlivonaMessageBox"));
    box.setWindowModality(Qt::ApplicationModal);
    // A box without an owner asks to stay on top; the flag is set before exec(), which shows the
    // box.
    if (owner == BoxOwner::None)
        box.setWindowFlag(Qt::WindowStaysOnTopHint);
    box.exec();
}

} // namespace plivona
