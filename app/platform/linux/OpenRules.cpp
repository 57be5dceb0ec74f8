/*
 * Decides how a target is opened from its text and the facts gathered beforehand; the checks run
 * in order and the first match wins, with a local file as the fallback.
 */
#include "app/platform/linux/OpenRules.h"

#include "app/platform/linux/PlatformText.h"

namespace plivona {

namespace {

// prefix must be given in lower case, since only text is folded; the folding covers ASCII letters
// alone.
bool StartsWithNoCase(std::string_view text, std::string_view prefix)
{
    if (text.size() < prefix.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i])
            return false;
    }
    return true;
}

} // namespace

OpenWay ChooseOpenWay(std::string_view target, const TargetFacts& facts)
{
    if (target.empty())
        return OpenWay::Nothing;
    if (facts.exists && facts.regularFile && facts.executable && facts.programImage)
        return OpenWay::StartProgram;
    // Before the scheme: "www.example.com:8080" would pass for one.
    if (!facts.exists && StartsWithNoCase(target, "www."))
        return OpenWay::OpenWebAddress;
    if (HasUrlScheme(target))
        return OpenWay::OpenLink;
    return OpenWay::OpenLocalFile;
}

bool IsProgramImage(std::string_view firstBytes)
{
    // The literal is split because \x7fE would be read as one hex escape. substr clamps, so
    // shorter input just fails to match.
    return firstBytes.substr(0, 4) == std::string_view("\x7f" "ELF", 4)
        || firstBytes.substr(0, 2) == "#!";
}

std::string WebAddressFor(std::string_view target)
{
    return "http://" + std::string(target);
}

} // namespace plivona
