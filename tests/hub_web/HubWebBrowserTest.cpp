// The hub's pages in a real browser: a headless chromium loads them from a web view of the
// test's own and reads back what a viewer sees (the text and the classes of the elements) as the
// strips change, beside what the page's script received.
#include <gtest/gtest.h>

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <ostream>
#include <string>

#include "base/qt/QtScheduler.h"
#include "hub/web/HubWebServer.h"
#include "tests/hub_web/HeadlessBrowser.h"
#include "tests/support/QtTestApp.h"

// What the page answered, readable in a failure message.
void PrintTo(const QJsonValue& value, std::ostream* out) {
    const QByteArray json = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    *out << json.mid(1, json.size() - 2).toStdString();  // without the array around it
}

namespace vek {
namespace {

using testing::HeadlessBrowser;

HubStrip FencingStrip(const std::string& label, int number, const std::string& left,
                      const std::string& right) {
    HubStrip s;
    s.label = label;
    s.number = number;
    s.linkUp = true;
    s.seq = 1;
    s.bout.Identity.Left.Name = left;
    s.bout.Identity.Left.Country = "FRA";
    s.bout.Identity.Right.Name = right;
    s.bout.Identity.Right.Country = "ITA";
    s.bout.Status.ScoreLeft = 3;
    s.bout.Status.ScoreRight = 2;
    s.bout.Status.FormatPeriods = 3;
    s.bout.Clock.Minutes = 2;
    s.bout.Clock.Seconds = 41;
    s.bout.Clock.Period = 1;
    return s;
}

QString Js(const std::string& text) {
    return HeadlessBrowser::JsString(QString::fromStdString(text));
}

class HubWebBrowserTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (HeadlessBrowser::Program().isEmpty())
            GTEST_SKIP() << "chromium is not installed (scripts/deps.sh installs it)";
        port_ = server_.Listen(QHostAddress::LocalHost, 0);
        ASSERT_NE(port_, 0);
        ASSERT_TRUE(browser_.Start()) << browser_.Error().toStdString();
    }

    void Publish(HubStrip& strip, HubChange change) {
        ++strip.seq;
        strip.lastMessageMs = clock_.NowMs();
        server_.OnStripChanged(strip, change);
    }

    // Opens `path` and waits until the page's feed is up and has sent the state.
    ::testing::AssertionResult Load(const QString& path) {
        if (!browser_.Open(QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(port_).arg(path))))
            return ::testing::AssertionFailure() << browser_.Error().toStdString();
        if (!browser_.WaitFor("window.vekTest && vekTest.connected && vekTest.frames > 0"))
            return ::testing::AssertionFailure() << path.toStdString() << ": no feed";
        return ::testing::AssertionSuccess();
    }

    // The text of the first element matching `selector`, null when there is none.
    QJsonValue Text(const QString& selector) {
        return browser_.Evaluate(
            QStringLiteral("(e => e ? e.textContent : null)(document.querySelector(%1))")
                .arg(HeadlessBrowser::JsString(selector)));
    }

    // Waits until the element shows `expected`; on failure says what it showed.
    ::testing::AssertionResult ShowsText(const QString& selector, const std::string& expected) {
        const QString test = QStringLiteral(
                                 "(e => !!e && e.textContent === %2)"
                                 "(document.querySelector(%1))")
                                 .arg(HeadlessBrowser::JsString(selector), Js(expected));
        if (browser_.WaitFor(test)) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << selector.toStdString() << " shows "
               << Text(selector).toVariant().toString().toStdString() << ", not " << expected;
    }

    // Waits until the element has class `cls`, or has it not.
    ::testing::AssertionResult HasClass(const QString& selector, const char* cls, bool on = true) {
        const QString test =
            QStringLiteral(
                "(e => !!e && e.classList.contains('%2') === %3)"
                "(document.querySelector(%1))")
                .arg(HeadlessBrowser::JsString(selector), cls, on ? "true" : "false");
        if (browser_.WaitFor(test)) return ::testing::AssertionSuccess();
        const QJsonValue classes = browser_.Evaluate(QStringLiteral("(e => e ? e.className : null)"
                                                                    "(document.querySelector(%1))")
                                                         .arg(HeadlessBrowser::JsString(selector)));
        return ::testing::AssertionFailure()
               << selector.toStdString() << (on ? " lacks " : " keeps ") << cls
               << " (classes: " << classes.toVariant().toString().toStdString() << ")";
    }

    std::string Style(const QString& selector, const char* property) {
        return browser_
            .Evaluate(QStringLiteral("getComputedStyle(document.querySelector(%1)).%2")
                          .arg(HeadlessBrowser::JsString(selector), property))
            .toString()
            .toStdString();
    }

    QApplication& app_ = TestApp();  // before anything of Qt's below
    QtScheduler clock_;
    HubWebServer server_{clock_};
    std::uint16_t port_ = 0;
    HeadlessBrowser browser_;
};

