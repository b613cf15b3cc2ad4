// vek-scoring-machine: stands in for a strip's scoring machine (demo, replay, record).
#include <QFile>
#include <QGuiApplication>
#include <QTextStream>
#include <cstdio>
#include <iostream>
#include <memory>
#include <vector>

#include "link/StripLabels.h"
#include "platform/SignalStop.h"
#include "tools/scoring-machine/Announcer.h"
#include "tools/scoring-machine/ClientHub.h"
#include "tools/scoring-machine/DemoPictures.h"
#include "tools/scoring-machine/DemoRunner.h"
#include "tools/scoring-machine/Recorder.h"
#include "tools/scoring-machine/ReplayRunner.h"
#include "tools/scoring-machine/StandInOptions.h"
#include "tools/scoring-machine/StripListener.h"

namespace {

using vek::StandInOptions;

// std::endl flushes each line, so status lines show at once, even when stderr is redirected.
void Say(const QString& line) {
    std::cerr << "vek-scoring-machine: " << line.toStdString() << std::endl;
}

// The announcer and the hub: what demo and replay share.
struct Server {
    // Takes clients on the main bout port and on every port added by ListenAlso; the demo and
    // replay runners send through it.
    vek::ClientHub Hub;
    std::unique_ptr<vek::Announcer> Announcements;
    std::vector<std::unique_ptr<vek::Announcer>> MoreAnnouncements;  // --also-strip
    // Must be set before Start: each lambda captures a copy when it is connected, so later changes
    // do not reach it.
    QString ClientPrefix;  // --strips: the strip a client line is about

