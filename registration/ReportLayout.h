// Where the report window's controls stand: its designed 311 x 564 client
// area, or a wider one where the desktop's frame needs room for the whole
// title.
#pragma once

namespace plivona {

inline constexpr int kReportDesignedWidth = 311;
inline constexpr int kReportHeight = 564;

// The room a desktop's frame takes beside the text of a window's title: the
// window's icon and up to three buttons with their margins.  Measured with
// the report's title against its width in the program's own font, bold:
// openbox (and LXQt, which runs it) shows the title whole with 96 pixels
// beside the text, Mutter's frame around an X11 window with 101, and the
// frame Qt draws itself on GNOME's Wayland with 119; the rest is a margin
// for a theme a little wider.
inline constexpr int kTitleFrameRoom = 128;

struct ReportRect {
    int x = 0, y = 0, width = 0, height = 0;
    friend bool operator==(const ReportRect&, const ReportRect&) = default;
};

struct ReportPlaces {
    int width = kReportDesignedWidth;
    ReportRect memo, close, help, mail;
};

// The client width that leaves the frame room for a title whose text is
// `titleTextWidth` pixels wide: never narrower than designed.
int ReportWindowWidth(int titleTextWidth);

// The controls in a window `width` pixels wide: the memo fills the width
// as designed (one pixel either side), "Закрыть" keeps its place on the
// left, "Мыло" keeps its margin to the right edge, and "Помощь" stands
// halfway between them.  At the designed width, the designed places.
ReportPlaces PlaceReportControls(int width);

} // namespace plivona
