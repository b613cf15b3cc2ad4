// The board wired to recording stand-ins: a layout on a manual clock, the rest window, a
// picture loader over a temporary folder, the received pictures read on real worker threads
// through a lookup and a reader that can stall, and message builders.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "artwork/BoardAssets.h"
#include "base/Scheduler.h"
#include "base/qt/QtWorkerThreads.h"
#include "form/Form.h"
#include "link/BoutState.h"
#include "link/PicturePath.h"
#include "link/WireMessages.h"
#include "repeater/board/BoardColours.h"
#include "repeater/board/RepeaterBoard.h"
#include "repeater/pictures/ReceivedPictures.h"
#include "restperiod/RestPeriodWindow.h"
#include "tests/support/EveryNameAsked.h"
#include "tests/support/LinkTestSupport.h"
#include "tests/support/QtTestApp.h"
#include "tests/support/WaitUntil.h"

namespace vek::test {

using namespace BoardColours;

// Everything the board sends out, in order: "lamps:<byte>", "play:<n>", "stop", "limit".
using CallLog = std::vector<std::string>;

class RecordingSounds final : public EventSounds {
public:
    explicit RecordingSounds(CallLog& log) : log_(log) {}
    void PlayEventSound(int index) override { log_.push_back("play:" + std::to_string(index)); }
    void StopHitSounds() override { log_.push_back("stop"); }
    void HitSoundLimitAfterTouch() override { log_.push_back("limit"); }

private:
    CallLog& log_;
};

class RecordingLamps final : public LampOutputs {
public:
    explicit RecordingLamps(CallLog& log) : log_(log) {}
    void UpdateLampOutputs(const LampState& l) override {
        const bool bits[] = {l.LeftValid,    l.LeftOffTarget, l.RightOffTarget, l.RightValid,
                             l.LeftBlocking, l.RightBlocking, l.LeftSBC,        l.RightSBC};
        unsigned byte = 0;
        for (unsigned i = 0; i < 8; ++i) byte |= bits[i] ? 1u << i : 0u;
        char text[3];
        std::snprintf(text, sizeof text, "%02X", byte);
        log_.push_back(std::string("lamps:") + text);
    }

private:
    CallLog& log_;
};

class ScriptedPump final : public EventPump {
public:
    std::function<void()> pending;
    void LetPendingEventsRun() override {
        if (pending) pending();
    }
};

// Reads "BM" files as 2 x 2 pictures; anything else cannot be loaded.
inline std::optional<Picture> ReadTestPicture(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::string content{std::istreambuf_iterator<char>(in), {}};
    if (content.rfind("BM", 0) != 0) return std::nullopt;
    return Picture(path, 2, 2);
}

class TestPictureLoader final : public PictureLoader {
protected:
    std::optional<Picture> Read(const std::string& path) override { return ReadTestPicture(path); }
};

// Holds each caller whose path contains a stalled text until that text is released, as a
// network mount whose host has gone holds every lookup under it.
class StallGate {
public:
    // "" stalls every path.
    void Stall(std::string text) {
        std::lock_guard lock(mutex_);
        stalled_.push_back(std::move(text));
    }
    void Release(const std::string& text) {
        std::lock_guard lock(mutex_);
        std::erase(stalled_, text);
        changed_.notify_all();
    }
    void ReleaseAll() {
        std::lock_guard lock(mutex_);
        stalled_.clear();
        changed_.notify_all();
    }
    void PassOrWait(std::string_view path) {
        std::unique_lock lock(mutex_);
        ++held_;
        changed_.wait(lock, [&] { return !Stalls(path); });
        --held_;
    }
    // Callers held now.
    int Held() const {
        std::lock_guard lock(mutex_);
        return held_;
    }

private:
    bool Stalls(std::string_view path) const {
        return std::any_of(stalled_.begin(), stalled_.end(), [&](const std::string& text) {
            return path.find(text) != std::string_view::npos;
        });
    }

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::string> stalled_;
    int held_ = 0;
};

// The received-file lookup on disk, behind a gate.
class StallingFileLookup final : public ReceivedFileLookup {
public:
    explicit StallingFileLookup(std::filesystem::path dataRoot) : disk_(std::move(dataRoot)) {}
    std::optional<std::filesystem::path> FindFile(std::string_view received) const override {
        gate.PassOrWait(received);
        return disk_.FindFile(received);
    }
    mutable StallGate gate;

private:
    DiskFileLookup disk_;
};

// The test picture reader behind a gate: a decode that hangs.
class StallingPictureLoader final : public PictureLoader {
public:
    StallGate gate;

protected:
    std::optional<Picture> Read(const std::string& path) override {
        gate.PassOrWait(path);
        return ReadTestPicture(path);
    }
};

inline constexpr const char* kGoodPicture = "BM picture";
inline constexpr const char* kBrokenPicture = "not a picture";

inline StatusMessage Status(std::uint8_t byteA, std::uint8_t byteB, std::uint8_t scoreLeft = 0,
                            std::uint8_t scoreRight = 0, std::uint8_t weapon = 0,
                            std::uint8_t sound = 255) {
    StatusMessage m;
    m.HeaderBytes = 10;
    m.ByteA = byteA;
    m.ByteB = byteB;
    m.ScoreLeft = scoreLeft;
    m.ScoreRight = scoreRight;
    m.Weapon = weapon;
    m.StatusSound = sound;
    return m;
}

// Clock white and sound on: the byte A of a quiet status message.
inline constexpr std::uint8_t kPlainA = StatusByteA::ClockWhite | StatusByteA::SoundOn;

inline ClockMessage Clock(std::uint8_t minutes, std::uint8_t seconds, std::uint8_t period = 1,
                          std::uint8_t sound = 255, std::uint8_t nonCombat = 0,
                          std::uint8_t hundredths = 0) {
    ClockMessage m;
    m.HeaderBytes = 9;
    m.Minutes = minutes;
    m.Seconds = seconds;
    m.Hundredths = hundredths;
    m.Period = period;
    m.ClockSound = sound;
    m.NonCombat = nonCombat;
    return m;
}

inline TouchMessage Touch(std::uint8_t lamps, std::uint8_t sound = 255) {
    TouchMessage m;
    m.HeaderBytes = 4;
    m.TouchLamps = lamps;
    m.TouchSound = sound;
    return m;
}

inline SideIdentity Side(std::string name, std::string photo = "", std::string flag = "",
                         std::string club = "") {
    return {.Name = name,
            .Country = name + " country",
            .ClubName = name + " club",
            .PhotoFile = std::move(photo),
            .FlagFile = std::move(flag),
            .ClubLogoFile = std::move(club)};
}

inline IdentityMessage Identity(SideIdentity left, SideIdentity right, std::string logo = "",
                                std::uint8_t matchType = 0) {
    IdentityMessage m;
    m.HeaderBytes = 3;
    m.MatchType = matchType;
    m.LogoFile = std::move(logo);
    m.Left = std::move(left);
    m.Right = std::move(right);
    return m;
}

// Every built-in picture, each a distinct picture named after its asset.
inline PictureAssets BoardTestAssets() {
    namespace A = BoardAssets;
    PictureAssets assets;
    for (auto name :
         {A::kTouchLeft, A::kTouchRight, A::kNoTouchLeft, A::kNoTouchRight, A::kOffTarget,
          A::kNoOffTarget, A::kTouchLeftReversed, A::kTouchRightReversed, A::kFoil, A::kEpee,
          A::kSabre, A::kSpeaker, A::kSpeakerMuted, A::kLogo, A::kBlank}) {
        assets.Register(name, Picture(std::string(name), 1, 1));
    }
    return assets;
}

// The real worker threads, counting the results they hand back.
class CountingWorkers final : public WorkerThreads {
public:
    void Run(std::function<void()> work, std::function<void()> done) override {
        ++started_;
        threads.Run(std::move(work), [this, done = std::move(done)] {
            ++handedBack_;
            done();
        });
    }
    // Every result handed back, including those of loads that were superseded.
    bool AllHandedBack() const { return started_ == handedBack_; }

