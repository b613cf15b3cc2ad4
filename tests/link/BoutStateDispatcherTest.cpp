// The dispatcher between the decoder and the scoreboard's listeners: each message is kept in
// the bout state before any listener sees it, and every listener sees it once, in order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "link/BoutDecoder.h"
#include "link/BoutState.h"
#include "link/BoutStateDispatcher.h"
#include "link/WireMessages.h"
#include "tests/support/LinkTestSupport.h"
#include "tests/support/SampleMessages.h"

namespace vek::test {
namespace {

// What one listener saw, with a few state fields read at the moment it was called.
struct Seen {
    std::string Listener;
    AnyMessage Message;
    std::int16_t MatchType = 0;
    std::int16_t ScoreLeft = 0;
    std::uint8_t TouchLamps = 0;
    std::int16_t Seconds = 0;
};

class LoggingListener : public BoutListener {
public:
    LoggingListener(std::string name, const BoutState& state, std::vector<Seen>& log)
        : name_(std::move(name)), state_(state), log_(log) {}

    void OnIdentity(const IdentityMessage& m) override { Log(m); }
    void OnStatus(const StatusMessage& m) override { Log(m); }
    void OnTouch(const TouchMessage& m) override { Log(m); }
    void OnClock(const ClockMessage& m) override { Log(m); }
    void OnScoreSheet(const ScoreSheetMessage& m) override { Log(m); }
    void OnRestPeriod(const RestPeriodMessage& m) override { Log(m); }
    void OnDiscard(std::uint8_t kind, std::size_t bytes) override { Log(Discarded{kind, bytes}); }

private:
    void Log(AnyMessage m) {
        log_.push_back({name_, std::move(m), state_.Identity.MatchType, state_.Status.ScoreLeft,
                        state_.Touch.TouchLamps, state_.Clock.Seconds});
    }

    std::string name_;
    const BoutState& state_;
    std::vector<Seen>& log_;
};

// The dispatcher's own status and clock: the checks read their scores, seconds and card.
StatusMessage DispatchedStatus() {
    StatusMessage m;
    m.ByteA = 0x35;
    m.ByteB = 0x47;
    m.ScoreLeft = 14;
    m.ScoreRight = 9;
    m.MatchLeft = 3;
    m.MatchRight = 4;
    m.Weapon = 2;
    return m;
}

ClockMessage DispatchedClock() {
    ClockMessage m;
    m.Minutes = 2;
    m.Seconds = 41;
    m.Period = 3;
    m.NonCombat = 1;
    return m;
}

void Decode(const std::vector<std::uint8_t>& bytes, BoutAppliers& appliers) {
    StrictByteSource source(bytes);
    DecodeBoutStream(source, appliers);
    EXPECT_EQ(source.BytesWaiting(), 0u);
}

class DispatcherTest : public ::testing::Test {
protected:
    BoutState state;
    BoutStateDispatcher dispatcher{state};
    std::vector<Seen> log;
    LoggingListener liveBox{"live box", state, log};
    LoggingListener control{"control", state, log};
    LoggingListener loader{"loader", state, log};
};

TEST_F(DispatcherTest, EveryKindIsStoredThenHandedToEachListenerInOrder) {
    dispatcher.AddListener(liveBox);
    dispatcher.AddListener(control);
    dispatcher.AddListener(loader);
    Decode(Concat({EncodeIdentity(SampleIdentity()), EncodeStatus(DispatchedStatus()),
                   EncodeTouch(SampleTouch()), EncodeClock(DispatchedClock()),
                   EncodeScoreSheet(SampleSheet()), EncodeRestPeriod("00:45"),
                   std::vector<std::uint8_t>{5, 1, 2}}),
           dispatcher);

    // The decoder's own view of the same bytes gives the messages the listeners must get.
    const std::vector<AnyMessage> expected =
        DecodeAll(Concat({EncodeIdentity(SampleIdentity()), EncodeStatus(DispatchedStatus()),
                          EncodeTouch(SampleTouch()), EncodeClock(DispatchedClock()),
                          EncodeScoreSheet(SampleSheet()), EncodeRestPeriod("00:45"),
                          std::vector<std::uint8_t>{5, 1, 2}}));
    ASSERT_EQ(expected.size(), 7u);
    ASSERT_EQ(log.size(), 3 * expected.size());
    const char* order[] = {"live box", "control", "loader"};
    for (std::size_t i = 0; i < log.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(log[i].Listener, order[i % 3]);
        EXPECT_TRUE(log[i].Message == expected[i / 3]);
    }
    // Each listener already reads the new value of its message's kind, and those before it.
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(log[i].MatchType, 7);
    for (std::size_t i = 3; i < 6; ++i) EXPECT_EQ(log[i].ScoreLeft, 14);
    for (std::size_t i = 3; i < 6; ++i) EXPECT_EQ(log[i].TouchLamps, 0) << "touch not yet";
    for (std::size_t i = 6; i < 9; ++i) EXPECT_EQ(log[i].TouchLamps, 0x59);
    for (std::size_t i = 9; i < 12; ++i) EXPECT_EQ(log[i].Seconds, 41);

    // The state holds what the store functions make of the same messages.
    BoutState reference;
    StoreIdentity(reference, std::get<IdentityMessage>(expected[0]));
    StoreStatus(reference, std::get<StatusMessage>(expected[1]));
    StoreTouch(reference, std::get<TouchMessage>(expected[2]));
    StoreClock(reference, std::get<ClockMessage>(expected[3]));
    EXPECT_EQ(state.Identity.Left.Name, reference.Identity.Left.Name);
    EXPECT_EQ(state.Identity.Right.Name, reference.Identity.Right.Name);
    EXPECT_EQ(state.Status.CardLeft, reference.Status.CardLeft);
    EXPECT_EQ(state.Status.PriorityLeft, reference.Status.PriorityLeft);
    EXPECT_EQ(state.Status.SidesSwapped, reference.Status.SidesSwapped);
    EXPECT_EQ(state.Status.TeamRound, reference.Status.TeamRound);
    EXPECT_EQ(state.Status.MatchRight, 4);
    EXPECT_EQ(state.Status.Weapon, 2);
    EXPECT_TRUE(state.Touch.Lamps == reference.Touch.Lamps);
    EXPECT_EQ(state.Touch.TouchSound, 1);
    EXPECT_EQ(state.Clock.Minutes, 2);
    EXPECT_EQ(state.Clock.Period, 3);
    EXPECT_EQ(state.Clock.NonCombat, CardState::Yellow);
}

TEST_F(DispatcherTest, AListenerAddedTwiceRunsOnceInItsFirstPlace) {
    dispatcher.AddListener(liveBox);
    dispatcher.AddListener(control);
    dispatcher.AddListener(liveBox);
    EXPECT_EQ(dispatcher.ListenerCount(), 2u);
    Decode(EncodeTouch(SampleTouch()), dispatcher);
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].Listener, "live box");
    EXPECT_EQ(log[1].Listener, "control");
}

