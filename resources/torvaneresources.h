#pragma once

#include <QByteArray>
#include <QIcon>
#include <QPixmap>
#include <QUrl>

//! \brief Looks up the program's built-in bitmaps and raw data by resource number (see
//! resourceids.h).
namespace TorvaneResources {

//! Bitmap \a id in its own size; a null pixmap when there is no such bitmap.
QPixmap bitmap(int id);

//! The bytes of raw-data resource \a id; empty when there is none.
QByteArray rawData(int id);

//! A qrc:/ URL of raw-data resource \a id, as QSoundEffect wants it; empty when there is none.
QUrl rawDataUrl(int id);

//! The program's icon, the one installed for the desktop; task bars and switchers show it.
QIcon applicationIcon();

} // namespace TorvaneResources
