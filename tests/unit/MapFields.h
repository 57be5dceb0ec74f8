// Binding controls kept in maps, with the switches' click behaviour: a
// switch whose state changes enables or disables its two fields.
#pragma once

#include "bindings/BindingFields.h"
#include "bindings/BindingTable.h"

#include <map>
#include <string>
#include <vector>

namespace plivona::test {

// A name that a map does not hold reads as a default: empty text, unchecked, enabled. std::less<>
// lets find take a string_view as it is, while operator[] needs a std::string key. Tests may also
// write the maps directly, which bypasses the click behaviour in setChecked.
class MapFields : public BindingFields {
public:
    std::map<std::string, std::string, std::less<>> texts;
    std::map<std::string, bool, std::less<>> checks;
    std::map<std::string, bool, std::less<>> enabled;
    std::vector<std::string> toggled; // switches whose click behaviour ran

    std::string text(std::string_view control) const override
    {
        auto it = texts.find(control);
        return it == texts.end() ? std::string() : it->second;
    }
    void setText(std::string_view control, const std::string& value) override
    {
        texts[std::string(control)] = value;
    }
    bool checked(std::string_view control) const override
    {
        auto it = checks.find(control);
        return it != checks.end() && it->second;
    }
    void setChecked(std::string_view control, bool value) override
    {
        // Setting the state a switch already has does nothing, so toggled records real changes
        // only. A switch absent from checks counts as off: a first setChecked(name, false) stores
        // nothing and leaves its fields' enabled state alone.
        if (checked(control) == value)
            return;
        checks[std::string(control)] = value;
        toggled.emplace_back(control);
        // The name must be a switch of the binding table, because its slot supplies the two fields
        // that follow the new state.
        const BindingSlot* slot = SlotBySwitch(control);
        enabled[std::string(slot->modifierField)] = value;
        enabled[std::string(slot->keyField)] = value;
    }
    void setEnabled(std::string_view control, bool value) override
    {
        enabled[std::string(control)] = value;
    }
    bool isEnabled(std::string_view control) const
    {
        auto it = enabled.find(control);
        return it == enabled.end() || it->second;
    }

    // Every launch and open binding unbound, every command unchecked.
    void unbindAll()
    {
        // The maps are written directly, so toggled and enabled stay as they were. Target texts
        // are left alone too.
        for (const auto& slot : kSlots) {
            if (slot.section == Section::Info)
                continue;
            texts[std::string(slot.modifierField)] = "Нет";
            texts[std::string(slot.keyField)] = "Нет";
            if (slot.section == Section::Command)
                checks[std::string(slot.targetField)] = false;
        }
    }
};

} // namespace plivona::test