TEST_F(HubWebBrowserTest, OverviewShowsEveryStripAndFollowsTheirChanges) {
    HubStrip one = FencingStrip("1", 1, "MARTIN Anna", "ROSSI Chiara");
    HubStrip two = FencingStrip("2", 2, "KOWALSKA Zofia", "SCHMIDT Lena");
    HubStrip b3 = FencingStrip("B3", 23, "KIM Seo-yeon", "SILVA Beatriz");
    for (HubStrip* s : {&b3, &one, &two}) Publish(*s, HubChange::Identity);
    ASSERT_TRUE(Load("/"));

    // One tile a strip, in strip order, each with its own names and score.
    ASSERT_TRUE(browser_.WaitFor("document.querySelectorAll('.tile').length === 3"));
    EXPECT_EQ(
        browser_.Evaluate("[...document.querySelectorAll('.tile')].map(t => t.dataset.strip)"),
        QJsonArray({"1", "2", "B3"}));
    EXPECT_TRUE(ShowsText(".tile[data-strip='2'] .row-left .name", "KOWALSKA Zofia"));
    EXPECT_TRUE(ShowsText(".tile[data-strip='2'] .row-right .name", "SCHMIDT Lena"));
    EXPECT_TRUE(ShowsText(".tile[data-strip='B3'] .row-left .name", "KIM Seo-yeon"));
    EXPECT_TRUE(ShowsText(".tile[data-strip='B3'] .label", "Strip B3"));
    EXPECT_TRUE(ShowsText(".tile[data-strip='2'] .row-left .score", "3"));
    EXPECT_TRUE(ShowsText(".tile[data-strip='2'] .row-clock .clock", "2:41"));
    EXPECT_TRUE(ShowsText("#feed", "live"));

    // A new bout on strip 2 and a touch on it.
    two.bout.Identity.Left.Name = "NOVAK Petra";
    two.bout.Identity.Right.Name = "ANDERSEN Freja";
    Publish(two, HubChange::Identity);
    two.bout.Status.ScoreLeft = 0;
    two.bout.Status.ScoreRight = 1;
    Publish(two, HubChange::Status);
    EXPECT_TRUE(ShowsText(".tile[data-strip='2'] .row-left .name", "NOVAK Petra"));
    EXPECT_TRUE(ShowsText(".tile[data-strip='2'] .row-right .name", "ANDERSEN Freja"));
    EXPECT_TRUE(ShowsText(".tile[data-strip='2'] .row-left .score", "0"));
    EXPECT_TRUE(ShowsText(".tile[data-strip='2'] .row-right .score", "1"));
    EXPECT_EQ(browser_.Evaluate("vekTest.strips['2'].right.score"), 1);
    // The others stay as they were.
    EXPECT_EQ(Text(".tile[data-strip='1'] .row-left .name"), "MARTIN Anna");

    // Strip B3's machine goes quiet: its tile says so, the others stay up.
    EXPECT_TRUE(ShowsText(".tile[data-strip='B3'] .link", "link up"));
    b3.linkUp = false;
    Publish(b3, HubChange::Link);
    EXPECT_TRUE(HasClass(".tile[data-strip='B3']", "down"));
    EXPECT_TRUE(ShowsText(".tile[data-strip='B3'] .link", "link down"));
    EXPECT_TRUE(HasClass(".tile[data-strip='1']", "down", false));
    EXPECT_EQ(browser_.Evaluate("vekTest.strips['B3'].link"), false);
}

TEST_F(HubWebBrowserTest, BoardLightsTheLampForATouchAndFollowsTheClock) {
    HubStrip strip = FencingStrip("4", 4, "SZABO Eszter", "JOHANSSON Ebba");
    Publish(strip, HubChange::Identity);
    ASSERT_TRUE(Load("/strip/4"));
    EXPECT_TRUE(ShowsText("#left .name", "SZABO Eszter"));
    EXPECT_TRUE(ShowsText("#right .name", "JOHANSSON Ebba"));
    EXPECT_TRUE(ShowsText("#middle .clock", "2:41"));
    const std::string dark = Style("#left .lamp", "backgroundColor");
    EXPECT_TRUE(HasClass("#left .lamp", "valid", false));

    // The clock runs down, then a touch on the left stops it and lights the left lamp alone.
    strip.clockRunning = true;
    for (int seconds : {40, 39, 38}) {
        strip.bout.Clock.Seconds = static_cast<std::int16_t>(seconds);
        Publish(strip, HubChange::Clock);
    }
    EXPECT_TRUE(ShowsText("#middle .clock", "2:38"));
    EXPECT_TRUE(HasClass("#middle .clock", "running"));
    strip.clockRunning = false;
    strip.bout.Touch.Lamps.LeftValid = true;
    strip.bout.Status.ScoreLeft = 4;
    Publish(strip, HubChange::Lamps);
    EXPECT_TRUE(HasClass("#left .lamp", "valid"));
    EXPECT_TRUE(ShowsText("#left .score", "4"));
    EXPECT_EQ(browser_.Evaluate("vekTest.strips['4'].left.lamps.valid"), true);
    // The lit lamp is the left side's red, and the right one stays as dark as before.
    EXPECT_EQ(Style("#left .lamp", "backgroundColor"), "rgb(229, 49, 47)");
    EXPECT_EQ(Style("#right .lamp", "backgroundColor"), dark);

    // The lamps go out when the referee resets them; an off-target on the right is white.
    strip.bout.Touch.Lamps = LampState{};
    Publish(strip, HubChange::Lamps);
    EXPECT_TRUE(HasClass("#left .lamp", "valid", false));
    EXPECT_EQ(Style("#left .lamp", "backgroundColor"), dark);
    strip.bout.Touch.Lamps.RightOffTarget = true;
    Publish(strip, HubChange::Lamps);
    EXPECT_TRUE(HasClass("#right .lamp", "off-target"));
    EXPECT_EQ(Style("#right .lamp", "backgroundColor"), "rgb(255, 255, 255)");
    EXPECT_TRUE(HasClass("#left .lamp", "valid", false));

    // The clock runs on after the touch.
    strip.clockRunning = true;
    strip.bout.Clock.Minutes = 1;
    strip.bout.Clock.Seconds = 5;
    Publish(strip, HubChange::Clock);
    EXPECT_TRUE(ShowsText("#middle .clock", "1:05"));
}

