#pragma once

#include <QImage>

//! \brief The program's icon for the desktop: the skins' red frame around a strip chart.
namespace AppIcon {

constexpr int Size = 256;

QImage picture();

} // namespace AppIcon
