// The hub's MQTT publisher against a broker started by the test on a free loopback port: what
// each topic carries, with which QoS and retain flag, what a late subscriber reads at once,
// and how a strip goes offline, by its link or by the hub's death.
#include <gtest/gtest.h>
#include <signal.h>

#include <QCoreApplication>
#include <QProcess>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "hub/mqtt/MqttPublisher.h"
#include "hub/mqtt/OppMessages.h"
#include "tests/hub_mqtt/MqttTestKit.h"
#include "tests/support/OwnTcpSockets.h"

namespace vek {
namespace {

using namespace mqtttest;

constexpr std::int64_t kNow = 1715539200123;

class MqttPublisherTest : public ::testing::Test {
protected:
    void SetUp() override {
        App();
        mosquitto_lib_init();
        if (MosquittoProgram().isEmpty()) GTEST_SKIP() << "the mosquitto broker is not installed";
        ASSERT_TRUE(broker_.Start());
        settings_.host = "127.0.0.1";
        settings_.port = broker_.Port();
        settings_.clientIdPrefix = "hub-test-" + std::to_string(QCoreApplication::applicationPid());
    }
    void TearDown() override { mosquitto_lib_cleanup(); }

    std::unique_ptr<MqttPublisher> MakePublisher() {
        return std::make_unique<MqttPublisher>(settings_, clock_, [] { return kNow; });
    }

    // A strip in the middle of a bout.
    static HubStrip BoutOn(const std::string& label) {
        HubStrip s;
        s.label = label;
        s.number = 12;
        s.linkUp = true;
        s.host = "127.0.0.1";
        BoutState& b = s.bout;
        b.Identity.MatchType = 0;
        b.Identity.Left = {"PANINI Bruno", "ITA", "Club Scherma Roma", "", "", ""};
        b.Identity.Right = {"MARTIN Paul", "France", "", "", "", ""};
        b.Status.ScoreLeft = 6;
        b.Status.ScoreRight = 8;
        b.Status.CardLeft = CardState::Yellow;
        b.Status.CardRight = CardState::Red;
        b.Status.PriorityRight = true;
        b.Status.Weapon = 1;
        b.Touch.Lamps.LeftValid = true;
        b.Touch.Lamps.RightOffTarget = true;
        b.Clock = {1, 29, 0, 2, false, 0, CardState::None};
        s.clockRunning = true;
        s.sheetJson = R"({"kind":"pool","fencers":["PANINI Bruno","MARTIN Paul"]})";
        return s;
    }

    // Times the clients' waits; moves only when a test says so.
    ManualClock clock_;
    Broker broker_;
    MqttSettings settings_;
};

struct TopicCase {
    const char* type;  // below openpiste/12/, or the full topic when it starts with "vek/"
    int qos;
    bool retained;
    const char* fields;  // JSON the payload must contain, field by field
};

std::string TopicOf(const TopicCase& c) {
    const std::string type = c.type;
    return type.starts_with("vek/") ? type : "openpiste/12/" + type;
}

// Every field of `expected` is in `actual` with the same value (objects compared field by
// field, so that the payload may carry more).
void ExpectContains(const json& actual, const json& expected, const std::string& where) {
    for (const auto& [key, value] : expected.items()) {
        ASSERT_TRUE(actual.contains(key)) << where << " lacks " << key << ": " << actual.dump();
        if (value.is_object()) {
            ExpectContains(actual[key], value, where + "." + key);
        } else {
            EXPECT_EQ(actual[key], value) << where << "." << key;
        }
    }
}

const TopicCase kTopics[] = {
    {"apparatus/connection", 1, true, R"({"online":true,"device":"vek-hub"})"},
    {"apparatus/lights", 1, true,
     R"({"ts":1715539200123,"right":{"green":false,"white":true},"left":{"red":true,"white":false}})"},
    {"apparatus/clock", 0, true,
     R"({"ts":1715539200123,"running":true,"time_ms":89000,"time":"1:29"})"},
    {"apparatus/score", 1, true,
     R"({"right":{"score":8,"status":"U","yellow_card":false,"red_cards":1,"black_card":false},
         "left":{"score":6,"status":"U","yellow_card":true,"red_cards":0,"black_card":false},
         "priority":"R"})"},
    {"apparatus/state", 1, true, R"({"state":"F"})"},
    {"apparatus/fencers", 1, true,
     R"({"left":{"fencer":{"name":"PANINI Bruno","nation":"ITA","club":"Club Scherma Roma"}},
         "right":{"fencer":{"name":"MARTIN Paul","nation":""}}})"},
    {"software/fencers", 1, false,
     R"({"left":{"fencer":{"id":"PANINI Bruno","name":"PANINI Bruno"}},
         "right":{"fencer":{"id":"MARTIN Paul","name":"MARTIN Paul"}}})"},
    {"apparatus/match", 1, true, R"({"weapon":"E","type":"I","match":0,"round":2})"},
    {"software/match", 1, false, R"({"weapon":"E","type":"I","round":2})"},
    {"vek/12/sheet", 1, true, R"({"kind":"pool","fencers":["PANINI Bruno","MARTIN Paul"]})"},
};

