// One strip followed by the hub.
#include "hub/core/StripFollower.h"

#include <utility>

#include "base/ByteSource.h"
#include "sheets/SheetJson.h"

namespace vek {
namespace {

// A running clock shows another time at least this often.
constexpr std::int64_t kClockStoppedAfterMs = 1500;

bool SameTime(const ClockGroup& a, const ClockGroup& b) {
    return a.Minutes == b.Minutes && a.Seconds == b.Seconds && a.Hundredths == b.Hundredths;
}

}  // namespace

StripFollower::StripFollower(StripFollowerParts parts, std::string label, int number,
                             std::function<void(const HubStrip&, HubChange)> changed)
    : parts_(std::move(parts)),
      changed_(std::move(changed)),
      dispatcher_(strip_.bout),
      client_(
          StripClientParts{parts_.announcements, parts_.connection, parts_.pump, &dispatcher_,
                           parts_.ports, parts_.linkLog, parts_.recorder,
                           [&clock = parts_.clock] { return clock.NowMs(); }},
          StripClientEvents{
              .Connected = [this] { SetLink(true); },
              .DataArrival = {},
              .Closed = [this] { SetLink(false); },
              .Error = [this] { SetLink(parts_.connection.State() == ConnectionState::Connected); },
              .AnnouncementError = {},
          }),
      self_(std::make_shared<StripFollower*>(this)) {
    strip_.label = std::move(label);
    strip_.number = number;
    dispatcher_.AddListener(*this);
}

StripFollower::~StripFollower() {
    *self_ = nullptr;
    parts_.clock.Cancel(clockStop_);
}

BindResult StripFollower::Listen() {
    return client_.Listen(strip_.number);
}

void StripFollower::SetLink(bool up) {
    if (up == strip_.linkUp) return;
    strip_.linkUp = up;
    if (up) {
        strip_.host = client_.Host();
    } else {
        // Nothing moves the clock of a strip that is not heard.
        strip_.clockRunning = false;
        clockHeard_ = false;
        parts_.clock.Cancel(clockStop_);
        clockStop_ = 0;
    }
    Changed(HubChange::Link);
}

void StripFollower::Heard(HubChange change) {
    strip_.lastMessageMs = parts_.clock.NowMs();
    Changed(change);
}

void StripFollower::Changed(HubChange change) {
    ++strip_.seq;
    if (changed_) changed_(strip_, change);
}

void StripFollower::OnIdentity(const IdentityMessage&) {
    Heard(HubChange::Identity);
}

void StripFollower::OnStatus(const StatusMessage&) {
    Heard(HubChange::Status);
}

void StripFollower::OnTouch(const TouchMessage&) {
    Heard(HubChange::Lamps);
}

void StripFollower::OnClock(const ClockMessage&) {
    // The scoring machine sends no running flag: the clock runs while it moves. Above ten
    // seconds it shows whole seconds, so a running clock repeats a time for up to a second;
    // it has stopped when it showed no other time for longer than that.
    const ClockGroup& clock = strip_.bout.Clock;
    const std::int64_t now = parts_.clock.NowMs();
    if (clockHeard_ && !SameTime(clock, lastClock_)) {
        clockMovedMs_ = now;
        strip_.clockRunning = true;
        parts_.clock.Cancel(clockStop_);
        clockStop_ = parts_.clock.After(kClockStoppedAfterMs + 1, [this] {
            clockStop_ = 0;
            StopClock();
        });
    } else if (strip_.clockRunning && now - clockMovedMs_ > kClockStoppedAfterMs) {
        strip_.clockRunning = false;
    }
    lastClock_ = clock;
    clockHeard_ = true;
    Heard(HubChange::Clock);
}

void StripFollower::StopClock() {
    if (!strip_.clockRunning) return;
    strip_.clockRunning = false;
    Changed(HubChange::Clock);
}

void StripFollower::OnRestPeriod(const RestPeriodMessage& m) {
    strip_.restText = m.RestText == kRestPeriodOver ? std::string() : m.RestText;
    Heard(HubChange::Rest);
}

void StripFollower::OnScoreSheet(const ScoreSheetMessage& m) {
    strip_.lastMessageMs = parts_.clock.NowMs();
    ReadSheet(m.ScoreSheetFile);
}

void StripFollower::ReadSheet(const std::string& received) {
    // What the worker needs, taken now: it touches nothing of this thread. The path is found
    // as the scoreboard finds it, the picture path mode decided from the logo while none
    // stands.
    struct Work {
        std::string received;
        BoutState decision;  // only the picture path mode is used
        std::string logo;
        std::optional<PicturePathMode> decided;  // made on the way
        std::string json;
    };
    auto work = std::make_shared<Work>();
    work->received = received;
    work->decision.PicturePath = strip_.bout.PicturePath;
    work->decision.PicturePathDecided = strip_.bout.PicturePathDecided;
    work->logo = strip_.bout.Identity.LogoFile;
    std::shared_ptr<const ReceivedFileLookup> files = parts_.files;
    const std::uint64_t generation = ++sheetGeneration_;
    parts_.workers.Run(
        [work, files] {
            if (!work->decision.PicturePathDecided) {
                work->decided = PicturePathModeFor(work->logo, *files);
                if (work->decided) work->decision.PicturePath = *work->decided;
            }
            const auto path = ScoreSheetFileFor(work->decision, work->received, *files);
            ScoreSheetState sheet;
            SheetReadResult read;
            if (path) {
                read = ReadScoreSheetFile(*path, sheet);
            } else {
                MemoryByteSource nothing;
                read = ReadScoreSheet(nothing, sheet);
                read.Opened = false;
            }
            work->json = SheetJson(sheet, read);
        },
        [self = self_, work, generation] {
            StripFollower* follower = *self;
            if (!follower || generation != follower->sheetGeneration_)
                return;  // gone, or superseded
            HubStrip& strip = follower->strip_;
            if (work->decided && !strip.bout.PicturePathDecided) {
                strip.bout.PicturePath = *work->decided;
                strip.bout.PicturePathDecided = true;
            }
            strip.sheetJson = std::move(work->json);
            follower->Changed(HubChange::Sheet);
        });
}

}  // namespace vek
