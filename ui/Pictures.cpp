#include "Pictures.h"

#include <QCoreApplication>
#include <QFont>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QString>

#include <cmath>

namespace plivona {

namespace {

const QString kName = QStringLiteral("Plivona");
const QString kVersion = QStringLiteral("V1.1");
const QString kAuthor = QStringLiteral("\u00A9 Plivona team");

// A font of the given family and weight whose pixel size is the largest one
// (not above maxPixels) at which text fits into maxWidth.  The text is
// measured once at maxPixels; its width grows with the pixel size, so the
// fitting size follows by proportion, checked once more against rounding.
QFont FittingFont(const QString& family, QFont::Weight weight, bool italic, const QString& text,
                  double maxWidth, int maxPixels) {
    QFont font(family);
    font.setStyleHint(family == QLatin1String("Georgia") ? QFont::Serif : QFont::SansSerif);
    font.setWeight(weight);
    font.setItalic(italic);
    font.setPixelSize(maxPixels);
    const double width = QFontMetricsF(font).horizontalAdvance(text);
    if (width <= maxWidth)
        return font;
    const auto fits = [&](int pixels) {
        font.setPixelSize(pixels);
        return QFontMetricsF(font).horizontalAdvance(text) <= maxWidth;
    };
    int px = qBound(5, static_cast<int>(maxPixels * maxWidth / width), maxPixels - 1);
    while (px > 5 && !fits(px))
        --px;
    while (px + 1 < maxPixels && fits(px + 1))
        ++px;
    font.setPixelSize(px);
    return font;
}

// The outline of text with its base line at baseY, its letters' ink (not
// their advance, which an italic or a wide side bearing leaves lopsided)
// horizontally centred on centreX.
QPainterPath TextPath(const QFont& font, const QString& text, double centreX, double baseY) {
    QPainterPath path;
    path.addText(0, baseY, font, text);
    path.translate(centreX - path.boundingRect().center().x(), 0);
    return path;
}

// Draws text as lettering: a soft shadow, a gradient fill and a dark outline.
void DrawLettering(QPainter& p, const QPainterPath& path, const QColor& top, const QColor& bottom,
                   const QColor& outline, double outlineWidth, double shadowOffset) {
    const QRectF box = path.boundingRect();
    if (shadowOffset > 0) {
        p.save();
        p.translate(shadowOffset, shadowOffset);
        p.fillPath(path, QColor(0, 0, 0, 110));
        p.restore();
    }
    QLinearGradient fill(box.topLeft(), box.bottomLeft());
    fill.setColorAt(0.0, top);
    fill.setColorAt(0.55, bottom);
    fill.setColorAt(1.0, top.darker(130));
    p.fillPath(path, fill);
    if (outlineWidth > 0) {
        QPen pen(outline, outlineWidth);
        pen.setJoinStyle(Qt::RoundJoin);
        p.strokePath(path, pen);
    }
}

}  // namespace

QPixmap SplashPicture() {
    const int w = 114;
    const int h = 116;
    QPixmap pm(w, h);
    pm.fill(QColor(0, 255, 255));
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    // Background: on the splash window's aqua, a rounded card with a deep blue
    // to teal sweep with a light spot behind the name.
    QPainterPath card;
    card.addRoundedRect(QRectF(1, 1, w - 2, h - 2), 6, 6);
    QLinearGradient bg(0, 0, 0, h);
    bg.setColorAt(0.0, QColor(0, 40, 120));
    bg.setColorAt(1.0, QColor(0, 128, 128));
    p.fillPath(card, bg);
    QRadialGradient glow(w / 2.0, 40, 52);
    glow.setColorAt(0.0, QColor(255, 255, 255, 90));
    glow.setColorAt(1.0, QColor(255, 255, 255, 0));
    p.fillPath(card, glow);
    p.strokePath(card, QPen(QColor(0, 80, 110), 1.5));

    // Name.
    const QFont nameFont = FittingFont(QStringLiteral("Arial"), QFont::Black, true, kName, w - 14, 30);
    DrawLettering(p, TextPath(nameFont, kName, w / 2.0, 48), QColor(255, 255, 140), QColor(255, 170, 0),
                  QColor(90, 30, 0), 1.0, 2.0);

    // Version.
    const QFont versionFont = FittingFont(QStringLiteral("Arial"), QFont::Bold, false, kVersion, w - 30, 22);
    DrawLettering(p, TextPath(versionFont, kVersion, w / 2.0, 78), QColor(255, 255, 255), QColor(0, 255, 255),
                  QColor(0, 0, 90), 0.8, 1.5);

    // Author line.
    QFont authorFont = FittingFont(QStringLiteral("Arial"), QFont::Normal, false, kAuthor, w - 10, 11);
    p.setFont(authorFont);
    p.setPen(QColor(255, 255, 255));
    p.drawText(QRectF(0, 88, w, 20), Qt::AlignHCenter | Qt::AlignVCenter, kAuthor);
    return pm;
}

QPixmap AboutPicture() {
    const int w = 706;
    const int h = 253;
    QPixmap pm(w, h);
    pm.fill(Qt::gray);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    // Grey background with a lighter band through the middle.
    QLinearGradient bg(0, 0, 0, h);
    bg.setColorAt(0.0, QColor(96, 96, 96));
    bg.setColorAt(0.45, QColor(168, 168, 168));
    bg.setColorAt(1.0, QColor(88, 88, 88));
    p.fillRect(pm.rect(), bg);

    // A thin double frame.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(60, 60, 60), 3));
    p.drawRect(QRectF(1.5, 1.5, w - 3, h - 3));
    p.setPen(QPen(QColor(210, 210, 210), 1));
    p.drawRect(QRectF(7.5, 7.5, w - 15, h - 15));

    // The name in large decorative letters.
    const QFont nameFont = FittingFont(QStringLiteral("Georgia"), QFont::Bold, true, kName, 560, 120);
    DrawLettering(p, TextPath(nameFont, kName, w / 2.0, 125), QColor(255, 250, 170), QColor(230, 120, 0),
                  QColor(70, 20, 0), 2.5, 5.0);

    // Version, right under the name.
    const QFont versionFont = FittingFont(QStringLiteral("Georgia"), QFont::Bold, false, kVersion, 300, 46);
    DrawLettering(p, TextPath(versionFont, kVersion, w / 2.0, 180), QColor(255, 255, 255), QColor(0, 200, 255),
                  QColor(0, 0, 80), 1.5, 3.0);

    // Author line, left of the contact button's place.
    const QFont authorFont = FittingFont(QStringLiteral("Georgia"), QFont::Normal, true, kAuthor, 260, 22);
    DrawLettering(p, TextPath(authorFont, kAuthor, 150, 212), QColor(240, 240, 240), QColor(200, 200, 200),
                  QColor(40, 40, 40), 0.0, 1.5);

    // "Программа бесплатная." at the bottom edge, small and yellow, where the
    // page's own label of that text lies under the picture: inside the inner
    // frame, its lowest letters two pixels clear of the frame's line in
    // whatever face stands in for Arial.
    QFont freeFont(QStringLiteral("Arial"));
    freeFont.setStyleHint(QFont::SansSerif);
    freeFont.setPixelSize(11);
    p.setFont(freeFont);
    p.setPen(QColor(255, 255, 0));
    const QString freeText = QStringLiteral("Программа бесплатная.");
    const QFontMetricsF freeMetrics(freeFont);
    const double lineTop = h - 8; // the inner frame's bottom line
    const double baseline = std::floor(lineTop - 2 - freeMetrics.descent());
    p.drawText(QPointF(std::round((w - freeMetrics.horizontalAdvance(freeText)) / 2), baseline), freeText);
    return pm;
}

namespace {

// A key cap seen from above at an angle, with a "P" on its face.
QPixmap KeyCap(int size) {
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    const double s = size;
    const double m = s / 16.0;  // one "pixel" of the 16-pixel design
    const QRectF body(0.5 * m, 0.5 * m, s - 1.0 * m, s - 1.0 * m);
    const QRectF face(body.left() + 2.0 * m, body.top() + 1.0 * m, body.width() - 4.0 * m,
                      body.height() - 4.5 * m);

    // Skirt of the key.
    QLinearGradient skirt(body.topLeft(), body.bottomLeft());
    skirt.setColorAt(0.0, QColor(0, 90, 160));
    skirt.setColorAt(1.0, QColor(0, 30, 90));
    p.setPen(QPen(QColor(0, 0, 60), size >= 32 ? 1.5 : 1.0));
    p.setBrush(skirt);
    p.drawRoundedRect(body, 2.5 * m, 2.5 * m);

    // Face of the key.
    QLinearGradient top(face.topLeft(), face.bottomRight());
    top.setColorAt(0.0, QColor(120, 255, 255));
    top.setColorAt(1.0, QColor(0, 190, 220));
    p.setPen(Qt::NoPen);
    p.setBrush(top);
    p.drawRoundedRect(face, 1.8 * m, 1.8 * m);

    // The letter.
    QFont font(QStringLiteral("Arial"));
    font.setStyleHint(QFont::SansSerif);
    font.setWeight(QFont::Black);
    font.setPixelSize(qRound(face.height() * 1.05));
    p.setFont(font);
    p.setPen(QColor(0, 0, 128));
    p.drawText(face, Qt::AlignCenter, QStringLiteral("P"));
    return pm;
}

// A closed envelope seen from the front, its flap folded down.
QPixmap Envelope(int size) {
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const double m = size / 16.0;
    const QRectF body(1.0 * m, 3.5 * m, 14.0 * m, 9.5 * m);
    QLinearGradient paper(body.topLeft(), body.bottomLeft());
    paper.setColorAt(0.0, QColor(255, 255, 250));
    paper.setColorAt(1.0, QColor(225, 225, 210));
    const QPen edge(QColor(60, 60, 90), size >= 32 ? 1.6 : 1.0);
    p.setPen(edge);
    p.setBrush(paper);
    p.drawRect(body);
    QPainterPath flap;
    flap.moveTo(body.topLeft());
    flap.lineTo(body.center().x(), body.top() + body.height() * 0.6);
    flap.lineTo(body.topRight());
    p.setBrush(Qt::NoBrush);
    p.drawPath(flap);
    return pm;
}

}  // namespace

QIcon MailIcon() {
    QIcon drawn;
    drawn.addPixmap(Envelope(16));
    drawn.addPixmap(Envelope(32));
    return QIcon::fromTheme(QStringLiteral("mail-send"), drawn);
}

namespace {

// Drawn once; let go when the application ends, before the pictures' system does.
QIcon* appIcon = nullptr;

void ReleaseAppIcon() {
    delete appIcon;
    appIcon = nullptr;
}

}  // namespace

QIcon AppIcon() {
    if (!appIcon) {
        appIcon = new QIcon;
        appIcon->addPixmap(KeyCap(16));
        appIcon->addPixmap(KeyCap(32));
        qAddPostRoutine(ReleaseAppIcon);
    }
    return *appIcon;
}

QPixmap AppIconPixmap(int size) {
    return KeyCap(size);
}

}  // namespace plivona
