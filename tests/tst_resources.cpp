/*
 * Checks the embedded resources served by TorvaneResources: bitmaps are looked up by id and turned
 * into RGB32 images so pixel rules can be checked, raw data and its qrc URL are compared with
 * their source files, and the result sound is parsed as WAVE and analysed for format, pitch and
 * fade. Each check is a Qt Test slot, and most have a _data slot whose rows Qt Test runs it once
 * each. The helpers in the anonymous namespace share the key colour Navy and the corner size,
 * which tie the corner, skin and arrow checks together. Ids with no resource must give a null
 * bitmap or empty data.
 */
#include "colorkey.h"
#include "resourceids.h"
#include "torvaneresources.h"

#include <QFile>
#include <QImage>
#include <QSoundEffect>
#include <QtEndian>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// The key colour with its alpha byte cleared, so it equals any pixel of that colour whatever its
// alpha.
const QRgb Navy = ColorKey.rgb() & 0xffffff;
// Side length in pixels of each square corner piece; the skins' corner squares and the corner
// positions use the same value.
constexpr int CornerSize = 23;

bool isNavy(QRgb pixel)
{
    // Alpha is masked off, so RGB32 pixels, whose alpha byte is 0xff, still match.
    return (pixel & 0xffffff) == Navy;
}

// Largest difference of one colour channel.
int colourDistance(QRgb a, QRgb b)
{
    // The maximum, not a sum: (10, 200, 30) against black gives 200, so one channel far off is
    // enough to count as distant.
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                     std::abs(qBlue(a) - qBlue(b))});
}

bool isTitleGreen(QRgb pixel)
{
    // Title green means green above 120 with red and blue both below 90.
    return qGreen(pixel) > 120 && qRed(pixel) < 90 && qBlue(pixel) < 90;
}

QImage bitmapImage(int id)
{
    // RGB32 gives every bitmap one pixel layout, so pixel() comparisons do not depend on how the
    // resource was stored.
    return TorvaneResources::bitmap(id).toImage().convertToFormat(QImage::Format_RGB32);
}

