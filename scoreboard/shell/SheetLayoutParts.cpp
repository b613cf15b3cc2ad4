// The sheet windows' shared pieces as form data.
#include "scoreboard/shell/SheetLayoutParts.h"

#include <utility>

namespace vek {

Font Arial(double size, bool bold) {
    return {.name = "Arial", .size = size, .bold = bold};
}

int LineHeight(const Font& font) {
    return static_cast<int>(font.size * 20 * 1.3);
}

FormDef SheetWindowDef(std::string_view name, std::string_view caption, int width, int height,
                       Colour back) {
    return {.name = std::string(name),
            .caption = std::string(caption),
            .width = width,
            .height = height,
            .back = back,
            .border = BorderStyle::Fixed,
            .keyPreview = true,
            .maxButton = false};
}

ElementDef SheetLabel(std::string name, std::string caption, int left, int top, int width,
                      int height, const Font& font, Colour fore, Alignment align) {
    return {.name = std::move(name),
            .kind = ElementKind::Label,
            .left = left,
            .top = top,
            .width = width,
            .height = height,
            .caption = std::move(caption),
            .fore = fore,
            .font = font,
            .align = align,
            .transparent = true};
}

ElementDef SheetLook::Label(std::string name, std::string caption, int left, int top, int width,
                            const Font& font, Alignment align) const {
    return SheetLabel(std::move(name), std::move(caption), left, top, width, LineHeight(font), font,
                      text, align);
}

ElementDef SheetWindowButton(std::string name, std::string caption, int left, int top, int width,
                             int height, const Font& font) {
    return {.name = std::move(name),
            .kind = ElementKind::Button,
            .left = left,
            .top = top,
            .width = width,
            .height = height,
            .caption = std::move(caption),
            .font = font};
}

}  // namespace vek
