// The steady bout of the cost measurement.
#include "tools/standin/FeedRunner.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "link/BoutState.h"
#include "link/WireMessages.h"
#include "sheets/SheetWriter.h"
#include "tools/sheetgen/SampleSheets.h"
#include "tools/standin/DemoScript.h"

namespace vek {
FeedBout MakeFeedBout(const FeedPace& pace, const DemoFolder& folder) {
    FeedBout bout;
    bout.Pool = SamplePool(pace.PoolSize);
    SheetHeader& h = bout.Pool.SheetHeader;
    h.StripNumber = pace.StripText;
    h.ClockMs = pace.ClockFromMs;

    // The pool's next bout is on the strip.
    IdentityMessage identity;
    identity.MatchType = static_cast<std::uint8_t>(MatchTypes::ThreePeriods);
    identity.LogoFile = folder.SentPath(DemoLogoFile());
    identity.Left = DemoFencerSide(bout.Pool, h.PoolValueA > 0 ? h.PoolValueA : 1, folder);
    identity.Right = DemoFencerSide(bout.Pool, h.PoolValueB > 0 ? h.PoolValueB : 2, folder);
    bout.Identity = EncodeIdentity(identity);

    StatusMessage status;
    status.ByteA = StatusByteA::SoundOn;
    if (pace.Rate > 0) status.ByteA |= StatusByteA::ClockWhite;  // white while it runs
    status.ByteB = 3;                                            // three periods
    status.ScoreLeft = 3;
    status.ScoreRight = 2;
    status.Weapon = 1;
    status.StatusSound = kNoSound;
    bout.Status = EncodeStatus(status);

    ScoreSheetMessage sheet;
    sheet.ScoreSheetFile = folder.SentPath(DemoSheetFile(pace.StripNumber));
    bout.Sheet = EncodeScoreSheet(sheet);
    return bout;
}

FeedRunner::FeedRunner(FeedPace pace, DemoFolder folder, ClientHub& hub, QObject* parent)
    : QObject(parent),
      pace_(std::move(pace)),
      folder_(std::move(folder)),
      hub_(hub),
      bout_(MakeFeedBout(pace_, folder_)) {
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &FeedRunner::Tick);
    end_.setSingleShot(true);
    end_.setTimerType(Qt::PreciseTimer);
    connect(&end_, &QTimer::timeout, this, &FeedRunner::Finish);
    connect(&hub_, &ClientHub::ClientJoined, this, [this](ClientHub::ClientId id) { Greet(id); });
}

bool FeedRunner::Start() {
    const bool written =
        WriteScoreSheet(folder_.LocalPath(DemoSheetFile(pace_.StripNumber)), bout_.Pool);
    running_ = true;
    elapsed_.start();
    if (pace_.Seconds > 0) end_.start(static_cast<int>(std::lround(pace_.Seconds * 1000)));
    Tick();
    return written;
}

void FeedRunner::Tick() {
    if (!running_) return;
    const double now = static_cast<double>(elapsed_.nsecsElapsed()) / 1e6;
    SendDue(now);
    // The next clock message or lamp change, whichever comes first.
    double next = -1;
    if (pace_.Rate > 0) next = static_cast<double>(clocks_ + 1) * 1000 / pace_.Rate;
    if (pace_.LampEveryMs > 0) {
        const double lamp = static_cast<double>((lampChanges_ + 1) * pace_.LampEveryMs);
        next = next < 0 ? lamp : std::min(next, lamp);
    }
    if (next >= 0) timer_.start(std::max(0, static_cast<int>(std::ceil(next - now))));
}

void FeedRunner::SendDue(double ms) {
    while (true) {
        const double clockAt =
            pace_.Rate > 0 ? static_cast<double>(clocks_ + 1) * 1000 / pace_.Rate : ms + 1;
        const double lampAt = pace_.LampEveryMs > 0
                                  ? static_cast<double>((lampChanges_ + 1) * pace_.LampEveryMs)
                                  : ms + 1;
        if (clockAt > ms && lampAt > ms) return;
        if (clockAt <= lampAt) {
            ++clocks_;
            Send(ClockAt(clocks_));
        } else {
            ++lampChanges_;
            lit_ = !lit_;
            Send(Lamps());
        }
    }
}

void FeedRunner::Finish() {
    if (!running_) return;
    // What was due by the end goes, however late the timers ran.
    SendDue(pace_.Seconds * 1000);
    running_ = false;
    timer_.stop();
    secondsRun_ = static_cast<double>(elapsed_.nsecsElapsed()) / 1e9;
    emit Finished();
}

double FeedRunner::SecondsRun() const {
    if (!running_) return secondsRun_;
    return static_cast<double>(elapsed_.nsecsElapsed()) / 1e9;
}

void FeedRunner::Send(const std::vector<std::uint8_t>& message) {
    hub_.SendToAll(message);
    ++sent_;
}

// The clock after `tick` messages: down from where it starts in real time, starting over when
// it runs out; the fraction as the scoring machine sends it, in the last ten seconds only.
std::vector<std::uint8_t> FeedRunner::ClockAt(std::uint64_t tick) const {
    const double run = pace_.Rate > 0 ? static_cast<double>(tick) * 1000 / pace_.Rate : 0;
    const double from = std::max(pace_.ClockFromMs, 10);
    const auto ms = static_cast<int>(from - std::fmod(run, from) + 0.5);
    ClockMessage m;
    m.Minutes = static_cast<std::uint8_t>(ms / 60'000);
    m.Seconds = static_cast<std::uint8_t>(ms / 1000 % 60);
    m.Hundredths = ms < 10'000 ? static_cast<std::uint8_t>(ms % 1000 / 10) : 0;
    m.Period = 1;
    m.ClockSound = kNoSound;
    return EncodeClock(m);
}

// Both lamps lit, or both out; no sound, so that what is measured is the board.
std::vector<std::uint8_t> FeedRunner::Lamps() const {
    TouchMessage m;
    m.TouchLamps = lit_ ? LampFlags::LeftValid | LampFlags::RightValid : 0;
    m.TouchSound = kNoSound;
    return EncodeTouch(m);
}

// A client that joins is sent the bout as it stands.
void FeedRunner::Greet(ClientHub::ClientId id) {
    for (const auto& message :
         {bout_.Identity, bout_.Status, ClockAt(clocks_), bout_.Sheet, Lamps()}) {
        hub_.SendTo(id, message);
    }
}

}  // namespace vek
