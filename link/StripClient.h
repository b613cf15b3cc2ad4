// The client side of a strip: listens for the scoring machine's announcement on the strip's
// port, connects to the announced address, greets, and decodes (or hands on) what arrives.
// Used by both programs and by the tools; each keeps its own strip box, captions and rules.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/EventPump.h"
#include "link/BoutDecoder.h"
#include "link/LinkLog.h"
#include "link/StripLabels.h"
#include "link/StripSockets.h"
#include "link/record/StreamRecorder.h"

namespace vek {

// The sockets and the pump outlive the client.
struct StripClientParts {
    AnnouncementSocket& announcements;  // `wskRepeater`
    BoutConnection& connection;         // `wskTCPConx`
    EventPump& pump;
    // Where every message received goes; without appliers the bytes are handed to the
    // DataArrival event unread.
    BoutAppliers* appliers = nullptr;
    // The announcement and bout-state ports of each strip.
    StripPortMap ports = StripPortMap::Standard();
    // When given, told of each connection up and down and of the messages decoded.
    LinkLog* log = nullptr;
    // When given, keeps every byte the machine sends, with its arrival time (the black box).
    StreamRecorder* recorder = nullptr;
    // The program's clock in milliseconds, never going back, for how long the rest of a
    // message is waited for; the system's steady clock when not given.
    std::function<std::int64_t()> nowMs = nullptr;
};

// `parts` with `appliers` as where every message received goes.
inline StripClientParts WithAppliers(StripClientParts parts, BoutAppliers& appliers) {
    parts.appliers = &appliers;
    return parts;
}

// What the client tells its owner; every one may be left empty.
struct StripClientEvents {
    // The connection is up; the greeting is sent right after (unless the owner disconnects).
    std::function<void()> Connected;
    // Bytes arrived and there are no appliers: the owner reads them from `received`.
    std::function<void(ByteSource& received)> DataArrival;
    // The scoring machine closed the connection. What it sent before has been applied, the
    // client has closed its side; the announcement port stays bound, so the next announcement
    // reconnects. When an announcement was heard while the connection was up (a machine
    // restarted between two turns of the event loop shows its close after its announcement),
    // the client tries that address once at once; a failed try tells nothing.
    std::function<void()> Closed;
    // A failed connection attempt or another failure of the connection; the socket is left as
    // it is (the next announcement closes it and tries again).
    std::function<void()> Error;
    // The announcement socket failed: it is closed and pending events have run once; nothing
    // more is heard until the owner listens again.
    std::function<void()> AnnouncementError;
};

class StripClient {
public:
    StripClient(StripClientParts parts, StripClientEvents events = {});
    StripClient(const StripClient&) = delete;
    StripClient& operator=(const StripClient&) = delete;
    ~StripClient();

    // Closes the announcement socket, keeps the strip's bout-state port for the connection and
    // listens on the strip's announcement port. A strip without ports leaves the socket
    // unbound (Failed); PortInUse when another program holds the port.
    BindResult Listen(int stripNumber);
    // Stops listening; an announcement is no longer heard.
    void StopListening();
    bool Listening() const;

    // Connects to `host` on the kept bout-state port unless a connection is being made or up.
    void ConnectToScoringMachine(const std::string& host);
    // Drops the connection without any event.
    void Disconnect();
    ConnectionState State() const;
    // The address of the last connection started ("" before the first).
    const std::string& Host() const { return host_; }

    // Whether an announcement text looks like an address ("*.*.*.*": three dots or more).
    static bool LooksLikeAddress(std::string_view text);

private:
    void OnAnnouncement(const std::string& text);
    void OnAnnouncementError();
    void OnConnected();
    void OnDataArrival();
    void OnClosed();
    void OnConnectionError();
    void MarkUp();
    void MarkDown();
    void RecordArrived();

    class CountedAppliers;

    StripClientParts parts_;
    StripClientEvents events_;
    std::string host_;
    int strip_ = 0;  // the strip listened for last
    // The address last announced while a connection was being made or up; tried once when
    // that connection closes.
    std::string heardWhileBusy_;
    // The connection being made is that quiet try: its failure is not the owner's concern.
    bool quietTry_ = false;
    // The strip whose connection the log was told is up.
    std::optional<int> upStrip_;
    // The strip whose connection the recorder was told is up.
    std::optional<int> recordedStrip_;
    // The appliers with the log's count, when there is a log.
    std::unique_ptr<CountedAppliers> counted_;
    BoutStreamDecoder decoder_;
};

}  // namespace vek
