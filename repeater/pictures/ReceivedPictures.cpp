// The received pictures' lookup on worker threads, and what happens to each result on the
// user-interface thread: decisions in the bout state, pictures of the latest message only.
#include "repeater/pictures/ReceivedPictures.h"

#include <utility>

namespace vek {

PictureLookupResult LookUpReceivedPictures(const PictureLookupRequest& request,
                                           const ReceivedFileLookup& files, PictureLoader& loader,
                                           const std::function<bool()>& superseded) {
    PictureLookupResult result;
    result.Mode = request.Mode;
    if (!request.Decided) {
        result.Decision = PicturePathModeFor(request.LogoFile, files);
        if (result.Decision) result.Mode = *result.Decision;
    }
    result.Pictures.resize(request.Files.size());
    for (std::size_t i = 0; i < request.Files.size(); ++i) {
        if (superseded()) break;
        const std::string& received = request.Files[i];
        // An empty path used as given loads the empty picture, which clears the element.
        if (received.empty() && result.Mode == PicturePathMode::AsGiven) {
            result.Pictures[i] = Picture();
            continue;
        }
        const auto file = PictureFileFor(result.Mode, received, files);
        if (!file) continue;
        auto picture = loader.Load(file->string());
        if (picture && !picture->IsEmpty()) result.Pictures[i] = std::move(*picture);
    }
    return result;
}

BackgroundPictureLoader::BackgroundPictureLoader(BoutState& state, WorkerThreads& workers,
                                                 std::shared_ptr<const ReceivedFileLookup> files,
                                                 std::shared_ptr<PictureLoader> loader)
    : state_(state), workers_(workers), files_(std::move(files)), loader_(std::move(loader)) {}

void BackgroundPictureLoader::Load(std::string logoFile, std::vector<std::string> files,
                                   Delivery deliver) {
    latest_ = Latest{.Message = ++messages_,
                     .LogoFile = std::move(logoFile),
                     .Files = std::move(files),
                     .Deliver = std::move(deliver)};
    Start();
}

void BackgroundPictureLoader::Supersede() {
    ++epoch_;
    decidedBy_.reset();
    latest_.reset();
    wanted_->store(++runs_);
}

void BackgroundPictureLoader::Start() {
    Latest& latest = *latest_;
    latest.Run = ++runs_;
    latest.Running = true;
    wanted_->store(latest.Run);

    PictureLookupRequest request{.Mode = state_.PicturePath,
                                 .Decided = state_.PicturePathDecided,
                                 .LogoFile = latest.LogoFile,
                                 .Files = latest.Files};
    auto result = std::make_shared<PictureLookupResult>();
    workers_.Run(
        [request = std::move(request), result, files = files_, loader = loader_, wanted = wanted_,
         run = latest.Run] {
            // Superseded before it began: the decision is left to a later message.
            if (wanted->load() != run) return;
            *result = LookUpReceivedPictures(request, *files, *loader,
                                             [&] { return wanted->load() != run; });
        },
        [this, alive = std::weak_ptr<int>(alive_), result, message = latest.Message,
         run = latest.Run, epoch = epoch_] {
            if (!alive.expired()) Finish(message, run, epoch, *result);
        });
}

void BackgroundPictureLoader::Finish(std::uint64_t message, std::uint64_t run, std::uint64_t epoch,
                                     const PictureLookupResult& result) {
    if (epoch != epoch_) return;
    // Decisions are kept whichever message made them, superseded or not. Applied in order,
    // the earliest message that decides would have decided, and the later ones not at all.
    if (result.Decision && (!state_.PicturePathDecided || (decidedBy_ && message < *decidedBy_))) {
        state_.PicturePath = *result.Decision;
        state_.PicturePathDecided = true;
        decidedBy_ = message;
    }
    if (!latest_) return;
    Latest& latest = *latest_;
    if (run == latest.Run) {
        // Looked up under a mode that an earlier message's decision has since replaced.
        if (result.Mode != state_.PicturePath) {
            Start();
            return;
        }
        latest.Running = false;
        latest.Mode = result.Mode;
        const Delivery deliver = latest.Deliver;
        deliver(result.Pictures);
        return;
    }
    // An earlier message's decision may come after the latest message's pictures.
    if (!latest.Running && latest.Mode != state_.PicturePath) Start();
}

}  // namespace vek
