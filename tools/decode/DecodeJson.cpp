// JSON forms of decoded messages, by walking their descriptions.
#include "tools/decode/DecodeJson.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <ctime>
#include <nlohmann/json.hpp>
#include <optional>

#include "base/ByteSource.h"
#include "link/BoutDecoder.h"
#include "link/BoutState.h"
#include "link/record/StreamRecording.h"

namespace vek {
namespace {

using Json = nlohmann::ordered_json;

// Writes the JSON on one line (indent -1) and leaves non-ASCII text unescaped. An invalid UTF-8
// sequence is replaced instead of making the dump throw, so one bad text byte cannot stop a
// message's line.
std::string Dump(const Json& j) {
    return j.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// Any value other than Yellow or Red, None included, is shown as "None".
const char* CardName(CardState card) {
    switch (card) {
        case CardState::Yellow:
            return "Yellow";
        case CardState::Red:
            return "Red";
        default:
            return "None";
    }
}

// Gives the eight unpacked lamp flags and the raw byte as well, so a reader can check the
// unpacking against what was sent.
Json LampsJson(std::uint8_t byte) {
    const LampState l = UnpackLamps(byte);
    return Json{{"LeftValid", l.LeftValid},
                {"LeftOffTarget", l.LeftOffTarget},
                {"RightOffTarget", l.RightOffTarget},
                {"RightValid", l.RightValid},
                {"LeftBlocking", l.LeftBlocking},
                {"RightBlocking", l.RightBlocking},
                {"LeftSBC", l.LeftSBC},
                {"RightSBC", l.RightSBC},
                {"Byte", byte}};
}

// Adds the fields of record `r` to `j` under their names, as a description hands them over;
// a header byte that did not arrive (at or past `headerBytes`) is left out.
template <class R>
class MessageJson {
public:
    // Holds references to the output object and the record, so it must not outlive either.
    // `headerBytes` is the count of header bytes that arrived.
    MessageJson(Json& j, const R& r, std::size_t headerBytes)
        : j_(j), r_(r), headerBytes_(headerBytes) {}

    // A header byte with no field still takes its position, so that the bytes described after it
    // keep their places.
    void Unused() { ++at_; }

    // Positions count from 1, and each call advances the position even when the byte is left out.
    // The description's calls must therefore follow the header's byte order. With headerBytes 3,
    // only the first two described bytes are written.
    void Byte(const char* name, std::uint8_t R::*field, ByteMeaning meaning) {
        if (at_++ >= headerBytes_) return;
        const std::uint8_t v = r_.*field;
        switch (meaning) {
            case ByteMeaning::Number:
                j_[name] = v;
                break;
            // A status byte is spread over six fixed keys; the description's name is not used.
            case ByteMeaning::StatusByteA:
                j_["ClockWhite"] = (v & StatusByteA::ClockWhite) != 0;
                j_["SoundOn"] = (v & StatusByteA::SoundOn) != 0;
                j_["PriorityLeft"] = (v & StatusByteA::PriorityLeft) != 0;
                j_["PriorityRight"] = (v & StatusByteA::PriorityRight) != 0;
                j_["CardLeft"] = CardName(LeftCard(v));
                j_["CardRight"] = CardName(RightCard(v));
                break;
            // The second status byte also goes to fixed keys: its three derived values and bit 7.
            case ByteMeaning::StatusByteB:
                j_["FormatPeriods"] = FormatPeriodsOf(v);
                j_["TeamRound"] = TeamRoundOf(v);
                j_["SidesSwapped"] = SidesSwappedOf(v);
                j_["StatusBit7"] = (v & StatusByteB::Bit7) != 0;
                break;
            case ByteMeaning::Lamps:
                j_[name] = LampsJson(v);
                break;
            case ByteMeaning::Flag:
                j_[name] = v != 0;
                break;
            case ByteMeaning::Card: {
                // A value that names no state is shown as it came.
                const std::optional<CardState> state = NonCombatOf(v);
                j_[name] = state ? Json(CardName(*state)) : Json(v);
                break;
            }
        }
    }

    // The countdown takes `n` header positions, so the bytes after it line up. Its shown text is
    // written whether or not those bytes arrived.
    void Countdown(const char* name, std::string R::*, std::string R::*shown, std::size_t n) {
        at_ += n;
        j_[name] = r_.*shown;
    }

    // Text is written without the header-byte check and takes no header position.
    void Text(const char* name, std::string R::*field) { j_[name] = r_.*field; }

    // The nested record is described with headerBytes 0. Because its position starts at 1, every
    // Byte field of a side is left out, and only its text, countdown and nested side fields
    // appear.
    template <class S>
    void Side(const char* name, S R::*field) {
        Json side = Json::object();
        MessageJson<S> fields(side, r_.*field, 0);
        S::Describe(fields);
        j_[name] = std::move(side);
    }

private:
    Json& j_;
    const R& r_;
    std::size_t headerBytes_;
    // Starts at 1, so position p is written only when p is below headerBytes.
    std::size_t at_ = 1;
};

// Built afresh for each decode call. start_ is the stream offset of the next message's first byte:
// the arrival end minus what still waits. For example, with 100 bytes arrived and 30 waiting, the
// next message starts at offset 70.
class JsonAppliers final : public BoutAppliers {
public:
    // `arrivalEnd`: the offset in the whole stream right after the bytes that have arrived.
    JsonAppliers(const std::function<void(const std::string&)>& line, const ByteSource& source,
                 std::uint64_t arrivalEnd)
        : line_(line),
          source_(source),
          start_(arrivalEnd - source.BytesWaiting()),
          arrivalEnd_(arrivalEnd) {}

    void OnIdentity(const IdentityMessage& m) override { Print(m); }
    void OnStatus(const StatusMessage& m) override { Print(m); }
    void OnTouch(const TouchMessage& m) override { Print(m); }
    void OnClock(const ClockMessage& m) override { Print(m); }
    void OnScoreSheet(const ScoreSheetMessage& m) override { Print(m); }
    void OnRestPeriod(const RestPeriodMessage& m) override { Print(m); }

    // A discard line gives the kind byte that was dropped and how many bytes went, counted from
    // the current start_.
    void OnDiscard(std::uint8_t kind, std::size_t bytes) override {
        Json j{{"offset", start_}, {"kind", "discard"}, {"Kind", kind}, {"Bytes", bytes}};
        Emit(j);
    }

private:
    template <class M>
    void Print(const M& m) {
        // ordered_json keeps insertion order, so offset, kind and HeaderBytes always lead the
        // line, ahead of the message's fields.
        Json j{{"offset", start_}, {"kind", M::kName}, {"HeaderBytes", m.HeaderBytes}};
        MessageJson<M> fields(j, m, m.HeaderBytes);
        M::Describe(fields);
        Emit(j);
    }

    // The decoder has consumed the message when its applier runs, so the next message starts
    // where the source now stands.
    void Emit(const Json& j) {
        // The line is handed on before start_ moves, so it carries this message's own offset.
        line_(Dump(j));
        start_ = arrivalEnd_ - source_.BytesWaiting();
    }

    // Only a reference: each JsonAppliers lives on the stack of one JsonStreamDecoder call, inside
    // the lifetime of the decoder's line_.
    const std::function<void(const std::string&)>& line_;
    const ByteSource& source_;
    std::uint64_t start_;
    std::uint64_t arrivalEnd_;
};

}  // namespace

JsonStreamDecoder::JsonStreamDecoder(std::function<void(const std::string&)> line)
    : line_(std::move(line)) {}

// arrived_ counts every byte ever appended. Passing it as the arrival end keeps offsets counted
// over the whole stream, however many arrivals came before.
void JsonStreamDecoder::Arrive(std::span<const std::uint8_t> bytes, std::int64_t nowMs) {
    source_.Append(bytes);
    arrived_ += bytes.size();
    JsonAppliers appliers(line_, source_, arrived_);
    decoder_.DecodeArrived(source_, appliers, nowMs);
}

// Decodes what still waits as far as it arrived; the lines keep offsets from the same arrived_
// count.
void JsonStreamDecoder::End() {
    JsonAppliers appliers(line_, source_, arrived_);
    decoder_.DecodeToEnd(source_, appliers);
}

// A waiting byte means an unfinished message. Its first byte is reported as the kind, along with
// the count of every waiting byte, before the decoder forgets its partial state. arrived_ is not
// reset here.
void JsonStreamDecoder::Close() {
    const std::optional<std::uint8_t> kind = source_.PeekByte();
    if (kind) {
        JsonAppliers appliers(line_, source_, arrived_);
        appliers.OnDiscard(*kind, source_.DiscardAll());
    }
    decoder_.Forget();
}

std::vector<std::string> DecodeStreamLines(std::span<const std::uint8_t> stream,
                                           std::size_t chunk) {
    std::vector<std::string> lines;
    JsonStreamDecoder decoder([&lines](const std::string& line) { lines.push_back(line); });
    // A chunk of 0 means one arrival of the whole stream; max keeps it at 1 or more so the loop
    // always advances.
    if (chunk == 0) chunk = std::max<std::size_t>(stream.size(), 1);
    for (std::size_t at = 0; at < stream.size(); at += chunk) {
        // The last arrival takes what is left: 10 bytes in chunks of 4 arrive as 4, 4 and 2. Every
        // arrival uses the default time of 0.
        decoder.Arrive(stream.subspan(at, std::min(chunk, stream.size() - at)));
    }
    decoder.End();
    return lines;
}

std::string IsoTime(std::int64_t microseconds) {
    // Whole seconds come from integer division, and the rest becomes six fraction digits. For
    // example, 1500000 gives "1970-01-01T00:00:01.500000Z".
    const auto seconds = static_cast<std::time_t>(microseconds / 1000000);
    std::tm utc{};
#ifdef _WIN32
    gmtime_s(&utc, &seconds);
#else
    gmtime_r(&seconds, &utc);
#endif
    char text[40] = {};
    // strftime returns the length written, so the fraction and "Z" are appended right after the
    // seconds. That takes 27 characters, well within the 40-character buffer.
    const std::size_t length = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &utc);
    std::snprintf(text + length, sizeof text - length, ".%06lldZ",
                  static_cast<long long>(microseconds % 1000000));
    return text;
}

std::string WithTime(const std::string& line, std::int64_t microseconds) {
    // The time keys go in first; update then adds the parsed line's keys after them, keeping the
    // line's own order.
    nlohmann::ordered_json out{{"time", IsoTime(microseconds)}, {"time_us", microseconds}};
    out.update(nlohmann::ordered_json::parse(line));
    return out.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

bool DecodeRecording(const std::filesystem::path& file,
                     const std::function<void(const std::string&)>& line, std::string& error) {
    RecordingReader reader(file);
    if (!reader.IsRecording()) {
        error = "not a recording: " + file.string();
        return false;
    }
    // Set from each record before it is handled; both lambdas read it by reference, so every line
    // gets the time of the record being handled.
    std::int64_t time = 0;
    const auto stamped = [&](nlohmann::ordered_json fields) {
        nlohmann::ordered_json out{{"time", IsoTime(time)}, {"time_us", time}};
        out.update(fields);
        line(out.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
    };
    // Decoder lines are handed on during Arrive or Close, so they carry the time of the read that
    // completed them.
    const auto message = [&](const std::string& decoded) { line(WithTime(decoded, time)); };
    std::optional<JsonStreamDecoder> decoder;
    while (const auto record = reader.Next()) {
        time = record->microseconds;
        // The payload as text serves only as the host of a Connected record.
        const std::string text(record->payload.begin(), record->payload.end());
        switch (record->kind) {
            case RecordKind::Connected:
                // Closing the old decoder first reports its unfinished message as a discard. A new
                // decoder then counts offsets from 0 for the new connection.
                if (decoder) decoder->Close();
                decoder.emplace(message);
                stamped({{"event", "connected"}, {"host", text}});
                break;
            case RecordKind::Bytes:
                // Bytes before any Connected record still get a decoder, with offsets from their
                // own first byte.
                if (!decoder) decoder.emplace(message);
                // The recorded time in milliseconds is given to the decoder as its clock, so its
                // waiting for a message's rest follows the recording, not the wall clock.
                decoder->Arrive(record->payload, time / 1000);
                break;
            case RecordKind::Closed:
                if (decoder) decoder->Close();
                decoder.reset();
                stamped({{"event", "closed"}});
                break;
            case RecordKind::Lost:
                // A lost record only adds an event line; the connection's decoder keeps its state.
                stamped({{"event", "lost"}, {"Bytes", LostBytes(*record)}});
                break;
        }
    }
    // What still waits at the end of the file is decoded as far as it arrived, as in
    // DecodeStreamLines.
    if (decoder) decoder->End();
    // Checked after every record is handled, so the lines before the cut have already been handed
    // on when false comes back.
    if (reader.Truncated()) {
        error = file.string() + " ends with a record cut short";
        return false;
    }
    return true;
}

}  // namespace vek
