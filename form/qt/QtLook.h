// The design look in Qt terms: colours, installed fonts for the design's fonts, scaled sizes.
#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <string_view>

#include "form/FormTypes.h"

namespace vek {

inline QColor ToQColor(Colour colour) {
    return QColor::fromRgb((colour >> 16) & 0xFF, (colour >> 8) & 0xFF, colour & 0xFF);
}

// The installed family that stands for a design font ("Courier New" → "Liberation Mono").
QString InstalledFontFamily(std::string_view designName);
// The font at `scale`, sized in pixels as a 96-dpi display shows its points.
QFont ToQFont(const Font& font, double scale);

}  // namespace vek