TEST_F(MqttPublisherTest, EveryTopicCarriesTheDraftFieldsQosAndRetainFlag) {
    Subscriber live(broker_.Port());
    ASSERT_TRUE(live.WaitSubscribed());
    auto publisher = MakePublisher();
    publisher->OnStripChanged(BoutOn("12"), HubChange::Link);

    for (const TopicCase& c : kTopics) {
        SCOPED_TRACE(c.type);
        const auto got = live.WaitFor(TopicOf(c));
        ASSERT_TRUE(got);
        EXPECT_EQ(got->qos, c.qos);
        const json payload = json::parse(got->payload);
        ExpectContains(payload, json::parse(c.fields), c.type);
        if (std::string(c.type).starts_with("vek/")) continue;
        // The common fields come first; `seq` only where the QoS is 1.
        ASSERT_GE(payload.size(), 3u);
        const auto inOrder = nlohmann::ordered_json::parse(got->payload);
        EXPECT_EQ(inOrder.begin().key(), "protocol");
        EXPECT_EQ(*inOrder.begin(), "OPP2");
        EXPECT_EQ(payload["version"], "1.0");
        EXPECT_EQ(payload.contains("seq"), c.qos == 1);
        EXPECT_EQ(payload["ts"], kNow);
    }

    // One counter across the strip's topics: never repeated, always rising.
    std::int64_t lastSeq = 0;
    for (const Received& r : live.All()) {
        const json payload = json::parse(r.payload);
        if (!payload.contains("seq")) continue;
        EXPECT_GT(payload["seq"].get<std::int64_t>(), lastSeq) << r.topic;
        lastSeq = payload["seq"];
    }

    // What the broker keeps: a display arriving now reads the retained topics, and only those.
    Subscriber late(broker_.Port());
    ASSERT_TRUE(late.WaitSubscribed());
    ASSERT_TRUE(late.WaitFor("vek/12/sheet"));
    for (const TopicCase& c : kTopics) {
        SCOPED_TRACE(c.type);
        const auto got = c.retained ? late.WaitFor(TopicOf(c)) : late.Last(TopicOf(c));
        ASSERT_EQ(got.has_value(), c.retained);
        if (got) {
            EXPECT_TRUE(got->retain);
        }
    }
}

TEST_F(MqttPublisherTest, SwappedSidesArePublishedWhereTheFencersStand) {
    Subscriber live(broker_.Port());
    ASSERT_TRUE(live.WaitSubscribed());
    auto publisher = MakePublisher();
    HubStrip strip = BoutOn("12");
    publisher->OnStripChanged(strip, HubChange::Link);
    ASSERT_TRUE(live.WaitFor("openpiste/12/apparatus/score"));

    strip.bout.Status.SidesSwapped = true;
    publisher->OnStripChanged(strip, HubChange::Status);
    const struct {
        const char* type;
        const char* fields;
    } swapped[] = {
        {"apparatus/score", R"({"left":{"score":8,"red_cards":1},"right":{"score":6},
                                "priority":"L"})"},
        {"apparatus/lights", R"({"left":{"red":false,"white":true},
                                 "right":{"green":true,"white":false}})"},
        {"apparatus/fencers", R"({"left":{"fencer":{"name":"MARTIN Paul"}},
                                  "right":{"fencer":{"name":"PANINI Bruno"}}})"},
    };
    for (const auto& c : swapped) {
        const json expected = json::parse(c.fields);
        const auto got = live.WaitFor("openpiste/12/" + std::string(c.type),
                                      [&](const Received& r) { return Matches(r, expected); });
        ASSERT_TRUE(got) << c.type << ": "
                         << live.Last("openpiste/12/" + std::string(c.type))->payload;
    }
}

