// Follows one strip for the hub: listens for its scoring machine's announcement, connects,
// greets, decodes into the strip's state, reconnects after a close, and reads the score sheets
// the scoring machine names, off the hub's thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "base/Scheduler.h"
#include "base/WorkerThreads.h"
#include "hub/core/HubStrip.h"
#include "link/BoutStateDispatcher.h"
#include "link/PicturePath.h"
#include "link/StripClient.h"

namespace vek {

// The sockets, the pump and the workers outlive the follower.
struct StripFollowerParts {
    AnnouncementSocket& announcements;  // bound with the port shared, so a program beside the
                                        // hub still hears the strip
    BoutConnection& connection;
    EventPump& pump;
    WorkerThreads& workers;
    // Where received score-sheet paths are looked up; the workers use it too.
    std::shared_ptr<const ReceivedFileLookup> files;
    // The time of the last message, and the timer that tells a stopped clock.
    Scheduler& clock;
    StripPortMap ports = StripPortMap::Standard();
    // Told of the connection going up and down and of the messages applied, when given.
    LinkLog* linkLog = nullptr;
    // Keeps everything the machine sends, when given.
    StreamRecorder* recorder = nullptr;
};

class StripFollower final : private BoutListener {
public:
    // `changed` runs right after the strip took each change.
    StripFollower(StripFollowerParts parts, std::string label, int number,
                  std::function<void(const HubStrip&, HubChange)> changed);
    StripFollower(const StripFollower&) = delete;
    StripFollower& operator=(const StripFollower&) = delete;
    ~StripFollower() override;

    // Listens on the strip's announcement port.
    BindResult Listen();
    const HubStrip& Strip() const { return strip_; }

private:
    void OnIdentity(const IdentityMessage& m) override;
    void OnStatus(const StatusMessage& m) override;
    void OnTouch(const TouchMessage& m) override;
    void OnClock(const ClockMessage& m) override;
    void OnScoreSheet(const ScoreSheetMessage& m) override;
    void OnRestPeriod(const RestPeriodMessage& m) override;

    void SetLink(bool up);
    void StopClock();
    void Heard(HubChange change);
    void Changed(HubChange change);
    void ReadSheet(const std::string& received);

    StripFollowerParts parts_;
    std::function<void(const HubStrip&, HubChange)> changed_;
    HubStrip strip_;
    BoutStateDispatcher dispatcher_;
    StripClient client_;
    ClockGroup lastClock_;
    bool clockHeard_ = false;
    std::int64_t clockMovedMs_ = 0;   // when the clock last showed another time
    Scheduler::Token clockStop_ = 0;  // tells the clock stopped when it moves no more
    std::uint64_t sheetGeneration_ = 0;
    // Lets a sheet read that ends after the follower has gone find it gone.
    std::shared_ptr<StripFollower*> self_;
};

}  // namespace vek
