// The table of built-in pictures and their registration as assets.
#include "repeater/board/artwork/RepeaterArtwork.h"

#include "form/qt/QtPictures.h"
#include "repeater/board/BoardAssets.h"
#include "repeater/board/artwork/ArtworkDrawing.h"

namespace vek {

std::vector<NamedArtwork> DrawRepeaterArtwork() {
    using enum LampHue;
    using enum LampMark;
    // Triangle marks sit at the lamp's inner bottom corner and point to the middle of the
    // strip; on the back view each lamp stands on the other half of the screen, so the
    // reversed lit pictures point the other way.
    QImage blank(1, 1, QImage::Format_ARGB32_Premultiplied);
    blank.fill(Qt::black);
    return {
        {BoardAssets::kTouchLeft, DrawLamp({Red, true, Right})},
        {BoardAssets::kTouchRight, DrawLamp({Green, true, Left})},
        {BoardAssets::kNoTouchLeft, DrawLamp({Red, false, Right})},
        {BoardAssets::kNoTouchRight, DrawLamp({Green, false, Left})},
        {BoardAssets::kTouchLeftReversed, DrawLamp({Red, true, Left})},
        {BoardAssets::kTouchRightReversed, DrawLamp({Green, true, Right})},
        {BoardAssets::kTouchLeftNoTriangle, DrawLamp({Red, true, None})},
        {BoardAssets::kTouchRightNoTriangle, DrawLamp({Green, true, None})},
        {BoardAssets::kNoTouchLeftNoTriangle, DrawLamp({Red, false, None})},
        {BoardAssets::kNoTouchRightNoTriangle, DrawLamp({Green, false, None})},
        {BoardAssets::kOffTarget, DrawLamp({White, true, None})},
        {BoardAssets::kNoOffTarget, DrawLamp({White, false, None})},
        {BoardAssets::kFoil, DrawWeaponPicture(Weapon::Foil)},
        {BoardAssets::kEpee, DrawWeaponPicture(Weapon::Epee)},
        {BoardAssets::kSabre, DrawWeaponPicture(Weapon::Sabre)},
        {BoardAssets::kSpeaker, DrawSpeaker(false)},
        {BoardAssets::kSpeakerMuted, DrawSpeaker(true)},
        {BoardAssets::kLogo, DrawLogo()},
        {BoardAssets::kBlank, blank},
        {kSplashAsset, DrawSplash()},
    };
}

void RegisterRepeaterArtwork(PictureAssets& assets) {
    // Built-in pictures come from no file, so they carry no path.
    for (const NamedArtwork& art : DrawRepeaterArtwork())
        assets.Register(art.name, PictureFromImage(art.image));
}

}  // namespace vek