TEST_F(MqttPublisherTest, LateSubscriberReadsEveryStripAtOnce) {
    Subscriber live(broker_.Port());
    ASSERT_TRUE(live.WaitSubscribed());
    auto publisher = MakePublisher();
    const std::vector<std::string> labels = {"1", "2", "Finals"};
    for (std::size_t i = 0; i < labels.size(); ++i) {
        HubStrip strip = BoutOn(labels[i]);
        strip.bout.Status.ScoreLeft = static_cast<std::int16_t>(i);
        strip.bout.Touch.Lamps = {};
        publisher->OnStripChanged(strip, HubChange::Link);
        // Changes after the first publication: the broker keeps the newest.
        strip.bout.Status.ScoreLeft = static_cast<std::int16_t>(10 + i);
        publisher->OnStripChanged(strip, HubChange::Status);
        strip.bout.Touch.Lamps.RightValid = true;
        publisher->OnStripChanged(strip, HubChange::Lamps);
    }
    // The broker holds a strip's state once the last topic of its last change came back to a
    // subscriber (the lights when the client was up early, else the state published anew on
    // connecting, which ends with the match).
    for (const auto& label : labels) {
        ASSERT_TRUE(live.WaitFor("openpiste/" + label + "/software/match")) << label;
        ASSERT_TRUE(live.WaitFor("openpiste/" + label + "/apparatus/lights", [](const Received& r) {
            return json::parse(r.payload)["right"]["green"] == true;
        })) << label;
    }

    Subscriber late(broker_.Port());
    ASSERT_TRUE(late.WaitSubscribed());
    for (std::size_t i = 0; i < labels.size(); ++i) {
        const std::string prefix = "openpiste/" + labels[i] + "/apparatus/";
        SCOPED_TRACE(labels[i]);
        const struct {
            const char* type;
            json fields;
        } expected[] = {
            {"connection", {{"online", true}}},
            {"score", {{"left", {{"score", 10 + i}}}}},
            {"lights", {{"right", {{"green", true}}}}},
            {"clock", {{"time", "1:29"}}},
            {"state", {{"state", "F"}}},
            {"fencers", {{"left", {{"fencer", {{"name", "PANINI Bruno"}}}}}}},
            {"match", {{"weapon", "E"}}},
        };
        for (const auto& e : expected) {
            const auto got = late.WaitFor(prefix + e.type,
                                          [&](const Received& r) { return Matches(r, e.fields); });
            ASSERT_TRUE(got) << e.type;
            EXPECT_TRUE(got->retain) << e.type;
        }
    }
}

TEST_F(MqttPublisherTest, LinkDownOrStoppedHubMarksTheStripOffline) {
    Subscriber live(broker_.Port());
    ASSERT_TRUE(live.WaitSubscribed());
    auto publisher = MakePublisher();
    HubStrip strip = BoutOn("7");
    publisher->OnStripChanged(strip, HubChange::Link);
    const std::string connection = "openpiste/7/apparatus/connection";
    ASSERT_TRUE(live.WaitFor(connection, [](const Received& r) { return IsOnline(r, true); }));

    // The strip's machine stops: its board resets, the clock stands.
    strip.linkUp = false;
    strip.clockRunning = false;
    publisher->OnStripChanged(strip, HubChange::Link);
    const auto offline =
        live.WaitFor(connection, [](const Received& r) { return IsOnline(r, false); });
    ASSERT_TRUE(offline);
    EXPECT_EQ(offline->qos, 1);
    EXPECT_EQ(json::parse(offline->payload)["protocol"], "OPP2");
    EXPECT_TRUE(live.WaitFor("openpiste/7/apparatus/state", [](const Received& r) {
        return json::parse(r.payload)["state"] == "W";
    }));
    EXPECT_TRUE(live.WaitFor("openpiste/7/apparatus/clock", [](const Received& r) {
        return json::parse(r.payload)["running"] == false;
    }));

    strip.linkUp = true;
    publisher->OnStripChanged(strip, HubChange::Link);
    EXPECT_TRUE(live.WaitFor(connection, [](const Received& r) { return IsOnline(r, true); }));

    // A hub that stops on purpose leaves its strips offline too.
    publisher.reset();
    EXPECT_TRUE(live.WaitFor(connection, [](const Received& r) { return IsOnline(r, false); }));
}

