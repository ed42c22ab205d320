// Draws every bitmap and writes the result sound into one folder, each file named by its
// resource number, the desktop icon beside them, and last a resource collection file listing
// the numbered files. Runs at build time; the resource library compiles that list, so the table
// below is the only list of bitmaps, and the install takes the icon.
#include "appicon.h"
#include "buttons.h"
#include "chrome.h"
#include "instructions.h"
#include "resourceids.h"
#include "resultsound.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QTextStream>

#include <functional>
#include <vector>

namespace {

struct Bitmap
{
    int id;
    const char *format;
    std::function<QImage()> draw;
};

std::vector<Bitmap> bitmaps()
{
    using namespace ResourceId;
    using Chrome::Corner;
    using Instructions::Language;
    const char *png = "png";
    return {
        {BrowseNormal, png, [] { return Buttons::browse(false); }},
        {BrowseHighlighted, png, [] { return Buttons::browse(true); }},
        {PlayNormal, png, [] { return Buttons::play(false); }},
        {PlayHighlighted, png, [] { return Buttons::play(true); }},
        {StopNormal, png, [] { return Buttons::stop(false); }},
        {StopHighlighted, png, [] { return Buttons::stop(true); }},
        {CloseNormal, png, [] { return Buttons::close(false); }},
        {CloseHighlighted, png, [] { return Buttons::close(true); }},
        {InstructionsGerman, png, [] { return Instructions::picture(Language::German); }},
        {InstructionsEnglish, png, [] { return Instructions::picture(Language::English); }},
        {SpeakerOnNormal, png, [] { return Buttons::speaker(true, false); }},
        {SpeakerOnHighlighted, png, [] { return Buttons::speaker(true, true); }},
        {SpeakerOffNormal, png, [] { return Buttons::speaker(false, false); }},
        {SpeakerOffHighlighted, png, [] { return Buttons::speaker(false, true); }},
        {SizeToCompactNormal, png, [] { return Buttons::sizeArrow(true, false); }},
        {SizeToCompactPressed, png, [] { return Buttons::sizeArrow(true, true); }},
        {SizeToStandardNormal, png, [] { return Buttons::sizeArrow(false, false); }},
        {SizeToStandardPressed, png, [] { return Buttons::sizeArrow(false, true); }},
        {ClientMode, png, [] { return Buttons::modeButton(QStringLiteral("CLIENT-MODE"), false); }},
        {ClientModeHighlighted, png,
         [] { return Buttons::modeButton(QStringLiteral("CLIENT-MODE"), true); }},
        {ServerMode, png, [] { return Buttons::modeButton(QStringLiteral("SERVER-MODE"), false); }},
        {ServerModeHighlighted, png,
         [] { return Buttons::modeButton(QStringLiteral("SERVER-MODE"), true); }},
        // The skins are stored lossy on purpose, as the windows were designed for: the corner
        // pieces, not the skins, carry the exact colour key.
        {ChooserSkin, "jpg", [] { return Chrome::chooserSkin(); }},
        {ServerSkin, "jpg", [] { return Chrome::resultSkin(QStringLiteral("SERVER-MODE")); }},
        {ClientSkin, "jpg", [] { return Chrome::resultSkin(QStringLiteral("CLIENT-MODE")); }},
        {CornerUL, png, [] { return Chrome::corner(Corner::UpperLeft); }},
        {CornerUR, png, [] { return Chrome::corner(Corner::UpperRight); }},
        {CornerLL, png, [] { return Chrome::corner(Corner::LowerLeft); }},
        {CornerLR, png, [] { return Chrome::corner(Corner::LowerRight); }},
    };
}

constexpr int JpegQuality = 95;

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush();
}

// One entry of the collection: the resource path the program asks for, the file beside it.
QByteArray collectionEntry(const QString &alias, const QString &file)
{
    return QStringLiteral("    <file alias=\"%1\">%2</file>\n").arg(alias, file).toUtf8();
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    QTextStream err(stderr);
    if (argc != 2) {
        err << "usage: " << argv[0] << " <output folder>\n";
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    if (!out.mkpath(QStringLiteral("."))) {
        err << "cannot create " << out.path() << '\n';
        return 1;
    }
    QByteArray collection =
        "<!DOCTYPE RCC>\n<RCC version=\"1.0\">\n<qresource prefix=\"/torvane\">\n";
    for (const Bitmap &bitmap : bitmaps()) {
        const QString name =
            QStringLiteral("%1.%2").arg(bitmap.id).arg(QLatin1String(bitmap.format));
        if (!bitmap.draw().save(out.filePath(name), bitmap.format, JpegQuality)) {
            err << "cannot write " << out.filePath(name) << '\n';
            return 1;
        }
        collection += collectionEntry(QStringLiteral("bitmap/%1").arg(bitmap.id), name);
    }
    const QString icon = out.filePath(QStringLiteral("torvane.png"));
    if (!AppIcon::picture().save(icon, "png")) {
        err << "cannot write " << icon << '\n';
        return 1;
    }
    const QString sound = QStringLiteral("%1.wav").arg(ResourceId::ResultSound);
    if (!writeFile(out.filePath(sound), ResultSound::wavImage())) {
        err << "cannot write " << out.filePath(sound) << '\n';
        return 1;
    }
    collection += collectionEntry(QStringLiteral("raw/%1").arg(ResourceId::ResultSound), sound);
    collection += "</qresource>\n</RCC>\n";
    const QString collectionPath = out.filePath(QStringLiteral("drawn.qrc"));
    if (!writeFile(collectionPath, collection)) {
        err << "cannot write " << collectionPath << '\n';
        return 1;
    }
    return 0;
}
