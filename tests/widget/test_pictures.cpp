// The splash and about pictures: where their lettering falls.
#include "ui/Pictures.h"

#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

using namespace plivona;

namespace {

// The lettering of one line of text: the rows it takes and the columns its
// outermost pixels reach.
struct Band {
    int top, bottom, left, right;
    double centre() const { return (left + right + 1) / 2.0; }
};

// The lines of lettering within `area` of `image`, top to bottom: runs of
// rows holding pixels for which `lettering` holds, apart by more than
// kLineGap rows holding none (a stray pixel of a letter's smoothed edge can
// stand a row apart from the rest).
std::vector<Band> LetteringBands(const QImage& image, const QRect& area,
                                 const std::function<bool(QRgb)>& lettering)
{
    constexpr int kLineGap = 2;
    std::vector<Band> bands;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        int left = image.width(), right = -1;
        for (int x = area.left(); x <= area.right(); ++x)
            if (lettering(image.pixel(x, y))) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        if (right < 0)
            continue;
        if (bands.empty() || y - bands.back().bottom > kLineGap + 1)
            bands.push_back({y, y, left, right});
        Band& band = bands.back();
        band.bottom = y;
        band.left = std::min(band.left, left);
        band.right = std::max(band.right, right);
    }
    return bands;
}

std::string Describe(const std::vector<Band>& bands)
{
    std::string text;
    for (const Band& b : bands)
        text += "rows " + std::to_string(b.top) + "-" + std::to_string(b.bottom) + ", columns " +
                std::to_string(b.left) + "-" + std::to_string(b.right) + "; ";
    return text;
}

int Saturation(QRgb pixel)
{
    const int r = qRed(pixel), g = qGreen(pixel), b = qBlue(pixel);
    return std::max({r, g, b}) - std::min({r, g, b});
}

} // namespace

// Splash: the name in gold, the version in white to cyan and the author line
// in white, on a blue card whose red and green stay below theirs (the card's
// rounded corners, in the window's aqua, are left out).  Each line stands
// centred.
TEST(Pictures, SplashLetteringIsCentred)
{
    const QImage picture = SplashPicture().toImage();
    ASSERT_EQ(picture.size(), QSize(114, 116));
    const auto bands = LetteringBands(picture, picture.rect().adjusted(0, 8, 0, -8),
                                      [](QRgb p) { return qRed(p) > 150 || qGreen(p) > 190; });
    ASSERT_EQ(bands.size(), 3u) << "name, version, author: " << Describe(bands);
    for (const Band& band : bands)
        EXPECT_NEAR(band.centre(), picture.width() / 2.0, 1.5) << Describe({band});
    EXPECT_GT(bands[0].right - bands[0].left, picture.width() / 2) << "the name is the widest line";
}

// About: the name and the version in colours and the small yellow
// "Программа бесплатная." at the bottom edge, on grey, each centred.  The
// grey author line stands left of the contact button by design and is not
// counted.
TEST(Pictures, AboutLetteringIsCentred)
{
    const QImage picture = AboutPicture().toImage();
    ASSERT_EQ(picture.size(), QSize(706, 253));
    const auto bands = LetteringBands(picture, picture.rect(), [](QRgb p) { return Saturation(p) > 80; });
    ASSERT_EQ(bands.size(), 3u) << "name, version, free: " << Describe(bands);
    for (const Band& band : bands)
        EXPECT_NEAR(band.centre(), picture.width() / 2.0, 1.5) << Describe({band});
    EXPECT_GT(bands[0].right - bands[0].left, picture.width() / 2) << "the name is the widest line";
    // The free text in the last 24 rows, above the inner frame's line (8
    // rows from the bottom, see AboutFreeTextStandsClearOfTheFrameLine).
    EXPECT_GE(bands[2].top, picture.height() - 24) << "free text at the bottom edge";
}

// "Программа бесплатная." stands inside the picture's inner frame, clear of
// its line: the light line along the bottom runs unbroken under the text,
// whatever face stands in for Arial (on GNOME the line crossed the words).
TEST(Pictures, AboutFreeTextStandsClearOfTheFrameLine)
{
    const QImage picture = AboutPicture().toImage();
    const int line = picture.height() - 8; // the inner frame's bottom line
    for (int x = 8; x < picture.width() - 8; ++x) {
        const QColor c = picture.pixelColor(x, line);
        ASSERT_TRUE(c.red() >= 200 && c.green() >= 200 && c.blue() >= 200 && Saturation(c.rgb()) < 30)
            << "the line is broken at x " << x << ": " << c.name().toStdString();
    }
    const auto bands = LetteringBands(picture, picture.rect(), [](QRgb p) { return Saturation(p) > 80; });
    ASSERT_EQ(bands.size(), 3u) << Describe(bands);
    EXPECT_LT(bands[2].bottom, line - 1) << "the free text reaches the line: " << Describe({bands[2]});
}
