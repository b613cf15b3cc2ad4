// The table of built-in pictures and their registration as assets.
#include "artwork/RepeaterArtwork.h"

#include <functional>

#include "artwork/ArtworkDrawing.h"
#include "artwork/BoardAssets.h"
#include "form/qt/QtPictures.h"

namespace vek {

namespace {

struct ArtworkRecipe {
    std::string_view name;
    std::function<QImage()> draw;
    // Artwork shown stretched (the lamps over their panels) is drawn at the size shown instead:
    // its design size and how to draw it at any size.
    QSize designSize = {};
    std::function<QImage(QSize)> drawAt = {};
};

// Every built-in picture and how to draw it, in a fixed order.
std::vector<ArtworkRecipe> RepeaterArtworkRecipes() {
    using enum LampHue;
    using enum LampMark;
    const auto lamp = [](std::string_view name, LampHue hue, bool lit, LampMark mark) {
        return ArtworkRecipe{name, {}, QSize(kLampWidth, kLampHeight), [=](QSize size) {
                                 return DrawLamp({hue, lit, mark}, size);
                             }};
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
        lamp(BoardAssets::kTouchLeft, Red, true, Right),
        lamp(BoardAssets::kTouchRight, Green, true, Left),
        lamp(BoardAssets::kNoTouchLeft, Red, false, Right),
        lamp(BoardAssets::kNoTouchRight, Green, false, Left),
        lamp(BoardAssets::kTouchLeftReversed, Red, true, Left),
        lamp(BoardAssets::kTouchRightReversed, Green, true, Right),
        lamp(BoardAssets::kTouchLeftNoTriangle, Red, true, None),
        lamp(BoardAssets::kTouchRightNoTriangle, Green, true, None),
        lamp(BoardAssets::kNoTouchLeftNoTriangle, Red, false, None),
        lamp(BoardAssets::kNoTouchRightNoTriangle, Green, false, None),
        lamp(BoardAssets::kOffTarget, White, true, None),
        lamp(BoardAssets::kNoOffTarget, White, false, None),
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
        artwork.push_back(
            {recipe.name, recipe.drawAt ? recipe.drawAt(recipe.designSize) : recipe.draw()});
    }
    return artwork;
}

void RegisterRepeaterArtwork(PictureAssets& assets) {
    // Each picture is drawn when first shown (a lamp set the operator may never choose takes
    // no memory). Built-in pictures come from no file, so they carry no path.
    for (ArtworkRecipe& recipe : RepeaterArtworkRecipes()) {
        if (recipe.drawAt) {
            assets.Register(recipe.name,
                            PictureFromDrawing(recipe.designSize.width(),
                                               recipe.designSize.height(), recipe.drawAt));
        } else {
            assets.RegisterDrawn(
                recipe.name, [draw = std::move(recipe.draw)] { return PictureFromImage(draw()); });
        }
    }
}

}  // namespace vek