    QtWorkerThreads threads;

private:
    int started_ = 0;
    int handedBack_ = 0;
};

class BoardTest : public ::testing::Test {
protected:
    BoardTest() { TestApp(); }
    ~BoardTest() override {
        // Stalled workers end once released; they hold their own share of the fakes.
        files->gate.ReleaseAll();
        reader->gate.ReleaseAll();
    }

    // Reset as the program does before the first message; the log starts empty.
    RepeaterBoard& Board() {
        if (!board_) {
            board_ = std::make_unique<RepeaterBoard>(
                layout, state,
                RepeaterBoardServices{sounds, lamps, pump, loader, pictures, rest, assets});
            board_->ResetBoard();
            log.clear();
        }
        return *board_;
    }

    // Waits until the pictures of the latest identity message have been shown.
    void WaitForPictures() {
        ASSERT_TRUE(vek::testing::WaitUntil([&] { return !pictures.Busy(); }))
            << "the received pictures never arrived";
    }
    // Waits until every worker has finished and its result has been dealt with.
    void WaitForWorkers() {
        ASSERT_TRUE(vek::testing::WaitUntil([&] { return workers.AllHandedBack(); }))
            << "a worker never finished";
    }

    Element E(std::string_view name) const { return layout.Element(name); }
    Picture AssetPicture(std::string_view name) const { return assets.Find(name); }

    // Writes a small picture file and returns the path the scoring machine would send for it.
    std::string GoodFile(const std::string& relative) {
        return folder.Write(relative, kGoodPicture).string();
    }

    void Decode(const std::vector<std::uint8_t>& bytes) {
        MemoryByteSource source(bytes);
        DecodeBoutStream(source, Board());
    }

    TempFolder folder;
    ManualClock clock;
    PictureAssets assets = BoardTestAssets();
    Form layout{DrawnLayout1024x768(), {&clock, &assets}};
    // The board asks the layout only for names it has.
    EveryNameAskedExists namesAsked{layout};
    RestPeriodWindow rest{layout, 15360 * 2, 11520 * 2, {&clock, &assets}};
    BoutState state;
    CallLog log;
    RecordingSounds sounds{log};
    RecordingLamps lamps{log};
    ScriptedPump pump;
    TestPictureLoader loader;
    CountingWorkers workers;
    std::shared_ptr<StallingFileLookup> files = std::make_shared<StallingFileLookup>(folder.Path());
    std::shared_ptr<StallingPictureLoader> reader = std::make_shared<StallingPictureLoader>();
    BackgroundPictureLoader pictures{state, workers, files, reader};

private:
    std::unique_ptr<RepeaterBoard> board_;
};

}  // namespace vek::test
