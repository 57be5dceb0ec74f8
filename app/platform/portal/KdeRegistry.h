// KDE's shortcut registry (kglobalaccel, on the session bus), where KDE's
// portal files the program's shortcuts under its application id.
//
// KDE Plasma 6.7 keeps the user's "no": after Escape or Cancel on its
// dialog "Global Shortcuts Requested", after the dialog's minute, or after
// the program died while the dialog was up, the registry holds the
// program's shortcuts with no key, and every later bind of them answers at
// once with no trigger and no dialog.  A shortcut the registry no longer
// knows is new to KDE again, and KDE asks about it at the next bind.
#pragma once

#include <QDBusConnection>
#include <QString>
#include <QStringList>

namespace plivona {

// Drops from the registry those of the shortcuts `names` of component
// `component` that it keeps with no key, and returns those it keeps so
// still (it would not drop them).  Nothing where no registry runs (GNOME)
// or it knows no such component; none is started.
QStringList DropKeylessShortcuts(const QDBusConnection& bus, const QString& component,
                                 const QStringList& names);

// The line the failure box and the report window add where the registry
// keeps shortcuts of the program with no key and would not drop them.
inline constexpr char kKdeKeepsNoKeyText[] =
    "KDE хранит для кнопок Plivona отказ без клавиш: задайте их в Параметрах системы, "
    "«Комбинации клавиш» → Plivona.";

} // namespace plivona
