// The scoring-machine stand-in stopping and starting again.
#include "tools/standin/FlapRunner.h"

#include <QDateTime>
#include <algorithm>

#include "link/BoutState.h"
#include "link/WireMessages.h"
#include "tools/standin/DemoScript.h"

namespace vek {
namespace {

constexpr int kClockTickMs = 10;
constexpr int kBoutMs = 3 * 60'000;

}  // namespace

FlapRunner::FlapRunner(FlapPlan plan, DemoFolder folder, QObject* parent)
    : QObject(parent), plan_(std::move(plan)), folder_(std::move(folder)), random_(plan_.Seed) {
    runTimer_.setSingleShot(true);
    gapTimer_.setSingleShot(true);
    connect(&runTimer_, &QTimer::timeout, this, &FlapRunner::StopRun);
    connect(&gapTimer_, &QTimer::timeout, this, &FlapRunner::StartRun);
    clockTimer_.setTimerType(Qt::PreciseTimer);
    connect(&clockTimer_, &QTimer::timeout, this, &FlapRunner::Tick);
}

FlapRunner::~FlapRunner() = default;

void FlapRunner::Start() {
    StartRun();
}

void FlapRunner::StartRun() {
    closing_.clear();
    ++run_;
    greetedThisRun_ = 0;
    ticks_ = 0;
    hub_ = std::make_unique<ClientHub>();
    if (!hub_->Listen(plan_.Host, plan_.BoutStreamPort)) {
        ++runsNotListening_;
        emit ListenFailed(run_, hub_->ErrorString());
        hub_.reset();
        runTimer_.start(0);
        return;
    }
    // Who fences in this run, as the bout begins; a client that joins gets these first.
    const ScoreSheetState pool = DemoPool("1");
    IdentityMessage identity;
    identity.MatchType = static_cast<std::uint8_t>(MatchTypes::ThreePeriods);
    identity.LogoFile = folder_.SentPath(DemoLogoFile());
    identity.Left = DemoFencerSide(pool, 1 + run_ % 8, folder_);
    identity.Right = DemoFencerSide(pool, 1 + (run_ + 3) % 8, folder_);
    StatusMessage status;
    status.ByteA = StatusByteA::SoundOn;
    status.ByteB = 3;
    status.ScoreLeft = static_cast<std::uint8_t>(run_ % 15);
    status.StatusSound = kNoSound;
    opening_ = {EncodeIdentity(identity), EncodeStatus(status)};
    connect(hub_.get(), &ClientHub::ClientJoined, this, [this](ClientHub::ClientId id) {
        for (const auto& message : opening_) hub_->SendTo(id, message);
    });
    connect(hub_.get(), &ClientHub::ClientGreeted, this, [this, run = run_] {
        const qint64 ms = sinceAnnounced_.elapsed();
        ++greetedThisRun_;
        ++clientsServed_;
        slowestMs_ = std::max(slowestMs_, ms);
        emit ClientGreeted(run, ms);
    });
    announcer_ = std::make_unique<Announcer>(plan_.Host, plan_.AnnounceTo, plan_.AnnouncementPort);
    sinceAnnounced_.start();
    emit RunStarted(run_, QDateTime::currentMSecsSinceEpoch());
    announcer_->Start(plan_.AnnounceEveryMs);
    clockTimer_.start(kClockTickMs);
    runTimer_.start(plan_.RunMs);
}

// The bout runs on: the clock every tick, a touch half-way through.
void FlapRunner::Tick() {
    ++ticks_;
    const int remaining = std::max(0, kBoutMs - ticks_ * kClockTickMs);
    ClockMessage clock;
    clock.Minutes = static_cast<std::uint8_t>(remaining / 60'000);
    clock.Seconds = static_cast<std::uint8_t>(remaining / 1000 % 60);
    clock.Period = 1;
    clock.ClockSound = kNoSound;
    opening_.resize(2);
    opening_.push_back(EncodeClock(clock));
    Send(opening_.back());
    if (ticks_ == plan_.RunMs / 2 / kClockTickMs) {
        TouchMessage touch;
        touch.TouchLamps = LampFlags::LeftValid;
        touch.TouchSound = 1;
        Send(EncodeTouch(touch));
        opening_[1][StatusMessage::kScoreLeftOffset]++;
        Send(opening_[1]);
        TouchMessage off;
        off.TouchSound = StopHitSoundsCode;
        Send(EncodeTouch(off));
    }
}

void FlapRunner::Send(const std::vector<std::uint8_t>& message) {
    if (!hub_) return;
    hub_->SendToAll(message);
    ++sent_;
}

void FlapRunner::StopRun() {
    clockTimer_.stop();
    announcer_.reset();
    if (hub_) {
        if (greetedThisRun_ == 0) ++runsWithoutClient_;
        // As when the program stops: no new client, and those there see their connection end.
        hub_->StopListening();
        hub_->CloseAll();
        closing_.push_back(std::move(hub_));
    }
    if (run_ >= plan_.Times) {
        emit Finished();
        return;
    }
    const auto span = static_cast<std::uint64_t>(std::max(0, plan_.MaxGapMs - plan_.MinGapMs));
    gapTimer_.start(plan_.MinGapMs + static_cast<int>(random_() % (span + 1)));
}

}  // namespace vek
