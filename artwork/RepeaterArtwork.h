// The repeater board's built-in pictures, registered under their asset names.
#pragma once

#include <QImage>
#include <string_view>
#include <vector>

#include "form/Picture.h"

namespace vek {

// The start-up backdrop's picture; the board's elements never show it, so it is named here.
inline constexpr std::string_view kSplashAsset = "splash";

struct NamedArtwork {
    std::string_view name;  // a constant of the program
    QImage image;
};

// Every built-in picture of the board, drawn afresh, in a fixed order. Drawing text needs a
// QGuiApplication (or QApplication) to exist.
std::vector<NamedArtwork> DrawRepeaterArtwork();

// Registers every built-in picture under its asset name, drawn when first asked for: the lamp
// pictures under the names of the graphics files that may replace them, then "foil", "epee",
// "sabre", "speaker", "speaker_muted", "logo", "blank" and "splash".
void RegisterRepeaterArtwork(PictureAssets& assets);

}  // namespace vek
