// The hub's web view on loopback: strips built here go out through the JSON API and the
// WebSocket feed; the clock that paces the frames is a manual one, so no test waits on time.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QWebSocket>
#include <memory>
#include <string>
#include <vector>

#include "base/Scheduler.h"
#include "hub/web/HubWebServer.h"
#include "tests/support/OwnTcpSockets.h"
#include "tests/support/QtTestApp.h"
#include "tests/support/WaitUntil.h"

namespace vek {
namespace {

using testing::WaitUntil;

HubStrip SampleStrip(const std::string& label, int number) {
    HubStrip s;
    s.label = label;
    s.number = number;
    s.linkUp = true;
    s.host = "127.0.0.1";
    s.lastMessageMs = 1000;
    s.seq = 7;
    s.clockRunning = true;
    BoutState& b = s.bout;
    b.Identity.Left.Name = "MARTIN Anna";
    b.Identity.Left.Country = "FRA";
    b.Identity.Left.ClubName = "Lyon";
    b.Identity.Right.Name = "ROSSI Chiara";
    b.Identity.Right.Country = "ITA";
    b.Status.ScoreLeft = 4;
    b.Status.ScoreRight = 12;
    b.Status.CardLeft = CardState::Yellow;
    b.Status.CardRight = CardState::Red;
    b.Status.PriorityRight = true;
    b.Status.Weapon = 1;
    b.Status.FormatPeriods = 3;
    b.Touch.Lamps.LeftValid = true;
    b.Touch.Lamps.RightOffTarget = true;
    b.Clock.Minutes = 2;
    b.Clock.Seconds = 5;
    b.Clock.Period = 2;
    return s;
}

struct Reply {
    int status = 0;
    QByteArray type;
    QByteArray body;
};

// One page's WebSocket, with every frame it received.
class FeedClient {
public:
    FeedClient(std::uint16_t port, const QString& path) {
        QObject::connect(&socket_, &QWebSocket::textMessageReceived, [this](const QString& text) {
            frames.push_back(QJsonDocument::fromJson(text.toUtf8()).object());
        });
        socket_.open(QUrl(QStringLiteral("ws://127.0.0.1:%1%2").arg(port).arg(path)));
    }
    bool WaitFrames(std::size_t count) {
        return WaitUntil([&] { return frames.size() >= count; });
    }
    QWebSocket& Socket() { return socket_; }
    std::vector<QJsonObject> frames;

private:
    QWebSocket socket_;
};

class HubWebTest : public ::testing::Test {
protected:
    HubWebTest() : server_(clock_) {
        TestApp();
        clock_.Advance(1500);
        port_ = server_.Listen(QHostAddress::LocalHost, 0);
    }

    Reply Send(const QByteArray& verb, const QString& path, const QByteArray& body = {}) {
        QNetworkRequest request(QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(port_).arg(path)));
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
        std::unique_ptr<QNetworkReply> reply(network_.sendCustomRequest(request, verb, body));
        EXPECT_TRUE(WaitUntil([&] { return reply->isFinished(); })) << path.toStdString();
        return Reply{reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(),
                     reply->header(QNetworkRequest::ContentTypeHeader).toByteArray(),
                     reply->readAll()};
    }
    Reply Get(const QString& path) { return Send("GET", path); }

