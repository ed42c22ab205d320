/*
 * Renders a 400 x 200 instruction picture in German or English. textFont measures the widest line
 * with the same layout rules the drawing uses and takes the largest pixel size, from 12 down to 8,
 * that fits inside the margins. picture then draws the numbered steps with hanging indents, an
 * underlined heading and a two-column table of typical values, moving one baseline down by the
 * font's line spacing for each line.
 */
#include "instructions.h"

#include "palette.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QStringList>

#include <algorithm>
#include <vector>

namespace Instructions {

namespace {

struct TypicalValue
{
    QString label;
    QString value;
};

struct InstructionText
{
    std::vector<QStringList> steps; // each step's lines, the first beginning with its number
    QString heading;
    std::vector<TypicalValue> values;
};

// The static texts are built once, on the first call, so the returned reference stays valid; any
// language other than German gets the English text.
const InstructionText &instructionText(Language language)
{
    static const InstructionText german{
        {{QStringLiteral("1. Sicherstellen, dass TCP/IP Port 5020 (Default) auf dem"),
          QStringLiteral("Server geöffnet ist oder Firewall deaktivieren")},
         {QStringLiteral("2. Torvane auf dem Server starten")},
         {QStringLiteral("3. Torvane auf dem Client starten, Servernamen"),
          QStringLiteral("eingeben und Verbindung aufbauen")}},
        QStringLiteral("Übliche Werte"),
        {{QStringLiteral("Fast Ethernet:"), QStringLiteral("88 Mbit/s (bei 2 KB Puffergröße)")},
         {QStringLiteral("Gigabit Ethernet:"),
          QStringLiteral("600 Mbit/s (bei 2 KB Puffergröße)")}}};
    static const InstructionText english{
        {{QStringLiteral("1. Ensure that TCP/IP port 5020 (default) is open on the server"),
          QStringLiteral("or disable the firewall")},
         {QStringLiteral("2. Start Torvane on the server")},
         {QStringLiteral("3. Start Torvane on the client, enter the server"),
          QStringLiteral("name and establish the connection")}},
        QStringLiteral("Common values"),
        {{QStringLiteral("Fast Ethernet:"), QStringLiteral("88 Mbit/s (with 2 KB buffer size)")},
         {QStringLiteral("Gigabit Ethernet:"),
          QStringLiteral("600 Mbit/s (with 2 KB buffer size)")}}};
    return language == Language::German ? german : english;
}

const QSize PictureSize(400, 200);
constexpr int Margin = 8;
constexpr int ColumnGap = 10;
// About 9 point on a 96 dpi screen; smaller only if the widest line would not fit.
constexpr int LargestPixelSize = 12;

// Continuation lines of a step start under the text after its number.
int stepIndent(const QFontMetrics &metrics, const QStringList &step)
{
    // The first space-separated word of the first line, such as "1.", plus a space gives the
    // indent, so continuation lines align after "1. "; the step must hold at least one line.
    return metrics.horizontalAdvance(step.first().section(QLatin1Char(' '), 0, 0) +
                                     QLatin1Char(' '));
}

int labelColumnWidth(const QFontMetrics &metrics, const InstructionText &text)
{
    // With no value rows the label column has zero width.
    int width = 0;
    for (const TypicalValue &row : text.values)
        width = std::max(width, metrics.horizontalAdvance(row.label));
    return width;
}

int widestLine(const QFontMetrics &metrics, const InstructionText &text)
{
    int widest = metrics.horizontalAdvance(text.heading);
    for (const QStringList &step : text.steps) {
        for (int i = 0; i < step.size(); ++i) {
            // The same indent rule as in picture, so the measured width matches what is drawn.
            const int indent = i == 0 ? 0 : stepIndent(metrics, step);
            widest = std::max(widest, indent + metrics.horizontalAdvance(step.at(i)));
        }
    }
    // Offset from the margin exactly as picture's value column is, so the value text is measured
    // where it will stand.
    const int valueColumn = labelColumnWidth(metrics, text) + ColumnGap;
    for (const TypicalValue &row : text.values)
        widest = std::max(widest, valueColumn + metrics.horizontalAdvance(row.value));
    return widest;
}

QFont textFont(const InstructionText &text)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setStyleHint(QFont::SansSerif);
    // The loop has no bound of its own: it stops at the first size that fits within 400 - 16 = 384
    // px, or at 8 px whatever the width.
    for (int pixels = LargestPixelSize;; --pixels) {
        font.setPixelSize(pixels);
        if (pixels <= 8 || widestLine(QFontMetrics(font), text) <= PictureSize.width() - 2 * Margin)
            return font;
    }
}

} // namespace

QImage picture(Language language)
{
    const InstructionText &text = instructionText(language);
    QImage image(PictureSize, QImage::Format_RGB32);
    image.fill(Palette::Black);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setPen(Palette::White);
    QFont font = textFont(text);
    painter.setFont(font);
    const QFontMetrics metrics(font);
    const int pitch = metrics.lineSpacing();

    // The first baseline lies one ascent below the top margin, so the tallest glyphs begin at y 8.
    int baseline = Margin + metrics.ascent();
    for (const QStringList &step : text.steps) {
        for (int i = 0; i < step.size(); ++i) {
            painter.drawText(Margin + (i == 0 ? 0 : stepIndent(metrics, step)), baseline,
                             step.at(i));
            baseline += pitch;
        }
        baseline += pitch; // the blank line after each step, and before the heading
    }

    // Only the heading is underlined; the font is reset before the value rows.
    font.setUnderline(true);
    painter.setFont(font);
    painter.drawText(Margin, baseline, text.heading);
    font.setUnderline(false);
    painter.setFont(font);
    baseline += pitch;

    // One value column for all rows, set by the widest label, keeps the values aligned.
    const int valueColumn = Margin + labelColumnWidth(metrics, text) + ColumnGap;
    for (const TypicalValue &row : text.values) {
        painter.drawText(Margin, baseline, row.label);
        painter.drawText(valueColumn, baseline, row.value);
        baseline += pitch;
    }
    return image;
}

} // namespace Instructions
