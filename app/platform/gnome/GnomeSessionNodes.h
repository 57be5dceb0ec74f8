// Where GNOME's portal backend (xdg-desktop-portal-gnome) keeps the portal's
// sessions: one object per session, at the path the portal service gave it,
// /org/freedesktop/portal/desktop/session/SENDER/TOKEN, SENDER being the
// unique bus name of the program that opened it (":1.37" as "1_37").
// Pure rules.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace plivona {

inline constexpr std::string_view kPortalSessionRoot = "/org/freedesktop/portal/desktop/session";

// The names of the child nodes of a D-Bus introspection document (its
// <node name="..."> elements one level below the root).
std::vector<std::string> IntrospectedChildren(std::string_view xml);

// The unique bus name of a sender node ("1_37" gives ":1.37"); empty for a
// node that names no unique name.
std::string SenderOfNode(std::string_view node);

} // namespace plivona
