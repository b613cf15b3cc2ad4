// The table of built-in pictures and their registration as assets.
#include "repeater/board/artwork/RepeaterArtwork.h"

#include <functional>

#include "form/qt/QtPictures.h"
#include "repeater/board/BoardAssets.h"
#include "repeater/board/artwork/ArtworkDrawing.h"

namespace vek {

namespace {

struct ArtworkRecipe {
    std::string_view name;
    std::function<QImage()> draw;
};

// Every built-in picture and how to draw it, in a fixed order.
std::vector<ArtworkRecipe> RepeaterArtworkRecipes() {
    using enum LampHue;
    using enum LampMark;
    const auto lamp = [](LampHue hue, bool lit, LampMark mark) {
        return [=] { return DrawLamp({hue, lit, mark}); };
    };
    const auto blank = [] {
        QImage image(1, 1, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::black);
        return image;
    };
    // Triangle marks sit at the lamp's inner bottom corner and point to the middle of the
    // strip; on the back view each lamp stands on the other half of the screen, so the
    // reversed lit pictures point the other way.
    return {
        {BoardAssets::kTouchLeft, lamp(Red, true, Right)},
        {BoardAssets::kTouchRight, lamp(Green, true, Left)},
        {BoardAssets::kNoTouchLeft, lamp(Red, false, Right)},
        {BoardAssets::kNoTouchRight, lamp(Green, false, Left)},
        {BoardAssets::kTouchLeftReversed, lamp(Red, true, Left)},
        {BoardAssets::kTouchRightReversed, lamp(Green, true, Right)},
        {BoardAssets::kTouchLeftNoTriangle, lamp(Red, true, None)},
        {BoardAssets::kTouchRightNoTriangle, lamp(Green, true, None)},
        {BoardAssets::kNoTouchLeftNoTriangle, lamp(Red, false, None)},
        {BoardAssets::kNoTouchRightNoTriangle, lamp(Green, false, None)},
        {BoardAssets::kOffTarget, lamp(White, true, None)},
        {BoardAssets::kNoOffTarget, lamp(White, false, None)},
        {BoardAssets::kFoil, [] { return DrawWeaponPicture(Weapon::Foil); }},
        {BoardAssets::kEpee, [] { return DrawWeaponPicture(Weapon::Epee); }},
        {BoardAssets::kSabre, [] { return DrawWeaponPicture(Weapon::Sabre); }},
        {BoardAssets::kSpeaker, [] { return DrawSpeaker(false); }},
        {BoardAssets::kSpeakerMuted, [] { return DrawSpeaker(true); }},
        {BoardAssets::kLogo, DrawLogo},
        {BoardAssets::kBlank, blank},
        {kSplashAsset, DrawSplash},
    };
}

}  // namespace

std::vector<NamedArtwork> DrawRepeaterArtwork() {
    std::vector<NamedArtwork> artwork;
    for (const ArtworkRecipe& recipe : RepeaterArtworkRecipes()) {
        artwork.push_back({recipe.name, recipe.draw()});
    }
    return artwork;
}

void RegisterRepeaterArtwork(PictureAssets& assets) {
    // Each picture is drawn when first shown (a lamp set the operator may never choose takes
    // no memory). Built-in pictures come from no file, so they carry no path.
    for (ArtworkRecipe& recipe : RepeaterArtworkRecipes()) {
        assets.RegisterDrawn(recipe.name,
                             [draw = std::move(recipe.draw)] { return PictureFromImage(draw()); });
    }
}

}  // namespace vek
