// KDE's shortcut registry (kglobalaccel, on the session bus), where KDE's
// portal files the program's shortcuts under its application id: who holds
// a key, the shortcuts it keeps with no key, and those it keeps unused.
// Each call asks a running registry only (none is started), so on GNOME
// these ask nothing and change nothing.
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

// Whether the registry gives the key of portal trigger `trigger` to the
// program's own shortcut of it (filed under `component`) alone; true where
// no registry answers, or for a key it cannot be asked about.  KDE 6.7
// lists a key that KWin or another program holds as granted to the program
// too.
bool KdeKeyHeldOnlyBy(const QDBusConnection& bus, const QString& trigger, const QString& component);

// Has the registry drop the shortcuts of `component` that no session holds
// now: KDE 6.7 keeps each combination the program no longer uses as its
// own, with its key (6.3 drops them itself), so that the key stays taken
// for other programs.  Asked once the whole set is bound.
void FreeUnusedKdeKeys(const QDBusConnection& bus, const QString& component);

// The line the failure box and the report window add where the registry
// keeps shortcuts of the program with no key and would not drop them.
inline constexpr char kKdeKeepsNoKeyText[] =
    "KDE хранит для кнопок Plivona отказ без клавиш: задайте их в Параметрах системы, "
    "«Комбинации клавиш» → Plivona.";

} // namespace plivona
