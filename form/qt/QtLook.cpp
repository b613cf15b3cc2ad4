// Font mapping onto the Liberation families that stand in for the design fonts.
#include "form/qt/QtLook.h"

#include <QFontMetricsF>
#include <algorithm>
#include <cmath>
#include <optional>

#include "form/NameKey.h"

namespace vek {

QString InstalledFontFamily(std::string_view designName) {
    struct Mapping {
        std::string_view design;
        const char* installed;
    };
    static constexpr Mapping kMappings[] = {
        {"Courier New", "Liberation Mono"},
        {"Courier", "Liberation Mono"},
        {"Arial", "Liberation Sans"},
        {"MS Sans Serif", "Liberation Sans"},
        {"Times New Roman", "Liberation Serif"},
    };
    for (const Mapping& m : kMappings) {
        if (SameName(m.design, designName)) return QString::fromLatin1(m.installed);
    }
    return QString::fromStdString(std::string(designName));
}

QFont ToQFont(const Font& font, double scale) {
    QFont qfont(InstalledFontFamily(font.name));
    qfont.setPixelSize(std::max(1, static_cast<int>(std::lround(font.size * 96.0 / 72.0 * scale))));
    qfont.setBold(font.bold);
    qfont.setItalic(font.italic);
    return qfont;
}

FittedText FitText(const QFont& design, const QString& text, QSize box, bool wordWrap) {
    const auto fitsOneLine = [&](const QFont& font) {
        const QFontMetricsF metrics(font);
        return metrics.horizontalAdvance(text) <= box.width() && metrics.height() <= box.height();
    };
    const auto fitsWrapped = [&](const QFont& font) {
        const QRectF needed = QFontMetricsF(font).boundingRect(
            QRectF(0, 0, box.width(), 1e6), Qt::AlignLeft | Qt::TextWordWrap, text);
        return needed.width() <= box.width() && needed.height() <= box.height();
    };
    const int designPixels = design.pixelSize();
    const int smallest = std::max(1, static_cast<int>(std::ceil(designPixels * kSmallestShrink)));
    // The largest size from the design down to the smallest at which `fits` holds.
    const auto largest = [&](auto fits) -> std::optional<QFont> {
        QFont font = design;
        for (int pixels = designPixels; pixels >= smallest; --pixels) {
            font.setPixelSize(pixels);
            if (fits(font)) return font;
        }
        return std::nullopt;
    };
    if (text.isEmpty()) return {design, text, wordWrap};
    if (wordWrap) {
        const std::optional<QFont> font = largest(fitsWrapped);
        QFont smallestFont = design;
        smallestFont.setPixelSize(smallest);
        // The box clips what still does not fit.
        return {font.value_or(smallestFont), text, true};
    }
    if (const std::optional<QFont> font = largest(fitsOneLine)) return {*font, text, false};
    // Lines at the smallest size, no larger, so that they keep clear of what lies below.
    QFont font = design;
    font.setPixelSize(smallest);
    if (fitsWrapped(font)) return {font, text, true};
    return {font, QFontMetricsF(font).elidedText(text, Qt::ElideRight, box.width()), false};
}

}  // namespace vek