    bool Start(const StandInOptions& o) {
        // Listening comes before any announcer is made. If the bout port cannot be bound, Start
        // fails before anything is announced.
        if (!Hub.Listen(QHostAddress(QString::fromStdString(o.Host)), o.BoutStreamPort)) {
            Say(QString("cannot listen on %1 port %2: %3")
                    .arg(QString::fromStdString(o.Host))
                    .arg(o.BoutStreamPort)
                    .arg(Hub.ErrorString()));
            return false;
        }
        // --broadcast overrides --to.
        const QHostAddress destination = o.Broadcast ? QHostAddress(QHostAddress::Broadcast)
                                                     : QHostAddress(QString::fromStdString(o.To));
        Announcements = std::make_unique<vek::Announcer>(
            QHostAddress(QString::fromStdString(o.Host)), destination, o.AnnouncementPort);
        QObject::connect(Announcements.get(), &vek::Announcer::SendFailed,
                         [](const QString& e) { Say("announcement not sent: " + e); });
        QObject::connect(&Hub, &vek::ClientHub::ClientJoined,
                         [prefix = ClientPrefix](vek::ClientHub::ClientId id, const QString& peer) {
                             Say(prefix + QString("client %1 joined from %2").arg(id).arg(peer));
                         });
        QObject::connect(&Hub, &vek::ClientHub::ClientGreeted,
                         [prefix = ClientPrefix](vek::ClientHub::ClientId id) {
                             Say(prefix + QString("client %1 greeted").arg(id));
                         });
        QObject::connect(
            &Hub, &vek::ClientHub::ClientSentOther,
            [prefix = ClientPrefix](vek::ClientHub::ClientId id) {
                // The hub still serves a client whose first bytes are not the greeting; this line
                // only reports it.
                Say(prefix +
                    QString("client %1 did not greet with FF 00; served all the same").arg(id));
            });
        QObject::connect(&Hub, &vek::ClientHub::ClientLeft,
                         [prefix = ClientPrefix](vek::ClientHub::ClientId id) {
                             Say(prefix + QString("client %1 left").arg(id));
                         });
        Announcements->Start();
        Say(QString("strip \"%1\" (number %2): announcing %3 to %4 port %5, serving TCP port %6")
                .arg(QString::fromStdString(o.Strip))
                .arg(o.StripNumber)
                .arg(QString::fromStdString(o.Host))
                .arg(destination.toString())
                .arg(o.AnnouncementPort)
                .arg(o.BoutStreamPort));
        // Each extra strip adds a listening port to the same hub and gets its own announcer, so
        // its clients receive the same bout. A failure here returns false after the announcers
        // started so far are already running.
        for (const vek::AlsoServedStrip& also : o.AlsoStrips) {
            if (!Hub.ListenAlso(QHostAddress(QString::fromStdString(o.Host)),
                                also.BoutStreamPort)) {
                Say(QString("cannot listen on port %1 for strip \"%2\": %3")
                        .arg(also.BoutStreamPort)
                        .arg(QString::fromStdString(also.Strip))
                        .arg(Hub.ErrorString()));
                return false;
            }
            auto& more = MoreAnnouncements.emplace_back(std::make_unique<vek::Announcer>(
                QHostAddress(QString::fromStdString(o.Host)), destination, also.AnnouncementPort));
            QObject::connect(more.get(), &vek::Announcer::SendFailed,
                             [](const QString& e) { Say("announcement not sent: " + e); });
            more->Start();
            Say(QString("the same bout as strip \"%1\" (number %2): announcing to port %3, "
                        "serving TCP port %4")
                    .arg(QString::fromStdString(also.Strip))
                    .arg(also.StripNumber)
                    .arg(also.AnnouncementPort)
                    .arg(also.BoutStreamPort));
        }
        return true;
    }
};

// One strip of the demo: its bout, its server and what runs the bout.
struct DemoStrip {
    // DemoRunner holds references to the script and the hub. Because Runner is declared last, it
    // is destroyed first, before Serving and Script.
    std::unique_ptr<vek::DemoScript> Script;
    Server Serving;
    std::unique_ptr<vek::DemoRunner> Runner;
};

// The options of each strip served: the one strip, or each of --strips on its own ports.
std::vector<StandInOptions> DemoStrips(const StandInOptions& o) {
    // Without --strips, the single strip's options pass through unchanged.
    if (o.Strips.empty()) return {o};
    std::vector<StandInOptions> strips;
    for (const vek::ListedStrip& listed : o.Strips) {
        StandInOptions one = o;
        one.Strips.clear();
        one.Strip = listed.label;
        one.StripNumber = listed.number;
        // The port functions were already checked in parsing for the single strip; here a number
        // without a port falls back to 0.
        one.AnnouncementPort = vek::AnnouncementPort(listed.number).value_or(0);
        one.BoutStreamPort = vek::BoutStreamPort(listed.number).value_or(0);
        strips.push_back(std::move(one));
    }
    return strips;
}

int RunDemo(QGuiApplication& app, const StandInOptions& o) {
    // The strip prefix on client lines is used only when more than one strip is served.
    const bool many = o.Strips.size() > 1;
    std::vector<std::unique_ptr<DemoStrip>> demos;
    for (const StandInOptions& one : DemoStrips(o)) {
        auto demo = std::make_unique<DemoStrip>();
        demo->Script = std::make_unique<vek::DemoScript>(
            vek::DemoScriptConfig{one.Rate, one.StripNumber, one.Strip},
            vek::DemoFolder(one.Data, one.WindowsPaths));
        // The strips share the pictures; each has a score sheet of its own.
        if (demos.empty()) {
            // Pictures are written once, from the first strip's folder and sheet, and shared by
            // the others. Each failed file is reported, but the demo goes on.
            for (const std::string& failed :
                 vek::WriteDemoPictures(demo->Script->Folder(), demo->Script->Sheet())) {
                Say("could not write " + QString::fromStdString(failed));
            }
            Say("data folder " + QString::fromStdString(demo->Script->Folder().Local().string()));
        }
        const QString strip =
            many ? QString("strip \"%1\": ").arg(QString::fromStdString(one.Strip)) : QString();
        demo->Serving.ClientPrefix = strip;
        // If any strip cannot start, the program exits with 1. Strips already built are destroyed
        // as demos goes out of scope.
        if (!demo->Serving.Start(one)) return 1;
        demo->Runner = std::make_unique<vek::DemoRunner>(*demo->Script, demo->Serving.Hub);
        QObject::connect(demo->Runner.get(), &vek::DemoRunner::LoopStarted,
                         [strip](int loop) { Say(strip + QString("demo bout %1").arg(loop)); });
        QObject::connect(demo->Runner.get(), &vek::DemoRunner::SheetWritten,
                         [](const QString& path, bool ok) {
                             if (!ok) Say("could not write the score sheet " + path);
                         });
        demo->Runner->Start();
        demos.push_back(std::move(demo));
    }
    // Runs until a stop signal quits the application.
    return app.exec();
}

int RunReplay(QGuiApplication& app, const StandInOptions& o) {
    QFile file(QString::fromStdString(o.File.string()));
    if (!file.open(QIODevice::ReadOnly)) {
        Say("cannot read " + file.fileName() + ": " + file.errorString());
        return 1;
    }
    // The whole file is read up front; the replay runner gets its own copy of the bytes.
    const QByteArray bytes = file.readAll();
    Server server;
    // The server must be listening before the runner is built on its hub.
    if (!server.Start(o)) return 1;
    vek::ReplayRunner replay(std::vector<std::uint8_t>(bytes.begin(), bytes.end()), o.Rate,
                             server.Hub);
    QObject::connect(&replay, &vek::ReplayRunner::ClientServed, [](vek::ClientHub::ClientId id) {
        Say(QString("client %1 has the whole stream").arg(id));
    });
    return app.exec();
}

int RunRecord(QGuiApplication& app, const StandInOptions& o) {
    vek::StripListener listener(o.AnnouncementPort, o.BoutStreamPort);
    vek::Recorder recorder(listener, QString::fromStdString(o.File.string()), o.Seconds);
    // The output file is opened before listening, so an unwritable FILE fails at once instead of
    // after an announcement arrives.
    if (!recorder.Open()) {
        Say("cannot write " + QString::fromStdString(o.File.string()) + ": " +
            recorder.ErrorString());
        return 1;
    }
    if (!listener.Start()) {
        Say(QString("cannot listen on UDP port %1: %2")
                .arg(o.AnnouncementPort)
                .arg(listener.ErrorString()));
        return 1;
    }
    Say(QString("waiting for the announcement of strip \"%1\" on UDP port %2")
            .arg(QString::fromStdString(o.Strip))
            .arg(o.AnnouncementPort));
    QObject::connect(&listener, &vek::StripListener::Connected,
                     [](const QString& host) { Say("connected to " + host); });
    QObject::connect(&listener, &vek::StripListener::Disconnected,
                     [] { Say("connection closed; waiting for the next announcement"); });
    // The recorder's own end quits the loop, and so does a stop signal. In either case the byte
    // count below is reported.
    QObject::connect(&recorder, &vek::Recorder::Finished, &app, &QCoreApplication::quit);
    const int code = app.exec();
    Say(QString("%1 bytes written").arg(recorder.BytesWritten()));
    return code;
}

}  // namespace

