// The scoreboard's strip link: its button, its captions and its close handlers.
#include "scoreboard/shell/ScoreboardLink.h"

#include "scoreboard/shell/SheetWindowCommands.h"

namespace vek {
namespace {

// Strips above this number have no ports a scoring machine would use.
constexpr int kHighestStripNumber = 1023;
constexpr int kDefaultToastInterval = 0;  // the toast's own ten seconds

}  // namespace

ScoreboardLink::ScoreboardLink(ScoreboardLinkParts parts)
    : parts_(std::move(parts)),
      client_(parts_.strip, StripClientEvents{
                                .Connected = [this] { OnConnected(); },
                                .DataArrival = {},
                                .Closed = [this] { OnClosed(); },
                                .Error = [this] { OnError(); },
                                .AnnouncementError = [this] { ShowLinkState(); },
                            }) {}

void ScoreboardLink::PressConnect() {
    if (client_.State() != ConnectionState::Closed) {
        // Disconnect; the live box stays up, reset, until the next choice.
        parts_.host.SetLiveBoxCaption(kNoStripCaption);
        parts_.host.ResetBox();
        RunConnectionCloseHandler();
        RunAnnouncementCloseHandler();
        parts_.host.HideSheetWindows();
    } else {
        parts_.host.SetLiveBoxCaption(ConnectingBoxCaption(parts_.control.StripText()));
        if (client_.Listening()) {
            // Cancel the wait for the strip's announcement.
            client_.StopListening();
            ShowLinkState();
            return;
        }
        parts_.control.SetLinkCaption(LinkCaption::Connecting);
        BindStripPort();
        client_.Disconnect();
        parts_.host.ResetBox();
    }
    parts_.host.StartLiveMode();
}

void ScoreboardLink::ChooseStrip() {
    client_.Disconnect();
    RunConnectionCloseHandler();
    client_.StopListening();
    ShowLinkState();
    parts_.host.HideSheetWindows();
}

BindResult ScoreboardLink::BindStripPort() {
    const std::string text = parts_.control.StripText();
    if (text.empty()) {
        ShowLinkState();
        return BindResult::Failed;
    }
    const int number = StripNumberFromLabel(text, parts_.names);
    // Such a strip cannot be listened for; the desk program goes on without it.
    const BindResult result =
        number > kHighestStripNumber ? BindResult::Failed : client_.Listen(number);
    if (result == BindResult::Bound) {
        currentStripText_ = std::to_string(number);
    } else if (result == BindResult::PortInUse) {
        // Another program on this computer listens for the strip (a repeater beside the desk).
        parts_.toast.ShowToast(kPortConflictMessage, true, kDefaultToastInterval,
                               kPortConflictTitle);
        parts_.control.RemoveSelectedStrip();
    }
    ShowLinkState();
    return result;
}

void ScoreboardLink::CloseLink() {
    client_.Disconnect();
    client_.StopListening();
    parts_.control.SetLinkCaption(LinkCaption::Idle);
}

void ScoreboardLink::RunConnectionCloseHandler() {
    client_.Disconnect();
    ShowLinkState();
    parts_.host.SetLiveBoxCaption(kNoStripCaption);
    parts_.host.ResetBox();
    parts_.host.HideSheetWindows();
}

void ScoreboardLink::RunAnnouncementCloseHandler() {
    client_.StopListening();
    ShowLinkState();
    parts_.host.SetLiveBoxCaption(kNoStripCaption);
    parts_.host.ResetBox();
    parts_.host.HideSheetWindows();
}

void ScoreboardLink::OnConnected() {
    const std::string text = parts_.control.StripText();
    const int number = StripNumberFromLabel(text, parts_.names);
    parts_.control.SetLinkCaption(LinkCaption::Connected);
    parts_.host.SetLiveBoxCaption(ConnectedBoxCaption(text, number));
}

void ScoreboardLink::OnClosed() {
    // The scoring machine went away; the announcement port stays bound, so its next
    // announcement reconnects.
    RunConnectionCloseHandler();
}

void ScoreboardLink::OnError() {
    client_.Disconnect();
    ShowLinkState();
    parts_.host.ResetBox();
}

void ScoreboardLink::ShowLinkState() {
    if (client_.State() == ConnectionState::Connected) {
        parts_.control.SetLinkCaption(LinkCaption::Connected);
    } else if (client_.Listening()) {
        parts_.control.SetLinkCaption(LinkCaption::Connecting);
    } else {
        parts_.control.SetLinkCaption(LinkCaption::Idle);
    }
}

}  // namespace vek
