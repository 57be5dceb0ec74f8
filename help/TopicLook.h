// The look that each help topic gives the help pane.
#pragma once

#include <cstdint>

namespace plivona {

// Colours as 0xRRGGBB.
namespace Colour {
inline constexpr std::uint32_t Aqua = 0x00FFFF;
inline constexpr std::uint32_t Navy = 0x000080;
inline constexpr std::uint32_t Gray = 0x808080;
inline constexpr std::uint32_t Teal = 0x008080;
inline constexpr std::uint32_t White = 0xFFFFFF;
inline constexpr std::uint32_t Green = 0x008000;
inline constexpr std::uint32_t Yellow = 0xFFFF00;
inline constexpr std::uint32_t Red = 0xFF0000;
inline constexpr std::uint32_t Black = 0x000000;
} // namespace Colour

struct TopicLook {
    std::uint32_t background; // 0xRRGGBB
    std::uint32_t fontColor;  // 0xRRGGBB
    int pointSize;
    enum class Align { Center, Left } align;

    friend bool operator==(const TopicLook&, const TopicLook&) = default;
};

// The pane's look before any topic is clicked; also topic 0's.
inline constexpr TopicLook kHelpDesignLook{Colour::Aqua, Colour::Navy, 24, TopicLook::Align::Center};

// The look of `topic`.  The pane takes it in the order background, font
// colour, size, alignment.
TopicLook LookOf(int topic);

} // namespace plivona