QByteArray fileContents(const QString &path)
{
    QFile file(path);
    // An unreadable file gives an empty array, which the callers reject with an isEmpty check.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Where a corner piece sits on a window of the given size.
QPoint cornerPosition(int cornerId, const QSize &window)
{
    // For a 510 by 516 window right is 487 and bottom is 493, so the lower right corner sits at
    // (487, 493).
    const int right = window.width() - CornerSize;
    const int bottom = window.height() - CornerSize;
    switch (cornerId) {
    case ResourceId::CornerUR:
        return {right, 0};
    case ResourceId::CornerLL:
        return {0, bottom};
    case ResourceId::CornerLR:
        return {right, bottom};
    // CornerUL and any other id sit at the origin.
    default:
        return {0, 0};
    }
}

// Fields of the fmt chunk in file order, plus the data chunk read as signed 16-bit little-endian
// samples.
struct Wav
{
    quint16 format = 0;
    quint16 channels = 0;
    quint32 sampleRate = 0;
    quint32 byteRate = 0;
    quint16 blockAlign = 0;
    quint16 bitsPerSample = 0;
    QVector<qint16> samples;
};

// Reads a RIFF/WAVE image chunk by chunk; nothing when the structure is broken.
std::optional<Wav> parseWav(const QByteArray &bytes)
{
    const auto u16 = [&](int at) { return qFromLittleEndian<quint16>(bytes.constData() + at); };
    const auto u32 = [&](int at) { return qFromLittleEndian<quint32>(bytes.constData() + at); };
    // The RIFF size field must equal the file length minus the eight bytes of the RIFF header, so
    // a truncated or padded file is refused.
    if (bytes.size() < 12 || !bytes.startsWith("RIFF") || bytes.mid(8, 4) != "WAVE" ||
        u32(4) != quint32(bytes.size() - 8))
        return std::nullopt;
    Wav wav;
    bool haveFormat = false;
    bool haveData = false;
    // The loop ends when fewer than eight bytes are left for another chunk header.
    for (int at = 12; at + 8 <= bytes.size();) {
        const QByteArray id = bytes.mid(at, 4);
        const quint32 size = u32(at + 4);
        const int body = at + 8;
        // A chunk claiming more bytes than remain makes the whole file invalid; the qint64 sum
        // cannot overflow for large sizes.
        if (body + qint64(size) > bytes.size())
            return std::nullopt;
        // A fmt chunk shorter than 16 bytes is passed over like an unknown chunk.
        if (id == "fmt " && size >= 16) {
            wav.format = u16(body);
            wav.channels = u16(body + 2);
            wav.sampleRate = u32(body + 4);
            wav.byteRate = u32(body + 8);
            wav.blockAlign = u16(body + 12);
            wav.bitsPerSample = u16(body + 14);
            haveFormat = true;
        } else if (id == "data") {
            // Each pair of bytes becomes one sample and an odd trailing byte is dropped; a second
            // data chunk appends to the first.
            for (quint32 i = 0; i + 1 < size; i += 2)
                wav.samples.append(qFromLittleEndian<qint16>(bytes.constData() + body + i));
            haveData = true;
        }
        // Chunks are padded to an even length: a 17-byte chunk whose body starts at 20 puts the
        // next header at 38.
        at = body + int(size) + int(size % 2);
    }
    // Both chunks must appear, in either order.
    if (!haveFormat || !haveData)
        return std::nullopt;
    return wav;
}

// Power of one frequency in the samples (Goertzel).
double tonePower(const QVector<qint16> &samples, double hz, double sampleRate)
{
    // For 1100 Hz at 11025 Hz the angle is about 0.627 radians, so the coefficient is about 1.62.
    const double coefficient = 2 * std::cos(2 * M_PI * hz / sampleRate);
    double previous = 0;
    double beforePrevious = 0;
    for (qint16 sample : samples) {
        // Second-order recurrence over every sample; only the last two states are kept.
        const double current = sample + coefficient * previous - beforePrevious;
        beforePrevious = previous;
        previous = current;
    }
    // Squared magnitude at the frequency; it grows with length and loudness, so it is only
    // compared between frequencies over the same samples.
    return previous * previous + beforePrevious * beforePrevious -
           coefficient * previous * beforePrevious;
}

// Root mean square of count consecutive samples starting at from.
double rms(const QVector<qint16> &samples, int from, int count)
{
    double sum = 0;
    for (int i = from; i < from + count; ++i)
        sum += double(samples.at(i)) * samples.at(i);
    return std::sqrt(sum / count);
}

} // namespace

// Qt Test runs each slot that has a matching _data slot once per row that slot adds, and QFETCH
// reads that row's columns.
class TestResources : public QObject
{
    Q_OBJECT

private slots:
    void bitmapHasItsSize_data();
    void bitmapHasItsSize();
    void secondLookDiffersFromNormal_data();
    void secondLookDiffersFromNormal();
    void cornerIsNavyOnlyOutsideTheCurve_data();
    void cornerIsNavyOnlyOutsideTheCurve();
    void cornerLinesUpWithSkin_data();
    void cornerLinesUpWithSkin();
    void skinHasNoHolesAndATitleAboveTheControls_data();
    void skinHasNoHolesAndATitleAboveTheControls();
    void sizeArrow_data();
    void sizeArrow();
    void instructionPicture_data();
    void instructionPicture();
    void rawDataEqualsItsSource_data();
    void rawDataEqualsItsSource();
    void missingBitmapIsNull_data();
    void missingBitmapIsNull();
    void missingRawDataIsEmpty_data();
    void missingRawDataIsEmpty();
    void rawDataUrlReadsTheSameBytes();
    void resultSoundFormat();
    void resultSoundIsAFadingToneOfAbout1100Hz();
    void resultSoundLoadsIntoTheSoundPlayer();
};

