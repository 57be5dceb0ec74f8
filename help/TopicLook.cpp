#include "help/TopicLook.h"

#include <array>

namespace plivona {
namespace {

using A = TopicLook::Align;

constexpr std::array<TopicLook, 12> kLooks{{
    /*  0 */ kHelpDesignLook,
    /*  1 */ {Colour::Aqua, Colour::Navy, 18, A::Center},
    /*  2 */ {Colour::Gray, Colour::Navy, 12, A::Left},
    /*  3 */ {Colour::Teal, Colour::White, 12, A::Left},
    /*  4 */ {Colour::Green, Colour::Yellow, 12, A::Left},
    /*  5 */ {Colour::Aqua, Colour::Navy, 18, A::Center},
    /*  6 */ {Colour::Red, Colour::Black, 12, A::Left},
    /*  7 */ {Colour::Black, Colour::Red, 12, A::Left},
    /*  8 */ {Colour::Aqua, Colour::Navy, 18, A::Center},
    /*  9 */ {Colour::Yellow, Colour::Navy, 12, A::Left},
    /* 10 */ {Colour::Yellow, Colour::Navy, 12, A::Left},
    /* 11 */ {Colour::Aqua, Colour::Navy, 18, A::Center},
}};

} // namespace

TopicLook LookOf(int topic)
{
    // The tree has no other topics; any other number gets the pane's design
    // look, the same as topic 0.
    if (topic < 0 || topic >= static_cast<int>(kLooks.size()))
        return kHelpDesignLook;
    return kLooks[static_cast<std::size_t>(topic)];
}

} // namespace plivona
