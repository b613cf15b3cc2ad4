// The web view against clients that are not browsers, as anyone on the venue's network may run:
// each probe ends with its connection closed, the hub's memory grows by little more than what
// one client may hold, and a normal request is answered while the probe runs and after it. The
// clock is a manual one: a deadline passes when a test moves it on.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/select.h>

#if defined(__SANITIZE_ADDRESS__)
#define VEK_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VEK_ASAN 1
#endif
#endif
#if VEK_ASAN
#include <sanitizer/allocator_interface.h>
#endif

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QWebSocket>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "base/Scheduler.h"
#include "hub/web/HubWebServer.h"
#include "tests/hub_web/RawClient.h"
#include "tests/support/OwnTcpSockets.h"
#include "tests/support/QtTestApp.h"
#include "tests/support/WaitUntil.h"

namespace vek {
namespace {

using testing::RawClient;
using testing::WaitUntil;
using testing::WsFrame;

// What each probe sends at most, and how much the hub's memory may grow meanwhile: a few
// connections' buffers, far below what the probe sends.
constexpr std::uint64_t kProbeBytes = 16 * 1024 * 1024;
constexpr long kGrowthKb = 4 * 1024;

// The most memory the process held over a probe. Under the address sanitizer, whose quarantine
// keeps freed blocks resident for a while, the blocks allocated and not freed, as often as the
// probe looks; else the peak of resident memory (VmHWM), which the kernel keeps.
class PeakMemory {
public:
    PeakMemory() {
#if VEK_ASAN
        start_ = peak_ = Now();
#else
        QFile clear("/proc/self/clear_refs");
        if (clear.open(QIODevice::WriteOnly)) clear.write("5");  // the peak from now on
        start_ = Now();
#endif
    }
    void Look() {
#if VEK_ASAN
        peak_ = std::max(peak_, Now());
#endif
    }
    long GrowthKb() {
#if VEK_ASAN
        Look();
        return peak_ - start_;
#else
        return Now() - start_;
#endif
    }

private:
    static long Now() {
#if VEK_ASAN
        return static_cast<long>(__sanitizer_get_current_allocated_bytes() / 1024);
#else
        QFile status("/proc/self/status");
        if (!status.open(QIODevice::ReadOnly)) return -1;
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ')[0].toLong();
        return -1;
#endif
    }
    long start_ = 0;
    long peak_ = 0;
};

std::string Repeated(const std::string& piece, std::size_t bytes) {
    std::string all;
    while (all.size() < bytes) all += piece;
    return all;
}

// The value of header `name` in an answer, "" when it has none.
std::string HeaderOf(const std::string& answer, const std::string& name) {
    const auto end = answer.find("\r\n\r\n");
    const auto at = answer.find("\r\n" + name + ": ");
    if (at == std::string::npos || at > end) return {};
    const auto from = at + 4 + name.size();
    return answer.substr(from, answer.find("\r\n", from) - from);
}

class HubWebGuardTest : public ::testing::Test {
protected:
    HubWebGuardTest() {
        TestApp();
        Start({});
    }

    void Start(WebSettings settings) {
        server_.reset();
        server_ = std::make_unique<HubWebServer>(clock_, std::move(settings));
        port_ = server_->Listen(QHostAddress::LocalHost, 0);
        for (const char* label : {"1", "2", "3"}) {
            HubStrip strip;
            strip.label = label;
            strip.number = std::stoi(label);
            strip.linkUp = true;
            strip.bout.Identity.Left.Name = "MARTIN Anna";
            strip.bout.Identity.Right.Name = "ROSSI Chiara";
            server_->OnStripChanged(strip, HubChange::Status);
        }
    }

    bool NormalRequestAnswered() {
        return RawClient::Get(port_, "/api/strips").rfind("HTTP/1.1 200 OK", 0) == 0;
    }

    // Sends `bulk` over `probe` again and again, up to kProbeBytes: the hub closes the
    // connection on the way, its memory stays within bounds, and it answers a normal request
    // while the probe's connection is open and after it.
    void ExpectBounded(RawClient& probe, const std::string& bulk) {
        ASSERT_TRUE(probe.Connected());
        EXPECT_TRUE(NormalRequestAnswered()) << "while the probe runs";
        PeakMemory memory;
        const std::uint64_t sent = probe.SendRepeated(bulk, kProbeBytes, [&] { memory.Look(); });
        EXPECT_TRUE(probe.WaitClosed()) << "sent " << sent;
        EXPECT_LT(sent, kProbeBytes);
        EXPECT_LT(memory.GrowthKb(), kGrowthKb) << "sent " << sent;
        EXPECT_TRUE(NormalRequestAnswered()) << "after the probe";
    }

