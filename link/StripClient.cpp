// The strip client: announcement port, connection, greeting, decoding.
#include "link/StripClient.h"

#include <algorithm>
#include <chrono>

#include "link/WireMessages.h"

namespace vek {

bool StripClient::LooksLikeAddress(std::string_view text) {
    return std::count(text.begin(), text.end(), '.') >= 3;
}

// Counts each message as it is applied: one decode may run for as long as the machine keeps
// sending, and the log's count must move meanwhile.
class StripClient::CountedAppliers final : public BoutAppliers {
public:
    CountedAppliers(BoutAppliers& appliers, LinkLog& log) : appliers_(appliers), log_(log) {}
    void OnIdentity(const IdentityMessage& m) override { Count(&BoutAppliers::OnIdentity, m); }
    void OnStatus(const StatusMessage& m) override { Count(&BoutAppliers::OnStatus, m); }
    void OnTouch(const TouchMessage& m) override { Count(&BoutAppliers::OnTouch, m); }
    void OnClock(const ClockMessage& m) override { Count(&BoutAppliers::OnClock, m); }
    void OnScoreSheet(const ScoreSheetMessage& m) override {
        Count(&BoutAppliers::OnScoreSheet, m);
    }
    void OnRestPeriod(const RestPeriodMessage& m) override {
        Count(&BoutAppliers::OnRestPeriod, m);
    }
    void OnDiscard(std::uint8_t kind, std::size_t bytes) override {
        appliers_.OnDiscard(kind, bytes);
    }

private:
    template <typename Message>
    void Count(void (BoutAppliers::*apply)(const Message&), const Message& m) {
        (appliers_.*apply)(m);
        log_.Applied(1);
    }