TEST_F(MqttPublisherTest, BrokerThatComesBackGetsEveryStripAnew) {
    auto publisher = MakePublisher();
    HubStrip strip = BoutOn("9");
    publisher->OnStripChanged(strip, HubChange::Link);
    ASSERT_TRUE(WaitUntil([&] { return publisher->Connected("9"); }));

    // The broker restarts empty; meanwhile the score changes and a sheet is read.
    broker_.Stop();
    ASSERT_TRUE(WaitUntil([&] { return !publisher->Connected("9"); }));
    strip.bout.Status.ScoreLeft = 11;
    publisher->OnStripChanged(strip, HubChange::Status);
    strip.sheetJson = R"({"kind":"table"})";
    publisher->OnStripChanged(strip, HubChange::Sheet);
    ASSERT_TRUE(broker_.Start());

    Subscriber late(broker_.Port());
    ASSERT_TRUE(late.WaitSubscribed());
    const struct {
        const char* topic;
        json fields;
    } expected[] = {
        {"openpiste/9/apparatus/connection", {{"online", true}}},
        {"openpiste/9/apparatus/score", {{"left", {{"score", 11}}}}},
        {"openpiste/9/apparatus/fencers", {{"right", {{"fencer", {{"name", "MARTIN Paul"}}}}}}},
        {"openpiste/9/apparatus/clock", {{"time", "1:29"}}},
        {"vek/9/sheet", {{"kind", "table"}}},
    };
    for (const auto& e : expected) {
        // The client tries again within seconds of the loss.
        EXPECT_TRUE(late.WaitFor(
            e.topic, [&](const Received& r) { return Matches(r, e.fields); }, 15000))
            << e.topic;
    }
}

TEST_F(MqttPublisherTest, TouchGoesOutAtOnceAmongClockUpdates) {
    Subscriber live(broker_.Port());
    ASSERT_TRUE(live.WaitSubscribed());
    auto publisher = MakePublisher();
    HubStrip strip = BoutOn("3");
    strip.bout.Touch.Lamps = {};
    strip.bout.Clock = {0, 12, 0, 1, false, 0, CardState::None};
    publisher->OnStripChanged(strip, HubChange::Link);
    ASSERT_TRUE(live.WaitFor("openpiste/3/apparatus/lights"));

    // The clock runs down below ten seconds, hundredths and all; a touch comes in between.
    for (int tenth = 0; tenth < 30; ++tenth) {
        strip.bout.Clock.Seconds = static_cast<std::int16_t>(9 - tenth / 10);
        strip.bout.Clock.Hundredths = static_cast<std::int16_t>(90 - (tenth % 10) * 10);
        publisher->OnStripChanged(strip, HubChange::Clock);
        if (tenth == 15) {
            strip.bout.Touch.Lamps.RightValid = true;
            publisher->OnStripChanged(strip, HubChange::Lamps);
        }
    }
    EXPECT_TRUE(live.WaitFor("openpiste/3/apparatus/lights", [](const Received& r) {
        return json::parse(r.payload)["right"]["green"] == true;
    }));
    const auto clock = live.WaitFor("openpiste/3/apparatus/clock", [](const Received& r) {
        return json::parse(r.payload)["time"] == "0:07.00";
    });
    ASSERT_TRUE(clock);
    EXPECT_EQ(json::parse(clock->payload)["time_ms"], 7000);

    // The lights message left before the clock messages that followed the touch.
    const auto all = live.All();
    std::size_t lights = all.size(), laterClock = all.size();
    for (std::size_t i = 0; i < all.size(); ++i) {
        const json j = json::parse(all[i].payload);
        if (all[i].topic == "openpiste/3/apparatus/lights" && j["right"]["green"] == true) {
            lights = std::min(lights, i);
        }
        if (all[i].topic == "openpiste/3/apparatus/clock" && j["time"] == "0:08.30") {
            laterClock = i;
        }
    }
    EXPECT_LT(lights, laterClock);
}

