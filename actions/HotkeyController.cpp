/*
 * Connects the backend's callbacks to the registration and the dispatcher for as long as the
 * controller lives. A notice passes through the member ApplicationEvents1Message, which adds the
 * error handling, to the free function of the same name; lost hotkeys go to the registration
 * without that step.
 */
#include "actions/HotkeyController.h"

#include <exception>

namespace plivona {

HotkeyController::HotkeyController(Services& services, BindingFields& fields,
                                   std::function<void(const std::string&)> setHelpPane,
                                   std::function<std::string()> now)
    : m_services(services),
      m_fields(fields),
      m_registration(services, fields, std::move(now)),
      m_commands(services, std::move(setHelpPane))
{
    m_services.setNoticeHandler([this](std::uint32_t message, std::uint32_t wParam) {
        bool handled = false;
        ApplicationEvents1Message({message, wParam}, handled);
    });
    m_services.setHotkeysLostHandler(
        [this](const std::vector<int>& ids, const std::string& reason) {
            m_registration.HotkeysLost(ids, reason);
        });
}

HotkeyController::~HotkeyController()
{
    // Both handlers hold `this`, so they are emptied before the members go; deliverHotkey drops a
    // press that finds no handler.
    m_services.setNoticeHandler({});
    m_services.setHotkeysLostHandler({});
}

void HotkeyController::ApplicationEvents1Message(const Message& msg, bool& handled)
{
    try {
        plivona::ApplicationEvents1Message(msg, handled, m_fields, m_commands, m_services);
    } catch (const std::exception& error) {
        m_services.showError(error.what());
    } catch (...) {
        m_services.showError("Unexpected error");
    }
}

} // namespace plivona
