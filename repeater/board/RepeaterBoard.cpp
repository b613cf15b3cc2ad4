// The repeater board's appliers: status, clock, rest text, period dots, side swap, reset,
// touch lamps, identity and pictures, each in the order the original board used.
#include "repeater/board/RepeaterBoard.h"

#include <algorithm>
#include <array>
#include <system_error>
#include <utility>

#include "artwork/BoardAssets.h"
#include "repeater/board/BoardColours.h"
#include "restperiod/RestPeriodWindow.h"

namespace vek {

namespace {

namespace fs = std::filesystem;

using namespace BoardColours;

constexpr std::array kClockLabels{"lblMins", "lblColon", "lblSecs"};
constexpr std::array kPeriodDots{"shpP1Dot", "shpP2Dot", "shpP3Dot"};

// The identity elements of one side of the board.
struct SideElements {
    const char* Name;
    const char* Country;
    const char* ClubName;
    const char* Photo;
    const char* Flag;
    const char* Club;
};
constexpr SideElements kSideElements[] = {
    {"lblLeftName", "lblLeft_Country", "lblLeftClubName", "imgLeft_Fencer", "imgLeft_Flag",
     "imgLeft_Club"},
    {"lblRightName", "lblRight_Country", "lblRightClubName", "imgRight_Fencer", "imgRight_Flag",
     "imgRight_Club"},
};

Colour CardColour(CardState card) {
    switch (card) {
        case CardState::Yellow:
            return kYellow;
        case CardState::Red:
            return kRed;
        case CardState::None:
            break;
    }
    return kOff;
}

// Exchanges one property of two elements through a third place, as the toolkit needs.
template <typename Get, typename Set>
void Exchange(Element a, Element b, Get get, Set set) {
    auto scratch = (a.*get)();
    set(a, (b.*get)());
    set(b, scratch);
}

void ExchangeCaption(Element a, Element b) {
    Exchange(a, b, &Element::Caption,
             [](Element e, const std::string& caption) { e.SetCaption(caption); });
}

void ExchangeVisible(Element a, Element b) {
    Exchange(a, b, &Element::Visible, [](Element e, bool visible) { e.SetVisible(visible); });
}

void ExchangePicture(Element a, Element b) {
    Exchange(a, b, &Element::Picture, [](Element e, const Picture& p) { e.SetPicture(p); });
}

}  // namespace

RepeaterBoard::RepeaterBoard(Form& layout, BoutState& state, RepeaterBoardServices services)
    : layout_(layout), state_(state), services_(std::move(services)) {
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

void RepeaterBoard::ApplyStatus(const StatusMessage& m) {
    StoreStatus(state_, m);
    const StatusGroup& s = state_.Status;

    for (const char* name : kClockLabels) E(name).SetForeColour(s.ClockWhite ? kWhite : kYellow);

    if (s.SoundOn) {
        E("imgSpeaker").SetPicture(Asset(BoardAssets::kSpeaker));
    } else {
        E("imgSpeaker").SetPicture(Asset(BoardAssets::kSpeakerMuted));
        services_.sounds.StopHitSounds();
    }

    if (s.SidesSwapped != state_.DisplaySwapped) SwapSides();

    E("lblPriority_Left").SetForeColour(s.PriorityLeft ? kCyan : kOff);
    E("lblPriority_Right").SetForeColour(s.PriorityRight ? kCyan : kOff);

    cardLeft_ = s.CardLeft;
    ShowCard("shpCard_Left", cardLeft_);
    cardRight_ = s.CardRight;
    ShowCard("shpCard_Right", cardRight_);

    ShowPeriodDots();

    E("lblTeamRound").SetCaption(s.TeamRound > 9 ? std::string() : std::to_string(s.TeamRound));

    E("lblScore_Left").SetCaption(std::to_string(s.ScoreLeft));
    E("lblScore_Right").SetCaption(std::to_string(s.ScoreRight));
    E("lblMatchLeft").SetCaption(std::to_string(s.MatchLeft));
    E("lblMatchRight").SetCaption(std::to_string(s.MatchRight));

    if (m.Has(StatusMessage::kWeaponOffset)) {
        constexpr std::array kWeaponStores{"imgFoil", "imgEpee", "imgSaber"};
        if (m.Weapon < kWeaponStores.size()) {
            E("cmdWeapon_Select").SetPicture(E(kWeaponStores[m.Weapon]).Picture());
        }
    }

    if (m.Has(StatusMessage::kStatusSoundOffset)) Play(SoundField::Status, m.StatusSound);
}

void RepeaterBoard::ApplyClock(const ClockMessage& m) {
    StoreClock(state_, m);
    ClockGroup& c = state_.Clock;

    // The model notifies only real changes, so unchanged digits are not redrawn.
    const ClockText text = MakeClockText(ClockVariant::Repeater, c.Minutes, c.Seconds, c.Hundredths,
                                         state_.Status.ClockWhite);
    c.Hundredths = text.Hundredths;
    E("lblMins").SetCaption(text.Mins);
    E("lblColon").SetCaption(text.Colon);
    E("lblSecs").SetCaption(text.Secs);

    ShowPeriodDots();

    E("lblScoringDisarmed").SetVisible(c.ScoringDisarmed);

    if (m.Has(ClockMessage::kClockSoundOffset)) Play(SoundField::Clock, m.ClockSound);

    if (m.Has(ClockMessage::kNonCombatOffset)) {
        if (const auto nonCombat = NonCombatOf(m.NonCombat)) {
            E("shpNonCombat").SetBorderColour(CardColour(*nonCombat));
        }
    }
}

void RepeaterBoard::ApplyRestText(std::string_view restText) {
    RestPeriodWindow& rest = services_.restPeriod;
    if (!rest.Visible()) rest.Show();
    rest.SetText(restText);
    if (restText == kRestPeriodOver) rest.Hide();
}

void RepeaterBoard::ShowPeriodDots() {
    const int matchType = state_.Identity.MatchType;
    const int period = state_.Clock.Period;
    const int shown = matchType == 5 ? period : state_.Status.FormatPeriods;

    if (matchType == 6 || matchType == 7) {
        for (const char* dot : kPeriodDots) {
            E(dot).SetBorderColour(kOff);
            E(dot).SetFillColour(kBlack);
        }
        E("frmTeamRound").Show();
        E("frmFormat").Hide();
        return;
    }
    E("frmTeamRound").Hide();
    E("frmFormat").Show();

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

void RepeaterBoard::SwapSides() {
    state_.DisplaySwapped = !state_.DisplaySwapped;

    ExchangeCaption(E("lblScore_Left"), E("lblScore_Right"));
    ExchangeCaption(E("lblMatchLeft"), E("lblMatchRight"));

    std::swap(cardLeft_, cardRight_);
    E("lblPriority_Left").SetForeColour(kOff);
    E("lblPriority_Right").SetForeColour(kOff);
    ShowCard("shpCard_Right", cardRight_);
    ShowCard("shpCard_Left", cardLeft_);

    for (auto [left, right] : {std::pair{"lblLeftName", "lblRightName"},
                               std::pair{"lblLeft_Country", "lblRight_Country"}}) {
        ExchangeCaption(E(left), E(right));
        ExchangeVisible(E(left), E(right));
    }

    ExchangePicture(E("imgLeft_Fencer"), E("imgRight_Fencer"));
    ExchangeVisible(E("imgLeft_Fencer"), E("imgRight_Fencer"));
    ExchangePicture(E("imgLeft_Flag"), E("imgRight_Flag"));
    ExchangeVisible(E("imgLeft_Flag"), E("imgRight_Flag"));
    E("Shape2").SetVisible(E("imgLeft_Flag").Visible());
    E("Shape1").SetVisible(E("imgRight_Flag").Visible());
    ExchangePicture(E("imgLeft_Club"), E("imgRight_Club"));
    ExchangeVisible(E("imgLeft_Club"), E("imgRight_Club"));

    ExchangeCaption(E("lblLeftClubName"), E("lblRightClubName"));
    ExchangeVisible(E("lblLeftClubName"), E("lblRightClubName"));
}

void RepeaterBoard::ResetBoard() {
    // Pictures still being read for the last fencers are not shown any more.
    services_.pictures.Supersede();
    ClearIdentity();
    E("lblMatchLeft").Hide();
    E("lblMatchRight").Hide();

    for (const char* name : kClockLabels) E(name).SetForeColour(kWhite);
    E("imgSpeaker").SetPicture(Asset(BoardAssets::kSpeaker));
    E("lblPriority_Left").SetForeColour(kOff);
    E("lblPriority_Right").SetForeColour(kOff);

    cardLeft_ = cardRight_ = CardState::None;
    ShowCard("shpCard_Left", cardLeft_);
    ShowCard("shpCard_Right", cardRight_);

    if (state_.DisplaySwapped) SwapSides();
    // The kept values take their reset values here, once the display is swapped back and
    // before the period dots and the lamp outputs read them.
    ResetBoutState(state_);

    for (const char* name : {"lblScore_Left", "lblScore_Right", "lblMatchLeft", "lblMatchRight"}) {
        E(name).SetCaption("0");
    }
    E("cmdWeapon_Select").SetPicture(E("imgFoil").Picture());
    E("imgLogo").Hide();

    E("imgTouchLeft").SetPicture(lampPictures_.FrontLeftNoTouch);
    E("imgTouchRight").SetPicture(lampPictures_.FrontRightNoTouch);
    E("shpLeft_Blocking").SetFillColour(kBlockingOff);
    E("shpRight_Blocking").SetFillColour(kBlockingOff);
    E("shpLeftSBC").SetFillColour(kOff);
    E("shpRightSBC").SetFillColour(kOff);

    E("lblMins").SetCaption("3");
    E("lblSecs").SetCaption("00");
    E("lblColon").SetCaption(":");

    ShowPeriodDots();

    E("lblScoringDisarmed").Hide();
    E("shpNonCombat").SetBorderColour(kOff);

    services_.restPeriod.Hide();
    services_.lamps.UpdateLampOutputs(state_.Touch.Lamps);
}

void RepeaterBoard::ShowTouchLamps(std::uint8_t lamps, std::uint8_t soundCode) {
    state_.Touch.TouchLamps = lamps;
    state_.Touch.Lamps = UnpackLamps(lamps);
    const LampState& l = state_.Touch.Lamps;
    const LampPictures& p = lampPictures_;
    Element left = E("imgTouchLeft");
    Element right = E("imgTouchRight");
    Element leftName = E("lblLeftName");
    Element rightName = E("lblRightName");

    if (l.LeftOffTarget) {
        left.SetPicture(p.OffTarget);
        leftName.SetForeColour(kBlack);
    }
    if (l.RightOffTarget) {
        right.SetPicture(p.OffTarget);
        rightName.SetForeColour(kBlack);
    }

    if (l.LeftValid) {
        left.SetPicture(frontView_ ? p.FrontLeftValid : p.BackLeftValid);
        leftName.SetForeColour(kBlack);
    }
    if (l.RightValid) {
        right.SetPicture(frontView_ ? p.FrontRightValid : p.BackRightValid);
        rightName.SetForeColour(kBlack);
    }

    if (!l.LeftValid && !l.LeftOffTarget) {
        left.SetPicture(frontView_ ? p.FrontLeftNoTouch : p.BackLeftNoTouch);
        leftName.SetForeColour(kIdleName);
    }
    if (!l.RightValid && !l.RightOffTarget) {
        right.SetPicture(frontView_ ? p.FrontRightNoTouch : p.BackRightNoTouch);
        rightName.SetForeColour(kIdleName);
    }

    E("shpLeft_Blocking").SetFillColour(l.LeftBlocking ? kYellow : kBlockingOff);
    E("shpRight_Blocking").SetFillColour(l.RightBlocking ? kYellow : kBlockingOff);
    E("shpLeftSBC").SetFillColour(l.LeftSBC ? kWhite : kOff);
    E("shpRightSBC").SetFillColour(l.RightSBC ? kWhite : kOff);

    services_.lamps.UpdateLampOutputs(l);

    Play(SoundField::Touch, soundCode);
}

void RepeaterBoard::ApplyIdentity(std::int16_t matchType, const std::string& logoFile,
                                  const SideIdentity& left, const SideIdentity& right) {
    ClearIdentity();

    // Back to the scoring machine's order while the strings are written, then swapped again.
    if (state_.DisplaySwapped) {
        state_.DisplaySwapped = false;
        SwapSides();
    }

    const bool matchCounters = matchType == 5 || matchType == 7;
    E("lblMatchLeft").SetVisible(matchCounters);
    E("lblMatchRight").SetVisible(matchCounters);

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

    ShowIdentityElements();
}

void RepeaterBoard::ClearIdentity() {
    constexpr std::array kHidden{"lblLeftName",      "lblRightName",    "lblLeft_Country",
                                 "lblRight_Country", "lblLeftClubName", "lblRightClubName",
                                 "imgLeft_Fencer",   "imgRight_Fencer", "imgLeft_Flag",
                                 "Shape2",           "imgRight_Flag",   "Shape1",
                                 "imgLeft_Club",     "imgRight_Club"};
    for (const char* name : kHidden) E(name).Hide();
    for (const char* name : {"imgLeft_Fencer", "imgRight_Fencer", "imgLeft_Flag", "imgRight_Flag",
                             "imgLeft_Club", "imgRight_Club"}) {
        E(name).SetPicture(Picture());
    }
}

void RepeaterBoard::ShowIdentityElements() {
    // A touch or clock message that is waiting is applied now; what follows reads the board
    // afresh, so a nested message leaves it right.
    services_.pump.LetPendingEventsRun();

    for (const char* name :
         {"lblLeftName", "lblRightName", "lblLeft_Country", "lblRight_Country"}) {
        E(name).Show();
    }

    ShowPictureElements();
}

void RepeaterBoard::ShowPictureElements() {
    for (const char* name : {"imgLogo", "imgLeft_Fencer", "imgRight_Fencer"}) {
        E(name).SetVisible(E(name).HasPicture());
    }

    const bool leftFlag = E("imgLeft_Flag").HasPicture();
    E("imgLeft_Flag").SetVisible(leftFlag);
    E("Shape2").SetVisible(leftFlag);
    const bool rightFlag = E("imgRight_Flag").HasPicture();
    E("imgRight_Flag").SetVisible(rightFlag);
    E("Shape1").SetVisible(rightFlag);

    for (auto [club, clubName] : {std::pair{"imgLeft_Club", "lblLeftClubName"},
                                  std::pair{"imgRight_Club", "lblRightClubName"}}) {
        const bool logo = E(club).HasPicture();
        E(club).SetVisible(logo);
        E(clubName).SetVisible(!logo);
    }
}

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

void RepeaterBoard::ShowReceivedPictures(const std::vector<ReceivedPicture>& pictures) {
    if (pictures.size() != 1 + 2 * 3) return;
    // A logo that cannot be loaded keeps the one shown.
    if (pictures[0]) E("imgLogo").SetPicture(*pictures[0]);
    // The board may have been swapped since the message came; the side pictures were cleared
    // by it, so a picture that cannot be loaded leaves its element empty.
    for (std::size_t side = 0; side < 2; ++side) {
        const SideElements& shown = kSideElements[state_.DisplaySwapped ? 1 - side : side];
        const std::size_t first = 1 + 3 * side;
        E(shown.Photo).SetPicture(pictures[first].value_or(Picture()));
        E(shown.Flag).SetPicture(pictures[first + 1].value_or(Picture()));
        E(shown.Club).SetPicture(pictures[first + 2].value_or(Picture()));
    }
    ShowPictureElements();
}

void RepeaterBoard::ShowCard(std::string_view shape, CardState card) {
    E(shape).SetBorderColour(CardColour(card));
}

void RepeaterBoard::Play(SoundField field, std::uint8_t code) {
    const SoundRequest request = SoundRequestFor(field, code);
    if (request.Action == SoundAction::Play) {
        services_.sounds.PlayEventSound(request.Index);
    } else if (request.Action == SoundAction::StopHitSounds) {
        services_.sounds.StopHitSounds();
    }
}

Picture RepeaterBoard::Asset(std::string_view name) const {
    return services_.assets.Find(name);
}

}  // namespace vek
