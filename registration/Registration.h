// Registering and withdrawing all seventeen hotkeys, all or nothing.
#pragma once

#include "app/platform/Services.h"
#include "bindings/BindingFields.h"
#include "bindings/BindingTable.h"
#include "bindings/TextFile.h"

#include <array>
#include <functional>
#include <string>

namespace plivona {

inline constexpr std::string_view kBoxCaption = "  Plivona";
inline constexpr std::string_view kRegisteredText = " Кнопки успешно установленны! ";
inline constexpr std::string_view kRegisterFailedText = "    Ошибка в установке кнопок!    ";
inline constexpr std::string_view kUnregisteredText = "  Кнопки отключены!  ";

// The report window, as registration needs it.
class ReportWindow {
public:
    virtual ~ReportWindow() = default;
    virtual void setReportLines(const Lines& lines) = 0;
    // Shows the window modally and returns when the user has closed it.
    virtual void showModal() = 0;
};

class Registration {
public:
    // `now` gives the current date and time as the program writes it.
    Registration(Services& services, BindingFields& fields, std::function<std::string()> now);

    // The report window exists only after the main window; until it is set a
    // loud failure shows no report window.
    void setReportWindow(ReportWindow* window) { m_reportWindow = window; }
    // Folder of "error.pvo" ("" for the current directory).
    void setReportFolder(std::string folder) { m_reportFolder = std::move(folder); }

    // Registers every binding in registration order.  Unbound launch and
    // open bindings lose their target text, unchecked commands get "Нет" in
    // both fields.  True when all 17 are good; otherwise nothing stays
    // registered.  The loud form tells the user the outcome.  One pass at a
    // time: while a pass waits for the system's answer (a desktop asking
    // the user to approve), another RegisterAll or UnregisterAll does
    // nothing and answers false.
    bool RegisterAll(bool loud);
    // The program ends while a pass waits: the system withdraws its request,
    // and that pass ends with nothing registered and nothing shown.
    void AbandonPass();
    bool passPending() const { return m_passPending; }
    // Hotkeys of an active set the system took back for good (`ids`,
    // `reason` one line for the user): the set fails as a loud pass fails,
    // with those slots marked, and nothing stays registered.
    void HotkeysLost(const std::vector<int>& ids, const std::string& reason);
    // Withdraws all 17 ids in registration order.
    void UnregisterAll(bool loud);

    bool hotkeysActive() const { return m_hotkeysActive; }
    const std::array<bool, kSlotCount>& slotOk() const { return m_slotOk; }

private:
    Services::HotKeyRequest requestFor(const BindingSlot& slot) const;
    void WithdrawAll(bool loud);
    // The loud failure: the box, error.pvo and the report window, with
    // `reason` as one more line where it is not empty; nothing stays
    // registered.
    void ReportFailure(const std::string& reason);
    // `refusal`: the backend's reason for refusing everything or for this
    // pass's refusals, or empty.
    void BuildCheckReport(const std::string& refusal);

    Services& m_services;
    BindingFields& m_fields;
    std::function<std::string()> m_now;
    ReportWindow* m_reportWindow = nullptr;
    std::string m_reportFolder;
    bool m_hotkeysActive = false;
    bool m_passPending = false; // waiting for the system's answers
    bool m_abandoned = false;   // the pending pass is given up
    std::array<bool, kSlotCount> m_slotOk{};
};

} // namespace plivona
