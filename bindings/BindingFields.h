// A view of Form1's binding controls by their names ("ComboBox7", "Edit9",
// "CheckBox3").  The binding values live only in the controls; registration,
// the report, the dispatcher and the configuration file read and write them
// through this view, so that they stay free of the GUI toolkit.
#pragma once

#include <string>
#include <string_view>

namespace plivona {

class BindingFields {
public:
    virtual ~BindingFields() = default;
    // The text a modifier, key or target field shows now (UTF-8).
    virtual std::string text(std::string_view control) const = 0;
    virtual void setText(std::string_view control, const std::string& text) = 0;
    // The check state of a command switch.
    virtual bool checked(std::string_view control) const = 0;
    // Changing the state runs the switch's click behaviour (enabling).
    virtual void setChecked(std::string_view control, bool checked) = 0;
    // Enables or disables a modifier or key field.
    virtual void setEnabled(std::string_view control, bool enabled) = 0;
};

} // namespace plivona
