// The program's texts, UTF-8 inside, as Qt strings.
#pragma once

#include "bindings/TextFile.h"

#include <QLatin1Char>
#include <QString>
#include <QStringList>

#include <string_view>

namespace plivona {

inline QString Q(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The lines as one text, one line each.
inline QString Joined(const Lines& lines)
{
    QStringList list;
    for (const auto& line : lines)
        list << QString::fromStdString(line);
    return list.join(QLatin1Char('\n'));
}

} // namespace plivona
