// The decoding loop and the wire strings, driven through the scoring machine's encoders.
#include <gtest/gtest.h>

#include "base/Text1252.h"
#include "link/BoutDecoder.h"
#include "link/BoutState.h"
#include "link/WireMessages.h"
#include "tests/support/LinkTestSupport.h"
#include "tests/support/SampleMessages.h"

namespace vek::test {
namespace {

// A decoded message as it should come out of a whole encoded one.
template <typename M>
M Whole(M m, MessageKind kind) {
    m.HeaderBytes = HeaderLength(static_cast<std::uint8_t>(kind));
    return m;
}

RestPeriodMessage Rest(std::string raw, std::string shown, std::size_t headerBytes = 6) {
    RestPeriodMessage m;
    m.HeaderBytes = headerBytes;
    m.RawText = std::move(raw);
    m.RestText = std::move(shown);
    return m;
}

std::vector<std::uint8_t> WireString(std::int32_t length, const std::vector<std::uint8_t>& text) {
    const auto u = static_cast<std::uint32_t>(length);
    std::vector<std::uint8_t> out(4 + text.size());
    for (std::size_t i = 0; i < 4; ++i) out[i] = static_cast<std::uint8_t>(u >> (8 * i));
    std::copy(text.begin(), text.end(), out.begin() + 4);
    return out;
}

TEST(BoutDecoder, EveryKindRoundTripsThroughItsEncoder) {
    const std::vector<std::pair<std::vector<std::uint8_t>, AnyMessage>> cases{
        {EncodeIdentity(SampleIdentity()), Whole(SampleIdentity(), MessageKind::Identity)},
        {EncodeIdentity({}), Whole(IdentityMessage{}, MessageKind::Identity)},
        {EncodeStatus(SampleStatus()), Whole(SampleStatus(), MessageKind::Status)},
        {EncodeTouch(SampleTouch()), Whole(SampleTouch(), MessageKind::Touch)},
        {EncodeClock(SampleClock()), Whole(SampleClock(), MessageKind::Clock)},
        {EncodeScoreSheet(SampleSheet()), Whole(SampleSheet(), MessageKind::ScoreSheet)},
        {EncodeRestPeriod("01:30"), Rest("01:30", "1:30")},
        {EncodeRestPeriod("10:00"), Rest("10:00", "10:00")},
        {EncodeRestPeriod("00:00"), Rest("00:00", kRestPeriodOver)},
    };
    for (const auto& [bytes, expected] : cases) {
        SCOPED_TRACE(testing::PrintToString(bytes));
        const auto got = DecodeAll(bytes);
        ASSERT_EQ(got.size(), 1u);
        EXPECT_TRUE(got[0] == expected);
    }
}

TEST(BoutDecoder, BackToBackMessagesComeOutInOrderInOneCall) {
    const auto got = DecodeAll(
        Concat({EncodeStatus(SampleStatus()), EncodeClock(SampleClock()),
                EncodeIdentity(SampleIdentity()), EncodeTouch(SampleTouch()),
                EncodeScoreSheet(SampleSheet()), EncodeRestPeriod("02:00"), EncodeStatus({})}));
    ASSERT_EQ(got.size(), 7u);
    EXPECT_TRUE(got[0] == AnyMessage(Whole(SampleStatus(), MessageKind::Status)));
    EXPECT_TRUE(got[1] == AnyMessage(Whole(SampleClock(), MessageKind::Clock)));
    EXPECT_TRUE(got[2] == AnyMessage(Whole(SampleIdentity(), MessageKind::Identity)));
    EXPECT_TRUE(got[3] == AnyMessage(Whole(SampleTouch(), MessageKind::Touch)));
    EXPECT_TRUE(got[4] == AnyMessage(Whole(SampleSheet(), MessageKind::ScoreSheet)));
    EXPECT_TRUE(got[5] == AnyMessage(Rest("02:00", "2:00")));
    EXPECT_TRUE(got[6] == AnyMessage(Whole(StatusMessage{}, MessageKind::Status)));
}

// A header cut short carries the bytes that arrived and zeros for the rest.
TEST(BoutDecoder, ShortHeadersCarryOnlyTheBytesThatArrived) {
    const auto status = EncodeStatus(SampleStatus());
    for (std::size_t n = 1; n < status.size(); ++n) {
        const auto got = DecodeAll({status.begin(), status.begin() + n});
        ASSERT_EQ(got.size(), 1u);
        const auto& m = std::get<StatusMessage>(got[0]);
        EXPECT_EQ(m.HeaderBytes, n);
        EXPECT_EQ(m.ByteA, n > 2 ? SampleStatus().ByteA : 0);
        EXPECT_EQ(m.StatusSound, n > 9 ? SampleStatus().StatusSound : 0);
    }
    const auto clock = EncodeClock(SampleClock());
    const auto cut = DecodeAll({clock.begin(), clock.begin() + 4});
    ASSERT_EQ(cut.size(), 1u);
    const auto& c = std::get<ClockMessage>(cut[0]);
    EXPECT_EQ(c.HeaderBytes, 4u);
    EXPECT_TRUE(c.Has(ClockMessage::kSecondsOffset));
    EXPECT_FALSE(c.Has(ClockMessage::kHundredthsOffset));
    EXPECT_EQ(c.Seconds, 59);

    // A cut identity header leaves no bytes for its strings: all 13 come out empty.
    const auto identity = DecodeAll({0x01, 0x00, 0x06});
    ASSERT_EQ(identity.size(), 1u);
    IdentityMessage expected;
    expected.HeaderBytes = 3;
    expected.MatchType = 6;
    EXPECT_TRUE(identity[0] == AnyMessage(expected));

    EXPECT_TRUE(DecodeAll({0x07, '0', '1'})[0] == AnyMessage(Rest("01", "1", 3)));
}

// Kind 0, 5 and every unlisted kind take everything buffered with them, but what came
// before them has been applied.
TEST(BoutDecoder, DiscardKindsDropTheWholeBuffer) {
    for (const std::uint8_t kind : {0, 5, 8, 42, 128, 255}) {
        SCOPED_TRACE(static_cast<int>(kind));
        const auto tail = Concat({{kind, 1, 2, 3}, EncodeStatus(SampleStatus())});
        const auto got = DecodeAll(Concat({EncodeTouch(SampleTouch()), tail}));
        ASSERT_EQ(got.size(), 2u);
        EXPECT_TRUE(got[0] == AnyMessage(Whole(SampleTouch(), MessageKind::Touch)));
        EXPECT_TRUE(got[1] == AnyMessage(Discarded{kind, tail.size()}));
    }
}

// The repeater's identity applier lets pending events run, so the decoder can run again
// inside it on the same connection; every message still comes out exactly once, in order.
TEST(BoutDecoder, NestedDecodeFromInsideAnApplier) {
    MemoryByteSource source(Concat({EncodeIdentity(SampleIdentity()), EncodeStatus(SampleStatus()),
                                    EncodeIdentity({}), EncodeClock(SampleClock())}));
    RecordingAppliers appliers;
    int nested = 0;
    appliers.onIdentity = [&] {
        if (nested++ == 0) {
            // More data arrives while events run.
            source.Append(EncodeTouch(SampleTouch()));
            DecodeBoutStream(source, appliers);
        }
    };
    DecodeBoutStream(source, appliers);
    EXPECT_EQ(source.BytesWaiting(), 0u);
    std::vector<std::size_t> kinds;
    for (const auto& m : appliers.Messages) kinds.push_back(m.index());
    EXPECT_EQ(kinds, (std::vector<std::size_t>{0, 1, 0, 3, 2}));
    EXPECT_EQ(nested, 2);
}

// Every kind of message, and a stream of them, as the network may deliver it.
std::vector<std::vector<std::uint8_t>> EveryKind() {
    return {EncodeIdentity(SampleIdentity()), EncodeIdentity({}),
            EncodeStatus(SampleStatus()),     EncodeTouch(SampleTouch()),
            EncodeClock(SampleClock()),       EncodeScoreSheet(SampleSheet()),
            EncodeRestPeriod("01:30")};
}

// Feeds `stream` to one decoder in arrivals of `sizes` (the last size repeated), all at time
// 0, and ends it.
std::vector<AnyMessage> DecodeInArrivals(const std::vector<std::uint8_t>& stream,
                                         const std::vector<std::size_t>& sizes) {
    MemoryByteSource source;
    RecordingAppliers appliers;
    BoutStreamDecoder decoder;
    std::size_t at = 0;
    for (std::size_t i = 0; at < stream.size(); ++i) {
        const std::size_t n = std::min(sizes[std::min(i, sizes.size() - 1)], stream.size() - at);
        source.Append(std::span(stream).subspan(at, n));
        at += n;
        decoder.DecodeArrived(source, appliers, 0);
        EXPECT_EQ(decoder.KeptBytes(), source.BytesWaiting());
    }
    decoder.DecodeToEnd(source, appliers);
    return appliers.Messages;
}

// Each kind cut after every one of its bytes, then followed by a touch: the first arrival
// gives nothing, the second the message whole and the touch.
TEST(BoutDecoder, AMessageCutAnywhereIsDecodedWholeWhenItsRestArrives) {
    for (const auto& message : EveryKind()) {
        const auto whole = DecodeAll(message);
        ASSERT_EQ(whole.size(), 1u);
        for (std::size_t cut = 1; cut < message.size(); ++cut) {
            SCOPED_TRACE(::testing::Message() << "kind " << int{message[0]} << " cut at " << cut);
            MemoryByteSource source;
            RecordingAppliers appliers;
            BoutStreamDecoder decoder;
            source.Append(std::span(message).first(cut));
            decoder.DecodeArrived(source, appliers, 0);
            EXPECT_TRUE(appliers.Messages.empty());
            EXPECT_EQ(decoder.KeptBytes(), cut);
            source.Append(
                Concat({{message.begin() + static_cast<std::ptrdiff_t>(cut), message.end()},
                        EncodeTouch(SampleTouch())}));
            decoder.DecodeArrived(source, appliers, 0);
            ASSERT_EQ(appliers.Messages.size(), 2u);
            EXPECT_TRUE(appliers.Messages[0] == whole[0]);
            EXPECT_TRUE(appliers.Messages[1] ==
                        AnyMessage(Whole(SampleTouch(), MessageKind::Touch)));
            EXPECT_EQ(source.BytesWaiting(), 0u);
        }
    }
}

// A stream of about 2,000 bytes fed in arrivals of every size from 1 to 1,500 bytes, and in
// arrivals of changing sizes: the same messages as the whole stream.
TEST(BoutDecoder, AStreamInArrivalsOfAnySizeDecodesAsWhole) {
    std::vector<std::vector<std::uint8_t>> parts = EveryKind();
    for (int i = 0; i < 150; ++i) {
        ClockMessage clock = SampleClock();
        clock.Hundredths = static_cast<std::uint8_t>(i);
        parts.push_back(EncodeClock(clock));
        if (i % 30 == 0) parts.push_back(EncodeTouch(SampleTouch()));
    }
    parts.push_back(EncodeIdentity(SampleIdentity()));
    std::vector<std::uint8_t> stream;
    for (const auto& p : parts) stream.insert(stream.end(), p.begin(), p.end());
    const auto whole = DecodeAll(stream);
    ASSERT_EQ(whole.size(), parts.size());
    for (std::size_t size = 1; size <= 1500; ++size) {
        ASSERT_TRUE(DecodeInArrivals(stream, {size}) == whole) << "arrivals of " << size;
    }
    EXPECT_TRUE(DecodeInArrivals(stream, {3, 700, 1, 1, 2, 64, 13, 1460, 5}) == whole);
}

// The limits of waiting: a string too long to be real is not waited for, and a message whose
// rest does not come within the time is dropped before the next arrival is read; bytes that
// leave it unfinished do not restart its time.
TEST(BoutDecoder, TheRestIsWaitedForOnlyWithinItsBounds) {
    const auto header = EncodeIdentity({});
    const std::vector<std::uint8_t> identityHeader(header.begin(), header.begin() + 5);
    struct LengthCase {
        std::int32_t length;
        bool waited;
    };
    for (const LengthCase c :
         {LengthCase{static_cast<std::int32_t>(kLongestWaitedString), true},
          LengthCase{static_cast<std::int32_t>(kLongestWaitedString) + 1, false},
          LengthCase{INT32_MAX, false}, LengthCase{-1, true}}) {
        SCOPED_TRACE(c.length);
        MemoryByteSource source(Concat({identityHeader, WireString(c.length, {'a', 'b'})}));
        RecordingAppliers appliers;
        BoutStreamDecoder decoder;
        decoder.DecodeArrived(source, appliers, 0);
        EXPECT_EQ(appliers.Messages.empty(), c.waited);
        EXPECT_EQ(decoder.KeptBytes(), c.waited ? source.BytesWaiting() : 0u);
        EXPECT_LE(decoder.KeptBytes(), kLongestWaitedMessage);
        if (!c.waited) {
            // Taken at once as far as it arrived, as a stream out of step.
            EXPECT_EQ(std::get<IdentityMessage>(appliers.Messages[0]).LogoFile, "ab");
        }
    }
    EXPECT_EQ(kLongestWaitedMessage, 5 + 13 * (4 + kLongestWaitedString));

    // Three bytes of a touch at 0, a fourth at 999 ms: still waited for. At 1,000 ms (from its
    // first byte) a clock arrives: the touch is dropped and the clock read in step.
    const auto touch = EncodeTouch(SampleTouch());
    MemoryByteSource source(std::vector<std::uint8_t>(touch.begin(), touch.begin() + 3));
    RecordingAppliers appliers;
    BoutStreamDecoder decoder;
    decoder.DecodeArrived(source, appliers, 0);
    source.Append(std::span(touch).subspan(3, 1));
    decoder.DecodeArrived(source, appliers, kLongestWaitMs - 1);
    EXPECT_TRUE(appliers.Messages.empty());
    source.Append(EncodeClock(SampleClock()));
    decoder.DecodeArrived(source, appliers, kLongestWaitMs);
    ASSERT_EQ(appliers.Messages.size(), 2u);
    EXPECT_TRUE(appliers.Messages[0] == AnyMessage(Discarded{3, 4}));
    EXPECT_TRUE(appliers.Messages[1] == AnyMessage(Whole(SampleClock(), MessageKind::Clock)));

    // The next message cut in turn is timed from its own first byte.
    const auto clock = EncodeClock(SampleClock());
    source.Append(Concat({touch, std::vector<std::uint8_t>(clock.begin(), clock.begin() + 4)}));
    decoder.DecodeArrived(source, appliers, 5000);
    source.Append(std::span(clock).subspan(4, 6));
    source.Append(std::span(touch).first(1));
    decoder.DecodeArrived(source, appliers, 5000 + kLongestWaitMs - 1);
    source.Append(std::span(touch).subspan(1));
    decoder.DecodeArrived(source, appliers, 5000 + kLongestWaitMs + 500);
    ASSERT_EQ(appliers.Messages.size(), 5u);
    EXPECT_EQ(appliers.Messages[2].index(), 2u);
    EXPECT_EQ(appliers.Messages[3].index(), 3u);
    EXPECT_TRUE(appliers.Messages[4] == AnyMessage(Whole(SampleTouch(), MessageKind::Touch)));

    // The source emptied behind the decoder's back (a closed connection) keeps nothing stale:
    // the next message is timed from its own first byte.
    const auto status = EncodeStatus(SampleStatus());
    source.Append(std::span(touch).first(2));
    decoder.DecodeArrived(source, appliers, 9000);
    source.DiscardAll();
    source.Append(std::span(status).first(1));
    decoder.DecodeArrived(source, appliers, 9001);
    source.Append(std::span(status).subspan(1));
    decoder.DecodeArrived(source, appliers, 9000 + kLongestWaitMs);
    // So does Forget, which the owner calls when it closes the connection, also where the
    // next connection's first bytes outnumber the ones dropped.
    source.Append(std::span(touch).first(3));
    decoder.DecodeArrived(source, appliers, 20000);
    source.DiscardAll();
    decoder.Forget();
    source.Append(std::span(status).first(4));
    decoder.DecodeArrived(source, appliers, 20500);
    source.Append(std::span(status).subspan(4));
    decoder.DecodeArrived(source, appliers, 20000 + kLongestWaitMs + 200);
    ASSERT_EQ(appliers.Messages.size(), 7u);
    EXPECT_TRUE(appliers.Messages[5] == AnyMessage(Whole(SampleStatus(), MessageKind::Status)));
    EXPECT_TRUE(appliers.Messages[6] == AnyMessage(Whole(SampleStatus(), MessageKind::Status)));
}

// The repeater's identity applier lets pending events run, so the decoder can run again
// inside it on the same connection, also when what arrives meanwhile ends in the middle of a
// message; every message still comes out exactly once, in order.
TEST(BoutDecoder, NestedDecodeOfArrivalsCutInTheMiddle) {
    const auto status = EncodeStatus(SampleStatus());
    MemoryByteSource source(
        Concat({EncodeIdentity(SampleIdentity()), EncodeClock(SampleClock()),
                std::vector<std::uint8_t>(status.begin(), status.begin() + 4)}));
    RecordingAppliers appliers;
    BoutStreamDecoder decoder;
    appliers.onIdentity = [&] {
        source.Append(std::span(status).subspan(4, 3));
        decoder.DecodeArrived(source, appliers, 10);
    };
    decoder.DecodeArrived(source, appliers, 10);
    EXPECT_EQ(decoder.KeptBytes(), 7u);
    source.Append(Concat(
        {std::vector<std::uint8_t>(status.begin() + 7, status.end()), EncodeTouch(SampleTouch())}));
    decoder.DecodeArrived(source, appliers, 20);
    std::vector<std::size_t> kinds;
    for (const auto& m : appliers.Messages) kinds.push_back(m.index());
    EXPECT_EQ(kinds, (std::vector<std::size_t>{0, 3, 1, 2}));
    EXPECT_TRUE(appliers.Messages[2] == AnyMessage(Whole(SampleStatus(), MessageKind::Status)));
}

TEST(BoutDecoder, HeaderLengthsOfTheKinds) {
    const std::vector<std::pair<int, std::size_t>> table{{0, 0}, {1, 5}, {2, 11}, {3, 5}, {4, 10},
                                                         {5, 0}, {6, 3}, {7, 6},  {8, 0}, {255, 0}};
    for (const auto& [kind, length] : table) {
        EXPECT_EQ(HeaderLength(static_cast<std::uint8_t>(kind)), length) << kind;
    }
    EXPECT_EQ(kGreeting, (std::array<std::uint8_t, 2>{0xFF, 0x00}));
}

TEST(ReadWireString, EveryByteValueDecodesFromWindows1252) {
    for (int b = 0; b < 256; ++b) {
        const auto byte = static_cast<std::uint8_t>(b);
        MemoryByteSource source(WireString(3, {byte, byte, byte}));
        const std::string got = ReadWireString(source);
        const std::string one = Windows1252ToUtf8(std::string(1, static_cast<char>(byte)));
        EXPECT_EQ(got, one + one + one) << b;
        EXPECT_EQ(Utf8ToWindows1252(got), std::string(3, static_cast<char>(byte))) << b;
    }
    const std::vector<std::pair<std::uint8_t, std::string>> known{
        {0x41, "A"},      {0x80, "\u20AC"}, {0x81, "\u0081"}, {0x8D, "\u008D"},
        {0x8F, "\u008F"}, {0x90, "\u0090"}, {0x9D, "\u009D"}, {0x9F, "\u0178"},
        {0x8A, "\u0160"}, {0xA0, "\u00A0"}, {0xE9, "\u00E9"}, {0xFF, "\u00FF"},
    };
    for (const auto& [byte, text] : known) {
        MemoryByteSource source(WireString(1, {byte}));
        EXPECT_EQ(ReadWireString(source), text) << static_cast<int>(byte);
    }
}

TEST(ReadWireString, LengthsThatMeanNothingOrMoreThanArrived) {
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        std::string text;
        std::size_t left;  // bytes still waiting afterwards
    };
    const std::vector<Case> cases{
        {"length 0", Concat({WireString(0, {}), {'x'}}), "", 1},
        {"single space", WireString(1, {' '}), "", 0},
        {"two spaces stay", WireString(2, {' ', ' '}), "  ", 0},
        {"space and more", WireString(2, {' ', 'a'}), " a", 0},
        {"negative length", Concat({WireString(-5, {}), {'a', 'b'}}), "", 2},
        {"most negative length", WireString(INT32_MIN, {'a'}), "", 1},
        {"huge length, 3 bytes arrived", WireString(0x7FFFFFFF, {'a', 'b', 'c'}), "abc", 0},
        {"length cut short", {0x05, 0x00}, "", 0},
        {"nothing arrived", {}, "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        StrictByteSource source(c.bytes);
        EXPECT_EQ(ReadWireString(source), c.text);
        EXPECT_EQ(source.BytesWaiting(), c.left);
    }
}

// A string length that claims more than arrived swallows the rest of the buffer and
// allocates only what is there.
TEST(BoutDecoder, DamagedStringLengthsNeitherCrashNorOverAllocate) {
    auto identity = EncodeIdentity(SampleIdentity());
    // Logo length bytes follow the 5-byte header.
    for (const std::uint32_t length : {0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFFu, 0x00100000u}) {
        auto damaged = identity;
        for (int i = 0; i < 4; ++i) damaged[5 + i] = static_cast<std::uint8_t>(length >> (8 * i));
        const auto got = DecodeAll(Concat({damaged, EncodeStatus(SampleStatus())}));
        ASSERT_FALSE(got.empty());
        EXPECT_EQ(got[0].index(), 0u);
    }
    auto sheet = EncodeScoreSheet(SampleSheet());
    sheet[3] = sheet[4] = sheet[5] = 0xFF;
    sheet[6] = 0x7F;
    const auto got = DecodeAll(sheet);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(std::get<ScoreSheetMessage>(got[0]).ScoreSheetFile, SampleSheet().ScoreSheetFile);
}

}  // namespace
}  // namespace vek::test
