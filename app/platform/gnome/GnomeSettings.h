// GNOME's settings as its gsettings tool prints them.
#pragma once

#include <QByteArray>
#include <QStringList>

#include <optional>
#include <string_view>

namespace plivona {

// What `gsettings ARGUMENTS` prints; nothing where it fails (a schema this
// GNOME does not have) or does not answer within a few seconds.
std::optional<QByteArray> Gsettings(const QStringList& arguments);

// The bytes as a view, for the pure rules.
inline std::string_view GsettingsText(const QByteArray& bytes)
{
    return {bytes.constData(), static_cast<std::size_t>(bytes.size())};
}

} // namespace plivona
