// The time formats of the title clock and the report's first line: the
// user's long format without its time zone, and without its seconds where
// the report window is too narrow for the full text.
#include "app/Title.h"

#include <gtest/gtest.h>

using namespace plivona;

TEST(TimeFormat, WithoutZoneDropsTheZoneWordAndItsBlanks)
{
    const struct {
        const char* format;
        const char* expected;
    } cases[] = {
        {"H:mm:ss t", "H:mm:ss"},           // ru_RU, de_DE
        {"h:mm:ss AP t", "h:mm:ss AP"},     // en_US
        {"t HH:mm:ss", "HH:mm:ss"},         // zone first
        {"tttt h:mm:ss AP", "h:mm:ss AP"},  // a longer zone name
        {"H:mm:ss (t)", "H:mm:ss ()"},      // brackets stay
        {"H:mm:ss 'ч'. t", "H:mm:ss 'ч'."}, // quoted text stays
        {"HH:mm:ss t t", "HH:mm:ss"},       // every zone word
        {"x\tt\tq", "xq"},                  // tabs are blanks too
        {"t'x'", "'x'"},                    // a quote ends the word
        // part of a longer word
        {"HHt", "HHt"},
        {"tx", "tx"},
        {"_t", "_t"},
        {"t5", "t5"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TimeFormatWithoutZone(c.format), c.expected) << '"' << c.format << '"';
}

TEST(TimeFormat, WithoutSecondsDropsThemWithTheSeparatorBefore)
{
    const struct {
        const char* format;
        const char* expected;
    } cases[] = {
        {"H:mm:ss", "H:mm"},
        {"h:mm:ss AP", "h:mm AP"},
        {"HH.mm.ss", "HH.mm"},
        {"'Klock' H.mm:ss ()", "'Klock' H.mm ()"},
        {"HH ss", "HH "}, // a blank is no separator: it stays
        {"mm's", "mm'"},  // nor is a quote
        // 時 分 秒: the whole character before the seconds goes
        {"H\xE6\x99\x82mm\xE5\x88\x86ss\xE7\xA7\x92", "H\xE6\x99\x82mm\xE7\xA7\x92"},
        {"\xF0\x9F\x98\x80s", ""},
        {"h:mm AP", "h:mm AP"}, // nothing to drop
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TimeFormatWithoutSeconds(c.format), c.expected) << '"' << c.format << '"';
}
