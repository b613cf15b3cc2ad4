// The soak's compressed day and its final state.
#include "tools/standin/SoakScript.h"

#include "link/BoutState.h"
#include "link/WireMessages.h"

namespace vek {
namespace {

// One message in this many is followed by an extra one.
constexpr std::uint64_t kExtraEvery = 32;

std::string SheetKindName(std::int16_t sheetKind) {
    switch (sheetKind) {
        case SheetKinds::Pool:
            return "pool";
        case SheetKinds::Table:
            return "table";
        case SheetKinds::Team:
            return "team";
        default:
            return "sheet";
    }
}

}  // namespace

std::string SoakSheetFile(int stripNumber, std::int16_t sheetKind) {
    return "strip" + std::to_string(stripNumber) + "-" + SheetKindName(sheetKind) + ".veks";
}

SoakScript::SoakScript(SoakConfig config, DemoFolder folder)
    : config_(std::move(config)),
      script_(DemoScriptConfig{kSoakClockRate, config_.StripNumber, config_.StripText},
              std::move(folder)),
      random_(config_.Seed) {}

std::optional<DemoStep> SoakScript::Next() {
    if (given_ >= config_.Count) return std::nullopt;
    if (queued_.empty()) Refill();
    DemoStep step = std::move(queued_.front());
    queued_.pop_front();
    if (step.Sheet) {
        // Each kind of sheet to its own file.
        const std::string file =
            SoakSheetFile(config_.StripNumber, step.Sheet->SheetHeader.SheetKind);
        ScoreSheetMessage message;
        message.ScoreSheetFile = Folder().SentPath(file);
        step.Message = EncodeScoreSheet(message);
        step.SheetPath = Folder().LocalPath(file);
    }
    last_[step.Message.front()] = step.Message;
    ++given_;
    if (random_() % kExtraEvery == 0) {
        if (std::optional<DemoStep> extra = Extra()) queued_.push_front(std::move(*extra));
    }
    return step;
}

void SoakScript::Refill() {
    // The clock is the only message of a loop at its own pace; the others keep their order.
    for (DemoStep& step : script_.NextLoop().Steps) {
        if (!step.Message.empty()) queued_.push_back(std::move(step));
    }
}

// A message sent once more as the scoring machine might: the identity again (the pictures are
// loaded again), a touch with any lamp byte and its lamps off, or the status or clock with
// another sound code.
std::optional<DemoStep> SoakScript::Extra() {
    const auto again = [this](MessageKind kind) -> std::optional<std::vector<std::uint8_t>> {
        const auto it = last_.find(static_cast<std::uint8_t>(kind));
        if (it == last_.end()) return std::nullopt;
        return it->second;
    };
    const auto code = static_cast<std::uint8_t>(random_() % 256);
    std::optional<std::vector<std::uint8_t>> message;
    switch (random_() % 4) {
        case 0:
            message = again(MessageKind::Identity);
            break;
        case 1: {
            TouchMessage touch;
            touch.TouchLamps = code;
            touch.TouchSound = static_cast<std::uint8_t>(random_() % 256);
            TouchMessage off;  // the lamps go out and the hit sounds stop, as after a touch
            off.TouchSound = StopHitSoundsCode;
            queued_.push_front(DemoStep{0, EncodeTouch(off), std::nullopt, {}});
            message = EncodeTouch(touch);
            break;
        }
        case 2:
            message = again(MessageKind::Status);
            if (message) (*message)[StatusMessage::kStatusSoundOffset] = code;
            break;
        default:
            message = again(MessageKind::Clock);
            if (message) (*message)[ClockMessage::kClockSoundOffset] = code;
            break;
    }
    if (!message) return std::nullopt;
    return DemoStep{0, std::move(*message), std::nullopt, {}};
}

std::vector<DemoStep> SoakFinalState(const DemoFolder& folder, int stripNumber,
                                     const std::string& stripText) {
    constexpr int kClockMs = 83'000;
    ScoreSheetState pool = DemoPool(stripText);
    pool.SheetHeader.ClockMs = kClockMs;
    pool.SheetHeader.FormatPeriods = 3;
    pool.SheetHeader.Period = 2;
    const std::string file = SoakSheetFile(stripNumber, SheetKinds::Pool);
    ScoreSheetMessage sheetMessage;
    sheetMessage.ScoreSheetFile = folder.SentPath(file);

    IdentityMessage identity;
    identity.MatchType = static_cast<std::uint8_t>(MatchTypes::ThreePeriods);
    identity.LogoFile = folder.SentPath(DemoLogoFile());
    identity.Left = DemoFencerSide(pool, pool.SheetHeader.PoolValueA, folder);
    identity.Right = DemoFencerSide(pool, pool.SheetHeader.PoolValueB, folder);

    StatusMessage status;
    status.ByteA = StatusByteA::SoundOn | StatusByteA::PriorityLeft | StatusByteA::LeftYellow;
    status.ByteB = 3;  // three periods, no team round, sides as named
    status.ScoreLeft = 4;
    status.ScoreRight = 3;
    status.Weapon = 1;
    status.StatusSound = kNoSound;

    ClockMessage clock;
    clock.Minutes = kClockMs / 60'000;
    clock.Seconds = kClockMs / 1000 % 60;
    clock.Period = 2;
    clock.ClockSound = kNoSound;

    TouchMessage lampsOff;
    lampsOff.TouchSound = kNoSound;

    std::vector<DemoStep> steps;
    steps.push_back(DemoStep{0, EncodeScoreSheet(sheetMessage), pool, folder.LocalPath(file)});
    for (auto message : {EncodeIdentity(identity), EncodeStatus(status), EncodeClock(clock),
                         EncodeTouch(lampsOff), EncodeRestPeriod("00:00")}) {
        steps.push_back(DemoStep{0, std::move(message), std::nullopt, {}});
    }
    return steps;
}

}  // namespace vek
