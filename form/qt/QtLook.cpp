// Font mapping onto the Liberation families that stand in for the design fonts.
#include "form/qt/QtLook.h"

#include <algorithm>
#include <cmath>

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

}  // namespace vek
