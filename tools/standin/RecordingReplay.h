// Shows a black-box recording again: what the strip's scoring machine sent, read by read, at the
// pace it arrived or as fast as the clients take it.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tools/standin/ClientHub.h"

namespace vek {

enum class ReplayPace : std::uint8_t { Recorded, Fast };

// A recording's connections, each its reads with their time from the recording's first record.
struct RecordedConnections {
    struct Read {
        std::int64_t microseconds = 0;  // from the recording's first record
        std::vector<std::uint8_t> bytes;
    };
    std::vector<std::vector<Read>> connections;
    bool truncated = false;  // the file ends with a record cut short
};
// Nothing when the file is no recording.
std::optional<RecordedConnections> ReadRecordedConnections(const std::filesystem::path& file);

// Plays the recording once, to the clients connected, from the first client's greeting: each
// recorded connection's reads in turn (at their recorded times from the greeting, or at once),
// then, where the recording has the connection closed, closes the clients' connections as the
// machine did and goes on with the next recorded connection when a client greets again (they
// come back on the next announcement). When it is through, the connections stay open and idle.
class RecordingReplay : public QObject {
    Q_OBJECT
public:
    RecordingReplay(RecordedConnections recording, ReplayPace pace, ClientHub& hub,
                    QObject* parent = nullptr);

    std::uint64_t BytesSent() const { return bytesSent_; }

signals:
    // A recorded connection was played through (numbered from 0).
    void ConnectionPlayed(int connection);
    void Finished();

private:
    void OnGreeted();
    void SendDue();

    RecordedConnections recording_;
    ReplayPace pace_;
    ClientHub& hub_;
    std::size_t connection_ = 0;  // the recorded connection playing or next
    std::size_t next_ = 0;        // its next read
    bool playing_ = false;
    // The recorded time that was "now" when the connection began to play, and the clock since.
    std::int64_t startedAt_ = 0;
    QElapsedTimer sincePlay_;
    QTimer due_;
    std::uint64_t bytesSent_ = 0;
};

}  // namespace vek
