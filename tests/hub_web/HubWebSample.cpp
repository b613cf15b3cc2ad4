// A web view with sample strips, to look at in a browser (not a test): some fencing, one at
// rest, one whose machine went quiet, one with markup in a name. Clocks run and lamps light.
//   vek-hub-web-sample [--port N] [--seconds S]   (S: stops by itself, 600 by default)
//   vek-hub-web-sample --shots DIR [--size 1920x1080]   (pictures of the pages, then stops)
//   --notice TEXT: a notice of the hub's on the overview, as the broker's client backing off
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QTimer>
#include <cstdio>
#include <vector>

#include "base/qt/QtScheduler.h"
#include "hub/web/HubWebServer.h"
#include "tests/hub_web/HeadlessBrowser.h"

namespace {

using vek::HubStrip;

struct Bout {
    const char* label;
    int number;
    const char* left;
    const char* leftCountry;
    const char* right;
    const char* rightCountry;
    int scoreLeft;
    int scoreRight;
};

const Bout kBouts[] = {
    {"1", 1, "MARTIN Anna", "FRA", "ROSSI Chiara", "ITA", 4, 3},
    {"2", 2, "KOWALSKA Zofia", "POL", "SCHMIDT Lena", "GER", 11, 9},
    {"3", 3, "NAKAMURA Yui", "JPN", "GARCIA Lucia", "ESP", 0, 0},
    {"4", 4, "O'BRIEN Siobhan", "IRL", "VAN DER BERG Anouk", "NED", 14, 14},
    {"5", 5, "<script>alert('x')</script>", "XSS", "PETROVA Maria", "BUL", 2, 5},
    {"6", 6, "SZABO Eszter", "HUN", "JOHANSSON Ebba", "SWE", 7, 7},
    {"7", 7, "DUBOIS-LEFEBVRE Marie-Christine", "FRA", "LI Wen", "CHN", 5, 2},
    {"8", 8, "ANDERSEN Freja", "DEN", "NOVAK Petra", "CZE", 3, 8},
    {"B3", 23, "KIM Seo-yeon", "KOR", "SILVA Beatriz", "BRA", 1, 0},
    {"Finals", 40, "MÜLLER Jana", "SUI", "ŁUKASZEWICZ Ewa", "POL", 12, 10},
};

// Pictures of the overview, boards and overlays as a headless browser shows them in a window of
// `size`.
// The overlays lie on mid-grey, where the video would be, so that what they cover shows.
bool TakeShots(std::uint16_t port, const QString& folder, QSize size) {
    struct Shot {
        const char* path;
        const char* file;
        bool overlay;
    };
    const Shot shots[] = {
        {"/", "overview.png", false},
        {"/strip/1", "strip-1.png", false},
        {"/strip/2", "strip-2.png", false},
        {"/strip/7", "strip-7.png", false},
        {"/strip/Finals", "strip-finals.png", false},
        {"/strip/8", "strip-8-down.png", false},
        {"/overlay/4", "overlay-4.png", true},
        {"/overlay/7", "overlay-7.png", true},
        {"/overlay/Finals", "overlay-finals.png", true},
    };
    vek::testing::HeadlessBrowser browser(size);
    if (!QDir().mkpath(folder) || !browser.Start()) {
        std::fprintf(stderr, "%s\n", qPrintable(browser.Error()));
        return false;
    }
    for (const Shot& shot : shots) {
        const QUrl url(QStringLiteral("http://127.0.0.1:%1%2").arg(port).arg(shot.path));
        // Strip 8's machine goes quiet two seconds in; the overview shows it once it did.
        const bool ready =
            browser.SetBackdrop(128, 128, 128, shot.overlay ? 255 : 0) && browser.Open(url) &&
            browser.WaitFor("vekTest.connected && vekTest.frames > 0") &&
            browser.WaitFor(
                "!document.querySelector('.tiles') ||"
                " document.querySelector(\".tile[data-strip='8'].down\") !== null") &&
            browser.SaveScreenshot(QDir(folder).filePath(shot.file));
        if (!ready) {
            std::fprintf(stderr, "%s: %s\n", shot.path, qPrintable(browser.Error()));
            return false;
        }
        std::printf("%s\n", qPrintable(QDir(folder).filePath(shot.file)));
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCommandLineParser options;
    options.addHelpOption();
    options.addOption({"port", "Port to listen on (0: any).", "port", "8080"});
    options.addOption({"seconds", "Stop after this many seconds.", "seconds", "600"});
    options.addOption(
        {"shots", "Write pictures of the pages into this folder, then stop.", "folder"});
    options.addOption({"size", "The browser window for --shots.", "WxH", "1920x1080"});
    options.addOption({"notice", "A notice of the hub's on the overview.", "text"});
    options.process(app);

    vek::QtScheduler clock;
    vek::HubWebServer server(clock);
    const std::uint16_t port = server.Listen(
        QHostAddress::LocalHost, static_cast<std::uint16_t>(options.value("port").toUInt()));
    if (port == 0) {
        std::fprintf(stderr, "cannot listen\n");
        return 1;
    }
    std::printf("http://127.0.0.1:%u/\n", port);
    std::fflush(stdout);

    std::vector<HubStrip> strips;
    for (const Bout& b : kBouts) {
        HubStrip s;
        s.label = b.label;
        s.number = b.number;
        s.linkUp = true;
        s.lastMessageMs = clock.NowMs();
        s.seq = 1;
        s.bout.Identity.Left.Name = b.left;
        s.bout.Identity.Left.Country = b.leftCountry;
        s.bout.Identity.Right.Name = b.right;
        s.bout.Identity.Right.Country = b.rightCountry;
        s.bout.Status.ScoreLeft = static_cast<std::int16_t>(b.scoreLeft);
        s.bout.Status.ScoreRight = static_cast<std::int16_t>(b.scoreRight);
        s.bout.Status.FormatPeriods = 3;
        s.bout.Status.Weapon = static_cast<std::int16_t>(b.number % 3);
        s.bout.Clock.Minutes = static_cast<std::int16_t>(b.number % 3 + 1);
        s.bout.Clock.Seconds = static_cast<std::int16_t>((b.number * 17) % 60);
        strips.push_back(s);
    }
    strips[1].bout.Status.CardLeft = vek::CardState::Yellow;
    strips[1].bout.Status.CardRight = vek::CardState::Red;
    strips[3].bout.Status.PriorityLeft = true;
    strips[3].bout.Clock.Period = 3;
    strips[3].bout.Clock.Minutes = 0;
    strips[3].bout.Clock.Seconds = 8;
    strips[3].bout.Clock.Hundredths = 40;
    strips[5].restText = "0:42";
    strips[9].bout.Touch.Lamps.LeftValid = true;
    strips[9].bout.Touch.Lamps.RightOffTarget = true;
    strips[9].bout.Status.ClockWhite = false;
    for (const HubStrip& s : strips) server.OnStripChanged(s, vek::HubChange::Identity);
    if (options.isSet("notice")) server.SetNotice("sample", options.value("notice").toStdString());

    // Clocks of the strips fencing run down; strip 1 scores a touch now and then.
    QTimer tick;
    int ticks = 0;
    QObject::connect(&tick, &QTimer::timeout, [&] {
        ++ticks;
        for (std::size_t i = 0; i < strips.size(); ++i) {
            HubStrip& s = strips[i];
            if (!s.linkUp || !s.restText.empty() || i == 2) continue;
            vek::ClockGroup& c = s.bout.Clock;
            int hundredths = (c.Minutes * 60 + c.Seconds) * 100 + c.Hundredths - 10;
            if (hundredths < 0) hundredths = 180 * 100;
            c.Minutes = static_cast<std::int16_t>(hundredths / 6000);
            c.Seconds = static_cast<std::int16_t>(hundredths / 100 % 60);
            c.Hundredths = static_cast<std::int16_t>(hundredths % 100);
            s.clockRunning = true;
            s.lastMessageMs = clock.NowMs();
            ++s.seq;
            server.OnStripChanged(s, vek::HubChange::Clock);
        }
        if (ticks == 20) {  // strip 8's machine goes quiet
            strips[7].linkUp = false;
            server.OnStripChanged(strips[7], vek::HubChange::Link);
        }
        if (ticks % 30 == 0) {
            HubStrip& s = strips[0];
            const bool lit = !s.bout.Touch.Lamps.LeftValid;
            s.bout.Touch.Lamps.LeftValid = lit;
            if (lit) ++s.bout.Status.ScoreLeft;
            ++s.seq;
            server.OnStripChanged(s, vek::HubChange::Lamps);
        }
    });
    tick.start(100);
    if (options.isSet("shots")) {
        QTimer::singleShot(0, &app, [&] {
            const QStringList size = options.value("size").split('x');
            const QSize window(size.value(0).toInt(), size.value(1).toInt());
            if (window.isEmpty()) {
                std::fprintf(stderr, "--size: give it as WIDTHxHEIGHT\n");
                app.exit(2);
                return;
            }
            app.exit(TakeShots(port, options.value("shots"), window) ? 0 : 1);
        });
        return app.exec();
    }
    QTimer::singleShot(options.value("seconds").toInt() * 1000, &app, &QCoreApplication::quit);
    return app.exec();
}
