// The hub following several strips of one stand-in process on the strips' own ports, as a
// venue runs them: every strip comes up with its own bout and score sheet, and goes down when
// the scoring machine stops.
#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>
#include <filesystem>
#include <memory>

#include "base/qt/QtEventPump.h"
#include "base/qt/QtScheduler.h"
#include "base/qt/QtWorkerThreads.h"
#include "hub/core/Hub.h"
#include "tests/support/BuiltProgram.h"
#include "tests/support/QtTestApp.h"
#include "tests/support/WaitUntil.h"

namespace vek {
namespace {

using testing::WaitUntil;

TEST(StandInStripsTest, TheHubFollowsEveryStripOfOneStandIn) {
    TestApp();
    const auto standIn = testing::BuiltProgram("vek-scoring-machine");
    if (!std::filesystem::exists(standIn)) GTEST_SKIP() << "vek-scoring-machine is not built";
    QTemporaryDir data;
    ASSERT_TRUE(data.isValid());

    // Strip numbers no test of the programs uses.
    const std::vector<ListedStrip> strips = {{"947", 947}, {"948", 948}, {"949", 949}};
    QtWorkerThreads workers;
    QtEventPump pump;
    QtScheduler clock;
    Hub hub(HubParts{.strips = strips,
                     .dataRoot = data.path().toStdString(),
                     .workers = workers,
                     .pump = pump,
                     .clock = clock});
    ASSERT_TRUE(hub.Listen().empty());

    QProcess machine;
    machine.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    machine.start(QString::fromStdString(standIn.string()),
                  {"demo", "--strips", "947-949", "--data", data.path(), "--rate", "50"});
    ASSERT_TRUE(machine.waitForStarted(10000));

    const auto all = [&](auto holds) {
        for (const HubStrip* strip : hub.Strips()) {
            if (!holds(*strip)) return false;
        }
        return true;
    };
    EXPECT_TRUE(WaitUntil(
        [&] {
            return all([](const HubStrip& s) {
                return s.linkUp && !s.bout.Identity.Left.Name.empty() && s.sheetJson &&
                       s.lastMessageMs >= 0;
            });
        },
        60000));
    for (const HubStrip* strip : hub.Strips()) {
        SCOPED_TRACE(strip->label);
        ASSERT_TRUE(strip->sheetJson);
        // Each strip reads the sheet the stand-in writes for it.
        EXPECT_NE(strip->sheetJson->find("\"Opened\": true"), std::string::npos);
        EXPECT_NE(strip->sheetJson->find("\"StripNumber\": \"" + strip->label + "\""),
                  std::string::npos);
    }

    machine.terminate();
    EXPECT_TRUE(machine.waitForFinished(10000));
    EXPECT_TRUE(WaitUntil([&] { return all([](const HubStrip& s) { return !s.linkUp; }); }));
}

}  // namespace
}  // namespace vek
