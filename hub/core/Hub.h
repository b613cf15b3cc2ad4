// The venue hub's core: one follower per strip listed, each on its own sockets, and the
// observers (the publishers) told of every change.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/Scheduler.h"
#include "base/WorkerThreads.h"
#include "hub/core/HubStrip.h"
#include "link/StripClient.h"
#include "link/StripList.h"

namespace vek {

struct HubParts {
    std::vector<ListedStrip> strips;
    // The data root under which received Windows paths are found (link/PicturePath.h).
    std::filesystem::path dataRoot;
    WorkerThreads& workers;
    EventPump& pump;
    // The time of the strips' last messages, and the timer that tells a stopped clock.
    Scheduler& clock;
    StripPortMap ports = StripPortMap::Standard();
    // Told of every strip's connection going up and down and of the messages applied.
    LinkLog* linkLog = nullptr;
    // Keeps everything each strip's machine sends, when given (the black box).
    StreamRecorder* recorder = nullptr;
};

// Runs on the Qt event loop of the thread that made it.
class Hub {
public:
    explicit Hub(HubParts parts);
    Hub(const Hub&) = delete;
    Hub& operator=(const Hub&) = delete;
    ~Hub();

    // Observers are told in the order they were added; each outlives the hub.
    void AddObserver(HubObserver& observer);

    struct ListenFailure {
        std::string label;
        BindResult result;
    };
    // Listens on every strip's announcement port, shared with the other programs on this
    // computer; the strips that could not listen.
    std::vector<ListenFailure> Listen();

    // The strips in the order listed.
    std::vector<const HubStrip*> Strips() const;

private:
    struct Followed;

    void Tell(const HubStrip& strip, HubChange change);

    std::vector<std::unique_ptr<Followed>> followed_;
    std::vector<HubObserver*> observers_;
};

}  // namespace vek