    ManualClock clock_;
    HubWebServer server_;
    std::uint16_t port_ = 0;
    QNetworkAccessManager network_;
};

TEST_F(HubWebTest, ApiServesEachStripInOneShape) {
    ASSERT_NE(port_, 0);
    server_.OnStripChanged(SampleStrip("12", 12), HubChange::Status);
    HubStrip quiet;
    quiet.label = "B3";
    quiet.number = 30;
    server_.OnStripChanged(quiet, HubChange::Link);
    server_.OnStripChanged(SampleStrip("2", 2), HubChange::Status);

    const Reply all = Get("/api/strips");
    ASSERT_EQ(all.status, 200);
    const QJsonArray strips = QJsonDocument::fromJson(all.body).array();
    ASSERT_EQ(strips.size(), 3);  // in strip order
    EXPECT_EQ(strips[0].toObject()["strip"], "2");
    const QJsonObject s = strips[1].toObject();
    EXPECT_EQ(s["strip"], "12");
    EXPECT_EQ(s["number"], 12);
    EXPECT_EQ(s["link"], true);
    EXPECT_EQ(s["ageMs"], 500);  // the clock stands at 1500, the last message came at 1000
    EXPECT_EQ(s["seq"], 7);
    EXPECT_EQ(s["weapon"], "epee");
    EXPECT_EQ(s["periods"], 3);
    const QJsonObject clock = s["clock"].toObject();
    EXPECT_EQ(clock["text"], "2:05");
    EXPECT_EQ(clock["period"], 2);
    EXPECT_EQ(clock["running"], true);
    const QJsonObject left = s["left"].toObject();
    const QJsonObject right = s["right"].toObject();
    EXPECT_EQ(left["name"], "MARTIN Anna");
    EXPECT_EQ(left["country"], "FRA");
    EXPECT_EQ(left["club"], "Lyon");
    EXPECT_EQ(right["name"], "ROSSI Chiara");
    EXPECT_EQ(left["score"], 4);
    EXPECT_EQ(right["score"], 12);
    EXPECT_EQ(left["card"], "yellow");
    EXPECT_EQ(right["card"], "red");
    EXPECT_EQ(left["priority"], false);
    EXPECT_EQ(right["priority"], true);
    EXPECT_EQ(left["lamps"].toObject()["valid"], true);
    EXPECT_EQ(left["lamps"].toObject()["offTarget"], false);
    EXPECT_EQ(right["lamps"].toObject()["valid"], false);
    EXPECT_EQ(right["lamps"].toObject()["offTarget"], true);

    const QJsonObject b3 = strips[2].toObject();
    EXPECT_EQ(b3["strip"], "B3");
    EXPECT_EQ(b3["link"], false);
    EXPECT_TRUE(b3["ageMs"].isNull());  // no message yet

    // One strip alone is the same object as in the list.
    const Reply one = Get("/api/strips/12");
    ASSERT_EQ(one.status, 200);
    EXPECT_EQ(QJsonDocument::fromJson(one.body).object(), s);
}

TEST_F(HubWebTest, PagesAndDataHaveTheirTypesAndUnknownPathsAreNotFound) {
    server_.OnStripChanged(SampleStrip("12", 12), HubChange::Status);
    struct Case {
        const char* path;
        int status;
        const char* type;
    };
    const Case cases[] = {
        {"/", 200, "text/html"},
        {"/strip/12", 200, "text/html"},
        {"/overlay/12", 200, "text/html"},
        {"/hub.js", 200, "text/javascript"},
        {"/overview.js", 200, "text/javascript"},
        {"/strip.js", 200, "text/javascript"},
        {"/hub.css", 200, "text/css"},
        {"/api/strips", 200, "application/json"},
        {"/api/strips/12", 200, "application/json"},
        {"/api/strips/13", 404, ""},
        {"/strip", 404, ""},
        {"/ws", 404, ""},  // the feed answers WebSocket requests only
        {"/index.html", 404, ""},
        {"/hub.js/x", 404, ""},
        {"/../CMakeLists.txt", 404, ""},
    };
    for (const Case& c : cases) {
        const Reply r = Get(QString::fromLatin1(c.path));
        EXPECT_EQ(r.status, c.status) << c.path;
        if (c.status != 200) continue;
        EXPECT_TRUE(r.type.startsWith(c.type)) << c.path << ": " << r.type.toStdString();
        // Nothing on a page comes from anywhere but the hub, and no script writes markup.
        for (const char* banned : {"http://", "https://", "innerHTML", "outerHTML",
                                   "insertAdjacentHTML", "document.write"})
            EXPECT_FALSE(r.body.contains(banned)) << c.path << " has " << banned;
    }
}

TEST_F(HubWebTest, APortInUseIsReportedAsAFailure) {
    ASSERT_NE(port_, 0);
    HubWebServer second(clock_);
    EXPECT_EQ(second.Listen(QHostAddress::LocalHost, port_), 0);
}

TEST_F(HubWebTest, MarkupInANameIsServedOnlyAsData) {
    HubStrip strip = SampleStrip("7", 7);
    const std::string evil = "<script>alert('x')</script><img src=x onerror=alert(1)>";
    strip.bout.Identity.Left.Name = evil;
    server_.OnStripChanged(strip, HubChange::Identity);

    const Reply api = Get("/api/strips/7");
    EXPECT_TRUE(api.type.startsWith("application/json"));
    EXPECT_EQ(QJsonDocument::fromJson(api.body).object()["left"].toObject()["name"],
              QString::fromStdString(evil));
    for (const char* page : {"/", "/strip/7", "/overlay/7"}) {
        const Reply r = Get(QString::fromLatin1(page));
        EXPECT_FALSE(r.body.contains("alert(")) << page;
    }
    FeedClient feed(port_, "/ws/7");
    ASSERT_TRUE(feed.WaitFrames(1));
    EXPECT_EQ(feed.frames[0]["strips"].toArray()[0].toObject()["left"].toObject()["name"],
              QString::fromStdString(evil));
}

TEST_F(HubWebTest, FeedSendsTheStateThenEachChange) {
    server_.OnStripChanged(SampleStrip("12", 12), HubChange::Status);
    server_.OnStripChanged(SampleStrip("B3", 3), HubChange::Status);
    FeedClient all(port_, "/ws");
    FeedClient one(port_, "/ws/B3");
    ASSERT_TRUE(all.WaitFrames(1));
    ASSERT_TRUE(one.WaitFrames(1));
    EXPECT_EQ(all.frames[0]["type"], "snapshot");
    EXPECT_EQ(all.frames[0]["strips"].toArray().size(), 2);
    EXPECT_EQ(one.frames[0]["strips"].toArray().size(), 1);

    clock_.Advance(HubWebServer::kFrameMs);
    HubStrip changed = SampleStrip("12", 12);
    changed.bout.Status.ScoreLeft = 5;
    changed.seq = 8;
    server_.OnStripChanged(changed, HubChange::Status);
    ASSERT_TRUE(all.WaitFrames(2));
    EXPECT_EQ(all.frames[1]["type"], "update");
    const QJsonArray strips = all.frames[1]["strips"].toArray();
    ASSERT_EQ(strips.size(), 1);
    EXPECT_EQ(strips[0].toObject()["left"].toObject()["score"], 5);
    EXPECT_EQ(strips[0].toObject()["seq"], 8);

    // The page of strip B3 hears of B3 alone.
    changed.label = "B3";
    server_.OnStripChanged(changed, HubChange::Status);
    ASSERT_TRUE(one.WaitFrames(2));
    EXPECT_EQ(one.frames[1]["strips"].toArray()[0].toObject()["strip"], "B3");
    EXPECT_EQ(one.frames.size(), 2u);
}

TEST_F(HubWebTest, ClockChangesAreCoalescedAndTheLastOneArrives) {
    HubStrip strip = SampleStrip("12", 12);
    server_.OnStripChanged(strip, HubChange::Status);
    FeedClient feed(port_, "/ws");
    ASSERT_TRUE(feed.WaitFrames(1));

    // 300 clock messages over 60 ms, a few of them at the same instant.
    constexpr int kChanges = 300;
    for (int i = 1; i <= kChanges; ++i) {
        strip.seq = 100 + i;
        strip.bout.Clock.Hundredths = static_cast<std::int16_t>(i % 100);
        server_.OnStripChanged(strip, HubChange::Clock);
        if (i % 5 == 0) clock_.Advance(1);
    }
    clock_.Advance(HubWebServer::kFrameMs);  // the last held change is due now
    ASSERT_TRUE(WaitUntil([&] {
        return !feed.frames.empty() &&
               feed.frames.back()["strips"].toArray()[0].toObject()["seq"] == 100 + kChanges;
    }));
    // 77 ms at one frame per kFrameMs at most, and the first may go at once.
    EXPECT_LE(feed.frames.size(), 1u + 1u + 77u / HubWebServer::kFrameMs);
    EXPECT_GE(feed.frames.size(), 3u);
}

TEST_F(HubWebTest, TouchGoesOutAtOnceInABurstOfClockChanges) {
    HubStrip strip = SampleStrip("12", 12);
    strip.bout.Touch.Lamps = LampState{};
    server_.OnStripChanged(strip, HubChange::Status);
    FeedClient feed(port_, "/ws/12");
    ASSERT_TRUE(feed.WaitFrames(1));

    clock_.Advance(HubWebServer::kFrameMs);
    strip.seq = 50;
    server_.OnStripChanged(strip, HubChange::Clock);  // goes out, the next ones wait
    ASSERT_TRUE(feed.WaitFrames(2));
    for (int i = 0; i < 20; ++i) {
        ++strip.seq;
        server_.OnStripChanged(strip, HubChange::Clock);
    }
    strip.bout.Touch.Lamps.RightValid = true;
    ++strip.seq;
    server_.OnStripChanged(strip, HubChange::Lamps);
    // The manual clock stands still, so only a frame sent at once can arrive.
    ASSERT_TRUE(feed.WaitFrames(3));
    const QJsonObject s = feed.frames[2]["strips"].toArray()[0].toObject();
    EXPECT_EQ(s["right"].toObject()["lamps"].toObject()["valid"], true);
    EXPECT_EQ(s["seq"], static_cast<qint64>(strip.seq));
}

// A touch's frame that follows a clock frame must not wait on the page's acknowledgement of
// it, which the page's system may hold back for some 40 ms.
TEST_F(HubWebTest, EachPageConnectionPutsAFrameOnTheWireAtOnce) {
    server_.OnStripChanged(SampleStrip("12", 12), HubChange::Status);
    FeedClient overview(port_, "/ws");
    FeedClient board(port_, "/ws/12");
    ASSERT_TRUE(overview.WaitFrames(1));
    ASSERT_TRUE(board.WaitFrames(1));
    ASSERT_EQ(Get("/api/strips").status, 200);
    std::vector<testing::OwnTcpSocket> served;
    for (const auto& socket : testing::OwnTcpSockets())
        if (socket.localPort == port_) served.push_back(socket);
    ASSERT_GE(served.size(), 2u);
    for (const auto& socket : served) EXPECT_TRUE(testing::SendsAtOnce(socket.descriptor));
}

TEST_F(HubWebTest, APageThatStopsReadingIsNotBuriedInFrames) {
    HubStrip strip = SampleStrip("12", 12);
    strip.bout.Identity.Left.Name = std::string(8000, 'N');  // frames of some 8 kB
    server_.OnStripChanged(strip, HubChange::Status);
    FeedClient feed(port_, "/ws");
    ASSERT_TRUE(feed.WaitFrames(1));

    // Without the event loop nothing leaves the hub: 300 touches, each sent at once, would be
    // 2.4 MB queued for a page that reads nothing meanwhile.
    constexpr int kTouches = 300;
    for (int i = 1; i <= kTouches; ++i) {
        strip.seq = 1000 + i;
        strip.bout.Touch.Lamps.LeftValid = i % 2 == 1;
        server_.OnStripChanged(strip, HubChange::Lamps);
    }
    // Once the page caught up, the held change goes out with the current state.
    ASSERT_TRUE(WaitUntil([&] {
        clock_.Advance(HubWebServer::kFrameMs);
        return feed.frames.back()["strips"].toArray()[0].toObject()["seq"] == 1000 + kTouches;
    }));
    EXPECT_LT(feed.frames.size(), 1u + kTouches / 4);
}

TEST_F(HubWebTest, NothingABrowserSendsChangesAnything) {
    server_.OnStripChanged(SampleStrip("12", 12), HubChange::Status);
    const Reply before = Get("/api/strips");
    FeedClient feed(port_, "/ws");
    ASSERT_TRUE(feed.WaitFrames(1));

    const QByteArray body = R"({"strip":"12","left":{"score":15,"name":"X"}})";
    for (const QByteArray verb : {"POST", "PUT", "DELETE", "PATCH"})
        for (const char* path : {"/api/strips", "/api/strips/12", "/strip/12", "/"}) {
            const Reply r = Send(verb, QString::fromLatin1(path), body);
            EXPECT_GE(r.status, 400) << verb.toStdString() << " " << path;
        }
    feed.Socket().sendTextMessage(QString::fromUtf8(body));
    feed.Socket().sendBinaryMessage(body);
    // A second page connecting after the messages gets the state as it was.
    FeedClient later(port_, "/ws");
    ASSERT_TRUE(later.WaitFrames(1));
    EXPECT_EQ(later.frames[0]["strips"], feed.frames[0]["strips"]);
    EXPECT_EQ(Get("/api/strips").body, before.body);
    EXPECT_EQ(feed.frames.size(), 1u);
    EXPECT_EQ(feed.Socket().state(), QAbstractSocket::ConnectedState);
}

}  // namespace
}  // namespace vek
