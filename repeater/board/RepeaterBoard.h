// The repeater board: how each decoded message sets the named elements of the layout in use,
// the touch lamps, the fencers' identity and pictures, and the reset when the link ends.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "boutview/BoutView.h"
#include "form/Form.h"
#include "form/Picture.h"
#include "link/BoutDecoder.h"
#include "link/BoutState.h"
#include "link/PicturePath.h"
#include "link/WireMessages.h"
#include "repeater/board/BoardServices.h"
#include "repeater/board/DrawnLayout1024x768.h"
#include "repeater/pictures/ReceivedPictures.h"

namespace vek {

class RestPeriodWindow;

// The ten lamp picture slots. `NoOffTarget` is loaded but never shown.
struct LampPictures {
    Picture FrontLeftValid;
    Picture FrontRightValid;
    Picture FrontLeftNoTouch;
    Picture FrontRightNoTouch;
    Picture OffTarget;
    Picture NoOffTarget;
    Picture BackLeftValid;
    Picture BackRightValid;
    Picture BackLeftNoTouch;
    Picture BackRightNoTouch;
};

struct RepeaterBoardServices {
    EventSounds& sounds;
    LampOutputs& lamps;
    EventPump& pump;
    // The graphics folder's lamp pictures: local files, read at once.
    PictureLoader& loader;
    // The scoring machine's pictures: decided, looked up and read off the user-interface
    // thread, shown when they are ready.
    ReceivedPictureLoader& pictures;
    RestPeriodWindow& restPeriod;
    const PictureAssets& assets;
};

class RepeaterBoard : public BoutAppliers {
public:
    // `layout` is `CurrentLayout`; the board keeps `state` up to date with every message.
    RepeaterBoard(Form& layout, BoutState& state, RepeaterBoardServices services);

    // The decoder's appliers: keep the message in the state, then apply it.
    void OnIdentity(const IdentityMessage& m) override;
    void OnStatus(const StatusMessage& m) override;
    void OnTouch(const TouchMessage& m) override;
    void OnClock(const ClockMessage& m) override;
    void OnRestPeriod(const RestPeriodMessage& m) override;

    // Appliers of the kept state: each message's fields are stored first.
    void ApplyStatus(const StatusMessage& m);
    void ApplyClock(const ClockMessage& m);
    void ApplyRestText(std::string_view restText);
    void ShowPeriodDots();
    void SwapSides();
    // Back to the idle board: called when the connection closes and when the strip changes.
    void ResetBoard();

    // Lamps from a lamp byte; also the redraw after a change of picture set (0 and 254).
    void ShowTouchLamps(std::uint8_t lamps, std::uint8_t soundCode);

    // The texts show at once; the logo and the pictures when they have been read.
    void ApplyIdentity(std::int16_t matchType, const std::string& logoFile,
                       const SideIdentity& left, const SideIdentity& right);
    void ClearIdentity();
    void ShowIdentityElements();

    // Fills the ten slots from the stock pictures, then from the files of `graphicsFolder`
    // that load.
    void LoadLampPictures(const std::filesystem::path& graphicsFolder);
    // Loads one file of `folder` (its name in any letter case) into `slot`; a file that is
    // missing or cannot be read leaves the slot as it was.
    bool LoadGraphicsFile(Picture& slot, const std::filesystem::path& folder,
                          std::string_view fileName);
    LampPictures& LampPictureSlots() { return lampPictures_; }
    const LampPictures& LampPictureSlots() const { return lampPictures_; }

    bool FrontView() const { return frontView_; }
    void SetFrontView(bool front) { frontView_ = front; }

    // The board's own card states, which follow the side swap.
    CardState CardLeft() const { return view_.CardLeft(); }
    CardState CardRight() const { return view_.CardRight(); }

    Form& Layout() { return layout_; }

private:
    // A sound code that does nothing, for a touch message cut short before its sound byte.
    static constexpr std::uint8_t kNoSound = 255;

    Element E(std::string_view name) const { return layout_.Element(name); }
    // The logo, then photo, flag and club logo of the message's left and right fencer.
    void ShowReceivedPictures(const std::vector<ReceivedPicture>& pictures);
    void ShowPictureElements();
    // The board's share of a side swap: countries, pictures, flags, clubs and the names'
    // visibility.
    void SwapOwnSides();
    void Play(SoundField field, std::uint8_t code);
    void LoadStockLampPictures();
    Picture Asset(std::string_view name) const;

    Form& layout_;
    BoutState& state_;
    RepeaterBoardServices services_;
    BoutView view_;
    LampPictures lampPictures_;
    bool frontView_ = true;
};

}  // namespace vek
