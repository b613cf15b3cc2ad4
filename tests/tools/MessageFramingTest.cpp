// Cutting a recorded stream into the messages a replay sends one by one.
#include "tools/standin/MessageFraming.h"

#include <gtest/gtest.h>

#include "JoinBytes.h"
#include "link/WireMessages.h"

namespace vek {
namespace {

using testing::Join;

TEST(MessageFramingTest, EveryKindIsOnePiece) {
    IdentityMessage identity;
    identity.Left.Name = "Zoé";
    identity.Right.ClubName = "Club";
    ScoreSheetMessage sheet;
    sheet.ScoreSheetFile = "C:\\VekTVdata\\strip1.veks";
    const std::vector<std::vector<std::uint8_t>> messages{
        EncodeIdentity(identity), EncodeStatus({}),          EncodeTouch({}), EncodeClock({}),
        EncodeScoreSheet(sheet),  EncodeRestPeriod("00:30"), EncodeStatus({})};
    const std::vector<std::uint8_t> stream = Join(messages);
    const auto pieces = SplitIntoMessages(stream);
    ASSERT_EQ(pieces.size(), messages.size());
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        EXPECT_EQ(std::vector<std::uint8_t>(pieces[i].begin(), pieces[i].end()), messages[i]);
    }
}

TEST(MessageFramingTest, DiscardKindsAndCutMessagesRunToTheEnd) {
    const auto status = EncodeStatus({});
    struct Case {
        std::vector<std::uint8_t> Stream;
        std::vector<std::size_t> Sizes;
    };
    const std::vector<Case> cases{
        {{}, {}},
        // A kind the decoder discards takes everything after it.
        {Join({status, {5, 1, 2}, status}), {11, 14}},
        {Join({{0}, status}), {12}},
        // A header or string cut by the end of the stream.
        {Join({status, {2, 0, 1}}), {11, 3}},
        {{6, 0, 0, 10, 0, 0, 0, 'a'}, {8}},
        {{6, 0, 0, 1, 0}, {5}},
        // A negative string length carries no text.
        {Join({{6, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}, status}), {7, 11}},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        std::vector<std::size_t> sizes;
        for (const auto& piece : SplitIntoMessages(cases[i].Stream)) sizes.push_back(piece.size());
        EXPECT_EQ(sizes, cases[i].Sizes) << "case " << i;
    }
}

}  // namespace
}  // namespace vek
