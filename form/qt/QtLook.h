// The design look in Qt terms: colours, installed fonts for the design's fonts, scaled sizes.
#pragma once

#include <QColor>
#include <QFont>
#include <QSize>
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

// The smallest share of its design size a shrunk text is drawn at; below it the text is cut.
inline constexpr double kSmallestShrink = 0.6;

// A text drawn within a box of `box` pixels, on one line or word-wrapped: the design font
// when the text fits; else the largest smaller size that fits, down to `kSmallestShrink` of
// the design; below that the smallest size, a one-line text cut with an ellipsis.
struct FittedText {
    QFont font;
    QString text;
    friend bool operator==(const FittedText&, const FittedText&) = default;
};
FittedText FitText(const QFont& design, const QString& text, QSize box, bool wordWrap);

}  // namespace vek