void TestResources::bitmapHasItsSize_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QSize>("size");
    // Rows are named by id, so a failure names the bitmap.
    const auto add = [](int id, const QSize &size) { QTest::addRow("%d", id) << id << size; };
    for (int id : {101, 102, 112, 113, 114, 115})
        add(id, {21, 21});
    for (int id : {104, 105, 106, 107, 108, 109})
        add(id, {30, 30});
    for (int id : {110, 111})
        add(id, {400, 200});
    for (int id : {116, 117, 118, 119})
        add(id, {40, 96});
    for (int id : {120, 121, 122, 123})
        add(id, {260, 31});
    add(ResourceId::ChooserSkin, {326, 291});
    add(ResourceId::ServerSkin, {510, 516});
    add(ResourceId::ClientSkin, {510, 516});
    // Every id from CornerUL to CornerLR is taken as a corner piece of CornerSize square.
    for (int id = ResourceId::CornerUL; id <= ResourceId::CornerLR; ++id)
        add(id, {CornerSize, CornerSize});
}

void TestResources::bitmapHasItsSize()
{
    QFETCH(int, id);
    QFETCH(QSize, size);
    // Null means no bitmap exists for the id; it is checked first so the size comparison is made
    // on a real bitmap.
    const QPixmap bitmap = TorvaneResources::bitmap(id);
    QVERIFY(!bitmap.isNull());
    QCOMPARE(bitmap.size(), size);
}

void TestResources::secondLookDiffersFromNormal_data()
{
    QTest::addColumn<int>("normal");
    // Each listed id is the normal look and id + 1 its second look, so 101 is paired with 102.
    for (int id : {101, 104, 106, 108, 112, 114, 116, 118, 120, 122})
        QTest::addRow("%d", id) << id;
}

void TestResources::secondLookDiffersFromNormal()
{
    QFETCH(int, normal);
    const QImage normalLook = bitmapImage(normal);
    const QImage secondLook = bitmapImage(normal + 1);
    // Both looks must share a size yet not be pixel-identical.
    QCOMPARE(secondLook.size(), normalLook.size());
    QVERIFY(secondLook != normalLook);
}

void TestResources::cornerIsNavyOnlyOutsideTheCurve_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<bool>("flipX");
    QTest::addColumn<bool>("flipY");
    // flipX and flipY mirror each corner so its outer corner lands at (0, 0); only the upper left
    // needs no turn.
    QTest::newRow("upper left") << int(ResourceId::CornerUL) << false << false;
    QTest::newRow("upper right") << int(ResourceId::CornerUR) << true << false;
    QTest::newRow("lower left") << int(ResourceId::CornerLL) << false << true;
    QTest::newRow("lower right") << int(ResourceId::CornerLR) << true << true;
}

void TestResources::cornerIsNavyOnlyOutsideTheCurve()
{
    QFETCH(int, id);
    QFETCH(bool, flipX);
    QFETCH(bool, flipY);
    // Turned so that the window's outer corner is at (0, 0).
    const QImage corner = bitmapImage(id).mirrored(flipX, flipY);
    const int last = CornerSize - 1;
    // The outer pixel is key colour and the inner one is not, so the curve lies between them.
    QVERIFY(isNavy(corner.pixel(0, 0)));
    QVERIFY(!isNavy(corner.pixel(last, last)));
    // Past the curve the frame runs along the window's edges.
    QVERIFY(!isNavy(corner.pixel(last, 0)));
    QVERIFY(!isNavy(corner.pixel(0, last)));

    for (int y = 0; y < CornerSize; ++y) {
        for (int x = 0; x < CornerSize; ++x) {
            const QRgb pixel = corner.pixel(x, y);
            // Checking the left and upper neighbours of each navy pixel makes the navy region grow
            // only from (0, 0): navy at (5, 3) needs navy at (4, 3) and (5, 2), and so on back to
            // the corner.
            if (isNavy(pixel)) {
                // Navy only between the curve and the outer corner: no hole inside the frame.
                QVERIFY2(x == 0 || isNavy(corner.pixel(x - 1, y)), qPrintable(QString::number(x)));
                QVERIFY2(y == 0 || isNavy(corner.pixel(x, y - 1)), qPrintable(QString::number(y)));
            } else {
                // A nearly navy pixel would be an opaque fringe around the see-through corner.
                QVERIFY(colourDistance(pixel, Navy) > 60);
            }
        }
    }
}

void TestResources::cornerLinesUpWithSkin_data()
{
    QTest::addColumn<int>("skin");
    QTest::addColumn<int>("corner");
    // Three skins times four corners give twelve rows.
    for (int skin : {130, 131, 132}) {
        for (int corner = ResourceId::CornerUL; corner <= ResourceId::CornerLR; ++corner)
            QTest::addRow("skin %d corner %d", skin, corner) << skin << corner;
    }
}

