// The decoding loop of the bout-state stream, which waits for the rest of a message cut by the
// network; each message is read by walking its description.
#include "link/BoutDecoder.h"

#include <algorithm>
#include <array>
#include <span>
#include <string_view>

#include "base/Text1252.h"

namespace vek {
namespace {

// The fixed header as far as it has arrived; bytes that did not arrive read as 0 and are
// marked missing by HeaderBytes.
struct Header {
    std::array<std::uint8_t, kLongestHeader> Bytes{};
    std::size_t Length = 0;
    std::uint8_t At(std::size_t offset) const { return offset < Length ? Bytes[offset] : 0; }
};

Header ReadHeader(ByteSource& source, std::size_t length) {
    Header h;
    h.Length = source.Read(std::span(h.Bytes.data(), std::min(length, kLongestHeader)));
    return h;
}

// 01:30 is shown as 1:30; 10:00 keeps both digits.
std::string_view ShownCountdown(std::string_view raw) {
    return (!raw.empty() && raw.front() == '0') ? raw.substr(1) : raw;
}

// Fills record `r` from the header and the wire strings behind it, as a description hands
// over its parts.
template <class R>
class MessageReader {
public:
    MessageReader(ByteSource& source, const Header& h, R& r) : source_(source), h_(h), r_(r) {}

    void Unused() { ++at_; }
    void Byte(const char*, std::uint8_t R::*field, ByteMeaning) { r_.*field = h_.At(at_++); }
    void Countdown(const char*, std::string R::*raw, std::string R::*shown, std::size_t n) {
        const std::size_t start = at_;
        at_ += n;
        std::string bytes;  // the characters that arrived
        for (std::size_t offset = start; offset < std::min(at_, h_.Length); ++offset) {
            bytes.push_back(static_cast<char>(h_.Bytes[offset]));
        }
        r_.*raw = Windows1252ToUtf8(bytes);
        r_.*shown = Windows1252ToUtf8(ShownCountdown(bytes));
    }
    void Text(const char*, std::string R::*field) { r_.*field = ReadWireString(source_); }
    template <class S>
    void Side(const char*, S R::*field) {
        MessageReader<S> side(source_, h_, r_.*field);
        S::Describe(side);
    }

private:
    ByteSource& source_;
    const Header& h_;
    R& r_;
    std::size_t at_ = 1;
};

template <class M>
M Decode(ByteSource& source, const Header& h) {
    M m;
    m.HeaderBytes = h.Length;
    MessageReader<M> reader(source, h, m);
    M::Describe(reader);
    return m;
}

}  // namespace

std::string ReadWireString(ByteSource& source) {
    const std::optional<std::int32_t> length = source.ReadInt32();
    if (!length || *length <= 0) return {};
    // Never trust the length for the allocation: take only what has arrived.
    const std::size_t n =
        std::min<std::size_t>(static_cast<std::size_t>(*length), source.BytesWaiting());
    std::string bytes(n, '\0');
    const std::size_t got =
        source.Read(std::span(reinterpret_cast<std::uint8_t*>(bytes.data()), bytes.size()));
    bytes.resize(got);
    if (bytes == " ") return {};
    return Windows1252ToUtf8(bytes);
}

void BoutStreamDecoder::DecodeArrived(ByteSource& source, BoutAppliers& appliers,
                                      std::int64_t nowMs) {
    Run(source, appliers, &nowMs);
}

void BoutStreamDecoder::DecodeToEnd(ByteSource& source, BoutAppliers& appliers) {
    Run(source, appliers, nullptr);
}

void BoutStreamDecoder::Run(ByteSource& source, BoutAppliers& appliers, const std::int64_t* nowMs) {
    if (kept_) {
        const std::size_t waiting = source.BytesWaiting();
        if (waiting < kept_->bytes) {
            kept_.reset();  // the source lost what it held: another stream
        } else if (nowMs && *nowMs - kept_->sinceMs >= kLongestWaitMs) {
            // What arrives now is read from its first byte, in step again.
            const Kept stale = *kept_;
            kept_.reset();
            appliers.OnDiscard(stale.kind, source.Skip(stale.bytes));
        } else if (nowMs && waiting < kept_->needed) {
            kept_->bytes = waiting;
            return;  // still not whole: nothing to measure again
        }
    }
    // Whether a message left the source in this call: a message not whole after that is
    // another one, kept from now. No state is held across an applier call, so a nested run
    // on the same source simply leaves this loop less (or nothing) to do.
    bool handedOn = false;
    for (std::size_t waiting = source.BytesWaiting(); waiting > 0;
         waiting = source.BytesWaiting()) {
        const std::optional<std::uint8_t> kind = source.PeekByte();
        if (!kind) return;
        const std::size_t length = HeaderLength(*kind);
        if (length == 0) {
            kept_.reset();
            handedOn = true;
            const std::size_t dropped = source.DiscardAll();
            appliers.OnDiscard(*kind, dropped);
            continue;
        }
        // Most messages are a fixed header alone, whole when that many bytes wait.
        if (nowMs && (waiting < length || WireStringCount(*kind) > 0)) {
            const MessageExtent extent = MeasureMessage(
                *kind, waiting, kLongestWaitedString,
                [&source](std::size_t at) { return source.PeekInt32At(at).value_or(0); });
            if (extent.Result == MessageExtent::Outcome::Incomplete) {
                const std::int64_t since = kept_ && !handedOn ? kept_->sinceMs : *nowMs;
                kept_ = Kept{*kind, waiting, extent.Bytes, since};
                return;
            }
        }
        kept_.reset();
        handedOn = true;
        const Header h = ReadHeader(source, length);
        switch (static_cast<MessageKind>(*kind)) {
            case MessageKind::Identity:
                appliers.OnIdentity(Decode<IdentityMessage>(source, h));
                break;
            case MessageKind::Status:
                appliers.OnStatus(Decode<StatusMessage>(source, h));
                break;
            case MessageKind::Touch:
                appliers.OnTouch(Decode<TouchMessage>(source, h));
                break;
            case MessageKind::Clock:
                appliers.OnClock(Decode<ClockMessage>(source, h));
                break;
            case MessageKind::ScoreSheet:
                appliers.OnScoreSheet(Decode<ScoreSheetMessage>(source, h));
                break;
            case MessageKind::RestPeriod:
                appliers.OnRestPeriod(Decode<RestPeriodMessage>(source, h));
                break;
        }
    }
}

void DecodeBoutStream(ByteSource& source, BoutAppliers& appliers) {
    BoutStreamDecoder().DecodeToEnd(source, appliers);
}

}  // namespace vek
