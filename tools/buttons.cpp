/*
 * Draws each button bitmap as a small opaque image, one function per button with a flag for its
 * normal or highlighted look. The helpers are shared: blank gives the black or keyed canvas,
 * iconColour and buttonRed pick the two shades, paintMonitor draws the screen outline used by
 * browse and modeButton, and symbolButton draws the rounded coloured square that play, stop and
 * close each fill with their own white path.
 */
#include "buttons.h"

#include "palette.h"
#include "segmentfont.h"

#include <QPainter>
#include <QPainterPath>

namespace Buttons {

namespace {

QImage blank(int width, int height, const QColor &background = Palette::Black)
{
    // RGB32 has no alpha channel, so the fill sets every pixel and nothing in the picture is
    // transparent.
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(background);
    return image;
}

QColor iconColour(bool highlighted)
{
    return highlighted ? Palette::BrightGreen : Palette::Grey;
}

// A computer screen with its stand, drawn as outlines inside \a screen.
void paintMonitor(QPainter &painter, const QRectF &screen, const QColor &colour, qreal penWidth)
{
    painter.setPen(QPen(colour, penWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    // The corner radius follows the pen width, so a thicker outline also gets rounder corners.
    painter.drawRoundedRect(screen, penWidth, penWidth);
    const qreal centre = screen.center().x();
    // The foot sits 30 % of the screen height below it, and the base spans 60 % of the width; for
    // browse's 12 x 9 screen that is y 14.2 and x 3.9..11.1.
    const qreal foot = screen.bottom() + screen.height() * 0.3;
    painter.drawLine(QPointF(centre, screen.bottom()), QPointF(centre, foot));
    painter.drawLine(QPointF(centre - screen.width() * 0.3, foot),
                     QPointF(centre + screen.width() * 0.3, foot));
}

// The 30 x 30 buttons: a white symbol on a coloured square with rounded corners.
QImage symbolButton(const QColor &base, const QPainterPath &symbol)
{
    QImage image = blank(30, 30);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // lighter(140) makes the outline 40 % brighter than the fill, so the square's edge reads as a
    // highlight.
    painter.setPen(QPen(base.lighter(140), 1));
    painter.setBrush(base);
    // The 0.5 offsets put the 1 px outline on whole pixels, and the square spans 2.5..27.5,
    // leaving about 2 px of black around it.
    painter.drawRoundedRect(QRectF(2.5, 2.5, 25, 25), 5, 5);
    painter.fillPath(symbol, Palette::White);
    return image;
}

QColor buttonRed(bool highlighted)
{
    return highlighted ? Palette::ButtonRedBright : Palette::ButtonRed;
}

} // namespace

QImage browse(bool highlighted)
{
    QImage image = blank(21, 21);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor colour = iconColour(highlighted);
    paintMonitor(painter, QRectF(1.5, 2.5, 12, 9), colour, 1.5);
    // The magnifier's lens hides the screen behind it.
    painter.setPen(QPen(colour, 1.6));
    painter.setBrush(Palette::Black);
    // The lens at (13, 12) with radius 4 covers the screen's lower right corner, which ends at
    // (13.5, 11.5).
    painter.drawEllipse(QPointF(13, 12), 4, 4);
    painter.setPen(QPen(colour, 2.4, Qt::SolidLine, Qt::RoundCap));
    // The handle starts at (16, 15), about 4.24 from the lens centre, just outside its radius of
    // 4.
    painter.drawLine(QPointF(16, 15), QPointF(19.5, 18.5));
    return image;
}

QImage play(bool highlighted)
{
    QPainterPath triangle;
    triangle.addPolygon(QPolygonF({{11.5, 8.5}, {22, 15}, {11.5, 21.5}}));
    triangle.closeSubpath();
    return symbolButton(highlighted ? QColor(0, 200, 0) : QColor(0, 115, 0), triangle);
}

QImage stop(bool highlighted)
{
    QPainterPath square;
    // A 10 x 10 square at (10, 10) is centred in the 30 x 30 button.
    square.addRect(QRectF(10, 10, 10, 10));
    return symbolButton(buttonRed(highlighted), square);
}

QImage close(bool highlighted)
{
    QPainterPath cross;
    cross.moveTo(10, 10);
    cross.lineTo(20, 20);
    cross.moveTo(20, 10);
    cross.lineTo(10, 20);
    // Filling the two open strokes alone would paint nothing, as they enclose no area; the stroker
    // turns them into 3 px wide closed outlines that fillPath can fill.
    QPainterPathStroker thick;
    thick.setWidth(3);
    thick.setCapStyle(Qt::RoundCap);
    return symbolButton(buttonRed(highlighted), thick.createStroke(cross));
}

QImage speaker(bool soundOn, bool highlighted)
{
    QImage image = blank(21, 21);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor colour = iconColour(highlighted);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawPolygon(QPolygonF({{2, 8}, {6, 8}, {11, 3.5}, {11, 17.5}, {6, 13}, {2, 13}}));
    if (soundOn) {
        painter.setPen(QPen(colour, 1.5, Qt::SolidLine, Qt::RoundCap));
        painter.setBrush(Qt::NoBrush);
        // The angles are in sixteenths of a degree: each arc starts at -50 degrees and spans 100,
        // so it opens to the right and is symmetric about the horizontal.
        painter.drawArc(QRectF(8, 6.5, 8, 8), -50 * 16, 100 * 16);
        painter.drawArc(QRectF(5.5, 3, 14, 15), -50 * 16, 100 * 16);
    } else {
        // The slash is red in both looks, only brighter when highlighted, so it stands out from
        // the grey or green speaker.
        painter.setPen(QPen(buttonRed(highlighted), 2.2, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(QPointF(2.5, 18.5), QPointF(18.5, 2.5));
    }
    return image;
}

QImage sizeArrow(bool pointsRight, bool pressed)
{
    // No antialiasing: on navy a blended edge would show as a dark fringe around the arrow.
    const QPolygon rightArrow({{7, 41}, {20, 41}, {20, 28}, {34, 48}, {20, 68}, {20, 55}, {7, 55}});
    // The left-pointing arrow sits on the colour key instead of black, so everything but the arrow
    // is keyed away.
    QImage image = blank(40, 96, pointsRight ? Palette::Black : ColorKey);
    QPainter painter(&image);
    painter.setPen(Qt::NoPen);
    painter.setBrush(pressed ? QColor(255, 50, 50) : QColor(170, 0, 0));
    // The transform maps x to width - x, flipping the arrow within the 40 px image; the tip at
    // (34, 48) becomes (6, 48).
    painter.drawPolygon(pointsRight ? rightArrow
                                    : QTransform(-1, 0, 0, 1, image.width(), 0).map(rightArrow));
    return image;
}

QImage modeButton(const QString &mode, bool highlighted)
{
    QImage image = blank(260, 31);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor monitor = highlighted ? Palette::BrightGreen : Palette::Grey;
    paintMonitor(painter, QRectF(7, 4, 23, 16), monitor, 2);
    paintMonitor(painter, QRectF(230, 4, 23, 16), monitor, 2);

    const SegmentFont font(12, 18, 2.6);
    const qreal width = font.textWidth(mode);
    // For "CLIENT-MODE" the width is 11 * 12 + 10 * 4.2 + 1.8 = 175.8, so the text starts at x
    // 42.1.
    const qreal left = (image.width() - width) / 2;
    painter.fillPath(font.textPath(mode, QPointF(left, 5)),
                     highlighted ? Palette::BrightGreen : Palette::DimGreen);
    if (highlighted) {
        // With antialiasing off, the 1 px dashed line at y 28 falls on one pixel row instead of
        // blending across two.
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(QPen(Palette::BrightGreen, 1, Qt::DashLine));
        painter.drawLine(QPointF(left, 28), QPointF(left + width, 28));
    }
    return image;
}

} // namespace Buttons
