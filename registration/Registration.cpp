#include "registration/Registration.h"

#include "bindings/KeyNames.h"
#include "registration/Description.h"
#include "registration/Report.h"

#include <algorithm>

namespace plivona {

Registration::Registration(Services& services, BindingFields& fields,
                           std::function<std::string()> now)
    : m_services(services), m_fields(fields), m_now(std::move(now))
{
}

Services::HotKeyRequest Registration::requestFor(const BindingSlot& slot) const
{
    const int vk = KeyNameToCode(m_fields.text(slot.keyField), kKeyName);
    const int modifiers = KeyNameToCode(m_fields.text(slot.modifierField), kModifierName);
    const std::string target =
        slot.section == Section::Command ? std::string() : m_fields.text(slot.targetField);
    return {slot.hotkeyId, static_cast<unsigned>(modifiers), vk, BindingDescription(slot, target)};
}

bool Registration::RegisterAll(bool loud)
{
    if (m_passPending)
        return false;
    // The pass asks the system for every combination at once; a slot that
    // binds nothing is good as it is.
    const std::string none(kNone);
    std::vector<Services::HotKeyRequest> requests;
    std::vector<std::size_t> requested;
    for (std::size_t i = 0; i < kSlots.size(); ++i) {
        const BindingSlot& slot = kSlots[i];
        bool ask = true;
        switch (slot.section) {
        case Section::Launch:
        case Section::Open:
            if (m_fields.text(slot.modifierField) == none && m_fields.text(slot.keyField) == none) {
                ask = false;
                m_fields.setText(slot.targetField, std::string());
            }
            break;
        case Section::Command:
            if (!m_fields.checked(slot.targetField)) {
                ask = false;
                m_fields.setText(slot.modifierField, none);
                m_fields.setText(slot.keyField, none);
            }
            break;
        case Section::Info:
            break;
        }
        m_slotOk[i] = !ask;
        if (!ask)
            continue;
        requests.push_back(slot.section == Section::Info
                               ? Services::HotKeyRequest{slot.hotkeyId, kInfoModifiers, kInfoKey,
                                                         BindingDescription(slot, std::string())}
                               : requestFor(slot));
        requested.push_back(i);
    }
    m_passPending = true;
    m_abandoned = false;
    const std::vector<bool> answers = m_services.registerHotKeys(requests);
    m_passPending = false;
    if (m_abandoned) {
        WithdrawAll(false);
        return false;
    }
    for (std::size_t k = 0; k < requested.size(); ++k)
        m_slotOk[requested[k]] = k < answers.size() && answers[k];

    bool allGood = true;
    for (bool ok : m_slotOk)
        allGood = allGood && ok;
    if (allGood) {
        m_hotkeysActive = true;
        if (loud)
            m_services.messageBox(std::string(kRegisteredText), std::string(kBoxCaption),
                                  BoxIcon::Information, BoxOwner::None);
        return true;
    }

    // A backend that refuses every combination says why, in one more line,
    // and so does one that knows why it refused some in this pass.
    if (loud) {
        const std::string refusal = m_services.hotkeyRefusal();
        ReportFailure(refusal.empty() ? m_services.hotkeyPassReason() : refusal);
    } else {
        WithdrawAll(false);
    }
    return false;
}

void Registration::AbandonPass()
{
    if (!m_passPending || m_abandoned)
        return;
    m_abandoned = true;
    m_services.abandonHotkeyPass();
}

void Registration::ReportFailure(const std::string& reason)
{
    std::string text(kRegisterFailedText);
    if (!reason.empty())
        text += "\n" + reason;
    m_services.messageBox(text, std::string(kBoxCaption), BoxIcon::Error, BoxOwner::None);
    BuildCheckReport(reason);
    WithdrawAll(false);
    if (m_reportWindow)
        m_reportWindow->showModal();
}

void Registration::HotkeysLost(const std::vector<int>& ids, const std::string& reason)
{
    if (!m_hotkeysActive)
        return;
    for (std::size_t i = 0; i < kSlots.size(); ++i)
        if (std::find(ids.begin(), ids.end(), kSlots[i].hotkeyId) != ids.end())
            m_slotOk[i] = false;
    // The set is off from here on, whatever the boxes do.
    m_hotkeysActive = false;
    ReportFailure(reason);
}

void Registration::UnregisterAll(bool loud)
{
    if (m_passPending)
        return;
    WithdrawAll(loud);
    m_services.hotkeysSwitchedOff();
}

void Registration::WithdrawAll(bool loud)
{
    for (const auto& slot : kSlots)
        m_services.unregisterHotKey(slot.hotkeyId);
    m_hotkeysActive = false;
    if (loud)
        m_services.messageBox(std::string(kUnregisteredText), std::string(kBoxCaption),
                              BoxIcon::Information, BoxOwner::None);
}

void Registration::BuildCheckReport(const std::string& refusal)
{
    Lines report = ComposeCheckReport(m_fields, m_slotOk, m_now ? m_now() : std::string(),
                                      m_services.systemVersion());
    // Needs a report of at least 31 lines. The copy is taken before the window's extra lines are
    // added, and it drops the 32nd line, which the window still shows.
    const Lines fileLines(report.begin(), report.begin() + kReportFileLines);
    // Folder and name are joined as they are, so a non-empty folder must end with its separator.
    const std::string path = m_reportFolder + std::string(kReportFileName);
    const bool saved = SaveLines(path, fileLines).ok();
    // Why the backend refused everything, or the pass's refusals: in the
    // window only, so that the file keeps its lines.
    if (!refusal.empty())
        report.push_back(refusal);
    // A report that cannot be saved is still shown; its last line says so.
    if (!saved)
        report.push_back(ReportFileFailedLine());
    if (m_reportWindow)
        m_reportWindow->setReportLines(report);
}

} // namespace plivona
