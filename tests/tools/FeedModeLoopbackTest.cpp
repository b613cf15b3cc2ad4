// The feed on loopback: a client that greets gets the bout as it stands, then every clock
// message and lamp change the feed says it sent, no faster than the rate asked for.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <cmath>
#include <vector>

#include "base/ByteSource.h"
#include "link/BoutDecoder.h"
#include "link/WireMessages.h"
#include "sheets/SheetReader.h"
#include "tests/support/QtTestApp.h"
#include "tests/support/WaitUntil.h"
#include "tools/standin/ClientHub.h"
#include "tools/standin/FeedRunner.h"

namespace vek {
namespace {

using testing::WaitUntil;

// What a client decoded from the whole stream.
struct Received final : BoutAppliers {
    void OnIdentity(const IdentityMessage& m) override { Identities.push_back(m); }
    void OnStatus(const StatusMessage& m) override { Statuses.push_back(m); }
    void OnTouch(const TouchMessage& m) override { Touches.push_back(m); }
    void OnClock(const ClockMessage& m) override { Clocks.push_back(m); }
    void OnScoreSheet(const ScoreSheetMessage& m) override { Sheets.push_back(m); }
    void OnDiscard(std::uint8_t, std::size_t) override { ++Discards; }

    std::vector<IdentityMessage> Identities;
    std::vector<StatusMessage> Statuses;
    std::vector<TouchMessage> Touches;
    std::vector<ClockMessage> Clocks;
    std::vector<ScoreSheetMessage> Sheets;
    int Discards = 0;
};

Received Decode(const QByteArray& bytes) {
    Received r;
    MemoryByteSource source(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    DecodeBoutStream(source, r);
    return r;
}

TEST(FeedModeLoopbackTest, AClientGetsTheBoutThenTheClockAndLampsAtTheRate) {
    TestApp();
    struct Case {
        double Rate;
        int LampEveryMs;
        double Seconds;
        int ClockFromMs;
    };
    for (const Case c :
         {Case{100, 250, 1.2, 10'000}, Case{10, 400, 1.0, 180'000}, Case{0, 0, 0.3, 180'000}}) {
        SCOPED_TRACE(::testing::Message()
                     << "rate " << c.Rate << ", lamps every " << c.LampEveryMs);
        QTemporaryDir dir;
        const DemoFolder folder(dir.filePath("VekTVdata").toStdString(), false);
        std::filesystem::create_directories(folder.Local());
        ClientHub hub;
        ASSERT_TRUE(hub.Listen(QHostAddress::LocalHost, 0));
        FeedRunner feed(FeedPace{.Rate = c.Rate,
                                 .ClockFromMs = c.ClockFromMs,
                                 .LampEveryMs = c.LampEveryMs,
                                 .Seconds = c.Seconds,
                                 .PoolSize = 16,
                                 .StripNumber = 12,
                                 .StripText = "12"},
                        folder, hub);
        bool finished = false;
        QObject::connect(&feed, &FeedRunner::Finished, [&] { finished = true; });

        QTcpSocket client;
        QByteArray bytes;
        QObject::connect(&client, &QTcpSocket::readyRead, [&] { bytes += client.readAll(); });
        client.connectToHost(QHostAddress::LocalHost, hub.Port());
        client.write(QByteArray("\xff\x00", 2));
        ASSERT_TRUE(WaitUntil([&] { return hub.ClientCount() == 1; }));
        QElapsedTimer run;
        run.start();
        ASSERT_TRUE(feed.Start());
        ASSERT_TRUE(WaitUntil([&] { return finished; }, 20'000));
        const double seconds = static_cast<double>(run.nsecsElapsed()) / 1e9;

        // All that was due by the end went, and no more than the rate allows.
        const auto due = static_cast<std::uint64_t>(std::floor(c.Rate * c.Seconds + 1e-9));
        EXPECT_EQ(feed.ClockMessages(), due);
        EXPECT_LE(static_cast<double>(feed.ClockMessages()), c.Rate * seconds + 1);
        const std::uint64_t changes =
            c.LampEveryMs > 0 ? static_cast<std::uint64_t>(c.Seconds * 1000) / c.LampEveryMs : 0;
        EXPECT_EQ(feed.LampChanges(), changes);
        EXPECT_EQ(feed.MessagesSent(), due + changes);

        // The client got the bout as it stood when it joined (clock, lamps out), then all of it.
        ASSERT_TRUE(WaitUntil([&] { return Decode(bytes).Clocks.size() == due + 1; }));
        ASSERT_TRUE(WaitUntil([&] { return Decode(bytes).Touches.size() == changes + 1; }));
        const Received r = Decode(bytes);
        EXPECT_EQ(r.Discards, 0);
        ASSERT_EQ(r.Identities.size(), 1u);
        const IdentityMessage& who = r.Identities.front();
        EXPECT_FALSE(who.Left.Name.empty());
        EXPECT_FALSE(who.Right.Name.empty());
        EXPECT_NE(who.Left.Name, who.Right.Name);
        EXPECT_FALSE(who.Left.PhotoFile.empty());
        EXPECT_FALSE(who.Right.FlagFile.empty());
        ASSERT_EQ(r.Statuses.size(), 1u);
        EXPECT_EQ(r.Statuses.front().ScoreLeft, 3);
        EXPECT_EQ(r.Statuses.front().ByteA & StatusByteA::ClockWhite,
                  c.Rate > 0 ? StatusByteA::ClockWhite : 0);

        // The clock runs down from where it starts, one step a message, with the hundredths
        // in the last ten seconds.
        const ClockMessage& first = r.Clocks.front();
        EXPECT_EQ(first.Minutes * 60 + first.Seconds, c.ClockFromMs / 1000);
        const ClockMessage& last = r.Clocks.back();
        const int lastMs =
            c.ClockFromMs -
            static_cast<int>(std::lround(static_cast<double>(due) * 1000 / std::max(c.Rate, 1.0)));
        EXPECT_EQ(last.Minutes, lastMs / 60'000);
        EXPECT_EQ(last.Seconds, lastMs / 1000 % 60);
        EXPECT_EQ(last.Hundredths, lastMs < 10'000 ? lastMs % 1000 / 10 : 0);
        EXPECT_EQ(last.Period, 1);

        // The lamps: out as it joined, then both lit and both out in turn.
        for (std::size_t i = 0; i < r.Touches.size(); ++i) {
            const std::uint8_t lit = LampFlags::LeftValid | LampFlags::RightValid;
            EXPECT_EQ(r.Touches[i].TouchLamps, i % 2 == 1 ? lit : 0) << "touch " << i;
        }

        // The pool sheet the message names was written, with its fencers.
        ASSERT_EQ(r.Sheets.size(), 1u);
        ScoreSheetState sheet;
        EXPECT_TRUE(ReadScoreSheetFile(folder.LocalPath(DemoSheetFile(12)), sheet).Complete);
        EXPECT_EQ(sheet.SheetHeader.PoolSize, 16);
        EXPECT_EQ(sheet.SheetHeader.StripNumber, "12");
    }
}

}  // namespace
}  // namespace vek
