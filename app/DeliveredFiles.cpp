#include "app/DeliveredFiles.h"

#include <system_error>

namespace plivona {

namespace fs = std::filesystem;

std::vector<std::string> RestoreDeliveredFiles(const fs::path& from, const fs::path& to)
{
    std::vector<std::string> copied;
    std::error_code error;
    if (fs::equivalent(from, to, error) || error)
        return copied;
    for (const std::string_view name : kDeliveredFiles) {
        const fs::path source = from / fs::path(std::string(name));
        const fs::path target = to / fs::path(std::string(name));
        if (fs::symlink_status(target, error).type() != fs::file_type::not_found)
            continue;
        if (!fs::is_regular_file(source, error))
            continue;
        // copy_options::none fails on a file that is there by now.
        if (!fs::copy_file(source, target, fs::copy_options::none, error))
            continue;
        // A copy of a read-only original (an installed file) stays the
        // user's to change.
        fs::permissions(target, fs::perms::owner_write, fs::perm_options::add, error);
        copied.emplace_back(name);
    }
    return copied;
}

} // namespace plivona
