/*
 * Builds the title and date-time texts from parts the caller has already formatted, and takes the
 * zone or the seconds out of a time format. Both format functions walk the input once and copy
 * what stays into a new string.
 */
#include "app/Title.h"

#include <algorithm>

namespace plivona {

namespace {

// Letters, digits and the underscore: what a word is made of.  Only ASCII
// counts, as in the formats' own letters.
bool IsWordChar(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The number of bytes of the UTF-8 character that starts with `lead`.
std::size_t CharLength(char lead)
{
    // Where char is signed, bytes from 0x80 up are negative and would fail every comparison below.
    const auto b = static_cast<unsigned char>(lead);
    if (b >= 0xF0)
        return 4;
    if (b >= 0xE0)
        return 3;
    if (b >= 0xC0)
        return 2;
    return 1;
}

} // namespace

std::string DateTimeText(const std::string& shortDate, const std::string& longTime, bool midnight)
{
    return midnight ? shortDate : shortDate + " " + longTime;
}

std::string TimeFormatWithoutZone(std::string_view format)
{
    std::string out;
    std::size_t i = 0;
    while (i < format.size()) {
        if (format[i] != 't' || (i > 0 && IsWordChar(format[i - 1]))) {
            out += format[i++];
            continue;
        }
        std::size_t end = i;
        while (end < format.size() && format[end] == 't')
            ++end;
        // A run that goes on into another word character, as in "tAP", is no word of its own and
        // is copied whole.
        if (end < format.size() && IsWordChar(format[end])) {
            out.append(format.substr(i, end - i));
            i = end;
            continue;
        }
        // For "HH:mm t" the blank is already in `out` and is taken back here, giving "HH:mm".
        while (!out.empty() && IsBlank(out.back()))
            out.pop_back();
        while (end < format.size() && IsBlank(format[end]))
            ++end;
        i = end;
    }
    return out;
}

std::string TimeFormatWithoutSeconds(std::string_view format)
{
    std::string out;
    std::size_t i = 0;
    while (i < format.size()) {
        const char c = format[i];
        const std::size_t length = CharLength(c);
        const bool separator = !IsWordChar(c) && !IsBlank(c) && c != '\'';
        // In "h:mm:ss AP" the second ":" stands right before an "s", so it is skipped together
        // with "ss". Stepping by `length` skips a separator of several bytes whole.
        if (c == 's' || (separator && i + length < format.size() && format[i + length] == 's')) {
            i += c == 's' ? 0 : length;
            while (i < format.size() && format[i] == 's')
                ++i;
            continue;
        }
        out.append(format.substr(i, std::min(length, format.size() - i)));
        i += length;
    }
    return out;
}

std::string TitleText(const std::string& dateTime)
{
    // The date-time text starts at offset 14 + 133 = 147. The version is written out here and in
    // WaitingTitleText, apart from kProgramVersion.
    return "  Plivona V1.1" + std::string(133, ' ') + dateTime;
}

std::string WaitingTitleText()
{
    return "  Plivona V1.1 — ждёт, когда рабочий стол разрешит кнопки";
}

} // namespace plivona
