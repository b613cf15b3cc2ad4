// libFuzzer target: arbitrary bytes from the bout-state connection, in two arrivals, through
// the decoder, the bout state rules and the handling of received paths.
//
// Input: one control byte, then the stream. The control byte chooses where the stream is cut
// into its two arrivals.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

#include "link/BoutDecoder.h"
#include "link/BoutState.h"
#include "link/ByteSource.h"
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

class FuzzAppliers final : public BoutAppliers {
public:
    FuzzAppliers(ByteSource& source, const ReceivedFileLookup& files)
        : source_(source), files_(files) {}

    void OnIdentity(const IdentityMessage& m) override {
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
        // The repeater lets pending events run here, so the decoder may run nested.
        NestOnce();
    }
    void OnStatus(const StatusMessage& m) override {
        StoreStatus(state_, m);
        (void)SoundRequestFor(SoundField::Status, m.StatusSound);
        NestOnce();
    }
    void OnTouch(const TouchMessage& m) override {
        StoreTouch(state_, m);
        (void)SoundRequestFor(SoundField::Touch, m.TouchSound);
    }
    void OnClock(const ClockMessage& m) override {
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
        CheckReceivedPath(m.ScoreSheetFile);
        (void)ScoreSheetFileFor(state_, m.ScoreSheetFile, files_);
    }
    void OnRestPeriod(const RestPeriodMessage& m) override {
        Check(m.RestText.size() <= m.RawText.size());
    }
    void OnDiscard(std::uint8_t, std::size_t) override { ResetBoutState(state_); }

private:
    void NestOnce() {
        if (nested_) return;
        nested_ = true;
        DecodeBoutStream(source_, *this);
    }

    ByteSource& source_;
    const ReceivedFileLookup& files_;
    BoutState state_;
    bool nested_ = false;
};

}  // namespace
}  // namespace vek

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::span<const std::uint8_t> stream(data + 1, size - 1);
    const std::size_t cut = data[0] % (stream.size() + 1);

    vek::MemoryByteSource source;
    const vek::DiskFileLookup files(vek::kDataRoot);
    vek::FuzzAppliers appliers(source, files);
    source.Append(stream.first(cut));
    vek::DecodeBoutStream(source, appliers);
    vek::Check(source.BytesWaiting() == 0);
    source.Append(stream.subspan(cut));
    vek::DecodeBoutStream(source, appliers);
    vek::Check(source.BytesWaiting() == 0);
    return 0;
}
