// The configuration file "Config.pv": fifty lines, Windows-1251, CR LF.
//
// ConfigLines (the last loaded or saved copy of the file) is filled into the
// binding controls by ApplyConfig and rebuilt from them by SaveConfig.
#pragma once

#include "bindings/BindingFields.h"
#include "bindings/BindingTable.h"
#include "bindings/TextFile.h"

#include <string>
#include <string_view>

namespace plivona {

// "TRUE" gives true; every other text, "FALSE" included, gives false (so a
// short or hand-edited file leaves the switch off).
bool TextToBool(std::string_view text);
std::string_view BoolToText(bool value);

// Copies ConfigLines into the binding controls: the texts of lines 1..43,
// then the switches of lines 44..48 (a changed switch runs its click
// behaviour), then disables the fields of every unchecked switch.
void ApplyConfig(const Lines& configLines, BindingFields& fields);

// The fifty lines that SaveConfig writes for the controls as they stand.
Lines BuildConfigLines(const BindingFields& fields);

// Rebuilds the lines from the controls and replaces the file at `path`
// atomically.  Returns the empty text on success, with `configLines` then
// holding the new lines; otherwise the message to show, with `configLines`
// and the file left as they were.  A text that Windows-1251 cannot hold is
// refused before anything is written, and the message names its field; so
// is a text with a line break, which would split its line in two.
std::string SaveConfig(Lines& configLines, const BindingFields& fields,
                       const std::string& path = std::string(kConfigFileName));

// Human-readable name of the field stored on configuration line `line`
// (1..48): its section, index and kind.
std::string DescribeConfigLine(int line);

} // namespace plivona
