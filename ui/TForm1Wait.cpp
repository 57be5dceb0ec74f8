// How the editor tells that a registration pass waits for the desktop's
// approval: its title, the tray icon's tooltip and, where a window may show
// then, the waiting window (TForm4).
#include "ui/TForm1.h"

#include "app/Title.h"
#include "ui/TForm4.h"

namespace plivona {

void TForm1::HotkeyWait(bool waiting)
{
    if (!m_waitWindow && !waiting)
        return;
    if (!m_waitWindow) {
        m_waitWindow = std::make_unique<TForm4>(m_services.hotkeyWaitWindowAllowed());
        connect(m_waitWindow.get(), &TForm4::Told, this, [this](bool told) {
            setWindowTitle(told ? QString::fromStdString(WaitingTitleText()) : m_clockTitle);
            if (TrayIcon1)
                TrayIcon1->setToolTip(trayTip());
        });
    }
    m_waitWindow->Waiting(waiting);
}

void TForm1::setClockTitle(const QString& title)
{
    m_clockTitle = title;
    if (!m_waitWindow || !m_waitWindow->told())
        setWindowTitle(title);
}

QString TForm1::trayTip() const
{
    if (m_waitWindow && m_waitWindow->told())
        return QStringLiteral("Plivona ждёт, когда рабочий стол разрешит кнопки.");
    return QStringLiteral("Plivona (Нажми ЛЕВУЮ ИЛИ ПРАВУЮ (есть разница)кнопку)");
}

} // namespace plivona
