// What a hotkey registration of the system seam accepts and refuses, written
// once as cases and run against every backend (the recording fake, the X11
// backend, and the Win32 one with and without its Qt seam).  Windows'
// RegisterHotKey is the model: a combination that is already ours is refused
// for a second id (error 1409), an id that already holds a combination is
// refused, and so are codes that name no key of the key table and modifier
// masks outside 0..7.  The pair (0, 0), no modifier and no key, is a binding
// with no combination: accepted, nothing held.
//
// Every case starts with no hotkey of its own registered and ends by
// withdrawing every id it used, so the cases run one after the other on one
// backend.  The combinations avoid Ctrl+Shift+F12, which the X11 tests keep
// for themselves.
#pragma once

#include "app/platform/Services.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <vector>

namespace plivona::test {

struct ContractStep {
    enum Kind { Register, Unregister };
    Kind kind;
    int id;
    unsigned modifiers = 0;
    int vk = 0;
    bool accepted = false; // what a registration must answer
};

struct ContractCase {
    const char* name;
    std::vector<ContractStep> steps;
};

inline ContractStep Reg(int id, unsigned modifiers, int vk, bool accepted)
{
    return {ContractStep::Register, id, modifiers, vk, accepted};
}
inline ContractStep Unreg(int id)
{
    return {ContractStep::Unregister, id};
}

inline const std::vector<ContractCase>& HotkeyContractCases()
{
    constexpr unsigned Alt = kModAlt, Ctrl = kModControl, Shift = kModShift;
    constexpr int F1 = 112, F5 = 116, Enter = 13, Esc = 27;
    static const std::vector<ContractCase> cases = {
        {"every kind of key of the key table registers, with any modifiers",
         {Reg(1, Ctrl, 'A', true), Reg(2, Alt | Shift, F5, true),
          Reg(3, Alt | Ctrl | Shift, Enter, true), Reg(4, 0, Esc, true), Reg(5, Ctrl, 16, true),
          Reg(6, Shift, 17, true), Reg(7, Ctrl, 18, true), Reg(8, Alt | Ctrl, F1, true)}},
        {"the same combination for a second id is refused",
         {Reg(1, Ctrl, 'B', true), Reg(2, Ctrl, 'B', false), Reg(3, Ctrl, 'B', false)}},
        {"an id that holds a combination is refused, for another combination or the same",
         {Reg(1, Ctrl, 'C', true), Reg(1, Ctrl, 'D', false), Reg(1, Ctrl, 'C', false),
          // the refusal left nothing behind: D is free, C still held
          Reg(2, Ctrl, 'D', true), Reg(3, Ctrl, 'C', false)}},
        {"withdrawing a refused id leaves the holder's combination held",
         {Reg(1, Alt, 'E', true), Reg(2, Alt, 'E', false), Unreg(2), Reg(3, Alt, 'E', false),
          Unreg(1), Reg(3, Alt, 'E', true)}},
        {"withdrawal frees the id and the combination; unknown ids are harmless",
         {Unreg(99), Unreg(-1), Reg(1, Alt, 'F', true), Unreg(1), Unreg(1),
          Reg(1, Alt, 'G', true), Reg(2, Alt, 'F', true)}},
        {"the same key with other modifiers is another combination",
         {Reg(1, Ctrl, 'H', true), Reg(2, Ctrl | Shift, 'H', true), Reg(3, 0, 'H', true),
          Reg(4, Alt | Ctrl | Shift, 'H', true), Reg(5, Alt, 'H', true)}},
        {"codes outside 1..254 and masks outside 0..7 are refused",
         {Reg(1, Ctrl, 0, false), Reg(2, Ctrl, -1, false), Reg(3, Ctrl, 255, false),
          Reg(4, Ctrl, 256, false), Reg(5, Alt | Ctrl | Shift, 0, false), Reg(6, 8, 'A', false),
          Reg(7, 15, 'A', false), Reg(8, 0xFFFFFFFFu, 'A', false), Reg(10, 0, -1, false),
          Reg(11, 0, 255, false), Reg(12, 8, 0, false),
          // nothing of the refusals is held
          Reg(9, Ctrl, 'A', true)}},
        {"no modifier and no key is a binding with no combination: accepted, nothing held",
         {Reg(1, 0, 0, true), Reg(2, 0, 0, true), Reg(1, 0, 0, true),
          // withdrawing it is harmless, again and again
          Unreg(2), Unreg(2), Reg(2, 0, 0, true),
          // the id holds nothing: it can take a combination, which is then
          // held as any other
          Reg(1, Ctrl, 'J', true), Reg(3, Ctrl, 'J', false), Reg(1, 0, 0, false),
          Unreg(1), Reg(3, Ctrl, 'J', true)}},
        {"codes inside 1..254 that name no key of the key table are refused",
         {Reg(1, Ctrl, 'a', false), Reg(2, Ctrl, '0', false), Reg(3, Ctrl, 124, false),
          Reg(4, Ctrl, 111, false), Reg(5, Ctrl, 200, false), Reg(6, Ctrl, 254, false),
          Reg(7, Ctrl, ' ', false)}},
    };
    return cases;
}

// Runs every case against a backend's registration and withdrawal; `reset`
// (may be empty) runs before each case.  `desktopRefuses` (may be empty)
// names the combinations a desktop refuses where the cases accept them.
inline void RunHotkeyContract(const std::function<bool(int, unsigned, int)>& registerHotKey,
                              const std::function<void(int)>& unregisterHotKey,
                              const std::function<void()>& reset = {},
                              const std::function<bool(unsigned, int)>& desktopRefuses = {})
{
    for (const ContractCase& c : HotkeyContractCases()) {
        SCOPED_TRACE(c.name);
        if (reset)
            reset();
        std::set<int> used;
        int stepNo = 0;
        for (const ContractStep& step : c.steps) {
            ++stepNo;
            used.insert(step.id);
            if (step.kind == ContractStep::Unregister) {
                unregisterHotKey(step.id);
                continue;
            }
            const bool accepted =
                step.accepted && !(desktopRefuses && desktopRefuses(step.modifiers, step.vk));
            EXPECT_EQ(registerHotKey(step.id, step.modifiers, step.vk), accepted)
                << "step " << stepNo << ": register id " << step.id << ", modifiers "
                << step.modifiers << ", vk " << step.vk;
        }
        for (int id : used)
            unregisterHotKey(id);
    }
}

// Runs every case against the seam `services`.
inline void RunHotkeyContract(Services& services, const std::function<void()>& reset = {})
{
    RunHotkeyContract(
        [&](int id, unsigned modifiers, int vk) { return services.registerHotKey(id, modifiers, vk); },
        [&](int id) { services.unregisterHotKey(id); }, reset);
}

} // namespace plivona::test