// A touch that follows a clock message must not wait on the broker's acknowledgement of it,
// which the broker's system may hold back for some 40 ms.
TEST_F(MqttPublisherTest, EachStripsClientPutsATouchOnTheWireAtOnce) {
    auto publisher = MakePublisher();
    const std::vector<std::string> labels = {"4", "5", "6"};
    for (const std::string& label : labels)
        publisher->OnStripChanged(BoutOn(label), HubChange::Link);
    ASSERT_TRUE(WaitUntil([&] {
        return std::all_of(labels.begin(), labels.end(),
                           [&](const std::string& label) { return publisher->Connected(label); });
    }));
    std::vector<testing::OwnTcpSocket> toBroker;
    for (const auto& socket : testing::OwnTcpSockets())
        if (socket.peerPort == broker_.Port()) toBroker.push_back(socket);
    ASSERT_EQ(toBroker.size(), labels.size());
    for (const auto& socket : toBroker) EXPECT_TRUE(testing::SendsAtOnce(socket.descriptor));
}

TEST_F(MqttPublisherTest, KilledHubLeavesEveryStripOfflineThroughItsLastWill) {
    Subscriber live(broker_.Port());
    ASSERT_TRUE(live.WaitSubscribed());
    QProcess hub;
    hub.setProcessChannelMode(QProcess::ForwardedChannels);
    hub.start(HUB_MQTT_CHILD, {QString::number(broker_.Port()), "4", "5"});
    ASSERT_TRUE(hub.waitForStarted(5000));
    for (const char* strip : {"4", "5"}) {
        ASSERT_TRUE(live.WaitFor("openpiste/" + std::string(strip) + "/apparatus/connection",
                                 [](const Received& r) { return IsOnline(r, true); }))
            << strip;
    }

    ::kill(static_cast<pid_t>(hub.processId()), SIGKILL);
    ASSERT_TRUE(hub.waitForFinished(5000));
    for (const char* strip : {"4", "5"}) {
        const auto will = live.WaitFor("openpiste/" + std::string(strip) + "/apparatus/connection",
                                       [](const Received& r) { return IsOnline(r, false); });
        ASSERT_TRUE(will) << strip;
        EXPECT_EQ(json::parse(will->payload), json::parse(OppOfflineWill()));
        EXPECT_EQ(will->qos, 1);
    }
    // And the broker keeps it for whoever looks later.
    Subscriber late(broker_.Port());
    ASSERT_TRUE(late.WaitSubscribed());
    const auto kept = late.WaitFor("openpiste/4/apparatus/connection");
    ASSERT_TRUE(kept);
    EXPECT_TRUE(kept->retain);
    EXPECT_TRUE(IsOnline(*kept, false));
}

