// libFuzzer target: arbitrary bytes from the bout-state connection through the decoder, the
// bout state rules and the handling of received paths, once as one arrival and once in
// arrivals of random sizes, as the network cuts a stream anywhere.
//
// Input: one control byte, then the stream. The control byte seeds the arrival sizes. When the
// stream is a run of messages the decoder waits for (known kinds, strings within the longest
// waited for; the last one may be cut short), both ways must give the same messages.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <random>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "base/ByteSource.h"
#include "link/BoutDecoder.h"
#include "link/BoutState.h"
#include "link/PicturePath.h"

namespace vek {
namespace {

// A data root that does not exist: lookups under it find nothing and write nothing.
const std::filesystem::path kDataRoot = "fuzz-no-such-data-root";

void Check(bool condition) {
    if (!condition) __builtin_trap();
}

// A received path that is not a plain local one must stay under drives/ or hosts/.
void CheckReceivedPath(const std::string& received) {
    (void)TranslateDataPath(received);
    const auto local = LocalFileFor(received, kDataRoot);
    if (!local || received.starts_with('/')) return;
    auto part = local->begin();
    for (auto root = kDataRoot.begin(); root != kDataRoot.end(); ++root, ++part) {
        Check(part != local->end() && *part == *root);
    }
    Check(part != local->end() && (*part == "drives" || *part == "hosts"));
    for (; part != local->end(); ++part) Check(*part != ".." && *part != ".");
}

struct Dropped {
    std::uint8_t Kind = 0;
    std::size_t Bytes = 0;
    friend bool operator==(const Dropped&, const Dropped&) = default;
};
using AnyMessage = std::variant<IdentityMessage, StatusMessage, TouchMessage, ClockMessage,
                                ScoreSheetMessage, RestPeriodMessage, Dropped>;

class FuzzAppliers final : public BoutAppliers {
public:
    // `nest` runs the decoder again from inside an applier, as the repeater lets pending
    // events run in its identity applier.
    FuzzAppliers(const ReceivedFileLookup& files, std::function<void()> nest)
        : files_(files), nest_(std::move(nest)) {}

    std::vector<AnyMessage> Messages;

    void OnIdentity(const IdentityMessage& m) override {
        Messages.emplace_back(m);
        StoreIdentity(state_, m);
        DecidePicturePathMode(state_, m.LogoFile, files_);
        for (const SideIdentity* side : {&m.Left, &m.Right}) {
            for (const std::string* path :
                 {&side->PhotoFile, &side->FlagFile, &side->ClubLogoFile}) {
                CheckReceivedPath(*path);
                (void)PictureFileFor(state_, *path, files_);
            }
        }
        CheckReceivedPath(m.LogoFile);
        NestOnce();
    }
    void OnStatus(const StatusMessage& m) override {
        Messages.emplace_back(m);
        StoreStatus(state_, m);
        (void)SoundRequestFor(SoundField::Status, m.StatusSound);
        NestOnce();
    }
    void OnTouch(const TouchMessage& m) override {
        Messages.emplace_back(m);
        StoreTouch(state_, m);
        (void)SoundRequestFor(SoundField::Touch, m.TouchSound);
    }
    void OnClock(const ClockMessage& m) override {
        Messages.emplace_back(m);
        StoreClock(state_, m);
        const ClockGroup& c = state_.Clock;
        for (const auto variant : {ClockVariant::Repeater, ClockVariant::Scoreboard}) {
            const ClockText text = MakeClockText(variant, c.Minutes, c.Seconds, c.Hundredths,
                                                 state_.Status.ClockWhite);
            Check(!text.Mins.empty() && !text.Secs.empty());
        }
        (void)SoundRequestFor(SoundField::Clock, m.ClockSound);
    }
    void OnScoreSheet(const ScoreSheetMessage& m) override {
        Messages.emplace_back(m);
        CheckReceivedPath(m.ScoreSheetFile);
        (void)ScoreSheetFileFor(state_, m.ScoreSheetFile, files_);
    }
    void OnRestPeriod(const RestPeriodMessage& m) override {
        Messages.emplace_back(m);
        Check(m.RestText.size() <= m.RawText.size());
    }
    void OnDiscard(std::uint8_t kind, std::size_t bytes) override {
        Messages.emplace_back(Dropped{kind, bytes});
        ResetBoutState(state_);
    }

private:
    void NestOnce() {
        if (nested_) return;
        nested_ = true;
        nest_();
    }

    const ReceivedFileLookup& files_;
    std::function<void()> nest_;
    BoutState state_;
    bool nested_ = false;
};

// Whether `stream` is messages the decoder waits for, one after the other, the last one
// perhaps cut short: then where the arrivals end does not change what is decoded.
bool WaitedForMessages(std::span<const std::uint8_t> stream) {
    while (!stream.empty()) {
        const MessageExtent extent = MeasureMessage(
            stream[0], stream.size(), kLongestWaitedString, [stream](std::size_t at) {
                std::uint32_t length = 0;
                for (std::size_t b = 0; b < 4; ++b)
                    length |= std::uint32_t{stream[at + b]} << (8 * b);
                return static_cast<std::int32_t>(length);
            });
        if (extent.Result == MessageExtent::Outcome::Incomplete) return true;
        if (extent.Result != MessageExtent::Outcome::Whole) return false;
        stream = stream.subspan(extent.Bytes);
    }
    return true;
}

}  // namespace
}  // namespace vek

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::span<const std::uint8_t> stream(data + 1, size - 1);
    const vek::DiskFileLookup files(vek::kDataRoot);

    // The whole stream as one arrival.
    vek::MemoryByteSource whole(std::vector<std::uint8_t>(stream.begin(), stream.end()));
    vek::FuzzAppliers once(files, [&] { vek::DecodeBoutStream(whole, once); });
    vek::DecodeBoutStream(whole, once);
    vek::Check(whole.BytesWaiting() == 0);

    // The same stream in arrivals of random sizes, mostly a few bytes, now and then a segment.
    std::minstd_rand sizes(data[0] + 1u);
    vek::MemoryByteSource source;
    vek::BoutStreamDecoder decoder;
    vek::FuzzAppliers split(files, [&] { decoder.DecodeArrived(source, split, 0); });
    for (std::size_t at = 0; at < stream.size();) {
        const std::size_t most = sizes() % 4 == 0 ? 1500 : 16;
        const std::size_t n = std::min<std::size_t>(1 + sizes() % most, stream.size() - at);
        source.Append(stream.subspan(at, n));
        at += n;
        decoder.DecodeArrived(source, split, 0);
        vek::Check(source.BytesWaiting() == decoder.KeptBytes());
        vek::Check(decoder.KeptBytes() <= vek::kLongestWaitedMessage);
    }
    decoder.DecodeToEnd(source, split);
    vek::Check(source.BytesWaiting() == 0);

    if (vek::WaitedForMessages(stream)) vek::Check(split.Messages == once.Messages);
    return 0;
}
