// The live bout box: the bout view on the elements of `fraBox` in the window that holds it
// (`LiveBoxWindow`), with the desk's share: the team sheet's round and scores, the windows a
// reset hides, and the box's moves between windows.
#pragma once

#include <cstdint>
#include <string_view>

#include "boutview/BoutView.h"
#include "form/Form.h"
#include "form/Picture.h"
#include "link/BoutState.h"
#include "link/BoutStateDispatcher.h"
#include "link/WireMessages.h"

namespace vek {

// The six lamp pictures, taken once at start-up.
struct LiveBoxPictures {
    Picture LitLeft;
    Picture LitRight;
    Picture UnlitLeft;
    Picture UnlitRight;
    Picture LitOffTarget;
    Picture UnlitOffTarget;
};

// The stock lamp pictures registered under the names of `LiveBoxAssets`.
LiveBoxPictures StockLiveBoxPictures(const PictureAssets& assets);

// The team sheet's share of a status message.
class TeamRoundListener {
public:
    virtual ~TeamRoundListener() = default;
    // Every status message: the round for the team window's round label.
    virtual void ShowTeamRound(std::int16_t round) = 0;
    // Status messages of a bout with `MatchType` 5 or 6: the two score captions as the box
    // shows them.
    virtual void ShowTeamScores(std::string_view left, std::string_view right) = 0;
};

// The windows the reset hides besides the box's own elements.
class LiveBoxResetListener {
public:
    virtual ~LiveBoxResetListener() = default;
    // The sheet window of the current sheet kind: the current pool window, both table
    // windows or the team window.
    virtual void HideSheetWindow() = 0;
    virtual void HideRestPeriodWindow() = 0;
};

class LiveBox {
public:
    // `window` is `LiveBoxWindow`; the box keeps `state` up to date with every message. The
    // listeners may be null: their steps are then skipped.
    LiveBox(Form& window, BoutState& state, LiveBoxPictures pictures,
            TeamRoundListener* team = nullptr, LiveBoxResetListener* windows = nullptr);

    // The loader moves the box to the sheet window in use; elements it lacks are skipped.
    void SetWindow(Form& window) { view_.SetWindow(window); }
    // Moves the box to `window` with what it shows: the caption of `fraBox` and the look of
    // every element of the box are carried over, so the strip and the bout stay in view.
    void MoveTo(Form& window);
    Form& Window() const { return view_.Window(); }

    // The appliers of messages of kind 1 to 4: each keeps the message in the state first.
    void ApplyLiveIdentity(const IdentityMessage& m);
    void ApplyLiveStatus(const StatusMessage& m);
    void ApplyLiveLamps(std::uint8_t lamps);
    void ApplyLiveClock(const ClockMessage& m);

    // Exchanges scores, match counters, cards and names and inverts the displayed swap state.
    // Lamps, bars and the names' colours stay where they are.
    void SwapLiveBoxSides();
    // Back to the idle look; the caption of `fraBox` is left as it is.
    void ResetLiveBox();

    // The box's own card states, which follow the side swap.
    CardState CardLeft() const { return view_.CardLeft(); }
    CardState CardRight() const { return view_.CardRight(); }

private:
    Element E(std::string_view name) const { return view_.Window().Element(name); }

    BoutState& state_;
    BoutView view_;
    BoutLampPictures lamps_;
    TeamRoundListener* team_;
    LiveBoxResetListener* windows_;
};

// Hands the messages of kind 1 to 4 to the box, as one listener of the dispatcher.
class LiveBoxListener final : public BoutListener {
public:
    explicit LiveBoxListener(LiveBox& box) : box_(box) {}
    void OnIdentity(const IdentityMessage& m) override { box_.ApplyLiveIdentity(m); }
    void OnStatus(const StatusMessage& m) override { box_.ApplyLiveStatus(m); }
    void OnTouch(const TouchMessage& m) override { box_.ApplyLiveLamps(m.TouchLamps); }
    void OnClock(const ClockMessage& m) override { box_.ApplyLiveClock(m); }

private:
    LiveBox& box_;
};

}  // namespace vek
