// The repeater board: the bout view with what only the board shows (speaker, period dots,
// team round, weapon, countries, pictures, sounds, lamp outputs, the rest period).
#include "repeater/board/RepeaterBoard.h"

#include <algorithm>
#include <array>
#include <system_error>
#include <utility>

#include "artwork/BoardAssets.h"
#include "boutview/BoutElements.h"
#include "repeater/board/BoardColours.h"
#include "repeater/board/BoardElements.h"
#include "restperiod/RestPeriodWindow.h"

namespace vek {

namespace {

namespace fs = std::filesystem;

using namespace BoardColours;

namespace El = BoutElement;

// Holds the three dots in period order. `ShowPeriodDots` reaches the dot for period k as element k
// - 1.
constexpr std::array kPeriodDots{BoardElement::shpP1Dot, BoardElement::shpP2Dot,
                                 BoardElement::shpP3Dot};

// The identity elements of one side of the board.
struct SideElements {
    const char* Name;
    const char* Country;
    const char* ClubName;
    const char* Photo;
    const char* Flag;
    const char* Club;
};
// Entry 0 is the left side and entry 1 is the right side. `ApplyIdentity` writes captions through
// these entries in the scoring machine's order. `ShowReceivedPictures` picks an entry by
// `DisplaySwapped`.
constexpr SideElements kSideElements[] = {
    {BoutElement::lblLeftName, BoardElement::lblLeft_Country, BoardElement::lblLeftClubName,
     BoardElement::imgLeft_Fencer, BoardElement::imgLeft_Flag, BoardElement::imgLeft_Club},
    {BoutElement::lblRightName, BoardElement::lblRight_Country, BoardElement::lblRightClubName,
     BoardElement::imgRight_Fencer, BoardElement::imgRight_Flag, BoardElement::imgRight_Club},
};

}  // namespace

// The bout view gets `SwapOwnSides` as its callback, so the board's own identity elements swap
// together with the view's. The stock lamp pictures are loaded here, so the lamps have pictures
// before any graphics folder is read.
RepeaterBoard::RepeaterBoard(Form& layout, BoutState& state, RepeaterBoardServices services)
    : layout_(layout),
      state_(state),
      services_(std::move(services)),
      view_(layout, state, ClockVariant::Repeater, [this] { SwapOwnSides(); }) {
    LoadStockLampPictures();
}

void RepeaterBoard::OnIdentity(const IdentityMessage& m) {
    StoreIdentity(state_, m);
    // A copy: a nested decode during the yield may overwrite the kept identity.
    const IdentityGroup identity = state_.Identity;
    ApplyIdentity(identity.MatchType, identity.LogoFile, identity.Left, identity.Right);
}

void RepeaterBoard::OnStatus(const StatusMessage& m) {
    ApplyStatus(m);
}

// The touch sound applies only when the message carries that field; otherwise `kNoSound` is passed
// on. The hit-sound limit is told after the lamps and outputs are updated.
void RepeaterBoard::OnTouch(const TouchMessage& m) {
    StoreTouch(state_, m);
    const auto sound = m.Has(TouchMessage::kTouchSoundOffset) ? m.TouchSound : kNoSound;
    ShowTouchLamps(state_.Touch.TouchLamps, sound);
    services_.sounds.HitSoundLimitAfterTouch();
}

void RepeaterBoard::OnClock(const ClockMessage& m) {
    ApplyClock(m);
}

void RepeaterBoard::OnRestPeriod(const RestPeriodMessage& m) {
    ApplyRestText(m.RestText);
}

// Everything after the bout view's call reads `state_.Status` rather than the message. The
// exceptions are the weapon and the status sound, which act only when the message carries them.
// Muting also cuts off any hit sound that is playing.
void RepeaterBoard::ApplyStatus(const StatusMessage& m) {
    view_.ApplyStatus(m);
    const StatusGroup& s = state_.Status;

    if (s.SoundOn) {
        E(BoardElement::imgSpeaker).SetPicture(Asset(BoardAssets::kSpeaker));
    } else {
        E(BoardElement::imgSpeaker).SetPicture(Asset(BoardAssets::kSpeakerMuted));
        services_.sounds.StopHitSounds();
    }

    ShowPeriodDots();

    // A team round above 9 shows a blank caption. For example, 3 shows "3" and 10 shows nothing.
    E(BoardElement::lblTeamRound)
        .SetCaption(s.TeamRound > 9 ? std::string() : std::to_string(s.TeamRound));

    // Weapon 0, 1 and 2 copy the picture of the hidden foil, epee or saber element onto the
    // button. Any other value leaves the button as it was.
    if (m.Has(StatusMessage::kWeaponOffset)) {
        constexpr std::array kWeaponStores{BoardElement::imgFoil, BoardElement::imgEpee,
                                           BoardElement::imgSaber};
        if (m.Weapon < kWeaponStores.size()) {
            E(BoardElement::cmdWeapon_Select).SetPicture(E(kWeaponStores[m.Weapon]).Picture());
        }
    }

    if (m.Has(StatusMessage::kStatusSoundOffset)) Play(SoundField::Status, m.StatusSound);
}

// The clock message can change the period, and the period decides which dot is filled, so the dots
// are redrawn here.
void RepeaterBoard::ApplyClock(const ClockMessage& m) {
    view_.ApplyClock(m);
    ShowPeriodDots();
    if (m.Has(ClockMessage::kClockSoundOffset)) Play(SoundField::Clock, m.ClockSound);
}

// The closing text is written before the window hides, and the window is shown first if it was
// hidden. As a result, a lone "over" message opens the window and closes it again at once.
void RepeaterBoard::ApplyRestText(std::string_view restText) {
    RestPeriodWindow& rest = services_.restPeriod;
    if (!rest.Visible()) rest.Show();
    rest.SetText(restText);
    if (restText == kRestPeriodOver) rest.Hide();
}

// Match types 6 and 7 show the team-round frame with dark dots. For the others, `shown` is the
// number of format dots: the current period for type 5, otherwise `FormatPeriods`. Borders change
// only when `shown` is 1 to 3, and fills only when the period is 1 or more. Example: period 2 with
// shown 3 gives grey, cyan, black. Period 3 with shown 2 gives grey, grey, black, because a dot
// beyond `shown` is never filled.
void RepeaterBoard::ShowPeriodDots() {
    const int matchType = state_.Identity.MatchType;
    const int period = state_.Clock.Period;
    const int shown = matchType == 5 ? period : state_.Status.FormatPeriods;

    if (matchType == 6 || matchType == 7) {
        for (const char* dot : kPeriodDots) {
            E(dot).SetBorderColour(kOff);
            E(dot).SetFillColour(kBlack);
        }
        E(BoardElement::frmTeamRound).Show();
        E(BoardElement::frmFormat).Hide();
        return;
    }
    E(BoardElement::frmTeamRound).Hide();
    E(BoardElement::frmFormat).Show();

    if (shown >= 1 && shown <= 3) {
        for (int k = 1; k <= 3; ++k) {
            E(kPeriodDots[k - 1]).SetBorderColour(k <= shown ? kLightBorder : kOff);
        }
    }
    if (period >= 1) {
        for (int k = 1; k <= 3; ++k) {
            Colour fill = kBlack;
            if (k < period && k <= shown) fill = kGreyFill;
            if (k == period && k <= shown) fill = kCyan;
            E(kPeriodDots[k - 1]).SetFillColour(fill);
        }
    }
}

// The bout view does the swap and then calls back `SwapOwnSides` for the board's own elements.
void RepeaterBoard::SwapSides() {
    view_.SwapSides();
}

// The flag frames are not exchanged. Instead, each frame takes its flag's visibility after the
// flags have swapped, so a frame is drawn only around a flag that is shown.
void RepeaterBoard::SwapOwnSides() {
    ExchangeVisible(E(El::lblLeftName), E(El::lblRightName));
    ExchangeCaption(E(BoardElement::lblLeft_Country), E(BoardElement::lblRight_Country));
    ExchangeVisible(E(BoardElement::lblLeft_Country), E(BoardElement::lblRight_Country));

    ExchangePicture(E(BoardElement::imgLeft_Fencer), E(BoardElement::imgRight_Fencer));
    ExchangeVisible(E(BoardElement::imgLeft_Fencer), E(BoardElement::imgRight_Fencer));
    ExchangePicture(E(BoardElement::imgLeft_Flag), E(BoardElement::imgRight_Flag));
    ExchangeVisible(E(BoardElement::imgLeft_Flag), E(BoardElement::imgRight_Flag));
    E(BoardElement::Shape2).SetVisible(E(BoardElement::imgLeft_Flag).Visible());
    E(BoardElement::Shape1).SetVisible(E(BoardElement::imgRight_Flag).Visible());
    ExchangePicture(E(BoardElement::imgLeft_Club), E(BoardElement::imgRight_Club));
    ExchangeVisible(E(BoardElement::imgLeft_Club), E(BoardElement::imgRight_Club));

    ExchangeCaption(E(BoardElement::lblLeftClubName), E(BoardElement::lblRightClubName));
    ExchangeVisible(E(BoardElement::lblLeftClubName), E(BoardElement::lblRightClubName));
}

// Pending picture loads are superseded first, so a worker finishing late cannot put the previous
// fencers' pictures back after the clear. The lamp outputs are then sent with whatever lamp state
// the reset left.
void RepeaterBoard::ResetBoard() {
    // Pictures still being read for the last fencers are not shown any more.
    services_.pictures.Supersede();
    ClearIdentity();
    // The unlit lamps as seen from the front, whichever view is chosen.
    view_.Reset(lampPictures_.FrontLeftNoTouch, lampPictures_.FrontRightNoTouch);

    E(BoardElement::imgSpeaker).SetPicture(Asset(BoardAssets::kSpeaker));
    E(BoardElement::cmdWeapon_Select).SetPicture(E(BoardElement::imgFoil).Picture());
    E(BoardElement::imgLogo).Hide();
    ShowPeriodDots();

    services_.restPeriod.Hide();
    services_.lamps.UpdateLampOutputs(state_.Touch.Lamps);
}

// `frontView_` selects the front or back picture set. The back set's unlit lamps are the other
// side's front pictures (see `LoadStockLampPictures`).
void RepeaterBoard::ShowTouchLamps(std::uint8_t lamps, std::uint8_t soundCode) {
    const LampPictures& p = lampPictures_;
    view_.ApplyLamps(lamps, {.LitLeft = frontView_ ? p.FrontLeftValid : p.BackLeftValid,
                             .LitRight = frontView_ ? p.FrontRightValid : p.BackRightValid,
                             .UnlitLeft = frontView_ ? p.FrontLeftNoTouch : p.BackLeftNoTouch,
                             .UnlitRight = frontView_ ? p.FrontRightNoTouch : p.BackRightNoTouch,
                             .OffTarget = p.OffTarget});
    services_.lamps.UpdateLampOutputs(state_.Touch.Lamps);
    Play(SoundField::Touch, soundCode);
}

// The captions must be written while `DisplaySwapped` is false. Each check clears the flag before
// calling `SwapSides`, which swaps through the bout view and `SwapOwnSides`.
void RepeaterBoard::ApplyIdentity(std::int16_t matchType, const std::string& logoFile,
                                  const SideIdentity& left, const SideIdentity& right) {
    ClearIdentity();

    // Back to the scoring machine's order while the strings are written, then swapped again.
    if (state_.DisplaySwapped) {
        state_.DisplaySwapped = false;
        SwapSides();
    }

    view_.ShowMatchCounters(matchType);

    for (const auto& [side, names] :
         {std::pair{&left, kSideElements[0]}, {&right, kSideElements[1]}}) {
        E(names.Name).SetCaption(side->Name);
        E(names.Country).SetCaption(side->Country);
        E(names.ClubName).SetCaption(side->ClubName);
    }

    if (state_.DisplaySwapped) {
        state_.DisplaySwapped = false;
        SwapSides();
    }

    // The mode decision and the files may wait on a network mount: a worker does them, and
    // the pictures land where the board shows their fencer when they are ready. A newer
    // message or a reset drops them.
    services_.pictures.Load(
        logoFile,
        {logoFile, left.PhotoFile, left.FlagFile, left.ClubLogoFile, right.PhotoFile,
         right.FlagFile, right.ClubLogoFile},
        [this](const std::vector<ReceivedPicture>& pictures) { ShowReceivedPictures(pictures); });

    // Names and countries are shown at once, while the pictures are still loading.
    // `ShowReceivedPictures` updates the picture elements later.
    ShowIdentityElements();
}

// Hides all fourteen identity elements and empties the six side pictures, so `HasPicture` stays
// false until new pictures arrive. The logo keeps its picture.
void RepeaterBoard::ClearIdentity() {
    constexpr std::array kHidden{BoutElement::lblLeftName,      BoutElement::lblRightName,
                                 BoardElement::lblLeft_Country, BoardElement::lblRight_Country,
                                 BoardElement::lblLeftClubName, BoardElement::lblRightClubName,
                                 BoardElement::imgLeft_Fencer,  BoardElement::imgRight_Fencer,
                                 BoardElement::imgLeft_Flag,    BoardElement::Shape2,
                                 BoardElement::imgRight_Flag,   BoardElement::Shape1,
                                 BoardElement::imgLeft_Club,    BoardElement::imgRight_Club};
    for (const char* name : kHidden) E(name).Hide();
    for (const char* name :
         {BoardElement::imgLeft_Fencer, BoardElement::imgRight_Fencer, BoardElement::imgLeft_Flag,
          BoardElement::imgRight_Flag, BoardElement::imgLeft_Club, BoardElement::imgRight_Club}) {
        E(name).SetPicture(Picture());
    }
}

// Because of this yield, `OnIdentity` applies a copy of the identity rather than `state_.Identity`
// itself.
void RepeaterBoard::ShowIdentityElements() {
    // A touch or clock message that is waiting is applied now; what follows reads the board
    // afresh, so a nested message leaves it right.
    services_.pump.LetPendingEventsRun();

    for (const char* name : {BoutElement::lblLeftName, BoutElement::lblRightName,
                             BoardElement::lblLeft_Country, BoardElement::lblRight_Country}) {
        E(name).Show();
    }

    ShowPictureElements();
}

// Every element's visibility follows `HasPicture`. A club's name label is shown only when that
// club has no logo, so exactly one of the two is visible on each side.
void RepeaterBoard::ShowPictureElements() {
    for (const char* name :
         {BoardElement::imgLogo, BoardElement::imgLeft_Fencer, BoardElement::imgRight_Fencer}) {
        E(name).SetVisible(E(name).HasPicture());
    }

    const bool leftFlag = E(BoardElement::imgLeft_Flag).HasPicture();
    E(BoardElement::imgLeft_Flag).SetVisible(leftFlag);
    E(BoardElement::Shape2).SetVisible(leftFlag);
    const bool rightFlag = E(BoardElement::imgRight_Flag).HasPicture();
    E(BoardElement::imgRight_Flag).SetVisible(rightFlag);
    E(BoardElement::Shape1).SetVisible(rightFlag);

    for (auto [club, clubName] :
         {std::pair{BoardElement::imgLeft_Club, BoardElement::lblLeftClubName},
          std::pair{BoardElement::imgRight_Club, BoardElement::lblRightClubName}}) {
        const bool logo = E(club).HasPicture();
        E(club).SetVisible(logo);
        E(clubName).SetVisible(!logo);
    }
}

// The stock pictures are loaded first, so any file that is missing or cannot be loaded leaves its
// stock picture in place.
void RepeaterBoard::LoadLampPictures(const fs::path& graphicsFolder) {
    LoadStockLampPictures();
    LampPictures& p = lampPictures_;
    const std::pair<Picture*, const char*> files[] = {
        {&p.FrontLeftValid, "tch_ltWT.bmp"},
        {&p.FrontRightValid, "tch_rtWT.bmp"},
        {&p.FrontLeftNoTouch, "no_tch_ltWT.bmp"},
        {&p.FrontRightNoTouch, "no_tch_rtWT.bmp"},
        {&p.OffTarget, "off_tgt.bmp"},
        {&p.NoOffTarget, "no_off_tgt.bmp"},
        {&p.BackLeftValid, "tch_lt_RevWT.bmp"},
        {&p.BackRightValid, "tch_rt_revWT.bmp"},
        {&p.BackLeftNoTouch, "no_tch_RtWT.bmp"},
        {&p.BackRightNoTouch, "no_tch_ltWT.bmp"},
    };
    for (const auto& [slot, file] : files) LoadGraphicsFile(*slot, graphicsFolder, file);
}

// Returns false and leaves `slot` untouched in three cases: no file matches, the loader returns
// nothing, or the picture is empty.
bool RepeaterBoard::LoadGraphicsFile(Picture& slot, const fs::path& folder,
                                     std::string_view fileName) {
    // The graphics files are named as on a case-blind file system, where "no_tch_RtWT.bmp"
    // and "no_tch_rtWT.bmp" are one file.
    const auto file = FindFileIgnoringCase(folder, fileName);
    if (!file) return false;
    const auto picture = services_.loader.Load(file->string());
    if (!picture || picture->IsEmpty()) return false;
    slot = *picture;
    return true;
}

void RepeaterBoard::LoadStockLampPictures() {
    namespace A = BoardAssets;
    lampPictures_ = LampPictures{
        .FrontLeftValid = Asset(A::kTouchLeft),
        .FrontRightValid = Asset(A::kTouchRight),
        .FrontLeftNoTouch = Asset(A::kNoTouchLeft),
        .FrontRightNoTouch = Asset(A::kNoTouchRight),
        .OffTarget = Asset(A::kOffTarget),
        .NoOffTarget = Asset(A::kNoOffTarget),
        .BackLeftValid = Asset(A::kTouchLeftReversed),
        .BackRightValid = Asset(A::kTouchRightReversed),
        // Seen from the back, each unlit lamp is the other side's front picture.
        .BackLeftNoTouch = Asset(A::kNoTouchRight),
        .BackRightNoTouch = Asset(A::kNoTouchLeft),
    };
}

// Expects the seven pictures in the order `ApplyIdentity` requested them: the logo, then the left
// photo, flag and club, then the right ones. A list of any other length is ignored. For machine
// side s, the pictures are read from index 1 + 3s.
void RepeaterBoard::ShowReceivedPictures(const std::vector<ReceivedPicture>& pictures) {
    if (pictures.size() != 1 + 2 * 3) return;
    // A logo that cannot be loaded keeps the one shown.
    if (pictures[0]) E(BoardElement::imgLogo).SetPicture(*pictures[0]);
    // The board may have been swapped since the message came; the side pictures were cleared
    // by it, so a picture that cannot be loaded leaves its element empty.
    for (std::size_t side = 0; side < 2; ++side) {
        // When the board is swapped, the machine's left pictures (indices 1 to 3) go to the
        // right-hand elements.
        const SideElements& shown = kSideElements[state_.DisplaySwapped ? 1 - side : side];
        const std::size_t first = 1 + 3 * side;
        E(shown.Photo).SetPicture(pictures[first].value_or(Picture()));
        E(shown.Flag).SetPicture(pictures[first + 1].value_or(Picture()));
        E(shown.Club).SetPicture(pictures[first + 2].value_or(Picture()));
    }
    ShowPictureElements();
}

// `SoundRequestFor` maps the field and code to an action. Any action other than playing a sound or
// stopping hit sounds does nothing.
void RepeaterBoard::Play(SoundField field, std::uint8_t code) {
    const SoundRequest request = SoundRequestFor(field, code);
    if (request.Action == SoundAction::Play) {
        services_.sounds.PlayEventSound(request.Index);
    } else if (request.Action == SoundAction::StopHitSounds) {
        services_.sounds.StopHitSounds();
    }
}

// Looks up a stock picture by its name in the asset service.
Picture RepeaterBoard::Asset(std::string_view name) const {
    return services_.assets.Find(name);
}

}  // namespace vek
