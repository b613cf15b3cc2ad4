// The scoreboard's link to the chosen strip: "Connect to Selected Strip" as connect, cancel and
// disconnect, the announcement port of the strip in the control window, the captions of the
// button and of the live box, and what happens when the connection ends.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "base/EventPump.h"
#include "link/BoutDecoder.h"
#include "link/StripClient.h"
#include "link/StripLabels.h"
#include "link/StripSockets.h"
#include "scoreboard/shell/ControlWindow.h"
#include "scoreboard/shell/LiveBoxCaption.h"
#include "scoreboard/shell/ToastWindow.h"

namespace vek {

// The toast of a strip whose announcement port another program holds.
inline constexpr std::string_view kPortConflictTitle = "Port Conflict";
inline constexpr std::string_view kPortConflictMessage =
    "Port in use: Selected strip can't be loaded";

// What the link asks of the rest of the scoreboard.
class ScoreboardLinkHost {
public:
    virtual ~ScoreboardLinkHost() = default;
    // The caption of `fraBox` in `LiveBoxWindow`.
    virtual void SetLiveBoxCaption(std::string_view caption) = 0;
    // `ResetLiveBox`; the caption of `fraBox` stays as it is.
    virtual void ResetBox() = 0;
    // The current pool window, both table windows and the team window.
    virtual void HideSheetWindows() = 0;
    // Live mode on: the live box is wanted and shown (`ShowLiveBox`).
    virtual void StartLiveMode() = 0;
};

struct ScoreboardLinkParts {
    ControlWindow& control;  // `cboStripNum` and `cmdNetConnect`
    ToastWindow& toast;
    StripNamesTable& names;  // a typed name is added to it
    ScoreboardLinkHost& host;
    // The sockets, appliers (every message received), ports, log, recorder and clock of the
    // strip client.
    StripClientParts strip;
};

class ScoreboardLink {
public:
    explicit ScoreboardLink(ScoreboardLinkParts parts);
    ScoreboardLink(const ScoreboardLink&) = delete;
    ScoreboardLink& operator=(const ScoreboardLink&) = delete;

    // "Connect to Selected Strip": disconnects when a connection is being made or up, cancels
    // when the strip's announcement is awaited, and otherwise listens for it; live mode starts
    // in the first and last case.
    void PressConnect();
    // Another strip chosen in `cboStripNum`: the link is closed and the sheet windows hidden;
    // the new strip is used at the next connect.
    void ChooseStrip();
    // Listens on the announcement port of the strip in `cboStripNum`. Another program holding
    // the port gets the "Port Conflict" toast and the strip leaves the list.
    BindResult BindStripPort();

    // A sheet window's "Done": both sockets closed without their close handlers, the button
    // back to "Connect to Selected Strip".
    void CloseLink();
    // The close handlers of the connection and of the announcement socket, as "Load Saved
    // File" and a disconnect run them.
    void RunConnectionCloseHandler();
    void RunAnnouncementCloseHandler();

    ConnectionState State() const { return client_.State(); }
    bool Listening() const { return client_.Listening(); }

    // The decimal text of the strip bound last; a loaded sheet's strip replaces it until the
    // next bind.
    const std::string& CurrentStripText() const { return currentStripText_; }
    void SetCurrentStripText(std::string text) { currentStripText_ = std::move(text); }

private:
    void OnConnected();
    void OnClosed();
    void OnError();
    // `cmdNetConnect` follows the link: connected, listening, or neither.
    void ShowLinkState();

    ScoreboardLinkParts parts_;
    StripClient client_;
    std::string currentStripText_;
};

}  // namespace vek
