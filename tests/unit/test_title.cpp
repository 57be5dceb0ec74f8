/*
 * Checks that the title is the program's name, 133 blanks and the date, followed by the time
 * unless the midnight flag is set.
 */
#include "app/Title.h"

#include <gtest/gtest.h>

using namespace plivona;

TEST(Title, ClockTextAndMidnight)
{
    struct Case {
        const char *date, *time;
        bool midnight;
        const char* text;
    };
    const Case cases[] = {
        {"15.12.2026", "11:05:09", false, "15.12.2026 11:05:09"},
        {"16.12.2026", "0:00:00", true, "16.12.2026"},
        {"16.12.2026", "0:00:01", false, "16.12.2026 0:00:01"},
        {"12/16/26", "12:00:00 AM", true, "12/16/26"},
    };
    for (const auto& c : cases) {
        const std::string title = TitleText(DateTimeText(c.date, c.time, c.midnight));
        EXPECT_EQ(title, "  Plivona V1.1" + std::string(133, ' ') + c.text);
    }
    // Nothing follows the date at midnight, not even a blank.
    EXPECT_EQ(TitleText(DateTimeText("d", "t", true)).back(), 'd');
    // 14 is the name with its two leading blanks; the padding stays even when no text follows.
    EXPECT_EQ(TitleText("").size(), 14u + 133u);
}
