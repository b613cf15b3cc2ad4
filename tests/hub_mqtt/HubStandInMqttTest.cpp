// The whole way on loopback: the hub follows several strips of one stand-in process on the
// strips' own ports and publishes them to a broker of the test's own; a display subscribing
// there sees each strip come online with its names and sheet, and go offline when the
// scoring machine stops.
#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>
#include <filesystem>

#include "base/qt/QtEventPump.h"
#include "base/qt/QtScheduler.h"
#include "base/qt/QtWorkerThreads.h"
#include "hub/core/Hub.h"
#include "hub/mqtt/MqttPublisher.h"
#include "tests/hub_mqtt/MqttTestKit.h"
#include "tests/support/BuiltProgram.h"

namespace vek {
namespace {

using namespace mqtttest;

TEST(HubStandInMqttTest, EveryStripOfTheStandInReachesTheBroker) {
    App();
    if (MosquittoProgram().isEmpty()) GTEST_SKIP() << "the mosquitto broker is not installed";
    const auto standIn = testing::BuiltProgram("vek-scoring-machine");
    if (!std::filesystem::exists(standIn)) GTEST_SKIP() << "vek-scoring-machine is not built";
    Broker broker;
    ASSERT_TRUE(broker.Start());
    QTemporaryDir data;
    ASSERT_TRUE(data.isValid());

    MqttSettings settings;
    settings.host = "127.0.0.1";
    settings.port = broker.Port();
    settings.clientIdPrefix = "hub-standin-test";
    QtScheduler clock;
    MqttPublisher publisher(settings, clock);
    // Strip numbers no other test uses.
    const std::vector<ListedStrip> strips = {{"941", 941}, {"942", 942}, {"943", 943}};
    QtWorkerThreads workers;
    QtEventPump pump;
    Hub hub(HubParts{.strips = strips,
                     .dataRoot = data.path().toStdString(),
                     .workers = workers,
                     .pump = pump,
                     .clock = clock});
    hub.AddObserver(publisher);
    ASSERT_TRUE(hub.Listen().empty());
    Subscriber display(broker.Port());
    ASSERT_TRUE(display.WaitSubscribed());

    QProcess machine;
    machine.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    machine.start(QString::fromStdString(standIn.string()),
                  {"demo", "--strips", "941-943", "--data", data.path(), "--rate", "50"});
    ASSERT_TRUE(machine.waitForStarted(10000));

    for (const ListedStrip& strip : strips) {
        SCOPED_TRACE(strip.label);
        const std::string prefix = "openpiste/" + strip.label + "/apparatus/";
        EXPECT_TRUE(display.WaitFor(
            prefix + "connection", [](const Received& r) { return IsOnline(r, true); }, 60000));
        EXPECT_TRUE(display.WaitFor(
            prefix + "fencers",
            [](const Received& r) {
                const json j = json::parse(r.payload);
                return !j["left"]["fencer"]["name"].get<std::string>().empty() &&
                       !j["right"]["fencer"]["name"].get<std::string>().empty();
            },
            60000));
        EXPECT_TRUE(display.WaitFor(prefix + "clock", 60000));
        const auto sheet = display.WaitFor("vek/" + strip.label + "/sheet", 60000);
        ASSERT_TRUE(sheet);
        EXPECT_NE(sheet->payload.find("\"StripNumber\": \"" + strip.label + "\""),
                  std::string::npos);
    }

    machine.terminate();
    EXPECT_TRUE(machine.waitForFinished(10000));
    for (const ListedStrip& strip : strips) {
        EXPECT_TRUE(display.WaitFor("openpiste/" + strip.label + "/apparatus/connection",
                                    [](const Received& r) { return IsOnline(r, false); }))
            << strip.label;
    }
}

}  // namespace
}  // namespace vek
