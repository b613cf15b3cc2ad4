// The built stand-in in its soak, chaos, flap and feed modes, as a script runs it: it ends on
// its own, and what it prints on standard output is one "key value" a line; and its demo's day,
// which says each change of sheet.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <QProcess>
#include <QTemporaryDir>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/BuiltProgram.h"
#include "tests/support/QtTestApp.h"

namespace vek {
namespace {

struct Printed {
    std::map<std::string, std::string> Summary;  // the last value of each key
    std::vector<std::string> Restarts;           // flap: "N EPOCH-MS"
    std::vector<nlohmann::json> Final;           // soak: the final state's messages
};

Printed Read(const QByteArray& out) {
    Printed p;
    std::istringstream lines(out.toStdString());
    std::string line;
    while (std::getline(lines, line)) {
        const std::size_t space = line.find(' ');
        EXPECT_NE(space, std::string::npos) << line;
        if (space == std::string::npos) continue;
        const std::string key = line.substr(0, space);
        const std::string value = line.substr(space + 1);
        if (key == "final") {
            p.Final.push_back(nlohmann::json::parse(value));
        } else if (key == "restart") {
            p.Restarts.push_back(value);
        } else {
            p.Summary[key] = value;
        }
    }
    return p;
}

// Starts the built stand-in with `args` and a data folder in `data`, its outputs apart.
void Start(QProcess& machine, const QStringList& args, const QTemporaryDir& data) {
    machine.setProcessChannelMode(QProcess::SeparateChannels);
    machine.start(QString::fromStdString(testing::BuiltProgram("vek-scoring-machine").string()),
                  args + QStringList{"--data", data.filePath("VekTVdata")});
}

TEST(StandInModesProgramTest, EachModeEndsAndPrintsWhatAScriptReads) {
    TestApp();
    const auto standIn = testing::BuiltProgram("vek-scoring-machine");
    if (!std::filesystem::exists(standIn)) GTEST_SKIP() << "vek-scoring-machine is not built";
    QTemporaryDir data;
    ASSERT_TRUE(data.isValid());

    struct Case {
        QStringList Args;  // strip numbers no other test uses
        std::map<std::string, std::string> Summary;
        std::size_t FinalLines;
        std::size_t Restarts;
    };
    const std::vector<Case> cases{
        {{"soak", "--count", "3000", "--linger", "0", "--strip", "931"},
         {{"mode", "soak"},
          {"messages", "3006"},
          {"day_messages", "3000"},
          {"final_state_sent", "1"},
          {"cut_short", "0"},
          {"clients", "0"}},
         6,
         0},
        {{"soak", "--final-only", "--linger", "0", "--strip", "932"},
         {{"messages", "6"}, {"day_messages", "0"}, {"final_state_sent", "1"}},
         6,
         0},
        {{"chaos", "--seconds", "0.5", "--rate", "100", "--seed", "4", "--strip", "933"},
         {{"mode", "chaos"}, {"seed", "4"}, {"clients", "0"}},
         0,
         0},
        {{"flap", "--times", "3", "--run-ms", "50", "--min-gap", "5", "--max-gap", "20", "--strip",
          "934"},
         {{"mode", "flap"}, {"restarts", "3"}, {"clients", "0"}, {"runs_without_client", "3"}},
         0,
         3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Args.join(' ').toStdString());
        QProcess machine;
        Start(machine, c.Args, data);
        ASSERT_TRUE(machine.waitForFinished(60'000));
        EXPECT_EQ(machine.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(machine.exitCode(), 0) << machine.readAllStandardError().toStdString();
        const Printed p = Read(machine.readAllStandardOutput());
        for (const auto& [key, value] : c.Summary) EXPECT_EQ(p.Summary.at(key), value) << key;
        ASSERT_EQ(p.Final.size(), c.FinalLines);
        if (c.FinalLines > 0) {
            std::vector<std::string> kinds;
            for (const auto& message : p.Final) kinds.push_back(message.at("kind"));
            EXPECT_EQ(kinds, (std::vector<std::string>{"sheet", "identity", "status", "clock",
                                                       "touch", "rest"}));
            EXPECT_EQ(p.Final[3].at("Minutes"), 1);
            EXPECT_EQ(p.Final[3].at("Seconds"), 23);
        }
        EXPECT_EQ(p.Restarts.size(), c.Restarts);
    }
    // The chaos left its files in the data folder.
    EXPECT_TRUE(
        std::filesystem::is_directory(data.filePath("VekTVdata/chaos/folder.jpg").toStdString()));
    EXPECT_TRUE(std::filesystem::exists(data.filePath("VekTVdata/chaos/huge.png").toStdString()));
}

TEST(StandInModesProgramTest, TheFeedEndsAfterItsSecondsHavingSentWhatWasDue) {
    TestApp();
    const auto standIn = testing::BuiltProgram("vek-scoring-machine");
    if (!std::filesystem::exists(standIn)) GTEST_SKIP() << "vek-scoring-machine is not built";
    QTemporaryDir data;
    ASSERT_TRUE(data.isValid());
    QProcess machine;
    Start(machine,
          {"feed", "--rate", "50", "--lamp-every", "200", "--seconds", "1", "--pool", "12",
           "--strip", "935"},
          data);
    ASSERT_TRUE(machine.waitForFinished(60'000));
    EXPECT_EQ(machine.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(machine.exitCode(), 0) << machine.readAllStandardError().toStdString();
    const Printed p = Read(machine.readAllStandardOutput());
    const std::map<std::string, std::string> expected{{"mode", "feed"},
                                                      {"clock_messages", "50"},
                                                      {"lamp_changes", "5"},
                                                      {"messages", "55"},
                                                      {"clients", "0"}};
    for (const auto& [key, value] : expected) EXPECT_EQ(p.Summary.at(key), value) << key;
    EXPECT_GE(std::stod(p.Summary.at("seconds")), 1.0);
    // The pool sheet and the pictures of its fencers are in the data folder.
    EXPECT_TRUE(std::filesystem::exists(data.filePath("VekTVdata/strip935.veks").toStdString()));
    EXPECT_TRUE(std::filesystem::exists(data.filePath("VekTVdata/pix/photo-12.jpg").toStdString()));
}

// The demo's day, played fast: the stand-in says each change of sheet as it begins, and has
// drawn the pictures of the day's largest pool, the pool of 16.
TEST(StandInModesProgramTest, TheDaySaysEachChangeOfSheet) {
    TestApp();
    QTemporaryDir data;
    ASSERT_TRUE(data.isValid());
    QProcess machine;
    Start(machine, {"demo", "--day", "--long-names", "--speed", "400", "--strip", "936"}, data);
    ASSERT_TRUE(machine.waitForStarted());
    machine.setReadChannel(QProcess::StandardError);  // where it says what it does
    std::vector<std::string> sheets;
    QByteArray said;
    while (sheets.size() < 3 && machine.waitForReadyRead(30'000)) {
        said += machine.readAll();
        for (qsizetype end = said.indexOf('\n'); end >= 0; end = said.indexOf('\n')) {
            const std::string line = said.left(end).toStdString();
            said.remove(0, end + 1);
            const std::string prefix = "vek-scoring-machine: sheet ";
            if (line.starts_with(prefix)) sheets.push_back(line.substr(prefix.size()));
        }
    }
    machine.terminate();
    ASSERT_TRUE(machine.waitForFinished(10'000));
    EXPECT_EQ(sheets,
              (std::vector<std::string>{"1: pool of 8", "2: pool of 16", "3: table of 16"}));
    EXPECT_TRUE(std::filesystem::exists(data.filePath("VekTVdata/strip936.veks").toStdString()));
    EXPECT_TRUE(std::filesystem::exists(data.filePath("VekTVdata/pix/photo-16.jpg").toStdString()));
}

}  // namespace
}  // namespace vek
