// Decoder benchmarks: MB/s and messages/s over a demo-like recorded stream, whole and in split
// arrivals, and the time per message when 1, 100 or 10,000 messages are buffered at once (it
// must stay flat).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "link/BoutDecoder.h"
#include "link/BoutState.h"
#include "link/WireMessages.h"

namespace vek {
namespace {

using Message = std::vector<std::uint8_t>;

struct RecordedStream {
    std::vector<std::uint8_t> Bytes;
    std::size_t Messages = 0;
};

RecordedStream Record(const std::vector<Message>& messages, std::size_t count) {
    RecordedStream s;
    for (std::size_t i = 0; i < count && i < messages.size(); ++i) {
        s.Bytes.insert(s.Bytes.end(), messages[i].begin(), messages[i].end());
        ++s.Messages;
    }
    return s;
}

IdentityMessage Fencers(int bout) {
    IdentityMessage m;
    m.MatchType = 0;
    m.LogoFile = "C:\\VekTVdata\\pix\\logo.jpg";
    const std::string n = std::to_string(bout);
    m.Left = {"DUPONT Émile " + n,
              "FRA",
              "Cercle d'Escrime de Melun",
              "C:\\VekTVdata\\pix\\l.jpg",
              "C:\\VekTVdata\\flags\\fra.bmp",
              "C:\\VekTVdata\\clubs\\melun.jpg"};
    m.Right = {"MÜLLER Jürgen " + n,
               "GER",
               "FC Tauberbischofsheim",
               "C:\\VekTVdata\\pix\\r.jpg",
               "C:\\VekTVdata\\flags\\ger.bmp",
               ""};
    return m;
}

// Bouts of three minutes as the scoring machine sends them: the identity at the start, the
// clock ten times a second, a touch and a status about every 15 seconds, the score sheet
// after each bout and a minute of rest-period countdown between bouts.
std::vector<Message> DemoMessages(int bouts) {
    std::vector<Message> s;
    for (int bout = 0; bout < bouts; ++bout) {
        s.push_back(EncodeIdentity(Fencers(bout)));
        StatusMessage status;
        status.ByteA = 0x03;
        status.ByteB = 0x01;
        s.push_back(EncodeStatus(status));
        for (int tenth = 1800; tenth >= 0; --tenth) {
            ClockMessage clock;
            clock.Minutes = static_cast<std::uint8_t>(tenth / 600);
            clock.Seconds = static_cast<std::uint8_t>(tenth / 10 % 60);
            clock.Hundredths = static_cast<std::uint8_t>(tenth % 10 * 10);
            clock.Period = 1;
            s.push_back(EncodeClock(clock));
            if (tenth % 150 == 0 && tenth != 1800) {
                TouchMessage touch;
                touch.TouchLamps = (tenth / 150) % 2 ? 0x01 : 0x08;
                touch.TouchSound = 1;
                s.push_back(EncodeTouch(touch));
                ++((tenth / 150) % 2 ? status.ScoreLeft : status.ScoreRight);
                s.push_back(EncodeStatus(status));
            }
        }
        ScoreSheetMessage sheet;
        sheet.ScoreSheetFile = "\\\\STRIP3\\Shared\\VekFMData\\Pool 1.veks";
        s.push_back(EncodeScoreSheet(sheet));
        for (int second = 60; second >= 0; --second) {
            char text[6];
            std::snprintf(text, sizeof text, "%02d:%02d", second / 60, second % 60);
            s.push_back(EncodeRestPeriod(text));
        }
    }
    return s;
}

// The live traffic of a bout only: clock, touch and status messages.
std::vector<Message> LiveMessages(const std::vector<Message>& demo) {
    std::vector<Message> live;
    for (const Message& m : demo) {
        if (m[0] == 2 || m[0] == 3 || m[0] == 4) live.push_back(m);
    }
    return live;
}

// A byte source over recorded bytes that can be rewound, so each iteration decodes the same
// buffer without copying it. Its bytes arrive all at once, or a piece at a time.
class ReplaySource final : public ByteSource {
public:
    explicit ReplaySource(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
    void Rewind(std::size_t arrived) {
        pos_ = 0;
        end_ = std::min(arrived, bytes_.size());
    }
    void Arrive(std::size_t n) { end_ = std::min(end_ + n, bytes_.size()); }
    bool AllArrived() const { return end_ == bytes_.size(); }

    std::size_t BytesWaiting() const override { return end_ - pos_; }
    std::optional<std::uint8_t> PeekByte() const override {
        if (pos_ >= end_) return std::nullopt;
        return bytes_[pos_];
    }
    std::size_t PeekAt(std::size_t offset, std::span<std::uint8_t> out) const override {
        if (offset >= BytesWaiting()) return 0;
        const std::size_t n = std::min(out.size(), BytesWaiting() - offset);
        std::memcpy(out.data(), bytes_.data() + pos_ + offset, n);
        return n;
    }
    std::size_t Read(std::span<std::uint8_t> out) override {
        const std::size_t n = std::min(out.size(), BytesWaiting());
        std::memcpy(out.data(), bytes_.data() + pos_, n);
        pos_ += n;
        return n;
    }
    std::size_t DiscardAll() override {
        const std::size_t n = BytesWaiting();
        pos_ = end_;
        return n;
    }

private:
    std::span<const std::uint8_t> bytes_;
    std::size_t pos_ = 0;
    std::size_t end_ = 0;
};

// Keeps every message in a bout state, as both programs do.
class StoringAppliers final : public BoutAppliers {
public:
    BoutState State;
    std::size_t Strings = 0;
    void OnIdentity(const IdentityMessage& m) override { StoreIdentity(State, m); }
    void OnStatus(const StatusMessage& m) override { StoreStatus(State, m); }
    void OnTouch(const TouchMessage& m) override { StoreTouch(State, m); }
    void OnClock(const ClockMessage& m) override { StoreClock(State, m); }
    void OnScoreSheet(const ScoreSheetMessage& m) override { Strings += m.ScoreSheetFile.size(); }
    void OnRestPeriod(const RestPeriodMessage& m) override { Strings += m.RestText.size(); }
};

// Decodes `stream` as a connection does, in arrivals of `arrival` bytes (0: all at once).
void Decode(benchmark::State& state, const RecordedStream& stream, std::size_t arrival = 0) {
    ReplaySource source(stream.Bytes);
    StoringAppliers appliers;
    const std::size_t piece = arrival == 0 ? stream.Bytes.size() : arrival;
    for (auto _ : state) {
        BoutStreamDecoder decoder;
        source.Rewind(piece);
        decoder.DecodeArrived(source, appliers, 0);
        while (!source.AllArrived()) {
            source.Arrive(piece);
            decoder.DecodeArrived(source, appliers, 0);
        }
        benchmark::DoNotOptimize(appliers.State);
    }
    const auto iterations = static_cast<double>(state.iterations());
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(stream.Bytes.size()));
    state.counters["messages/s"] = benchmark::Counter(
        iterations * static_cast<double>(stream.Messages), benchmark::Counter::kIsRate);
    state.counters["time/message"] =
        benchmark::Counter(iterations * static_cast<double>(stream.Messages),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["bytes buffered"] = static_cast<double>(stream.Bytes.size());
}

// Ten bouts of the demo, about 19,000 messages, decoded as one recording.
void BM_DecodeDemoRecording(benchmark::State& state) {
    static const std::vector<Message> demo = DemoMessages(10);
    static const RecordedStream stream = Record(demo, demo.size());
    Decode(state, stream);
}
BENCHMARK(BM_DecodeDemoRecording);

// N messages of live bout traffic buffered at once: time/message stays flat when the cost is
// linear in what is buffered (10,000 messages cost about 10,000 times one).
void BM_DecodeBuffered(benchmark::State& state) {
    static const std::vector<Message> live = LiveMessages(DemoMessages(10));
    const RecordedStream stream = Record(live, static_cast<std::size_t>(state.range(0)));
    Decode(state, stream);
}
BENCHMARK(BM_DecodeBuffered)->Arg(1)->Arg(100)->Arg(10000);

// The demo recording as the network delivers it, cut anywhere: in arrivals of a full TCP
// segment (1,460 bytes), 64 and 13 bytes, so that many messages wait for their rest.
void BM_DecodeSplitArrivals(benchmark::State& state) {
    static const std::vector<Message> demo = DemoMessages(10);
    static const RecordedStream stream = Record(demo, demo.size());
    Decode(state, stream, static_cast<std::size_t>(state.range(0)));
}
BENCHMARK(BM_DecodeSplitArrivals)->Arg(1460)->Arg(64)->Arg(13);

}  // namespace
}  // namespace vek
