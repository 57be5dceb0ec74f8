/*
 * Gives a modifier mask and virtual-key code the text a portal shortcut is requested with, and
 * checks the desktop's answers against that text. PortalTrigger alone makes the spelling: the
 * shortcut id wraps it, and the two reverse lookups try combinations through it until one matches,
 * so they accept exactly what it can produce. Answers are tied to requests by id, and descriptions
 * are compared after both sides are brought to one spelling. Nothing is kept between calls; the
 * caller passes in each answer.
 */
#include "app/platform/portal/PortalTriggers.h"

#include "app/platform/Services.h"
#include "bindings/BindingTable.h"
#include "bindings/KeyNames.h"

#include <algorithm>
#include <charconv>
#include <utility>
#include <vector>

namespace plivona {
namespace {

// The keysym name of a key of the key table.
std::optional<std::string> KeySymbolName(int vk)
{
    // Virtual-key codes of letters equal their ASCII codes, so the cast is the whole conversion:
    // 75 gives "K".
    if (vk >= 'A' && vk <= 'Z')
        return std::string(1, static_cast<char>(vk));
    // 112 - 111 = 1 gives "F1", and 123 gives "F12".
    if (vk >= 112 && vk <= 123) // F1..F12
        return "F" + std::to_string(vk - 111);
    switch (vk) {
    case 13:
        return "Return";
    case 16:
        return "Shift_L";
    case 17:
        return "Control_L";
    case 18:
        return "Alt_L";
    case 27:
        return "Escape";
    // A key without a name here has no trigger, so both reverse lookups miss it as well.
    default:
        return std::nullopt;
    }
}

} // namespace

std::optional<std::string> PortalTrigger(unsigned modifiers, int vk)
{
    // Bits above 7 must be refused here: the tests below would ignore them, and two different
    // masks would then share one trigger and one id.
    if (IsNoCombination(modifiers, vk) || modifiers > 7 || !IsKeyCode(vk))
        return std::nullopt;
    const std::optional<std::string> key = KeySymbolName(vk);
    if (!key)
        return std::nullopt;
    // The order of these three tests is part of the id, since ids and reverse lookups compare
    // exact text. Mask 3 with key 75 gives "CTRL+ALT+K".
    std::string trigger;
    if (modifiers & kModControl)
        trigger += "CTRL+";
    if (modifiers & kModAlt)
        trigger += "ALT+";
    if (modifiers & kModShift)
        trigger += "SHIFT+";
    return trigger + *key;
}

std::string PortalShortcutId(std::string_view trigger)
{
    return "hotkey-" + std::string(trigger);
}

std::optional<std::string> TriggerOfShortcut(std::string_view shortcutId)
{
    constexpr std::string_view kPrefix = "hotkey-";
    // substr clamps its length, so an id shorter than the prefix compares unequal instead of
    // throwing.
    if (shortcutId.substr(0, kPrefix.size()) != kPrefix)
        return std::nullopt;
    const std::string trigger(shortcutId.substr(kPrefix.size()));
    // Only a trigger the program itself makes.
    for (unsigned modifiers = 0; modifiers <= (kModAlt | kModControl | kModShift); ++modifiers)
        for (int vk = 0; vk < 256; ++vk)
            if (PortalTrigger(modifiers, vk) == trigger)
                return trigger;
    // Reached by "hotkey-ALT+CTRL+K" too: the keys are right, but PortalTrigger never writes them
    // in that order.
    return std::nullopt;
}

namespace {

// A trigger's parts in one spelling: upper case, the modifiers sorted, the
// key last; each key under one name.
std::optional<std::vector<std::string>> TriggerParts(std::string_view text)
{
    // Looked up after upper-casing, so the aliases must be in upper case.
    static constexpr std::pair<std::string_view, std::string_view> kSameKey[] = {
        {"CONTROL", "CTRL"}, {"CONTROL_L", "CTRL"}, {"PRIMARY", "CTRL"}, {"ALT_L", "ALT"},
        {"SHIFT_L", "SHIFT"}, {"ESC", "ESCAPE"},     {"ENTER", "RETURN"},
    };
    std::vector<std::string> parts;
    std::size_t start = 0;
    // The bound is <= so that empty text and a trailing plus still yield one empty piece, which is
    // refused below: "CTRL+" has length 5 and comes round again with start 5.
    while (start <= text.size()) {
        const std::size_t plus = text.find('+', start);
        const std::string_view piece =
            text.substr(start, plus == std::string_view::npos ? std::string_view::npos : plus - start);
        std::string upper;
        // Only ASCII letters change, whatever the locale; the bytes of a Cyrillic word pass
        // through untouched.
        for (char c : piece)
            upper += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
        if (upper.empty())
            return std::nullopt;
        for (const auto& [alias, name] : kSameKey)
            if (upper == alias)
                upper = std::string(name);
        parts.push_back(std::move(upper));
        if (plus == std::string_view::npos)
            break;
        start = plus + 1;
    }
    // The last part is the key and stays out of the sort: "Shift+Ctrl+K" becomes CTRL, SHIFT, K.
    // There is at least one part here, because the first round either adds one or returns, so
    // end() - 1 is valid.
    std::sort(parts.begin(), parts.end() - 1);
    return parts;
}

// A GTK accelerator ("<Control><Alt>k") in the form above ("Control+Alt+k");
// other text as it is.
std::string FromAccelerator(std::string_view word)
{
    std::string text;
    while (!word.empty() && word.front() == '<') {
        const std::size_t close = word.find('>');
        // An unclosed bracket gives empty text, which TriggerParts refuses, so the word matches
        // nothing.
        if (close == std::string_view::npos)
            return {};
        text += std::string(word.substr(1, close - 1)) + "+";
        word.remove_prefix(close + 1);
    }
    return text + std::string(word);
}

} // namespace

bool SameTrigger(std::string_view requested, std::string_view described)
{
    const auto a = TriggerParts(requested);
    if (!a)
        return false;
    // KDE describes a trigger as "Ctrl+Alt+K"; GNOME puts a word of the
    // user's language before a GTK accelerator ("Press <Control><Alt>k",
    // "Нажмите F5"), so each word is tried.
    std::size_t start = 0;
    while (start < described.size()) {
        std::size_t end = described.find(' ', start);
        if (end == std::string_view::npos)
            end = described.size();
        if (end > start) {
            // For "CTRL+ALT+K" against "Press <Control><Alt>k", the first word gives just PRESS
            // and fails; the second gives ALT, CTRL, K and matches. The whole lists must be equal,
            // so an extra modifier is a mismatch.
            const auto b = TriggerParts(FromAccelerator(described.substr(start, end - start)));
            if (b && *a == *b)
                return true;
        }
        start = end + 1;
    }
    return false;
}

std::vector<bool> BoundAsAsked(const std::vector<std::string>& triggers, unsigned response,
                               const std::vector<ListedShortcut>& bindAnswer,
                               const std::vector<ListedShortcut>& listed)
{
    // Sized before the early return, so the result has one entry per trigger even when the
    // response is an error.
    std::vector<bool> bound(triggers.size(), false);
    // 1 is a dismissed request; other codes are errors.
    if (response != 0 && response != 2)
        return bound;
    // The id has to match along with the description, so a trigger shown under another shortcut's
    // id does not count.
    const auto shows = [](const std::vector<ListedShortcut>& list, const std::string& trigger) {
        const std::string id = PortalShortcutId(trigger);
        return std::any_of(list.begin(), list.end(), [&](const ListedShortcut& s) {
            return s.id == id && SameTrigger(trigger, s.triggerDescription);
        });
    };
    for (std::size_t i = 0; i < triggers.size(); ++i)
        bound[i] = shows(bindAnswer, triggers[i]) && (listed.empty() || shows(listed, triggers[i]));
    return bound;
}

std::vector<bool> LeftOutOfTheBind(const std::vector<std::string>& triggers, unsigned response,
                                   const std::vector<ListedShortcut>& bindAnswer)
{
    std::vector<bool> leftOut(triggers.size(), false);
    // Without the test for an empty answer, none_of would be true for each trigger and all of them
    // would be reported as left out.
    if ((response != 0 && response != 2) || bindAnswer.empty())
        return leftOut;
    for (std::size_t i = 0; i < triggers.size(); ++i) {
        const std::string id = PortalShortcutId(triggers[i]);
        // Only the id is compared: a shortcut listed with an empty description is not left out,
        // though BoundAsAsked reports it as unbound.
        leftOut[i] = std::none_of(bindAnswer.begin(), bindAnswer.end(),
                                  [&](const ListedShortcut& s) { return s.id == id; });
    }
    return leftOut;
}

std::optional<int> KdeKeyCode(std::string_view trigger)
{
    // Qt's codes (qnamespace.h).
    constexpr int kShift = 0x02000000, kControl = 0x04000000, kAlt = 0x08000000;
    for (unsigned modifiers = 0; modifiers <= (kModAlt | kModControl | kModShift); ++modifiers) {
        for (int vk = 1; vk < 256; ++vk) {
            if (PortalTrigger(modifiers, vk) != trigger)
                continue;
            // These cases mirror KeySymbolName; a key added there needs its Qt code here, or its
            // trigger yields nothing. Letters keep their value, and F5 (116) becomes 0x01000030 +
            // 4 = 0x01000034.
            int key = 0;
            if (vk >= 'A' && vk <= 'Z')
                key = vk;
            else if (vk >= 112 && vk <= 123)
                key = 0x01000030 + (vk - 112); // Qt::Key_F1..
            else if (vk == 13)
                key = 0x01000004; // Qt::Key_Return
            else if (vk == 27)
                key = 0x01000000; // Qt::Key_Escape
            else if (vk == 16)
                key = 0x01000020; // Qt::Key_Shift
            else if (vk == 17)
                key = 0x01000021; // Qt::Key_Control
            else if (vk == 18)
                key = 0x01000023; // Qt::Key_Alt
            else
                return std::nullopt;
            // The modifier bits lie above the key codes, so they combine by OR: CTRL+ALT+K is 0x4B
            // with both bits, 0x0C00004B.
            if (modifiers & kModControl)
                key |= kControl;
            if (modifiers & kModAlt)
                key |= kAlt;
            if (modifiers & kModShift)
                key |= kShift;
            return key;
        }
    }
    return std::nullopt;
}

bool HeldOnlyBy(const std::vector<KeyHolder>& holders, std::string_view component, std::string_view action)
{
    // all_of is true for an empty list, so a key that nobody holds has to be ruled out first.
    return !holders.empty() && std::all_of(holders.begin(), holders.end(), [&](const KeyHolder& h) {
        return h.component == component && h.action == action;
    });
}

std::string PortalDescription(int hotkeyId)
{
    const BindingSlot* slot = SlotById(hotkeyId);
    // A desktop takes no shortcut without a description.
    if (!slot)
        return "Plivona " + std::to_string(hotkeyId);
    // Info returns straight from the switch, as its text carries no index; the other sections set
    // a page name and share the return below.
    const char* page = "";
    switch (slot->section) {
    case Section::Launch:
        page = "Запуск программ";
        break;
    case Section::Command:
        page = "Стандартные команды";
        break;
    case Section::Open:
        page = "Открытие папок и интернет страниц";
        break;
    case Section::Info:
        return "Информация";
    }
    return std::string(page) + ", индекс " + std::to_string(slot->index);
}

std::string PortalAnswerText(std::string_view method, std::optional<unsigned> response,
                             std::string_view error)
{
    const std::string name(method);
    // A response code takes precedence, and `error` is then ignored. Code 1 for BindShortcuts
    // gives "Портал ответил на BindShortcuts кодом 1 (отменено)."; code 0 gets no remark.
    if (response) {
        const char* meaning = *response == 1 ? " (отменено)" : *response == 2 ? " (отказ или сбой)" : "";
        return "Портал ответил на " + name + " кодом " + std::to_string(*response) + meaning + ".";
    }
    if (error.empty())
        return "Портал не ответил на " + name + ".";
    return "Портал ответил на " + name + " ошибкой " + std::string(error) + ".";
}

} // namespace plivona