    BoutAppliers& appliers_;
    LinkLog& log_;
};

StripClient::StripClient(StripClientParts parts, StripClientEvents events)
    : parts_(std::move(parts)), events_(std::move(events)) {
    if (!parts_.nowMs) {
        parts_.nowMs = [] {
            return std::chrono::duration_cast<std::chrono::milliseconds>(
                       std::chrono::steady_clock::now().time_since_epoch())
                .count();
        };
    }
    if (parts_.appliers && parts_.log) {
        counted_ = std::make_unique<CountedAppliers>(*parts_.appliers, *parts_.log);
    }
    parts_.announcements.SetEvents({
        .DataArrival = [this](const std::string& text) { OnAnnouncement(text); },
        .Error = [this] { OnAnnouncementError(); },
    });
    parts_.connection.SetEvents({
        .Connected = [this] { OnConnected(); },
        .DataArrival = [this] { OnDataArrival(); },
        .Closed = [this] { OnClosed(); },
        .Error = [this] { OnConnectionError(); },
    });
}

StripClient::~StripClient() {
    // The sockets may outlive the client: they must not call into it any more.
    parts_.announcements.SetEvents({});
    parts_.connection.SetEvents({});
}

BindResult StripClient::Listen(int stripNumber) {
    AnnouncementSocket& socket = parts_.announcements;
    socket.Close();
    strip_ = stripNumber;
    heardWhileBusy_.clear();
    const std::optional<StripPorts> ports = parts_.ports.Ports(stripNumber);
    socket.SetRemotePort(ports ? ports->BoutStream : 0);
    // A strip without ports (a number below 1) leaves the socket unbound.
    return ports ? socket.Bind(ports->Announcement) : BindResult::Failed;
}

void StripClient::StopListening() {
    parts_.announcements.Close();
}

bool StripClient::Listening() const {
    return parts_.announcements.IsBound();
}

void StripClient::ConnectToScoringMachine(const std::string& host) {
    BoutConnection& connection = parts_.connection;
    const ConnectionState state = connection.State();
    // An announcement outranks the quiet try: the machine it names is there now.
    const bool busy = state == ConnectionState::Connecting || state == ConnectionState::Connected;
    if (busy && !(quietTry_ && state == ConnectionState::Connecting)) return;
    quietTry_ = false;
    MarkDown();
    connection.Close();
    host_ = host;
    connection.Connect(host, parts_.announcements.RemotePort());
}

void StripClient::Disconnect() {
    quietTry_ = false;
    heardWhileBusy_.clear();
    MarkDown();
    parts_.connection.Close();
}

ConnectionState StripClient::State() const {
    return parts_.connection.State();
}

void StripClient::OnAnnouncement(const std::string& text) {
    if (!LooksLikeAddress(text)) return;
    const ConnectionState state = parts_.connection.State();
    if (state == ConnectionState::Connected ||
        (state == ConnectionState::Connecting && !quietTry_)) {
        heardWhileBusy_ = text;
    }
    ConnectToScoringMachine(text);
}

void StripClient::OnAnnouncementError() {
    // No more announcements are heard until the owner listens again.
    parts_.announcements.Close();
    parts_.pump.LetPendingEventsRun();
    if (events_.AnnouncementError) events_.AnnouncementError();
}

void StripClient::OnConnected() {
    quietTry_ = false;
    if (parts_.connection.State() == ConnectionState::Connected) MarkUp();
    if (events_.Connected) events_.Connected();
    if (parts_.connection.State() == ConnectionState::Connected) parts_.connection.Send(kGreeting);
}

void StripClient::RecordArrived() {
    if (!recordedStrip_) return;
    parts_.connection.PeekArrived([this](std::span<const std::uint8_t> bytes) {
        parts_.recorder->Bytes(*recordedStrip_, bytes);
    });
}

void StripClient::OnDataArrival() {
    RecordArrived();
    if (parts_.appliers) {
        BoutAppliers& appliers = counted_ ? *counted_ : *parts_.appliers;
        decoder_.DecodeArrived(parts_.connection, appliers, parts_.nowMs());
    } else if (events_.DataArrival) {
        events_.DataArrival(parts_.connection);
    } else {
        parts_.connection.DiscardAll();
    }
}

void StripClient::OnClosed() {
    // What the machine sent before it closed is applied first. The close can be seen inside
    // an applier that lets pending events run (the repeater's identity applier); closing then
    // would drop every message still waiting behind the one being applied.
    if (parts_.appliers) OnDataArrival();
    MarkDown();
    parts_.connection.Close();
    std::string heard = std::move(heardWhileBusy_);
    heardWhileBusy_.clear();
    if (events_.Closed) events_.Closed();
    // The owner may have stopped listening or connected elsewhere in its handler.
    if (heard.empty() || !Listening() || parts_.connection.State() != ConnectionState::Closed) {
        return;
    }
    quietTry_ = true;
    host_ = heard;
    parts_.connection.Connect(heard, parts_.announcements.RemotePort());
}

void StripClient::OnConnectionError() {
    if (quietTry_) {
        // The machine heard before the close is not there (yet): wait for its announcement.
        quietTry_ = false;
        MarkDown();
        parts_.connection.Close();
        return;
    }
    if (parts_.connection.State() != ConnectionState::Connected) MarkDown();
    if (events_.Error) events_.Error();
}

void StripClient::MarkUp() {
    if (parts_.recorder && !recordedStrip_) {
        recordedStrip_ = strip_;
        parts_.recorder->Connected(strip_, host_);
    }
    if (upStrip_ || !parts_.log) return;
    upStrip_ = strip_;
    parts_.log->Up(strip_);
}

void StripClient::MarkDown() {
    // The connection is closed after this: a message waiting for its rest goes with its bytes.
    decoder_.Forget();
    if (recordedStrip_) {
        // What arrived and was not read yet is the machine's too.
        RecordArrived();
        parts_.recorder->Closed(*recordedStrip_);
        recordedStrip_.reset();
    }
    if (!upStrip_) return;
    parts_.log->Down(*upStrip_);
    upStrip_.reset();
}

}  // namespace vek
