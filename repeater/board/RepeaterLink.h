// The repeater's link to its strip: the strip choice, the announcement port, the connection
// to the scoring machine and the decoding of what it sends onto the board.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "form/Form.h"
#include "link/StripClient.h"
#include "link/StripLabels.h"
#include "link/StripSockets.h"
#include "repeater/board/BoardServices.h"
#include "repeater/board/RepeaterBoard.h"

namespace vek {

struct RepeaterLinkParts {
    Form& layout;  // `CurrentLayout`, with `cboStripNum`
    StripNamesTable& names;
    RepeaterBoard& board;  // every message received, and reset when the connection closes
    // A strip number above 1023 ends the program at once, without the shut-down.
    std::function<void()> endProgram;
    // The sockets, ports, log, recorder and clock of the strip client; its appliers are the
    // board.
    StripClientParts strip;
};

// The window caption for a strip text: the long title, or the short one when the window is
// narrower than 800 pixels; a text that is not a number is followed by its strip number.
std::string RepeaterCaption(std::string_view stripText, int stripNumber, int windowWidthTwips);

// Takes over the `cboStripNum` change and click events and, through its strip client, the
// events of both sockets.
class RepeaterLink {
public:
    explicit RepeaterLink(RepeaterLinkParts parts);
    RepeaterLink(const RepeaterLink&) = delete;
    RepeaterLink& operator=(const RepeaterLink&) = delete;

    // `cboStripNum` change or click (typed text: Enter or leaving the box): caption,
    // `BindStripPort`, connection closed, board reset.
    void ChooseStrip();
    void BindStripPort();
    // Connects to `host` on the kept bout-state port unless a connection is being made or up.
    void ConnectToScoringMachine(const std::string& host);

    // The decimal text of the strip bound last ("" before the first bind).
    const std::string& CurrentStripText() const { return currentStripText_; }

    // Whether an announcement text looks like an address ("*.*.*.*": three dots or more).
    static bool LooksLikeAddress(std::string_view text) {
        return StripClient::LooksLikeAddress(text);
    }

private:
    void TakeTypedStrip();

    RepeaterLinkParts parts_;
    // The sockets' events: announcement, connection, greeting, decoding onto the board.
    StripClient client_;
    std::string currentStripText_;
    bool stripTyped_ = false;  // typed text not taken yet
};

}  // namespace vek
