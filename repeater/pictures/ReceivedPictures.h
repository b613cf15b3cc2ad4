// The pictures the scoring machine names (logo, photographs, flags, club logos): the picture
// path mode decided and the files looked up and read off the user-interface thread, so that a
// network mount whose host has gone never holds the board, the socket, the sounds or the lamps.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/WorkerThreads.h"
#include "form/Picture.h"
#include "link/BoutState.h"
#include "link/PicturePath.h"

namespace vek {

// What became of one received path: a picture to show (the empty picture, for an empty path
// used as given, clears the element), or nothing when there is no mode, the path cannot be
// rebased, or the file is missing or cannot be read: the element keeps what it shows.
using ReceivedPicture = std::optional<Picture>;

// One message's pictures, with the decision as it stood when the message arrived.
struct PictureLookupRequest {
    PicturePathMode Mode = PicturePathMode::None;
    bool Decided = false;  // when clear, `LogoFile` may decide the mode first
    std::string LogoFile;
    std::vector<std::string> Files;
};

struct PictureLookupResult {
    std::optional<PicturePathMode> Decision;       // the mode the logo decided, if it was asked to
    PicturePathMode Mode = PicturePathMode::None;  // the mode the pictures were looked up with
    std::vector<ReceivedPicture> Pictures;         // one per requested file, in order
};

// The work of one message, as a worker thread does it: the mode decision when none stands,
// then each file looked up and read under the mode. Stops early (leaving the rest nothing)
// once `superseded` says so.
PictureLookupResult LookUpReceivedPictures(const PictureLookupRequest& request,
                                           const ReceivedFileLookup& files, PictureLoader& loader,
                                           const std::function<bool()>& superseded);

// What a display calls for each identity message and at each reset.
class ReceivedPictureLoader {
public:
    using Delivery = std::function<void(const std::vector<ReceivedPicture>&)>;

    virtual ~ReceivedPictureLoader() = default;
    // Decides the picture path mode with `logoFile` while no decision stands, then looks up
    // and reads each of `files` under the mode. `deliver` runs later, on the user-interface
    // thread, with one entry per file, unless a later `Load` or a `Supersede` came first; it
    // may run again should an earlier message's decision arrive after it and change the mode.
    // Decisions are written to the bout state as they arrive, an earlier message's replacing
    // a later one's, so that the mode ends as if the messages had been applied in order.
    virtual void Load(std::string logoFile, std::vector<std::string> files, Delivery deliver) = 0;
    // Drops every load under way (the board is reset): neither their pictures nor their
    // decisions are used.
    virtual void Supersede() = 0;
};

// Runs each message's lookup on `workers`. The lookup and the loader are shared with the
// worker threads, which may outlive this object while a mount stalls them.
class BackgroundPictureLoader final : public ReceivedPictureLoader {
public:
    BackgroundPictureLoader(BoutState& state, WorkerThreads& workers,
                            std::shared_ptr<const ReceivedFileLookup> files,
                            std::shared_ptr<PictureLoader> loader);
    BackgroundPictureLoader(const BackgroundPictureLoader&) = delete;
    BackgroundPictureLoader& operator=(const BackgroundPictureLoader&) = delete;

    void Load(std::string logoFile, std::vector<std::string> files, Delivery deliver) override;
    void Supersede() override;

    // Whether the pictures of the latest message are still being looked up or read.
    bool Busy() const { return latest_ && latest_->Running; }

private:
    struct Latest {
        std::uint64_t Message = 0;
        std::uint64_t Run = 0;
        std::string LogoFile;
        std::vector<std::string> Files;
        Delivery Deliver;
        bool Running = false;
        PicturePathMode Mode = PicturePathMode::None;  // of the last delivery
    };

    void Start();
    void Finish(std::uint64_t message, std::uint64_t run, std::uint64_t epoch,
                const PictureLookupResult& result);

    BoutState& state_;
    WorkerThreads& workers_;
    std::shared_ptr<const ReceivedFileLookup> files_;
    std::shared_ptr<PictureLoader> loader_;
    // The run whose pictures are still wanted; workers read it to stop early.
    std::shared_ptr<std::atomic<std::uint64_t>> wanted_ =
        std::make_shared<std::atomic<std::uint64_t>>(0);
    std::uint64_t messages_ = 0;
    std::uint64_t runs_ = 0;
    std::uint64_t epoch_ = 0;  // counts resets: a decision made before one is not used
    std::optional<std::uint64_t> decidedBy_;  // the message whose decision stands
    std::optional<Latest> latest_;
    // Results that come back after this object has gone find it expired.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace vek
