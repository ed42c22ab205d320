#include "torvaneresources.h"

#include <QFile>
#include <QImageReader>
#include <QPixmapCache>

// The drawn resources are compiled into this library; naming their registration here keeps
// the linker from dropping them.
static void registerDrawnResources()
{
    Q_INIT_RESOURCE(drawn);
}

namespace {

// Bitmaps and raw data are kept apart, as the number spaces of the two kinds are separate.
QString resourcePath(const char *kind, int id)
{
    static const bool registered = (registerDrawnResources(), true);
    Q_UNUSED(registered);
    return QStringLiteral("/torvane/%1/%2").arg(QLatin1String(kind)).arg(id);
}

QString rawDataFile(int id)
{
    return QLatin1Char(':') + resourcePath("raw", id);
}

} // namespace

namespace TorvaneResources {

QPixmap bitmap(int id)
{
    const QString path = QLatin1Char(':') + resourcePath("bitmap", id);
    QPixmap pixmap;
    if (QPixmapCache::find(path, &pixmap))
        return pixmap;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // The files carry no suffix. Naming the format from the file's signature, with detection
    // off, spares the image reader from loading every image plugin to ask each about it.
    QImageReader reader(&file, file.peek(3) == QByteArrayLiteral("\xFF\xD8\xFF") ? "jpeg" : "png");
    reader.setAutoDetectImageFormat(false);
    pixmap = QPixmap::fromImageReader(&reader);
    QPixmapCache::insert(path, pixmap);
    return pixmap;
}

QByteArray rawData(int id)
{
    QFile file(rawDataFile(id));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

QUrl rawDataUrl(int id)
{
    if (!QFile::exists(rawDataFile(id)))
        return {};
    return QUrl(QStringLiteral("qrc:") + resourcePath("raw", id));
}

QIcon applicationIcon()
{
    return QIcon(QStringLiteral(":/torvane/torvane.png"));
}

} // namespace TorvaneResources
