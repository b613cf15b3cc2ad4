// Replay of a black-box recording through the stand-in's clients.
#include "tools/standin/RecordingReplay.h"

#include <algorithm>

#include "link/record/StreamRecording.h"

namespace vek {

// Groups the Bytes records into connections, timing each read from the recording's first record of
// any kind. For example, if the first record is at 5,000,000 µs, a read at 5,250,000 µs gets
// 250,000. Connected starts a new connection. Closed only marks the current one shut, so a later
// Bytes record without a Connected starts another. Lost records add nothing.
std::optional<RecordedConnections> ReadRecordedConnections(const std::filesystem::path& file) {
    RecordingReader reader(file);
    if (!reader.IsRecording()) return std::nullopt;
    RecordedConnections recorded;
    std::optional<std::int64_t> first;
    bool open = false;
    while (auto record = reader.Next()) {
        if (!first) first = record->microseconds;
        const std::int64_t at = record->microseconds - *first;
        switch (record->kind) {
            case RecordKind::Connected:
                recorded.connections.emplace_back();
                open = true;
                break;
            case RecordKind::Bytes:
                // Reads before any connection's start (a file begun mid-connection) are a
                // connection of their own.
                if (!open) {
                    recorded.connections.emplace_back();
                    open = true;
                }
                recorded.connections.back().push_back({at, std::move(record->payload)});
                break;
            case RecordKind::Closed:
                open = false;
                break;
            case RecordKind::Lost:
                break;
        }
    }
    recorded.truncated = reader.Truncated();
    return recorded;
}

RecordingReplay::RecordingReplay(RecordedConnections recording, ReplayPace pace, ClientHub& hub,
                                 QObject* parent)
    : QObject(parent), recording_(std::move(recording)), pace_(pace), hub_(hub) {
    due_.setSingleShot(true);
    due_.setTimerType(Qt::PreciseTimer);
    connect(&due_, &QTimer::timeout, this, [this] { SendDue(); });
    connect(&hub_, &ClientHub::ClientGreeted, this, [this] { OnGreeted(); });
}

// Starts only when idle and a recorded connection remains, so greetings during playback or after
// the last connection are ignored. Taking startedAt_ from the first read sends that read at once,
// and later reads keep their recorded spacing from it.
void RecordingReplay::OnGreeted() {
    if (playing_ || connection_ >= recording_.connections.size()) return;
    playing_ = true;
    next_ = 0;
    const auto& reads = recording_.connections[connection_];
    startedAt_ = reads.empty() ? 0 : reads.front().microseconds;
    sincePlay_.start();
    SendDue();
}

void RecordingReplay::SendDue() {
    if (!playing_) return;
    const auto& reads = recording_.connections[connection_];
    // Recorded-time "now": with startedAt_ at 2,000,000 µs and 1.5 ms elapsed, now is 2,001,500,
    // and every read stamped up to that goes out in this call.
    const std::int64_t now = startedAt_ + sincePlay_.nsecsElapsed() / 1000;
    while (next_ < reads.size() &&
           (pace_ == ReplayPace::Fast || reads[next_].microseconds <= now)) {
        hub_.SendToAll(reads[next_].bytes);
        bytesSent_ += reads[next_].bytes.size();
        ++next_;
    }
    if (next_ < reads.size()) {
        const std::int64_t wait = reads[next_].microseconds - now;
        // Rounds the wait up to whole milliseconds so the timer never fires before the read is
        // due; a wait of 1,200 µs gives 2 ms. The clamp keeps the value within int.
        due_.start(static_cast<int>(std::clamp<std::int64_t>((wait + 999) / 1000, 0, 1 << 30)));
        return;
    }
    playing_ = false;
    // connection_ moves on before the signal, which carries the index of the connection just
    // played.
    const int played = static_cast<int>(connection_++);
    emit ConnectionPlayed(played);
    if (connection_ < recording_.connections.size()) {
        // The machine closed the connection here: so do the clients' connections now, and the
        // next recorded connection plays when one comes back.
        hub_.CloseAll();
    } else {
        // After the last recorded connection nothing is closed, so the clients stay connected.
        emit Finished();
    }
}

}  // namespace vek