TEST_F(HubWebBrowserTest, OverlayIsALowerThirdOverWhateverIsBeneath) {
    HubStrip strip = FencingStrip("7", 7, "DUBOIS Marie", "LI Wen");
    strip.bout.Status.ScoreLeft = 5;
    strip.bout.Status.ScoreRight = 2;
    Publish(strip, HubChange::Identity);
    ASSERT_TRUE(Load("/overlay/7"));
    EXPECT_TRUE(ShowsText("#left .name", "DUBOIS Marie"));
    EXPECT_TRUE(ShowsText("#right .name", "LI Wen"));
    EXPECT_TRUE(ShowsText("#left .score", "5"));
    EXPECT_TRUE(ShowsText("#right .score", "2"));
    EXPECT_TRUE(HasClass("#third", "hidden", false));
    strip.bout.Status.ScoreRight = 3;
    Publish(strip, HubChange::Status);
    EXPECT_TRUE(ShowsText("#right .score", "3"));

    // Neither the page nor its body paints a background of its own.
    EXPECT_EQ(Style("body", "backgroundColor"), "rgba(0, 0, 0, 0)");
    EXPECT_EQ(browser_.Evaluate("getComputedStyle(document.documentElement).backgroundColor"),
              "rgba(0, 0, 0, 0)");
    // So the picture beneath shows everywhere but in the lower third.
    ASSERT_TRUE(browser_.SetBackdrop(255, 0, 255)) << browser_.Error().toStdString();
    const QImage shot = QImage::fromData(browser_.Screenshot(), "PNG");
    ASSERT_FALSE(shot.isNull()) << browser_.Error().toStdString();
    EXPECT_EQ(shot.size(), QSize(1920, 1080));
    const QJsonValue third = browser_.Evaluate(
        "(r => [r.left, r.top, r.right, r.bottom])"
        "(document.getElementById('third').getBoundingClientRect())");
    const QJsonArray box = third.toArray();
    ASSERT_EQ(box.size(), 4);
    const QRect drawn = QRectF(QPointF(box[0].toDouble(), box[1].toDouble()),
                               QPointF(box[2].toDouble(), box[3].toDouble()))
                            .toRect();
    EXPECT_GT(drawn.top(), 1080 / 2) << "the overlay should sit in the lower part of the picture";
    const std::string beneath = "#ff00ff";
    for (const QPoint p : {QPoint(10, 10), QPoint(960, 540), QPoint(1900, 1070),
                           QPoint(drawn.left() - 80, drawn.center().y())})
        EXPECT_EQ(shot.pixelColor(p).name().toStdString(), beneath) << p.x() << "," << p.y();
    EXPECT_NE(shot.pixelColor(drawn.center()).name().toStdString(), beneath);

    // While the strip's machine is away the overlay shows nothing.
    strip.linkUp = false;
    Publish(strip, HubChange::Link);
    EXPECT_TRUE(HasClass("#third", "hidden"));
}

TEST_F(HubWebBrowserTest, MarkupInANameIsShownAsTextOnEveryPage) {
    const std::string evil = "<img src=x onerror=\"window.vekBroken = 1\"><b>bold</b>";
    HubStrip strip = FencingStrip("5", 5, evil, "PETROVA Maria");
    Publish(strip, HubChange::Identity);
    struct Case {
        const char* path;
        const char* name;  // where the page shows the left name
    };
    const Case cases[] = {
        {"/", ".tile[data-strip='5'] .row-left .name"},
        {"/strip/5", "#left .name"},
        {"/overlay/5", "#left .name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        ASSERT_TRUE(Load(QString::fromLatin1(c.path)));
        EXPECT_TRUE(ShowsText(QString::fromLatin1(c.name), evil));
        EXPECT_EQ(browser_.Evaluate("document.querySelectorAll('img, b').length"), 0);
        EXPECT_EQ(browser_.Evaluate("typeof window.vekBroken"), "undefined");
    }
}

}  // namespace
}  // namespace vek
