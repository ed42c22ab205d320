#include "torvaneresources.h"

#include <QFile>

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
    // The files carry no suffix: the image reader tells PNG from JPEG by content.
    return QPixmap(QLatin1Char(':') + resourcePath("bitmap", id));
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

} // namespace TorvaneResources
