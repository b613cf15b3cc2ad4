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
// The share of a shrink-to-fit label's width kept clear on each side.
inline constexpr double kFitMargin = 0.08;

// A text drawn within a box of `box` pixels, on one line or word-wrapped: the design font
// when the text fits; else the largest smaller size that fits, down to `kSmallestShrink` of
// the design. A one-line text that does not fit even then is word-wrapped at the smallest size
// when the box is tall enough for its lines (a long double name on two lines), and otherwise
// drawn at the smallest size cut with an ellipsis.
struct FittedText {
    QFont font;
    QString text;
    bool wrapped = false;
    friend bool operator==(const FittedText&, const FittedText&) = default;
};
FittedText FitText(const QFont& design, const QString& text, QSize box, bool wordWrap);

}  // namespace vek
