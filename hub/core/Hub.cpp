// The venue hub's core.
#include "hub/core/Hub.h"

#include "hub/core/StripFollower.h"
#include "link/qt/QtStripSockets.h"

namespace vek {

struct Hub::Followed {
    QtAnnouncementSocket announcements{PortSharing::Shared};
    QtBoutConnection connection;
    std::unique_ptr<StripFollower> follower;
};

Hub::Hub(HubParts parts) {
    const auto files = std::make_shared<const DiskFileLookup>(parts.dataRoot);
    for (const ListedStrip& listed : parts.strips) {
        auto followed = std::make_unique<Followed>();
        followed->follower = std::make_unique<StripFollower>(
            StripFollowerParts{followed->announcements, followed->connection, parts.pump,
                               parts.workers, files, parts.clock, parts.ports, parts.linkLog,
                               parts.recorder},
            listed.label, listed.number,
            [this](const HubStrip& strip, HubChange change) { Tell(strip, change); });
        followed_.push_back(std::move(followed));
    }
}

Hub::~Hub() {
    // Followers go before their sockets.
    for (auto& followed : followed_) followed->follower.reset();
}

void Hub::AddObserver(HubObserver& observer) {
    observers_.push_back(&observer);
}

std::vector<Hub::ListenFailure> Hub::Listen() {
    std::vector<ListenFailure> failures;
    for (auto& followed : followed_) {
        const BindResult result = followed->follower->Listen();
        if (result != BindResult::Bound)
            failures.push_back({followed->follower->Strip().label, result});
    }
    return failures;
}

std::vector<const HubStrip*> Hub::Strips() const {
    std::vector<const HubStrip*> strips;
    for (const auto& followed : followed_) strips.push_back(&followed->follower->Strip());
    return strips;
}

void Hub::Tell(const HubStrip& strip, HubChange change) {
    for (HubObserver* observer : observers_) observer->OnStripChanged(strip, change);
}

}  // namespace vek
