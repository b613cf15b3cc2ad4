// The decode tool's JSON: exact lines for messages, and score sheets by field name.
#include "tools/decode/DecodeJson.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "JoinBytes.h"
#include "link/WireMessages.h"
#include "link/record/StreamRecorder.h"
#include "sheets/SheetWriter.h"
#include "tests/support/LinkTestSupport.h"
#include "tools/sheetgen/SampleSheets.h"

namespace vek {
namespace {

using testing::Join;

// The lines of a recording, parsed; false with `error` as DecodeRecording.
bool RecordingLines(const std::filesystem::path& file, std::vector<nlohmann::json>& lines,
                    std::string& error) {
    return DecodeRecording(
        file, [&](const std::string& line) { lines.push_back(nlohmann::json::parse(line)); },
        error);
}

// A black-box recording decoded with the times its reads arrived: each connection's start,
// messages and end, the offsets counted from the connection's start.
TEST(DecodeJsonTest, ARecordingDecodesWithTheTimesItsReadsArrived) {
    test::TempFolder folder;
    const auto t0 = StreamRecorder::Clock::time_point(std::chrono::seconds(1797195845));
    auto now = t0;
    TouchMessage touch;
    touch.TouchLamps = 0x01;
    touch.TouchSound = 1;
    {
        StreamRecorder recorder({.folder = folder.Path()});
        recorder.SetClock([&] { return now; });
        recorder.Connected(3, "10.0.0.7");
        recorder.Bytes(3, EncodeTouch(touch));
        now += std::chrono::microseconds(2'500'250);
        recorder.Bytes(3, Join({EncodeTouch(touch), EncodeTouch(touch)}));
        recorder.Closed(3);
        recorder.Connected(3, "10.0.0.7");
        recorder.Bytes(3, EncodeTouch(touch));
    }
    const std::filesystem::path file = *std::filesystem::directory_iterator(folder.Path());
    std::vector<nlohmann::json> lines;
    std::string error;
    ASSERT_TRUE(RecordingLines(file, lines, error)) << error;
    ASSERT_EQ(lines.size(), 7u);
    const std::int64_t us = 1797195845LL * 1000000;
    EXPECT_EQ(lines[0]["event"], "connected");
    EXPECT_EQ(lines[0]["host"], "10.0.0.7");
    EXPECT_EQ(lines[0]["time"], "2026-12-13T21:04:05.000000Z");
    EXPECT_EQ(lines[1]["kind"], "touch");
    EXPECT_EQ(lines[1]["time_us"], us);
    EXPECT_EQ(lines[2]["time"], "2026-12-13T21:04:07.500250Z");
    EXPECT_EQ(lines[3]["offset"], 10);
    EXPECT_EQ(lines[3]["time_us"], us + 2'500'250);
    EXPECT_EQ(lines[4]["event"], "closed");
    EXPECT_EQ(lines[5]["event"], "connected");
    EXPECT_EQ(lines[6]["offset"], 0);

    // Not a recording, and one cut short.
    std::ofstream(folder.Path() / "raw.bin") << "\x03\x00\x01";
    EXPECT_FALSE(DecodeRecording(
        folder.Path() / "raw.bin", [](const std::string&) {}, error));
    EXPECT_NE(error.find("not a recording"), std::string::npos);
    std::filesystem::resize_file(file, std::filesystem::file_size(file) - 2);
    lines.clear();
    EXPECT_FALSE(RecordingLines(file, lines, error));
    EXPECT_EQ(lines.size(), 6u);
    EXPECT_NE(error.find("cut short"), std::string::npos);
}

TEST(DecodeJsonTest, GoldenLinesForEveryKind) {
    StatusMessage status;
    status.ByteA = 0x31;  // clock white, left yellow and red
    status.ByteB = 0x27;
    status.ScoreLeft = 5;
    status.ScoreRight = 4;
    status.MatchLeft = 1;
    status.MatchRight = 2;
    status.Weapon = 2;
    status.StatusSound = 254;
    TouchMessage touch;
    touch.TouchLamps = 0x49;
    touch.TouchSound = 1;
    ClockMessage clock;
    clock.Seconds = 7;
    clock.Hundredths = 5;
    clock.Period = 2;
    clock.ScoringDisarmed = 1;
    clock.ClockSound = 9;
    clock.NonCombat = 7;
    ScoreSheetMessage sheet;
    sheet.ScoreSheetFile = "C:\\VekTVdata\\strip1.veks";
    IdentityMessage identity;
    identity.MatchType = 7;
    identity.Left.Name = "Zoé LEFÈVRE";
    identity.Left.Country = "FRA";
    identity.Right.Name = "Œuvre";
    identity.Right.ClubName = " ";  // one space is the empty string
    const auto stream = Join({EncodeStatus(status),
                              EncodeTouch(touch),
                              EncodeClock(clock),
                              EncodeRestPeriod("01:30"),
                              EncodeScoreSheet(sheet),
                              EncodeIdentity(identity),
                              {5, 2, 0, 0},
                              EncodeStatus(status)});

    const std::vector<std::string> expected{
        R"({"offset":0,"kind":"status","HeaderBytes":11,"ClockWhite":true,"SoundOn":false,)"
        R"("PriorityLeft":false,"PriorityRight":false,"CardLeft":"Red","CardRight":"None",)"
        R"("FormatPeriods":3,"TeamRound":9,"SidesSwapped":false,"StatusBit7":false,)"
        R"("ScoreLeft":5,"ScoreRight":4,"MatchLeft":1,"MatchRight":2,"Weapon":2,)"
        R"("StatusSound":254})",
        R"({"offset":11,"kind":"touch","HeaderBytes":5,"TouchLamps":{"LeftValid":true,)"
        R"("LeftOffTarget":false,"RightOffTarget":false,"RightValid":true,)"
        R"("LeftBlocking":false,"RightBlocking":false,"LeftSBC":true,"RightSBC":false,)"
        R"("Byte":73},"TouchSound":1})",
        R"({"offset":16,"kind":"clock","HeaderBytes":10,"Minutes":0,"Seconds":7,)"
        R"("Hundredths":5,"Period":2,"ScoringDisarmed":true,"ClockSound":9,"NonCombat":7})",
        R"({"offset":26,"kind":"rest","HeaderBytes":6,"RestText":"1:30"})",
        R"({"offset":32,"kind":"sheet","HeaderBytes":3,)"
        R"("ScoreSheetFile":"C:\\VekTVdata\\strip1.veks"})",
        R"({"offset":63,"kind":"identity","HeaderBytes":5,"MatchType":7,"LogoFile":"",)"
        R"("Left":{"Name":"Zoé LEFÈVRE","Country":"FRA","ClubName":"","PhotoFile":"",)"
        R"("FlagFile":"","ClubLogoFile":""},"Right":{"Name":"Œuvre","Country":"",)"
        R"("ClubName":"","PhotoFile":"","FlagFile":"","ClubLogoFile":""}})",
        // Kind 5 drops everything behind it, the status message too.
        R"({"offset":140,"kind":"discard","Kind":5,"Bytes":15})",
    };
    EXPECT_EQ(DecodeStreamLines(stream), expected);
}

TEST(DecodeJsonTest, ShortHeadersAndSplitArrivals) {
    // A status message of which five bytes arrived: the fields behind them are left out.
    const std::vector<std::uint8_t> shortStatus{2, 0, 0x02, 0x01, 7};
    EXPECT_EQ(DecodeStreamLines(shortStatus),
              std::vector<std::string>{
                  R"({"offset":0,"kind":"status","HeaderBytes":5,"ClockWhite":false,)"
                  R"("SoundOn":true,"PriorityLeft":false,"PriorityRight":false,)"
                  R"("CardLeft":"None","CardRight":"None","FormatPeriods":1,"TeamRound":0,)"
                  R"("SidesSwapped":false,"StatusBit7":false,"ScoreLeft":7})"});

    // Two touch messages arriving as 7 and 3 bytes: the second is cut and waits for its rest,
    // so the lines are those of the whole stream; a stream that ends in the middle of a
    // message shows it as far as it arrived.
    TouchMessage touch;
    touch.TouchLamps = LampFlags::RightValid;
    const auto stream = Join({EncodeTouch(touch), EncodeTouch(touch)});
    EXPECT_EQ(DecodeStreamLines(stream, 7), DecodeStreamLines(stream));
    EXPECT_EQ(DecodeStreamLines(stream).size(), 2u);
    const auto cut = DecodeStreamLines(std::span(stream).first(7), 3);
    ASSERT_EQ(cut.size(), 2u);
    EXPECT_EQ(cut[1], R"({"offset":5,"kind":"touch","HeaderBytes":2})");
}

// A message cut between two reads of a recording is shown once, at the time of the read
// that completed it; one cut by the connection's close, as dropped before the close.
TEST(DecodeJsonTest, ARecordedMessageCutBetweenReads) {
    test::TempFolder folder;
    auto now = StreamRecorder::Clock::time_point(std::chrono::seconds(1797195845));
    const auto touch = EncodeTouch(TouchMessage{});
    {
        StreamRecorder recorder({.folder = folder.Path()});
        recorder.SetClock([&] { return now; });
        recorder.Connected(3, "10.0.0.7");
        recorder.Bytes(3, std::span(touch).first(2));
        now += std::chrono::milliseconds(300);
        recorder.Bytes(3, Join({std::vector<std::uint8_t>(touch.begin() + 2, touch.end()),
                                std::vector<std::uint8_t>(touch.begin(), touch.begin() + 3)}));
        recorder.Closed(3);
    }
    const std::filesystem::path file = *std::filesystem::directory_iterator(folder.Path());
    std::vector<nlohmann::json> lines;
    std::string error;
    ASSERT_TRUE(RecordingLines(file, lines, error)) << error;
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[1]["kind"], "touch");
    EXPECT_EQ(lines[1]["HeaderBytes"], 5);
    EXPECT_EQ(lines[1]["time"], "2026-12-13T21:04:05.300000Z");
    EXPECT_EQ(lines[2]["kind"], "discard");
    EXPECT_EQ(lines[2]["offset"], 5);
    EXPECT_EQ(lines[2]["Kind"], 3);
    EXPECT_EQ(lines[2]["Bytes"], 3);
    EXPECT_EQ(lines[3]["event"], "closed");
}

// Every kind cut after each byte of its header: the fields of the bytes that arrived, in
// order, and none of the others; the strings and the countdown are always there.
TEST(DecodeJsonTest, EveryKindCutInItsHeaderShowsTheFieldsThatArrived) {
    struct Case {
        std::vector<std::uint8_t> message;
        std::vector<std::pair<std::size_t, std::vector<std::string>>> byOffset;
        std::vector<std::string> always;
    };
    const std::vector<Case> cases{
        {EncodeIdentity({}), {{2, {"MatchType"}}}, {"LogoFile", "Left", "Right"}},
        {EncodeStatus({}),
         {{2, {"ClockWhite", "SoundOn", "PriorityLeft", "PriorityRight", "CardLeft", "CardRight"}},
          {3, {"FormatPeriods", "TeamRound", "SidesSwapped", "StatusBit7"}},
          {4, {"ScoreLeft"}},
          {5, {"ScoreRight"}},
          {6, {"MatchLeft"}},
          {7, {"MatchRight"}},
          {8, {"Weapon"}},
          {9, {"StatusSound"}}},
         {}},
        {EncodeTouch({}), {{2, {"TouchLamps"}}, {3, {"TouchSound"}}}, {}},
        {EncodeClock({}),
         {{2, {"Minutes"}},
          {3, {"Seconds"}},
          {4, {"Hundredths"}},
          {5, {"Period"}},
          {6, {"ScoringDisarmed"}},
          {7, {"ClockSound"}},
          {8, {"NonCombat"}}},
         {}},
        {EncodeScoreSheet(ScoreSheetMessage{}), {}, {"ScoreSheetFile"}},
        {EncodeRestPeriod("01:30"), {}, {"RestText"}},
    };
    for (const Case& c : cases) {
        const std::size_t header = HeaderLength(c.message[0]);
        for (std::size_t n = 1; n <= header; ++n) {
            SCOPED_TRACE(::testing::Message() << "kind " << int{c.message[0]} << " cut at " << n);
            const auto lines =
                DecodeStreamLines(std::span(c.message).first(n == header ? c.message.size() : n));
            ASSERT_EQ(lines.size(), 1u);
            std::vector<std::string> expected{"offset", "kind", "HeaderBytes"};
            for (const auto& [offset, names] : c.byOffset) {
                if (offset < n) expected.insert(expected.end(), names.begin(), names.end());
            }
            expected.insert(expected.end(), c.always.begin(), c.always.end());
            const auto line = nlohmann::ordered_json::parse(lines[0]);
            std::vector<std::string> keys;
            for (auto it = line.begin(); it != line.end(); ++it) keys.push_back(it.key());
            EXPECT_EQ(keys, expected);
        }
    }
}

nlohmann::json SheetOf(const ScoreSheetState& written, std::size_t keep = SIZE_MAX) {
    auto bytes = EncodeScoreSheet(written);
    if (keep < bytes.size()) bytes.resize(keep);
    MemoryByteSource source(bytes);
    ScoreSheetState read;
    const SheetReadResult result = ReadScoreSheet(source, read);
    return nlohmann::json::parse(SheetJson(read, result));
}

TEST(DecodeJsonTest, SheetsShowEveryFieldByNameAndTheirKindsBlock) {
    const ScoreSheetState pool = SamplePool(8);
    const nlohmann::json j = SheetOf(pool);
    EXPECT_TRUE(j["Opened"].get<bool>());
    EXPECT_TRUE(j["Complete"].get<bool>());
    const auto& header = j["SheetHeader"];
    EXPECT_EQ(header.size(), 60u);  // every field of the header, each under its own name
    EXPECT_FALSE(header.contains("?"));
    EXPECT_EQ(header["FencerCount"], 8);
    EXPECT_EQ(header["SheetKind"], SheetKinds::Pool);
    EXPECT_EQ(header["PoolValueB"], pool.SheetHeader.PoolValueB);
    EXPECT_EQ(header["Spare15"].size(), 22u);
    ASSERT_EQ(j["FencerList"].size(), 16u);
    EXPECT_EQ(j["FencerList"][1]["Seat"], 2);
    EXPECT_EQ(j["FencerList"][1]["DisplayName"], pool.FencerList.Entry(2).DisplayName);
    EXPECT_EQ(j["FencerList"][1].size(), 12u);
    ASSERT_EQ(j["PoolBouts"].size(), static_cast<std::size_t>(pool.SheetHeader.PoolBoutCount));
    EXPECT_EQ(j["PoolBouts"][0]["FirstScore"], pool.PoolBouts[0].FirstScore);
    EXPECT_EQ(j["PoolBoutOrder"][3][1], pool.PoolBoutOrder.At(3, 1));
    EXPECT_FALSE(j.contains("TableOf8"));

    const nlohmann::json table = SheetOf(SampleTable(16));
    ASSERT_EQ(table["TableOf16"].size(), 10u);
    EXPECT_EQ(table["TableOf16"][1].size(), 19u);
    EXPECT_EQ(table["TableOf8"].size(), 9u);
    EXPECT_EQ(table["MatchScores"].size(), 9u);

    const ScoreSheetState team = SampleTeam(MatchTypes::BestFiveOfNine);
    const nlohmann::json relay = SheetOf(team);
    EXPECT_EQ(relay["TeamOrder"][0], team.TeamOrder[0]);
    EXPECT_EQ(relay["TeamBouts"].size(), 10u);
    EXPECT_EQ(relay["TeamBouts"][0]["FirstTeamWon"], team.TeamBouts[0].FirstTeamWon);

    // A file cut inside the fencer list is shown as read, and as incomplete.
    const nlohmann::json cut = SheetOf(pool, 5000);
    EXPECT_FALSE(cut["Complete"].get<bool>());
    EXPECT_EQ(cut["SheetHeader"]["FencerCount"], 8);
}

}  // namespace
}  // namespace vek
