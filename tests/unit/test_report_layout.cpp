// The report window's width and the places of its controls: the designed
// ones where the title fits, a wider window where the desktop's frame needs
// more room for the whole title, with the memo filling it and the buttons
// spread along its bottom edge.
#include "registration/ReportLayout.h"

#include <gtest/gtest.h>

using namespace plivona;

TEST(ReportLayout, TheWidthLeavesTheFrameRoomBesideTheTitle)
{
    const struct {
        int titleText, expected;
    } cases[] = {
        {0, 311},
        {311 - kTitleFrameRoom, 311},     // just fits the design
        {311 - kTitleFrameRoom + 1, 312}, // one pixel more
        {229, 229 + kTitleFrameRoom},     // the title in DejaVu Sans Bold, 12 pixels
        {400, 400 + kTitleFrameRoom},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReportWindowWidth(c.titleText), c.expected) << c.titleText;
}

TEST(ReportLayout, AtTheDesignedWidthTheDesignedPlaces)
{
    const ReportPlaces places = PlaceReportControls(311);
    EXPECT_EQ(places.width, 311);
    EXPECT_EQ(places.memo, (ReportRect{1, 0, 309, 531}));
    EXPECT_EQ(places.close, (ReportRect{8, 531, 94, 31}));
    EXPECT_EQ(places.help, (ReportRect{120, 531, 86, 31}));
    EXPECT_EQ(places.mail, (ReportRect{223, 531, 83, 31}));
    EXPECT_EQ(PlaceReportControls(200).width, 311) << "never narrower than designed";
}

TEST(ReportLayout, AWiderWindowSpreadsTheButtonsAndWidensTheMemo)
{
    for (const int width : {312, 325, 357, 400, 640}) {
        SCOPED_TRACE(width);
        const ReportPlaces places = PlaceReportControls(width);
        EXPECT_EQ(places.width, width);
        EXPECT_EQ(places.memo, (ReportRect{1, 0, width - 2, 531}));
        EXPECT_EQ(places.close, (ReportRect{8, 531, 94, 31})) << "Закрыть keeps its place";
        EXPECT_EQ(places.mail, (ReportRect{width - 5 - 83, 531, 83, 31})) << "Мыло keeps its margin";
        // "Помощь" stands halfway, its gaps to either neighbour within a
        // pixel of each other, and as high and as large as designed.
        const int left = places.help.x - (places.close.x + places.close.width);
        const int right = places.mail.x - (places.help.x + places.help.width);
        EXPECT_LE(std::abs(left - right), 1) << left << " " << right;
        EXPECT_GE(left, 17);
        EXPECT_EQ(places.help.y, 531);
        EXPECT_EQ(places.help.width, 86);
        EXPECT_EQ(places.help.height, 31);
    }
}