int main(int argc, char** argv) {
    vek::BlockStopSignals();
    std::vector<std::string> args(argv + 1, argv + argc);
    const auto parsed = vek::ParseStandInOptions(args);
    // A bad command line exits with code 2, after the error and the usage text on stderr.
    if (const auto* error = std::get_if<vek::OptionsError>(&parsed)) {
        std::cerr << "vek-scoring-machine: " << error->Message << "\n\n" << vek::StandInUsage();
        return 2;
    }
    const StandInOptions& options = std::get<StandInOptions>(parsed);
    // Help goes to stdout and exits with 0.
    if (options.Mode == vek::StandInMode::Help) {
        std::cout << vek::StandInUsage();
        return 0;
    }

    // No window is ever shown: the GUI application is only there to draw the pictures.
    int qtArgc = 3;
    // Qt gets its own argv instead of the real one, forcing the offscreen platform. The arrays are
    // writable and live until main returns, as QGuiApplication needs; the count of 3 leaves out
    // the closing null.
    char program[] = "vek-scoring-machine";
    char platformOption[] = "-platform";
    char platform[] = "offscreen";
    char* qtArgv[] = {program, platformOption, platform, nullptr};
    QGuiApplication app(qtArgc, qtArgv);
    vek::SignalStop stop;
    // The signal number is ignored; any stop signal ends the event loop the same way.
    QObject::connect(&stop, &vek::SignalStop::Stopped, &app, [&app](int) { app.quit(); });

    switch (options.Mode) {
        case vek::StandInMode::Replay:
            return RunReplay(app, options);
        case vek::StandInMode::Record:
            return RunRecord(app, options);
        // Help has already returned above, so the default branch is the demo.
        default:
            return RunDemo(app, options);
    }
}