void TestResources::cornerLinesUpWithSkin()
{
    QFETCH(int, skin);
    QFETCH(int, corner);
    const QImage skinImage = bitmapImage(skin);
    const QImage cornerImage = bitmapImage(corner);
    // On a 326 by 291 skin the lower left corner is compared with the square starting at (0, 268).
    const QPoint origin = cornerPosition(corner, skinImage.size());
    // The skin is JPEG, whose halved colour resolution smears the thin frame: compare on
    // average. Lined up the mean is about 11; a frame one pixel off gives 16 or more.
    qint64 totalDistance = 0;
    for (int y = 0; y < CornerSize; ++y) {
        for (int x = 0; x < CornerSize; ++x) {
            totalDistance +=
                colourDistance(cornerImage.pixel(x, y), skinImage.pixel(origin + QPoint(x, y)));
        }
    }
    // The mean is over 23 × 23 = 529 pixels; the 13.5 limit lies between the lined-up and the
    // one-pixel-off means.
    const double meanDistance = double(totalDistance) / (CornerSize * CornerSize);
    QVERIFY2(meanDistance < 13.5, qPrintable(QString::number(meanDistance)));
}

void TestResources::skinHasNoHolesAndATitleAboveTheControls_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("controlsTop");
    // controlsTop is the first row where title green is no longer allowed in that skin.
    QTest::newRow("chooser") << int(ResourceId::ChooserSkin) << 80;
    QTest::newRow("server") << int(ResourceId::ServerSkin) << 139;
    QTest::newRow("client") << int(ResourceId::ClientSkin) << 123;
}

