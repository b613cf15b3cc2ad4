// Every message kind through the stand-in's encoder and the programs' decoder: whole, cut at
// every byte of its header and of its strings, and against the bytes the scoring machine
// sends.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "link/BoutDecoder.h"
#include "link/WireMessages.h"
#include "tests/support/LinkTestSupport.h"
#include "tests/support/SampleMessages.h"

namespace vek::test {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Gives every part of a message its own value, so that two fields read from or written to the
// wrong place show: header bytes count up from 0xA1, strings hold their name and characters
// outside ASCII, the countdown reads 01:30.
template <class R>
class Filler {
public:
    explicit Filler(R& r, std::uint8_t& next) : r_(r), next_(next) {}

    void Unused() {}
    void Byte(const char*, std::uint8_t R::*field, ByteMeaning) { r_.*field = next_++; }
    void Countdown(const char*, std::string R::*raw, std::string R::*, std::size_t) {
        r_.*raw = "01:30";
    }
    void Text(const char* name, std::string R::*field) {
        r_.*field = std::string(name) + " é€ " + std::to_string(next_++);
    }
    template <class S>
    void Side(const char*, S R::*field) {
        Filler<S> side(r_.*field, next_);
        S::Describe(side);
    }

private:
    R& r_;
    std::uint8_t& next_;
};

template <class M>
M Sample() {
    M m;
    std::uint8_t next = 0xA1;
    Filler<M> filler(m, next);
    M::Describe(filler);
    return m;
}

// Takes from a message what did not arrive when `n` bytes of its header did: header bytes
// from offset n on read as 0, and the countdown holds the characters that arrived. The strings
// behind the header are emptied unless `keepStrings`.
template <class R>
class Cutter {
public:
    Cutter(R& r, std::size_t n, bool keepStrings) : r_(r), n_(n), keepStrings_(keepStrings) {}

    void Unused() { ++at_; }
    void Byte(const char*, std::uint8_t R::*field, ByteMeaning) {
        if (at_++ >= n_) r_.*field = 0;
    }
    void Countdown(const char*, std::string R::*raw, std::string R::*shown, std::size_t n) {
        const std::size_t arrived = n_ > at_ ? n_ - at_ : 0;
        at_ += n;
        r_.*raw = (r_.*raw).substr(0, arrived);
        const std::string& text = r_.*raw;
        r_.*shown = !text.empty() && text[0] == '0' ? text.substr(1) : text;
    }
    void Text(const char*, std::string R::*field) {
        if (!keepStrings_) (r_.*field).clear();
    }
    template <class S>
    void Side(const char*, S R::*field) {
        if (!keepStrings_) r_.*field = S{};
    }

private:
    R& r_;
    std::size_t n_;
    bool keepStrings_;
    std::size_t at_ = 1;
};

template <class M>
std::size_t HeaderLengthOf() {
    return HeaderLength(static_cast<std::uint8_t>(M::kKind));
}

// The message as the decoder hands it on when `headerBytes` of its header arrived; a whole
// header leaves the strings as they were sent.
template <class M>
M Arrived(M m, std::size_t headerBytes) {
    Cutter<M> cutter(m, headerBytes, headerBytes == HeaderLengthOf<M>());
    M::Describe(cutter);
    m.HeaderBytes = headerBytes;
    return m;
}

template <class M>
M WithoutStrings(M m) {
    Cutter<M> cutter(m, m.HeaderBytes, false);
    M::Describe(cutter);
    return m;
}

// The header bytes of M, each with the offset the description gives it.
template <class M>
class HeaderFields {
public:
    std::vector<std::uint8_t M::*> Fields;

