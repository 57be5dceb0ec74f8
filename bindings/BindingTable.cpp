/*
 * Looks up rows of the constexpr slot table by linear scan, keyed by hotkey id, by section and
 * index, or by command switch name; results point into static storage, and nullptr means no match.
 */
#include "bindings/BindingTable.h"

namespace plivona {

const BindingSlot* SlotById(int hotkeyId)
{
    for (const auto& slot : kSlots)
        if (slot.hotkeyId == hotkeyId)
            return &slot;
    return nullptr;
}

const BindingSlot* SlotAt(Section section, int index)
{
    for (const auto& slot : kSlots)
        if (slot.section == section && slot.index == index)
            return &slot;
    return nullptr;
}

const BindingSlot* SlotBySwitch(std::string_view checkBox)
{
    for (const auto& slot : kSlots)
        if (slot.section == Section::Command && slot.targetField == checkBox)
            return &slot;
    return nullptr;
}

} // namespace plivona
