// The files delivered with the program (the default Config.pv, the help text
// pv11.pvh and the shell command file sliv.scf) and putting back those that
// are missing from the folder the program works in.
#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace plivona {

inline constexpr std::array<std::string_view, 3> kDeliveredFiles = {"Config.pv", "pv11.pvh", "sliv.scf"};

// Copies each delivered file that `to` lacks from `from`, where it is.  A
// file already in `to` (a symbolic link too, even one that leads nowhere) is
// never replaced, also when another copy of the program puts it there at the
// same moment.  Nothing is copied when both name the same folder.  Returns
// the names copied.
std::vector<std::string> RestoreDeliveredFiles(const std::filesystem::path& from,
                                               const std::filesystem::path& to);

} // namespace plivona
