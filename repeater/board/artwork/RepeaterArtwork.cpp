// The table of built-in pictures and their registration as assets.
#include "repeater/board/artwork/RepeaterArtwork.h"

#include "form/qt/QtPictures.h"
#include "repeater/board/artwork/ArtworkDrawing.h"

namespace vek {

std::vector<NamedArtwork> DrawRepeaterArtwork() {
    using enum LampHue;
    using enum LampMark;
    // Triangle marks sit at the lamp's inner bottom corner and point to the middle of the
    // strip; on the back view each lamp stands on the other half of the screen, so the
    // reversed lit pictures point the other way.
    QImage blank(1, 1, QImage::Format_RGB32);
    blank.fill(Qt::black);
    return {
        {"tch_ltWT", DrawLamp({Red, true, Right})},
        {"tch_rtWT", DrawLamp({Green, true, Left})},
        {"no_tch_ltWT", DrawLamp({Red, false, Right})},
        {"no_tch_rtWT", DrawLamp({Green, false, Left})},
        {"tch_lt_RevWT", DrawLamp({Red, true, Left})},
        {"tch_rt_RevWT", DrawLamp({Green, true, Right})},
        {"tch_ltNT", DrawLamp({Red, true, None})},
        {"tch_rtNT", DrawLamp({Green, true, None})},
        {"no_tch_ltNT", DrawLamp({Red, false, None})},
        {"no_tch_rtNT", DrawLamp({Green, false, None})},
        {"off_tgt", DrawLamp({White, true, None})},
        {"no_off_tgt", DrawLamp({White, false, None})},
        {"foil", DrawWeaponPicture(Weapon::Foil)},
        {"epee", DrawWeaponPicture(Weapon::Epee)},
        {"sabre", DrawWeaponPicture(Weapon::Sabre)},
        {"speaker", DrawSpeaker(false)},
        {"speaker_muted", DrawSpeaker(true)},
        {"logo", DrawLogo()},
        {"blank", blank},
        {"splash", DrawSplash()},
    };
}

void RegisterRepeaterArtwork(PictureAssets& assets) {
    // Built-in pictures come from no file, so they carry no path.
    for (const NamedArtwork& art : DrawRepeaterArtwork())
        assets.Register(art.name, PictureFromImage(art.image));
}

}  // namespace vek