// Whoever saw the hub's client ids in one run cannot take a strip's connection over in the
// next: the id has a part of its own each run.
TEST_F(MqttPublisherTest, TheLastRunsClientIdTakesNothingOver) {
    Subscriber live(broker_.Port());
    ASSERT_TRUE(live.WaitSubscribed());
    auto lastRun = MakePublisher();
    lastRun->OnStripChanged(BoutOn("21"), HubChange::Link);
    ASSERT_TRUE(WaitUntil([&] { return lastRun->Connected("21"); }));
    const std::string lastId = lastRun->ClientId("21");
    lastRun.reset();

    auto publisher = MakePublisher();
    HubStrip strip = BoutOn("21");
    publisher->OnStripChanged(strip, HubChange::Link);
    ASSERT_TRUE(WaitUntil([&] { return publisher->Connected("21"); }));
    const std::string id = publisher->ClientId("21");
    EXPECT_NE(id, lastId);
    EXPECT_TRUE(id.starts_with(settings_.clientIdPrefix + "-") && id.ends_with("-21")) << id;
    EXPECT_EQ(id.size(), settings_.clientIdPrefix.size() + 1 + 16 + 3) << id;
    EXPECT_EQ(publisher->ClientId("21"), id);  // one id for the whole run

    const std::string connection = "openpiste/21/apparatus/connection";
    ASSERT_TRUE(live.WaitFor(connection, [](const Received& r) { return IsOnline(r, true); }));
    Intruder intruder(broker_.Port(), lastId);
    ASSERT_TRUE(intruder.WaitConnected());
    // A change after the intruder came goes out on the hub's connection, which is still up.
    strip.bout.Status.ScoreLeft = 14;
    publisher->OnStripChanged(strip, HubChange::Status);
    ASSERT_TRUE(live.WaitFor("openpiste/21/apparatus/score", [](const Received& r) {
        return json::parse(r.payload)["left"]["score"] == 14;
    }));
    EXPECT_TRUE(publisher->Connected("21"));
    EXPECT_TRUE(IsOnline(*live.Last(connection), true));
}

TEST_F(MqttPublisherTest, AClientTakenOverFiveTimesInARowWaitsAndSaysSo) {
    Subscriber live(broker_.Port());
    ASSERT_TRUE(live.WaitSubscribed());
    auto publisher = MakePublisher();
    std::vector<std::string> notices;
    publisher->SetNotice([&](const std::string& label, const std::string& text) {
        EXPECT_EQ(label, "22");
        notices.push_back(text);
    });
    publisher->OnStripChanged(BoutOn("22"), HubChange::Link);
    const std::string id = publisher->ClientId("22");

    const std::string connection = "openpiste/22/apparatus/connection";
    // Whether the strip was marked offline after the `since`th message the display received.
    const auto offlineAfter = [&](std::size_t since) {
        return WaitUntil([&] {
            const std::vector<Received> all = live.All();
            for (std::size_t i = since; i < all.size(); ++i)
                if (all[i].topic == connection && IsOnline(all[i], false)) return true;
            return false;
        });
    };
    // The manual clock stands still: every connection the broker closes was a short one.
    for (int takeover = 1; takeover <= MqttPublisher::kTakeoversBeforeWaiting; ++takeover) {
        SCOPED_TRACE(takeover);
        ASSERT_TRUE(WaitUntil([&] { return publisher->Connected("22"); }));
        ASSERT_TRUE(live.WaitFor(connection, [](const Received& r) { return IsOnline(r, true); }));
        const std::size_t since = live.All().size();
        Intruder intruder(broker_.Port(), id);
        ASSERT_TRUE(intruder.WaitConnected());
        // The hub's connection was closed: its Last Will marked the strip offline (the hub may
        // be back already).
        ASSERT_TRUE(offlineAfter(since));
        if (takeover < MqttPublisher::kTakeoversBeforeWaiting) {
            EXPECT_TRUE(notices.empty());
        }
    }
    ASSERT_TRUE(WaitUntil([&] { return !notices.empty(); }));
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_NE(notices[0].find("5 times in a row"), std::string::npos) << notices[0];
    EXPECT_NE(notices[0].find("30 s"), std::string::npos) << notices[0];
    // The intruders are gone; the hub waits for its clock before it connects again.
    Subscriber later(broker_.Port());
    ASSERT_TRUE(later.WaitSubscribed());
    EXPECT_FALSE(publisher->Connected("22"));

    clock_.Advance(MqttPublisher::kFirstWaitMs);
    ASSERT_TRUE(WaitUntil([&] { return publisher->Connected("22"); }));
    EXPECT_TRUE(live.WaitFor(connection, [](const Received& r) { return IsOnline(r, true); }));
    ASSERT_TRUE(WaitUntil([&] { return notices.size() == 2; }));
    EXPECT_EQ(notices[1], "");
}

