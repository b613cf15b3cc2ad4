// Encoders of the bout-state messages, as the scoring machine writes them: each walks the
// description of its message.
#include "link/WireMessages.h"

#include "base/Text1252.h"

namespace vek {
namespace {

// Writes the text's length in Windows-1252 bytes as four bytes, least significant first, then the
// bytes themselves: "Ab" gives 02 00 00 00 41 62.
void AppendWireString(std::vector<std::uint8_t>& out, const std::string& text) {
    const std::string bytes = Utf8ToWindows1252(text);
    const auto length = static_cast<std::uint32_t>(bytes.size());
    for (int shift = 0; shift < 32; shift += 8) out.push_back((length >> shift) & 0xFF);
    out.insert(out.end(), bytes.begin(), bytes.end());
}

// Appends the parts of record `r` as a description hands them over.
template <class R>
class MessageWriter {
public:
    // Holds references only, so a writer must not outlive the buffer or the record it was given.
    MessageWriter(std::vector<std::uint8_t>& out, const R& r) : out_(out), r_(r) {}

    void Unused() { out_.push_back(0); }
    void Byte(const char*, std::uint8_t R::*field, ByteMeaning) { out_.push_back(r_.*field); }
    // Only the raw text goes out, cut or padded with spaces to n bytes: "1:30" with n = 5 gives
    // "1:30 ". The shown text is not written.
    void Countdown(const char*, std::string R::*raw, std::string R::*, std::size_t n) {
        const std::string& text = r_.*raw;
        for (std::size_t i = 0; i < n; ++i) {
            out_.push_back(static_cast<std::uint8_t>(i < text.size() ? text[i] : ' '));
        }
    }
    void Text(const char*, std::string R::*field) { AppendWireString(out_, r_.*field); }
    template <class S>
    void Side(const char*, S R::*field) {
        // A side's strings are written by a writer over that SideIdentity, into the same buffer
        // and in its own described order.
        MessageWriter<S> side(out_, r_.*field);
        S::Describe(side);
    }

private:
    std::vector<std::uint8_t>& out_;
    const R& r_;
};

}  // namespace

template <class M>
std::vector<std::uint8_t> EncodeMessage(const M& m) {
    std::vector<std::uint8_t> out;
    // The reserve covers only the header; wire strings grow the buffer past it.
    out.reserve(DescribedHeaderLength<M>());
    out.push_back(static_cast<std::uint8_t>(M::kKind));
    MessageWriter<M> writer(out, m);
    M::Describe(writer);
    return out;
}

// The template is defined only in this file, so each message type that is encoded needs a line
// here.
template std::vector<std::uint8_t> EncodeMessage(const IdentityMessage&);
template std::vector<std::uint8_t> EncodeMessage(const StatusMessage&);
template std::vector<std::uint8_t> EncodeMessage(const TouchMessage&);
template std::vector<std::uint8_t> EncodeMessage(const ClockMessage&);
template std::vector<std::uint8_t> EncodeMessage(const ScoreSheetMessage&);
template std::vector<std::uint8_t> EncodeMessage(const RestPeriodMessage&);

std::vector<std::uint8_t> EncodeRestPeriod(const std::string& mmss) {
    RestPeriodMessage m;
    m.RawText = mmss;
    return EncodeMessage(m);
}

}  // namespace vek