void TestResources::skinHasNoHolesAndATitleAboveTheControls()
{
    QFETCH(int, id);
    QFETCH(int, controlsTop);
    const QImage skin = bitmapImage(id);
    const int right = skin.width() - CornerSize;
    const int bottom = skin.height() - CornerSize;
    int titlePixels = 0;
    for (int y = 0; y < skin.height(); ++y) {
        for (int x = 0; x < skin.width(); ++x) {
            const QRgb pixel = skin.pixel(x, y);
            // Only the four corner squares are exempt, not whole edge strips: for a 326-wide skin
            // x must be below 23 or from 303 on, and y likewise near the top or bottom.
            const bool underCorner =
                (x < CornerSize || x >= right) && (y < CornerSize || y >= bottom);
            // The corner pieces cover their squares; anywhere else the key colour is a hole.
            if (!underCorner)
                QVERIFY2(!isNavy(pixel), qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
            if (isTitleGreen(pixel)) {
                QVERIFY2(y < controlsTop, qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
                ++titlePixels;
            }
        }
    }
    // More than 500 title green pixels shows a title is there, not a few stray green pixels.
    QVERIFY(titlePixels > 500);
    // The middle of the third row from the top is frame and must be reddish.
    const QRgb frame = skin.pixel(skin.width() / 2, 2);
    QVERIFY(qRed(frame) > 90 && qGreen(frame) < 60 && qBlue(frame) < 60);
    // The centre must be near black: every channel below 16.
    QVERIFY(colourDistance(skin.pixel(skin.width() / 2, skin.height() / 2), 0) < 16);
}

void TestResources::sizeArrow_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<bool>("pointsRight");
    QTest::addColumn<QRgb>("background");
    // Compact arrows are drawn on black and standard ones on the key colour; Navy is already
    // masked, so both compare with the masked pixel.
    QTest::newRow("to compact") << int(ResourceId::SizeToCompactNormal) << true << QRgb(0);
    QTest::newRow("to compact, pressed")
        << int(ResourceId::SizeToCompactPressed) << true << QRgb(0);
    QTest::newRow("to standard") << int(ResourceId::SizeToStandardNormal) << false << Navy;
    QTest::newRow("to standard, pressed")
        << int(ResourceId::SizeToStandardPressed) << false << Navy;
}

void TestResources::sizeArrow()
{
    QFETCH(int, id);
    QFETCH(bool, pointsRight);
    QFETCH(QRgb, background);
    const QImage arrow = bitmapImage(id);
    QVector<int> arrowPixelsPerColumn(arrow.width());
    for (int y = 0; y < arrow.height(); ++y) {
        for (int x = 0; x < arrow.width(); ++x) {
            const QRgb pixel = arrow.pixel(x, y) & 0xffffff;
            if (pixel == background)
                continue;
            // Red, and nothing blended with the background that would fringe the arrow.
            QVERIFY(qRed(pixel) > 120 && colourDistance(pixel, background) > 100);
            // Per-column counts give the arrow's height at each x.
            ++arrowPixelsPerColumn[x];
        }
    }
    // The tip is the narrow end.
    const auto first = std::find_if(arrowPixelsPerColumn.cbegin(), arrowPixelsPerColumn.cend(),
                                    [](int count) { return count > 0; });
    const auto last = std::find_if(arrowPixelsPerColumn.crbegin(), arrowPixelsPerColumn.crend(),
                                   [](int count) { return count > 0; });
    // If no column has arrow pixels both searches fail, so this one check covers last as well.
    QVERIFY(first != arrowPixelsPerColumn.cend());
    // A right end shorter than the left end means the tip is on the right: 2 pixels at the right
    // against 20 at the left gives true, which must match pointsRight.
    QCOMPARE(*last < *first, pointsRight);
}

void TestResources::instructionPicture_data()
{
    QTest::addColumn<int>("id");
    QTest::newRow("German") << int(ResourceId::InstructionsGerman);
    QTest::newRow("English") << int(ResourceId::InstructionsEnglish);
}

void TestResources::instructionPicture()
{
    QFETCH(int, id);
    const QImage picture = bitmapImage(id);
    constexpr int Border = 2;
    QVector<bool> rowHasText(picture.height());
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb pixel = picture.pixel(x, y);
            // A pixel within 40 of black in every channel counts as background.
            if (colourDistance(pixel, 0) < 40)
                continue;
            // White text: grey levels only. None near the edge, where it would be cut off.
            QVERIFY(qRed(pixel) == qGreen(pixel) && qGreen(pixel) == qBlue(pixel));
            QVERIFY2(x >= Border && y >= Border && x < picture.width() - Border &&
                         y < picture.height() - Border,
                     qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
            rowHasText[y] = true;
        }
    }
    // Blocks of text apart by at least a blank line: the three steps, then the heading with
    // the typical values.
    constexpr int BlankLine = 8;
    int blocks = 0;
    // Starting at BlankLine lets the first text row open a block even at the very top.
    int emptyRows = BlankLine;
    for (int y = 0; y < picture.height(); ++y) {
        if (rowHasText[y]) {
            // A text row opens a new block only after at least eight blank rows: a gap of five
            // rows joins two lines into one block.
            blocks += emptyRows >= BlankLine;
            emptyRows = 0;
        } else {
            ++emptyRows;
        }
    }
    QCOMPARE(blocks, 4);
}

void TestResources::rawDataEqualsItsSource_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("source");
    // The expected bytes come from the files named by the build-time macros.
    QTest::newRow("iperf") << int(ResourceId::IPerfExecutable)
                           << QStringLiteral(TORVANE_IPERF_BINARY);
    QTest::newRow("licence") << int(ResourceId::IPerfLicense)
                             << QStringLiteral(TORVANE_IPERF_LICENSE_PATH);
}

void TestResources::rawDataEqualsItsSource()
{
    QFETCH(int, id);
    QFETCH(QString, source);
    const QByteArray expected = fileContents(source);
    // An empty source would let an empty resource pass, so the source must have content.
    QVERIFY(!expected.isEmpty());
    QVERIFY(TorvaneResources::rawData(id) == expected);
}

void TestResources::missingBitmapIsNull_data()
{
    QTest::addColumn<int>("id");
    // For each of these ids bitmap() must give a null pixmap, negative and zero included.
    for (int id : {-1, 0, 100, 103, 124, 129, 144, 902, 903})
        QTest::addRow("%d", id) << id;
}

void TestResources::missingBitmapIsNull()
{
    QFETCH(int, id);
    QVERIFY(TorvaneResources::bitmap(id).isNull());
}

