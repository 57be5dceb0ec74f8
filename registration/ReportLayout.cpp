/*
 * Sizes the report window from its title's width and places the memo and buttons, both steps
 * clamping to the designed width.
 */
#include "registration/ReportLayout.h"

#include <algorithm>

namespace plivona {

namespace {

constexpr int kButtonsTop = 531;
constexpr int kButtonsHeight = 31;
constexpr int kCloseX = 8, kCloseWidth = 94;
constexpr int kHelpWidth = 86;
constexpr int kMailWidth = 83;
constexpr int kMailRightMargin = 5; // 311 - (223 + 83)

} // namespace

int ReportWindowWidth(int titleTextWidth)
{
    // Titles up to 183 pixels wide still give 311; 184 gives 312.
    return std::max(kReportDesignedWidth, titleTextWidth + kTitleFrameRoom);
}

ReportPlaces PlaceReportControls(int width)
{
    width = std::max(width, kReportDesignedWidth);
    ReportPlaces places;
    places.width = width;
    places.memo = {1, 0, width - 2, kButtonsTop};
    places.close = {kCloseX, kButtonsTop, kCloseWidth, kButtonsHeight};
    const int mailX = width - kMailRightMargin - kMailWidth;
    places.mail = {mailX, kButtonsTop, kMailWidth, kButtonsHeight};
    // Centred on the middle of the gap between the other two.
    const int gapMiddle = (kCloseX + kCloseWidth + mailX + 1) / 2;
    // At width 311 the middle is (102 + 223 + 1) / 2 = 163, so x is 120; without the rounding + 1
    // it would be 119.
    places.help = {gapMiddle - kHelpWidth / 2, kButtonsTop, kHelpWidth, kButtonsHeight};
    return places;
}

} // namespace plivona
