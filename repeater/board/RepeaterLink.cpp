// The strip choice, the announcement port and the bout-state connection of the repeater.
#include "repeater/board/RepeaterLink.h"

#include "base/Twips.h"
#include "repeater/board/BoardElements.h"

namespace vek {
namespace {

constexpr const char* kLongTitle = "Vek Network Repeater, Release F";
constexpr const char* kShortTitle = "Vek NetRepeater, Rel. F";
constexpr int kNarrowWindowPixels = 800;
constexpr int kHighestStripNumber = 1023;
constexpr int kEnterKey = 13;

}  // namespace

std::string RepeaterCaption(std::string_view stripText, int stripNumber, int windowWidthTwips) {
    const bool narrow = windowWidthTwips / kTwipsPerPixel < kNarrowWindowPixels;
    std::string caption = narrow ? kShortTitle : kLongTitle;
    if (stripText.empty()) return caption;
    caption += narrow ? " " : " Strip ";
    caption += stripText;
    if (!ReadStripNumberText(stripText)) caption += " (" + std::to_string(stripNumber) + ")";
    return caption;
}

RepeaterLink::RepeaterLink(RepeaterLinkParts parts)
    : parts_(std::move(parts)),
      client_(WithAppliers(parts_.strip, parts_.board),
              StripClientEvents{
                  .Connected = {},
                  .DataArrival = {},
                  // The announcement port stays bound: the next announcement reconnects.
                  .Closed = [this] { parts_.board.ResetBoard(); },
                  // None: a failed attempt waits for the next announcement, which closes and
                  // retries.
                  .Error = {},
                  .AnnouncementError = {},
              }) {
    // A strip the operator types ("C7", "Blue Strip") is taken when the entry is finished:
    // Enter, leaving the box, or a pick from the list. Text set by the program is taken at once.
    parts_.layout.On(BoardElement::cboStripNum, Event::Change, [this](EventArgs& args) {
        if (args.typed) {
            stripTyped_ = true;
        } else {
            ChooseStrip();
        }
    });
    parts_.layout.On(BoardElement::cboStripNum, Event::Click, [this] { ChooseStrip(); });
    parts_.layout.On(BoardElement::cboStripNum, Event::KeyPress, [this](EventArgs& args) {
        if (args.key == kEnterKey) TakeTypedStrip();
    });
    parts_.layout.On(BoardElement::cboStripNum, Event::LostFocus, [this] { TakeTypedStrip(); });
}

void RepeaterLink::TakeTypedStrip() {
    if (stripTyped_) ChooseStrip();
}

void RepeaterLink::ChooseStrip() {
    stripTyped_ = false;
    const std::string text = parts_.layout.Element(BoardElement::cboStripNum).Text();
    const int number = StripNumberFromLabel(text, parts_.names);
    parts_.layout.SetCaption(RepeaterCaption(text, number, parts_.layout.Width()));
    BindStripPort();
    client_.Disconnect();
    parts_.board.ResetBoard();
}

void RepeaterLink::BindStripPort() {
    Element strip = parts_.layout.Element(BoardElement::cboStripNum);
    if (strip.Text().empty()) return;
    // Strip 0 does not exist: the box shows strip 1 instead, which chooses it (nested).
    if (strip.Text() == "0") strip.SetText("1");
    const std::string text = strip.Text();
    const int number = StripNumberFromLabel(text, parts_.names);
    if (number > kHighestStripNumber) {
        if (parts_.endProgram) parts_.endProgram();
        return;
    }

    // A strip without ports (a number below 1) leaves the socket unbound.
    const BindResult result = client_.Listen(number);
    if (result == BindResult::PortInUse) {
        // Another program listens for this strip: drop it from the list and walk on to the
        // next number; the text change chooses that strip (nested) and so on until one is free.
        if (strip.ListIndex() > -1) strip.RemoveItem(strip.ListIndex());
        strip.SetText(std::to_string(number + 1));
        return;
    }
    if (result != BindResult::Bound) return;
    currentStripText_ = std::to_string(number);
    // A typed label is shown as its number from now on.
    if (strip.ListIndex() < 0) strip.SetText(currentStripText_);
}

void RepeaterLink::ConnectToScoringMachine(const std::string& host) {
    client_.ConnectToScoringMachine(host);
}

}  // namespace vek