void TestResources::missingRawDataIsEmpty_data()
{
    QTest::addColumn<int>("id");
    for (int id : {-1, 0, 101, 130, 901, 905})
        QTest::addRow("%d", id) << id;
}

void TestResources::missingRawDataIsEmpty()
{
    QFETCH(int, id);
    QVERIFY(TorvaneResources::rawData(id).isEmpty());
    // A missing id must give neither data nor a URL.
    QVERIFY(TorvaneResources::rawDataUrl(id).isEmpty());
}

void TestResources::rawDataUrlReadsTheSameBytes()
{
    const QUrl url = TorvaneResources::rawDataUrl(ResourceId::ResultSound);
    QCOMPARE(url.scheme(), QStringLiteral("qrc"));
    // A qrc URL with path /x names the resource file :/x, which QFile can open.
    const QByteArray bytes = fileContents(QLatin1Char(':') + url.path());
    QVERIFY(!bytes.isEmpty());
    QVERIFY(bytes == TorvaneResources::rawData(ResourceId::ResultSound));
}

void TestResources::resultSoundFormat()
{
    // A broken RIFF structure gives nullopt, which the next check rejects.
    const std::optional<Wav> wav = parseWav(TorvaneResources::rawData(ResourceId::ResultSound));
    QVERIFY(wav);
    QCOMPARE(wav->format, quint16(1)); // PCM
    QCOMPARE(wav->channels, quint16(1));
    QCOMPARE(wav->sampleRate, quint32(11025));
    QCOMPARE(wav->bitsPerSample, quint16(16));
    // Mono 16-bit PCM: two bytes per frame, and at 11025 frames per second 22050 bytes per second.
    QCOMPARE(wav->blockAlign, quint16(2));
    QCOMPARE(wav->byteRate, quint32(22050));
    // One second is 11025 samples; the accepted range is about 9923 to 12127 samples.
    const double seconds = double(wav->samples.size()) / wav->sampleRate;
    QVERIFY2(seconds > 0.9 && seconds < 1.1, qPrintable(QString::number(seconds)));
}

void TestResources::resultSoundIsAFadingToneOfAbout1100Hz()
{
    const std::optional<Wav> wav = parseWav(TorvaneResources::rawData(ResourceId::ResultSound));
    // More than half a second of samples makes room for the two tenth-second windows below, 1102
    // samples each.
    QVERIFY(wav && wav->sampleRate > 0 && wav->samples.size() > int(wav->sampleRate) / 2);
    double strongestHz = 0;
    double strongestPower = -1;
    // 491 frequencies from 100 to 5000 Hz in 10 Hz steps; the strongest must fall between 1050 and
    // 1150 Hz.
    for (double hz = 100; hz <= 5000; hz += 10) {
        const double power = tonePower(wav->samples, hz, wav->sampleRate);
        if (power > strongestPower) {
            strongestPower = power;
            strongestHz = hz;
        }
    }
    QVERIFY2(std::abs(strongestHz - 1100) <= 50, qPrintable(QString::number(strongestHz)));

    const int tenth = int(wav->sampleRate) / 10;
    const double start = rms(wav->samples, 0, tenth);
    const double end = rms(wav->samples, wav->samples.size() - tenth, tenth);
    // The start must exceed a quarter of full scale, about 8192, and the end must have faded below
    // a tenth of the start.
    QVERIFY2(start > 0.25 * 32767, qPrintable(QString::number(start)));
    QVERIFY2(end < 0.1 * start, qPrintable(QString::number(end)));
}

void TestResources::resultSoundLoadsIntoTheSoundPlayer()
{
    // Without an audio device the player still decodes the file: a bad one ends in Error.
    QSoundEffect effect;
    effect.setSource(TorvaneResources::rawDataUrl(ResourceId::ResultSound));
    // QTRY_VERIFY polls until the status settles on Ready or Error, so a slow decode does not fail
    // the test.
    QTRY_VERIFY(effect.status() == QSoundEffect::Ready || effect.status() == QSoundEffect::Error);
    QCOMPARE(effect.status(), QSoundEffect::Ready);
}

QTEST_MAIN(TestResources)
#include "tst_resources.moc"