TEST_F(MqttPublisherTest, AnotherClientsMessagesOnAStripsTopicsAreReplaced) {
    Subscriber live(broker_.Port());
    ASSERT_TRUE(live.WaitSubscribed());
    auto publisher = MakePublisher();
    std::vector<std::string> notices;
    publisher->SetNotice(
        [&](const std::string&, const std::string& text) { notices.push_back(text); });
    HubStrip strip = BoutOn("23");
    publisher->OnStripChanged(strip, HubChange::Link);
    ASSERT_TRUE(live.WaitFor("vek/23/sheet"));

    const std::string fake = R"({"fake":true})";
    const struct {
        const char* topic;
        bool retain;
        json hubs;  // what the hub's own message holds
    } forged[] = {
        {"openpiste/23/apparatus/score", true, {{"left", {{"score", 6}}}}},
        {"openpiste/23/apparatus/connection", true, {{"online", true}}},
        {"openpiste/23/apparatus/lights", false, {{"left", {{"red", true}}}}},
        {"openpiste/23/software/fencers",
         true,
         {{"left", {{"fencer", {{"name", "PANINI Bruno"}}}}}}},
        {"vek/23/sheet", true, {{"kind", "pool"}}},
    };
    Intruder intruder(broker_.Port(), "someone");
    ASSERT_TRUE(intruder.WaitConnected());
    for (const auto& f : forged) intruder.Publish(f.topic, fake, f.retain);
    ASSERT_TRUE(live.WaitFor("vek/23/sheet", [&](const Received& r) { return r.payload == fake; }));
    // The first is put right at once, the others with it a second later at the most: another
    // hub publishing the same strip is not answered at the broker's pace.
    EXPECT_TRUE(live.WaitFor("openpiste/23/apparatus/score",
                             [&](const Received& r) { return Matches(r, forged[0].hubs); }));
    const auto repaired = [&] {
        for (const auto& f : forged) {
            const auto last = live.Last(f.topic);
            if (!last || !Matches(*last, f.hubs)) return false;
        }
        return true;
    };
    EXPECT_TRUE(WaitUntil([&] {
        clock_.Advance(MqttPublisher::kRepairEveryMs);
        return repaired();
    }));
    // What the broker keeps is the hub's; of the software's topics, which the hub does not
    // keep there, nothing. The sheet comes last of what the broker keeps.
    Subscriber late(broker_.Port());
    ASSERT_TRUE(late.WaitSubscribed());
    ASSERT_TRUE(late.WaitFor("vek/23/sheet"));
    for (const auto& f : forged) {
        SCOPED_TRACE(f.topic);
        const auto kept = late.Last(f.topic);
        if (std::string_view(f.topic).find("software") != std::string_view::npos) {
            EXPECT_FALSE(late.Last(f.topic));
        } else {
            ASSERT_TRUE(kept);
            EXPECT_TRUE(Matches(*kept, f.hubs)) << kept->payload;
        }
    }
    ASSERT_FALSE(notices.empty());
    EXPECT_NE(notices[0].find("another client published"), std::string::npos) << notices[0];
}

TEST(OppMessagesTest, ClockTextAndStateLetter) {
    const struct {
        std::int16_t minutes, seconds, hundredths;
        const char* text;
    } clocks[] = {
        {3, 0, 0, "3:00"},     {1, 29, 0, "1:29"},   {0, 10, 0, "0:10"},
        {0, 9, 50, "0:09.50"}, {0, 7, 5, "0:07.05"}, {0, 0, 0, "0:00.00"},
    };
    for (const auto& c : clocks) {
        EXPECT_EQ(OppClockText(c.minutes, c.seconds, c.hundredths), c.text) << c.text;
    }

    const struct {
        bool linkUp, running;
        const char* rest;
        const char* state;
    } states[] = {
        {false, false, "", "W"},    {true, true, "", "F"},      {true, false, "", "H"},
        {true, false, "0:45", "P"}, {true, false, "0:00", "H"}, {false, true, "0:45", "W"},
    };
    for (const auto& c : states) {
        HubStrip strip;
        strip.linkUp = c.linkUp;
        strip.clockRunning = c.running;
        strip.restText = c.rest;
        EXPECT_STREQ(OppStateOf(strip), c.state) << c.linkUp << " " << c.running << " " << c.rest;
    }
}

}  // namespace
}  // namespace vek