    void Unused() {}
    void Byte(const char*, std::uint8_t M::*field, ByteMeaning) { Fields.push_back(field); }
    void Countdown(const char*, std::string M::*, std::string M::*, std::size_t) {}
    void Text(const char*, std::string M::*) {}
    template <class S>
    void Side(const char*, S M::*) {}
};

TEST(WireRoundTrip, EveryKindWholeAndCutInItsHeader) {
    WireMessageTypes::ForEach([]<class M>() {
        SCOPED_TRACE(M::kName);
        const M sample = Sample<M>();
        const Bytes bytes = EncodeMessage(sample);
        const std::size_t header = HeaderLengthOf<M>();
        ASSERT_GE(bytes.size(), header);

        const auto whole = DecodeAll(bytes);
        ASSERT_EQ(whole.size(), 1u);
        EXPECT_TRUE(whole[0] == AnyMessage(Arrived(sample, header)));

        for (std::size_t n = 1; n < header; ++n) {
            SCOPED_TRACE(n);
            const auto cut = DecodeAll({bytes.begin(), bytes.begin() + n});
            ASSERT_EQ(cut.size(), 1u);
            EXPECT_TRUE(cut[0] == AnyMessage(Arrived(sample, n)));
        }
    });
}

// Cut inside its strings, a message still comes out once with its whole header, takes every
// byte that arrived and allocates no more than that (the strict source checks).
TEST(WireRoundTrip, EveryKindCutInsideItsStrings) {
    WireMessageTypes::ForEach([]<class M>() {
        SCOPED_TRACE(M::kName);
        const M sample = Sample<M>();
        const Bytes bytes = EncodeMessage(sample);
        const std::size_t header = HeaderLengthOf<M>();
        const M sent = WithoutStrings(Arrived(sample, header));
        for (std::size_t n = header; n < bytes.size(); ++n) {
            SCOPED_TRACE(n);
            const auto cut = DecodeAll({bytes.begin(), bytes.begin() + n});
            ASSERT_EQ(cut.size(), 1u);
            ASSERT_TRUE(std::holds_alternative<M>(cut[0]));
            // Its header is all there: only the strings may differ from the sample.
            EXPECT_TRUE(WithoutStrings(std::get<M>(cut[0])) == sent);
        }
    });
}

// The offsets the appliers test with `Has` point at the bytes the encoder writes.
TEST(WireRoundTrip, OffsetsPointAtTheBytesTheEncoderWrites) {
    WireMessageTypes::ForEach([]<class M>() {
        SCOPED_TRACE(M::kName);
        HeaderFields<M> header;
        M::Describe(header);
        for (const auto field : header.Fields) {
            M m;
            m.*field = 0xEE;
            const Bytes bytes = EncodeMessage(m);
            const std::size_t offset = OffsetOf(field);
            ASSERT_LT(offset, bytes.size());
            EXPECT_EQ(bytes[offset], 0xEE);
            EXPECT_EQ(std::count(bytes.begin(), bytes.end(), 0xEE), 1);
        }
    });
    EXPECT_EQ(StatusMessage::kWeaponOffset, 8u);
    EXPECT_EQ(ClockMessage::kNonCombatOffset, 8u);
    EXPECT_EQ(TouchMessage::kTouchSoundOffset, 3u);
}

Bytes WireString(const std::string& windows1252) {
    Bytes out(4 + windows1252.size(), 0);
    out[0] = static_cast<std::uint8_t>(windows1252.size());
    std::copy(windows1252.begin(), windows1252.end(), out.begin() + 4);
    return out;
}

// The bytes of each kind as the scoring machine sends them, written out by hand.
TEST(WireRoundTrip, EncodersWriteTheBytesOfTheProtocol) {
    IdentityMessage identity;
    identity.MatchType = 7;
    identity.LogoFile = "L";
    identity.Left.Name = "Zoé";
    identity.Right.ClubLogoFile = "c";
    const Bytes empty = WireString("");
    const Bytes identityBytes = Concat({{1, 0, 7, 0, 0},
                                        WireString("L"),
                                        WireString("Zo\xE9"),
                                        empty,
                                        empty,
                                        empty,
                                        empty,
                                        empty,  // left
                                        empty,
                                        empty,
                                        empty,
                                        empty,
                                        empty,  // right
                                        WireString("c")});

    StatusMessage status;
    status.ByteA = 0xA1;
    status.ByteB = 0x67;
    status.ScoreLeft = 14;
    status.ScoreRight = 15;
    status.MatchLeft = 1;
    status.MatchRight = 2;
    status.Weapon = 2;
    status.StatusSound = 254;
    TouchMessage touch;
    touch.TouchLamps = 0x49;
    touch.TouchSound = 1;
    ScoreSheetMessage sheet;
    sheet.ScoreSheetFile = "a.veks";

    const std::vector<std::pair<Bytes, Bytes>> cases{
        {EncodeIdentity(identity), identityBytes},
        {EncodeStatus(status), {2, 0, 0xA1, 0x67, 14, 15, 1, 2, 2, 254, 0}},
        {EncodeTouch(touch), {3, 0, 0x49, 1, 0}},
        {EncodeClock(SampleClock()), {4, 0, 2, 59, 99, 3, 1, 11, 2, 0}},
        {EncodeScoreSheet(sheet), Concat({{6, 0, 0}, WireString("a.veks")})},
        {EncodeRestPeriod("01:30"), {7, '0', '1', ':', '3', '0'}},
        {EncodeRestPeriod("1:3"), {7, '1', ':', '3', ' ', ' '}},
        {EncodeRestPeriod("100:00"), {7, '1', '0', '0', ':', '0'}},
    };
    for (const auto& [got, expected] : cases) EXPECT_EQ(got, expected);
}

}  // namespace
}  // namespace vek::test
