/*
 * Draws the window skins and their corner pieces. roundedFrame paints nested rounded rectangles
 * over a colour-key fill; corner cuts the upper-left corner out of a small frame and mirrors it
 * for the others; framedBackground pastes those four pieces onto a full-size frame, so each skin's
 * corners match the pieces pixel for pixel; paintSegmentTitle centres segment text with a dark
 * glow under a green fill.
 */
#include "chrome.h"

#include "palette.h"
#include "segmentfont.h"

#include <QPainter>

namespace Chrome {

namespace {

const QSize ChooserSize(326, 291);
const QSize ResultSize(510, 516);

// The frame, outermost first: each layer a rounded rectangle filled without antialiasing, so
// the pixels outside the curve stay exact navy and never blend into a key-coloured fringe.
struct FrameLayer
{
    int inset;
    int radius;
    QColor colour;
};
// The layers are painted in order, each over the last, so the visible bands are the inset
// differences: 1 px dark, 3 px bright, 1 px dark, then black from 5 px in; each radius drops by
// the inset so the curves stay concentric.
const FrameLayer FrameLayers[] = {
    {0, 14, Palette::FrameDark},
    {1, 13, Palette::FrameBright},
    {4, 10, Palette::FrameDark},
    {5, 9, Palette::Black},
};

QImage roundedFrame(const QSize &size)
{
    QImage image(size, QImage::Format_RGB32);
    // Only the area outside the outermost curve keeps this key colour.
    image.fill(ColorKey);
    QPainter painter(&image);
    painter.setPen(Qt::NoPen);
    for (const FrameLayer &layer : FrameLayers) {
        painter.setBrush(layer.colour);
        const QRect area =
            image.rect().adjusted(layer.inset, layer.inset, -layer.inset, -layer.inset);
        painter.drawRoundedRect(QRectF(area), layer.radius, layer.radius);
    }
    return image;
}

// The skin's corners are the corner pieces themselves, so the two always line up.
QImage framedBackground(const QSize &size)
{
    QImage image = roundedFrame(size);
    QPainter painter(&image);
    // For the 326 px wide chooser, the right-hand pieces start at x 303.
    const int right = size.width() - CornerSize;
    const int bottom = size.height() - CornerSize;
    painter.drawImage(0, 0, corner(Corner::UpperLeft));
    painter.drawImage(right, 0, corner(Corner::UpperRight));
    painter.drawImage(0, bottom, corner(Corner::LowerLeft));
    painter.drawImage(right, bottom, corner(Corner::LowerRight));
    return image;
}

void paintSegmentTitle(QPainter &painter, const SegmentFont &font, const QString &text, qreal top)
{
    const qreal left = (painter.device()->width() - font.textWidth(text)) / 2;
    const QPainterPath path = font.textPath(text, QPointF(left, top));
    painter.setRenderHint(QPainter::Antialiasing);
    // The 3 px glow is stroked first and the fill painted over it, so only the outer 1.5 px of the
    // glow stays visible.
    painter.strokePath(path, QPen(Palette::SegmentGlow, 3));
    painter.fillPath(path, Palette::SegmentGreen);
}

} // namespace

QImage corner(Corner which)
{
    // The corner is cut from a 46 x 46 frame: the 23 px quarter holds the whole 14 px curve plus a
    // stretch of straight frame, and no part of any other corner.
    const QImage upperLeft =
        roundedFrame(QSize(2 * CornerSize, 2 * CornerSize)).copy(0, 0, CornerSize, CornerSize);
    switch (which) {
    case Corner::UpperLeft:
        return upperLeft;
    case Corner::UpperRight:
        // mirrored(horizontal, vertical): flipping left to right turns the upper-left piece into
        // the upper-right one.
        return upperLeft.mirrored(true, false);
    case Corner::LowerLeft:
        return upperLeft.mirrored(false, true);
    case Corner::LowerRight:
        return upperLeft.mirrored(true, true);
    }
    // Reached only when which holds none of the four enumerators; the result is then a null image.
    return {};
}

QImage chooserSkin()
{
    QImage image = framedBackground(ChooserSize);
    QPainter painter(&image);
    paintSegmentTitle(painter, SegmentFont(26, 40, 5), QStringLiteral("TORVANE"), 20);
    return image;
}

QImage resultSkin(const QString &mode)
{
    QImage image = framedBackground(ResultSize);
    QPainter painter(&image);
    paintSegmentTitle(painter, SegmentFont(34, 48, 6), QStringLiteral("TORVANE"), 18);
    // The mode line sits at y 80, below the larger title.
    paintSegmentTitle(painter, SegmentFont(16, 24, 3.5), mode, 80);
    return image;
}

} // namespace Chrome