    ManualClock clock_;
    std::unique_ptr<HubWebServer> server_;
    std::uint16_t port_ = 0;
};

TEST_F(HubWebGuardTest, AHeaderThatNeverEndsIsRefused) {
    RawClient probe(port_);
    probe.Send("GET / HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Long: ");
    ExpectBounded(probe, std::string(64 * 1024, 'a'));
    EXPECT_EQ(probe.Received().rfind("HTTP/1.1 431", 0), 0u) << probe.Received();
}

TEST_F(HubWebGuardTest, ABodyIsRefusedAsItsHeadersEnd) {
    for (const char* head : {"POST /api/strips HTTP/1.1\r\nContent-Length: 16777216\r\n\r\n",
                             "GET / HTTP/1.1\r\nContent-Length: 16777216\r\n\r\n",
                             "PUT / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n"}) {
        SCOPED_TRACE(head);
        RawClient probe(port_);
        probe.Send(head);
        ExpectBounded(probe, std::string(64 * 1024, 'b'));
        EXPECT_EQ(probe.Received().rfind("HTTP/1.1 413", 0), 0u) << probe.Received();
    }
}

TEST_F(HubWebGuardTest, APageMaySendOnlySmallMessages) {
    {
        SCOPED_TRACE("a message in fragments that never ends");
        RawClient probe(port_);
        ASSERT_TRUE(probe.Upgrade("/ws"));
        probe.Send(WsFrame(0x1, std::string(1024, 'x'), false));
        ExpectBounded(probe, Repeated(WsFrame(0x0, std::string(1024, 'x'), false), 64 * 1024));
    }
    {
        SCOPED_TRACE("one frame of 16 MB");
        RawClient probe(port_);
        ASSERT_TRUE(probe.Upgrade("/ws"));
        probe.Send(WsFrame(0x2, "", true, true, kProbeBytes));
        ExpectBounded(probe, std::string(64 * 1024, 'y'));
    }
}

TEST_F(HubWebGuardTest, APingFloodWhosePongsAreNeverReadIsClosed) {
    RawClient probe(port_, "127.0.0.1", 4096);
    ASSERT_TRUE(probe.Upgrade("/ws"));
    ExpectBounded(probe, Repeated(WsFrame(0x9, std::string(125, 'p')), 64 * 1024));
}

TEST_F(HubWebGuardTest, RequestsWhoseAnswersAreNeverReadAreClosed) {
    RawClient probe(port_, "127.0.0.1", 4096);
    ExpectBounded(probe,
                  Repeated("GET /api/strips HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n", 64 * 1024));
}

TEST_F(HubWebGuardTest, AnUnmaskedFrameClosesTheConnection) {
    RawClient page(port_);
    ASSERT_TRUE(page.Upgrade("/ws"));
    ASSERT_TRUE(page.Send(WsFrame(0x1, "{\"strip\":\"1\"}", true, false)));
    ASSERT_TRUE(page.WaitClosed());
    // The close frame says why: 1002, a protocol error.
    EXPECT_NE(page.Received().find("\x88\x10\x03\xea"
                                   "unmasked frame"),
              std::string::npos);
    EXPECT_TRUE(NormalRequestAnswered());
}

TEST_F(HubWebGuardTest, FramesSentBeforeTheAnswerCloseTheConnection) {
    RawClient page(port_);
    page.Send(
        "GET /ws HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
        "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n\r\n" +
        WsFrame(0x1, "early"));
    EXPECT_TRUE(page.WaitClosed());
    EXPECT_TRUE(WaitUntil([&] { return server_->Connections() == 0; }));
}

TEST_F(HubWebGuardTest, ConnectionsAreCountedPerAddressAndInTotal) {
    WebSettings settings;
    settings.limits.maxConnections = 12;
    settings.limits.maxConnectionsPerAddress = 8;
    Start(settings);
    const auto closedOf = [](std::vector<std::unique_ptr<RawClient>>& clients) {
        int count = 0;
        for (auto& client : clients) {
            client->Read();
            count += client->Closed() ? 1 : 0;
        }
        return count;
    };
    RawClient page(port_, "127.0.0.4");
    ASSERT_TRUE(page.Upgrade("/ws/1"));
    // One address may keep 8.
    std::vector<std::unique_ptr<RawClient>> first;
    for (int i = 0; i < 10; ++i) first.push_back(std::make_unique<RawClient>(port_, "127.0.0.1"));
    ASSERT_TRUE(WaitUntil([&] { return closedOf(first) == 2; }));
    ASSERT_TRUE(WaitUntil([&] { return server_->Connections() == 9; }));

    // Later, another address: a request on its way, and two connections that ask nothing.
    clock_.Advance(1);
    RawClient asking(port_, "127.0.0.3");
    asking.Send("GET /api/strips HTTP/1.1\r\n");
    std::vector<std::unique_ptr<RawClient>> later;
    for (int i = 0; i < 2; ++i) later.push_back(std::make_unique<RawClient>(port_, "127.0.0.3"));
    ASSERT_TRUE(WaitUntil([&] { return server_->Connections() == 12; }));

    // Every connection is taken: a new client still has its answer, in place of a connection
    // of those that have waited longest without asking anything.
    EXPECT_TRUE(NormalRequestAnswered());
    EXPECT_TRUE(WaitUntil([&] { return closedOf(first) == 3; }));
    EXPECT_EQ(closedOf(later), 0);
    asking.Read();
    EXPECT_FALSE(asking.Closed());

    // The request that does not end, and the connections that ask nothing, go at the deadline;
    // the page stays.
    clock_.Advance(settings.limits.requestMs);
    EXPECT_TRUE(asking.WaitClosed());
    EXPECT_TRUE(WaitUntil([&] { return closedOf(first) == 10 && closedOf(later) == 2; }));
    EXPECT_TRUE(WaitUntil([&] { return server_->Connections() == 1; }));
    page.Read();
    EXPECT_FALSE(page.Closed());
}

TEST_F(HubWebGuardTest, AClientHasItsTimeForEachRequest) {
    RawClient client(port_);
    for (const char* path : {"/hub.css", "/hub.js", "/strip.js"}) {
        clock_.Advance(WebLimits{}.requestMs - 1);
        ASSERT_TRUE(
            client.Send(std::string("GET ") + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"));
        ASSERT_TRUE(client.WaitFor(path[5] == 'c' ? "text/css" : "text/javascript")) << path;
    }
    clock_.Advance(WebLimits{}.requestMs);
    EXPECT_TRUE(client.WaitClosed());
}

TEST_F(HubWebGuardTest, APageThatTakesNoFrameForLongIsClosed) {
    RawClient page(port_, "127.0.0.1", 4096);
    ASSERT_TRUE(page.Upgrade("/ws/1"));
    HubStrip strip;
    strip.label = "1";
    strip.number = 1;
    strip.bout.Identity.Left.Name = std::string(8000, 'N');
    // Touches until the frames wait for the page, then the page still reads nothing.
    for (int i = 0; i < 400; ++i) {
        strip.bout.Touch.Lamps.LeftValid = i % 2 == 0;
        server_->OnStripChanged(strip, HubChange::Lamps);
        QCoreApplication::processEvents();
    }
    for (int ms = 0; ms <= HubWebServer::kStuckPageMs; ms += 1000) clock_.Advance(1000);
    EXPECT_TRUE(WaitUntil([&] { return server_->Connections() == 0; }));
}

TEST_F(HubWebGuardTest, EveryAnswerCarriesTheSecurityHeaders) {
    const struct {
        const char* request;
        const char* status;
        const char* frameAncestors;
    } cases[] = {
        {"GET / HTTP/1.1", "200", "'none'"},
        {"GET /strip/1 HTTP/1.1", "200", "'none'"},
        {"GET /overlay/1 HTTP/1.1", "200", "*"},
        {"GET /hub.js HTTP/1.1", "200", "'none'"},
        {"GET /api/strips/2 HTTP/1.1", "200", "'none'"},
        {"GET /api/strips/9 HTTP/1.1", "404", "'none'"},
        {"GET /overlay/ HTTP/1.1", "404", "'none'"},
        {"GET /ws HTTP/1.1", "404", "'none'"},
        {"GET /../etc/passwd HTTP/1.1", "404", "'none'"},
        {"HEAD / HTTP/1.1", "405", "'none'"},
        {"DELETE /api/strips HTTP/1.1", "405", "'none'"},
        {"BREW / HTTP/1.1", "405", "'none'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.request);
        RawClient client(port_);
        client.Send(std::string(c.request) + "\r\nHost: 127.0.0.1\r\n\r\n");
        ASSERT_TRUE(client.WaitAnswer());
        const std::string& answer = client.Received();
        EXPECT_EQ(answer.substr(9, 3), c.status);
        EXPECT_NE(HeaderOf(answer, "Content-Security-Policy")
                      .find(std::string("frame-ancestors ") + c.frameAncestors),
                  std::string::npos);
        EXPECT_EQ(HeaderOf(answer, "X-Content-Type-Options"), "nosniff");
        EXPECT_EQ(HeaderOf(answer, "Referrer-Policy"), "no-referrer");
        EXPECT_EQ(HeaderOf(answer, "X-Frame-Options"),
                  std::string(c.frameAncestors) == "'none'" ? "DENY" : "");
    }
}

TEST_F(HubWebGuardTest, TheOverlayMayBeFramedAsSetOnly) {
    const struct {
        const char* setting;
        const char* frameOptions;
    } cases[] = {
        {"'self'", "SAMEORIGIN"},
        {"'none'", "DENY"},
        {"https://mixer.example.org 'self'", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.setting);
        WebSettings settings;
        settings.overlayFrameAncestors = c.setting;
        Start(settings);
        const std::string overlay = RawClient::Get(port_, "/overlay/1");
        const std::string policy = HeaderOf(overlay, "Content-Security-Policy");
        EXPECT_TRUE(policy.ends_with(std::string("; frame-ancestors ") + c.setting)) << policy;
        EXPECT_EQ(HeaderOf(overlay, "X-Frame-Options"), c.frameOptions);
        EXPECT_EQ(HeaderOf(RawClient::Get(port_, "/strip/1"), "X-Frame-Options"), "DENY");
    }
}

TEST_F(HubWebGuardTest, TheFeedTakesThePagesItIsSetTo) {
    const std::vector<QByteArray> byDefault = WebSettings{}.feedOrigins;
    const struct {
        std::vector<QByteArray> allowed;
        const char* headers;
        const char* status;
    } cases[] = {
        {byDefault, "", "101"},
        {byDefault, "Origin: http://127.0.0.1\r\n", "101"},
        {byDefault, "Origin: HTTP://127.0.0.1\r\n", "101"},
        {byDefault, "Origin: http://evil.example\r\n", "403"},
        {byDefault, "Origin: http://127.0.0.1.evil.example\r\n", "403"},
        {byDefault, "Origin: null\r\n", "403"},
        {{"self"}, "", "403"},
        {{"self"}, "Origin: http://127.0.0.1\r\n", "101"},
        {{"http://mixer.local:8000"}, "Origin: http://mixer.local:8000\r\n", "101"},
        {{"http://mixer.local:8000"}, "Origin: http://127.0.0.1\r\n", "403"},
        {{"*"}, "Origin: http://evil.example\r\n", "101"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.headers);
        WebSettings settings;
        settings.feedOrigins = c.allowed;
        Start(settings);
        RawClient page(port_);
        page.Upgrade("/ws", c.headers);
        ASSERT_TRUE(page.WaitFor("\r\n\r\n"));
        EXPECT_EQ(page.Received().substr(9, 3), c.status) << page.Received();
        // The hub never tells a browser that another site may read its answers.
        const std::string allowOrigin = HeaderOf(page.Received(), "Access-Control-Allow-Origin");
        EXPECT_TRUE(allowOrigin.empty() || std::string(c.status) == "101") << allowOrigin;
    }
}

TEST_F(HubWebGuardTest, AWebSocketRequestTheFeedCannotTakeIsAnswered) {
    const struct {
        const char* path;
        const char* headers;
        const char* status;
    } cases[] = {
        {"/", "", "404"},
        {"/ws/1/x", "", "404"},
        {"/api/strips", "", "404"},
    };
    for (const auto& c : cases) {
        RawClient page(port_);
        page.Upgrade(c.path, c.headers);
        EXPECT_EQ(page.Received().substr(9, 3), c.status) << c.path;
        EXPECT_EQ(HeaderOf(page.Received(), "X-Content-Type-Options"), "nosniff") << c.path;
        EXPECT_TRUE(page.WaitClosed()) << c.path;
    }
    RawClient old(port_);
    old.Send(
        "GET /ws HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
        "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 8\r\n\r\n");
    ASSERT_TRUE(old.WaitAnswer());
    EXPECT_EQ(old.Received().substr(9, 3), "426");
    EXPECT_EQ(HeaderOf(old.Received(), "Sec-WebSocket-Version"), "13");
}

TEST_F(HubWebGuardTest, TheOverviewFeedCarriesTheNotices) {
    server_->SetNotice("mqtt 2", "strip 2: waiting");
    const auto messages = [](QWebSocket& socket, std::vector<QJsonObject>& into) {
        QObject::connect(&socket, &QWebSocket::textMessageReceived, [&into](const QString& text) {
            into.push_back(QJsonDocument::fromJson(text.toUtf8()).object());
        });
    };
    QWebSocket overview, board;
    std::vector<QJsonObject> overviewFrames, boardFrames;
    messages(overview, overviewFrames);
    messages(board, boardFrames);
    overview.open(QUrl(QStringLiteral("ws://127.0.0.1:%1/ws").arg(port_)));
    board.open(QUrl(QStringLiteral("ws://127.0.0.1:%1/ws/1").arg(port_)));
    ASSERT_TRUE(WaitUntil([&] { return !overviewFrames.empty() && !boardFrames.empty(); }));
    EXPECT_EQ(overviewFrames[0]["notices"], QJsonArray({"strip 2: waiting"}));
    EXPECT_FALSE(boardFrames[0].contains("notices"));

    server_->SetNotice("mqtt 1", "strip 1: waiting");
    ASSERT_TRUE(WaitUntil([&] { return overviewFrames.size() == 2; }));
    EXPECT_EQ(overviewFrames[1]["type"], "notices");
    EXPECT_EQ(overviewFrames[1]["notices"], QJsonArray({"strip 1: waiting", "strip 2: waiting"}));
    server_->SetNotice("mqtt 2", "");
    ASSERT_TRUE(WaitUntil([&] { return overviewFrames.size() == 3; }));
    EXPECT_EQ(overviewFrames[2]["notices"], QJsonArray({"strip 1: waiting"}));
    EXPECT_EQ(boardFrames.size(), 1u);
}

TEST(WebLimitsTest, ConnectionsFitTheLimitOfOpenFiles) {
    const struct {
        std::uint64_t openFiles, otherFiles;
        int connections;
    } cases[] = {
        {1024, 0, 512},    // a few strips: the web view's own bound
        {1024, 800, 160},  // a hundred strips with their broker clients and recordings
        {1024, 1000, 16},  // the rest of the hub takes nearly all: a few still
        {1024, 5000, 16}, {65536, 800, 512},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ConnectionsWithin(c.openFiles, c.otherFiles), c.connections)
            << c.openFiles << " " << c.otherFiles;
}

// The broker clients wait with select(), which takes no descriptor from FD_SETSIZE up: the web
// view's connections keep to the descriptors above it when the limit of open files allows.
TEST_F(HubWebGuardTest, ConnectionsLeaveTheLowDescriptorsToTheBrokerClients) {
    rlimit limit{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &limit), 0);
    if (limit.rlim_max < 2 * FD_SETSIZE) GTEST_SKIP() << "the limit of open files is too low";
    const rlimit before = limit;
    limit.rlim_cur = 2 * FD_SETSIZE;
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &limit), 0);
    {
        RawClient client(port_);
        ASSERT_TRUE(WaitUntil([&] { return server_->Connections() == 1; }));
        bool found = false;
        for (const auto& socket : testing::OwnTcpSockets()) {
            if (socket.localPort != port_) continue;
            found = true;
            EXPECT_GE(socket.descriptor, FD_SETSIZE);
        }
        EXPECT_TRUE(found);
    }
    ::setrlimit(RLIMIT_NOFILE, &before);
}

}  // namespace
}  // namespace vek