// A listener that adds another one while a message is handed on: the new one starts with the
// next message, and the dispatch in progress is not disturbed.
TEST_F(DispatcherTest, AListenerAddedDuringAMessageSeesTheNextOne) {
    class Adding : public BoutListener {
    public:
        Adding(BoutStateDispatcher& d, BoutListener& next) : d_(d), next_(next) {}
        void OnStatus(const StatusMessage&) override { d_.AddListener(next_); }

    private:
        BoutStateDispatcher& d_;
        BoutListener& next_;
    } adding{dispatcher, loader};
    dispatcher.AddListener(liveBox);
    dispatcher.AddListener(adding);
    Decode(Concat({EncodeStatus(DispatchedStatus()), EncodeClock(DispatchedClock())}), dispatcher);
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0].Listener, "live box");
    EXPECT_TRUE(std::holds_alternative<StatusMessage>(log[0].Message));
    EXPECT_EQ(log[1].Listener, "live box");
    EXPECT_EQ(log[2].Listener, "loader");
    EXPECT_TRUE(std::holds_alternative<ClockMessage>(log[2].Message));
}

// A header cut short stores the fields that arrived and keeps the others; the listeners get
// the cut message as the decoder made it.
TEST_F(DispatcherTest, AMessageCutShortStoresWhatArrived) {
    dispatcher.AddListener(liveBox);
    dispatcher.AddListener(control);
    Decode(EncodeStatus(DispatchedStatus()), dispatcher);
    log.clear();

    StatusMessage later = DispatchedStatus();
    later.ScoreLeft = 15;
    later.ScoreRight = 10;
    const auto whole = EncodeStatus(later);
    const std::size_t cut = StatusMessage::kScoreRightOffset;
    Decode({whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(cut)}, dispatcher);

    EXPECT_EQ(state.Status.ScoreLeft, 15);
    EXPECT_EQ(state.Status.ScoreRight, 9) << "the byte never arrived";
    EXPECT_EQ(state.Status.MatchLeft, 3);
    ASSERT_EQ(log.size(), 2u);
    for (const Seen& seen : log) {
        const auto& m = std::get<StatusMessage>(seen.Message);
        EXPECT_EQ(m.HeaderBytes, cut);
        EXPECT_EQ(seen.ScoreLeft, 15);
    }
}

TEST_F(DispatcherTest, WithoutListenersTheStateIsStillKept) {
    EXPECT_EQ(dispatcher.ListenerCount(), 0u);
    Decode(Concat({EncodeIdentity(SampleIdentity()), EncodeStatus(DispatchedStatus()),
                   EncodeTouch(SampleTouch()), EncodeClock(DispatchedClock()),
                   EncodeRestPeriod("00:00"), std::vector<std::uint8_t>{0, 9}}),
           dispatcher);
    EXPECT_EQ(state.Identity.MatchType, 7);
    EXPECT_EQ(state.Status.ScoreLeft, 14);
    EXPECT_EQ(state.Touch.TouchLamps, 0x59);
    EXPECT_EQ(state.Clock.Seconds, 41);
    EXPECT_EQ(&dispatcher.State(), &state);
}

}  // namespace
}  // namespace vek::test
