// vek-scoring-machine, the scoring-machine stand-in: plays a strip's scoring machine (demo,
// replay, record, the soak, chaos and flap modes that try the programs for a long day, and the
// steady feed that measures what a bout costs them).
#include <QFile>
#include <QGuiApplication>
#include <QTextStream>
#include <cstdio>
#include <iostream>
#include <memory>
#include <vector>

#include "link/StripLabels.h"
#include "link/qt/StripListener.h"
#include "link/record/StreamRecording.h"
#include "platform/SignalStop.h"
#include "tools/decode/DecodeJson.h"
#include "tools/standin/Announcer.h"
#include "tools/standin/ChaosFiles.h"
#include "tools/standin/ChaosRunner.h"
#include "tools/standin/ChaosScript.h"
#include "tools/standin/ClientHub.h"
#include "tools/standin/DemoPictures.h"
#include "tools/standin/DemoRunner.h"
#include "tools/standin/FeedRunner.h"
#include "tools/standin/FlapRunner.h"
#include "tools/standin/Recorder.h"
#include "tools/standin/RecordingReplay.h"
#include "tools/standin/ReplayRunner.h"
#include "tools/standin/SoakRunner.h"
#include "tools/standin/SoakScript.h"
#include "tools/standin/StandInOptions.h"

namespace {

using vek::StandInOptions;

void Say(const QString& line) {
    std::cerr << "vek-scoring-machine: " << line.toStdString() << std::endl;
}

// One line of what a script reads on standard output: a key and its value.
template <class... Values>
void Tell(const std::string& key, const Values&... values) {
    std::cout << key;
    ((std::cout << ' ' << values), ...);
    std::cout << std::endl;
}

QHostAddress AnnouncementDestination(const StandInOptions& o) {
    return o.Broadcast ? QHostAddress(QHostAddress::Broadcast)
                       : QHostAddress(QString::fromStdString(o.To));
}

// The announcer and the hub: what demo and replay share.
struct Server {
    vek::ClientHub Hub;
    std::unique_ptr<vek::Announcer> Announcements;
    std::vector<std::unique_ptr<vek::Announcer>> MoreAnnouncements;  // --also-strip
    QString ClientPrefix;  // --strips: the strip a client line is about

    bool Start(const StandInOptions& o) {
        if (!Hub.Listen(QHostAddress(QString::fromStdString(o.Host)), o.BoutStreamPort)) {
            Say(QString("cannot listen on %1 port %2: %3")
                    .arg(QString::fromStdString(o.Host))
                    .arg(o.BoutStreamPort)
                    .arg(Hub.ErrorString()));
            return false;
        }
        const QHostAddress destination = AnnouncementDestination(o);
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
    std::unique_ptr<vek::DemoScript> Script;
    Server Serving;
    std::unique_ptr<vek::DemoRunner> Runner;
};

// The options of each strip served: the one strip, or each of --strips on its own ports.
std::vector<StandInOptions> DemoStrips(const StandInOptions& o) {
    if (o.Strips.empty()) return {o};
    std::vector<StandInOptions> strips;
    for (const vek::ListedStrip& listed : o.Strips) {
        StandInOptions one = o;
        one.Strips.clear();
        one.Strip = listed.label;
        one.StripNumber = listed.number;
        one.AnnouncementPort = vek::AnnouncementPort(listed.number).value_or(0);
        one.BoutStreamPort = vek::BoutStreamPort(listed.number).value_or(0);
        strips.push_back(std::move(one));
    }
    return strips;
}

int RunDemo(QGuiApplication& app, const StandInOptions& o) {
    const bool many = o.Strips.size() > 1;
    std::vector<std::unique_ptr<DemoStrip>> demos;
    for (const StandInOptions& one : DemoStrips(o)) {
        auto demo = std::make_unique<DemoStrip>();
        demo->Script =
            std::make_unique<vek::DemoScript>(vek::DemoScriptConfig{.Rate = one.Rate,
                                                                    .StripNumber = one.StripNumber,
                                                                    .StripText = one.Strip,
                                                                    .Day = one.Day,
                                                                    .LongNames = one.LongNames},
                                              vek::DemoFolder(one.Data, one.WindowsPaths));
        // The strips share the pictures; each has a score sheet of its own.
        if (demos.empty()) {
            for (const std::string& failed :
                 vek::WriteDemoPictures(demo->Script->Folder(), demo->Script->PicturedPool())) {
                Say("could not write " + QString::fromStdString(failed));
            }
            Say("data folder " + QString::fromStdString(demo->Script->Folder().Local().string()));
        }
        const QString strip =
            many ? QString("strip \"%1\": ").arg(QString::fromStdString(one.Strip)) : QString();
        demo->Serving.ClientPrefix = strip;
        if (!demo->Serving.Start(one)) return 1;
        demo->Runner =
            std::make_unique<vek::DemoRunner>(*demo->Script, demo->Serving.Hub, one.Speed);
        QObject::connect(demo->Runner.get(), &vek::DemoRunner::LoopStarted,
                         [strip](int loop) { Say(strip + QString("demo bout %1").arg(loop)); });
        QObject::connect(demo->Runner.get(), &vek::DemoRunner::SheetStarted,
                         [strip](int number, const QString& name) {
                             Say(strip + QString("sheet %1: %2").arg(number).arg(name));
                         });
        QObject::connect(demo->Runner.get(), &vek::DemoRunner::SheetWritten,
                         [](const QString& path, bool ok) {
                             if (!ok) Say("could not write the score sheet " + path);
                         });
        demo->Runner->Start();
        demos.push_back(std::move(demo));
    }
    return app.exec();
}

int RunRecordingReplay(QGuiApplication& app, const StandInOptions& o) {
    auto recording = vek::ReadRecordedConnections(o.File);
    if (!recording) {
        Say("cannot read the recording " + QString::fromStdString(o.File.string()));
        return 1;
    }
    if (recording->truncated) Say("the recording ends with a record cut short; played to there");
    Server server;
    if (!server.Start(o)) return 1;
    const auto connections = recording->connections.size();
    vek::RecordingReplay replay(std::move(*recording), o.Pace.value_or(vek::ReplayPace::Recorded),
                                server.Hub);
    QObject::connect(&replay, &vek::RecordingReplay::ConnectionPlayed, [connections](int played) {
        Say(QString("recorded connection %1 of %2 played").arg(played + 1).arg(connections));
    });
    QObject::connect(&replay, &vek::RecordingReplay::Finished,
                     [] { Say("the recording is through; the connections stay open"); });
    return app.exec();
}

int RunReplay(QGuiApplication& app, const StandInOptions& o) {
    QFile file(QString::fromStdString(o.File.string()));
    if (!file.open(QIODevice::ReadOnly)) {
        Say("cannot read " + file.fileName() + ": " + file.errorString());
        return 1;
    }
    const QByteArray bytes = file.readAll();
    if (bytes.startsWith(QByteArray(vek::kRecordingMagic.data(),
                                    static_cast<qsizetype>(vek::kRecordingMagic.size())))) {
        return RunRecordingReplay(app, o);
    }
    if (o.Pace) {
        Say("--pace is for a black-box recording, and " + file.fileName() + " is none");
        return 2;
    }
    Server server;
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
    QObject::connect(&recorder, &vek::Recorder::Finished, &app, &QCoreApplication::quit);
    const int code = app.exec();
    Say(QString("%1 bytes written").arg(recorder.BytesWritten()));
    return code;
}

void WritePictures(const vek::DemoFolder& folder, const std::string& strip) {
    for (const std::string& failed : vek::WriteDemoPictures(folder, vek::DemoPool(strip))) {
        Say("could not write " + QString::fromStdString(failed));
    }
    Say("data folder " + QString::fromStdString(folder.Local().string()));
}

int RunSoak(QGuiApplication& app, const StandInOptions& o) {
    const vek::DemoFolder folder(o.Data, o.WindowsPaths);
    WritePictures(folder, o.Strip);
    std::unique_ptr<vek::SoakScript> script;
    if (!o.FinalOnly) {
        script = std::make_unique<vek::SoakScript>(
            vek::SoakConfig{o.Count, o.Seed, o.StripNumber, o.Strip}, folder);
    }
    std::vector<vek::DemoStep> finalState = vek::SoakFinalState(folder, o.StripNumber, o.Strip);
    std::vector<std::uint8_t> finalBytes;
    for (const vek::DemoStep& step : finalState) {
        finalBytes.insert(finalBytes.end(), step.Message.begin(), step.Message.end());
    }
    Server server;
    if (!server.Start(o)) return 1;
    vek::SoakRunner runner(script.get(), std::move(finalState), server.Hub,
                           vek::SoakPace{.Rate = o.Rate,
                                         .Seconds = o.Seconds,
                                         .WaitForClients = o.WaitForClients,
                                         .LingerSeconds = o.Linger});
    QObject::connect(&runner, &vek::SoakRunner::DayStarted, [&] {
        Say(o.FinalOnly ? QString("final state only")
                        : QString("the day begins: %1 messages").arg(o.Count));
    });
    QObject::connect(&runner, &vek::SoakRunner::SheetFailed,
                     [](const QString& path) { Say("could not write the score sheet " + path); });
    QObject::connect(&runner, &vek::SoakRunner::FinalStateSent, [&] {
        Say(runner.CutShort() ? "the day was cut short; final state sent"
                              : "final state sent; serving it to new clients");
        vek::JsonStreamDecoder decoder([](const std::string& line) { Tell("final", line); });
        decoder.Arrive(finalBytes);
    });
    QObject::connect(&runner, &vek::SoakRunner::Finished, &app, &QCoreApplication::quit);
    if (o.WaitForClients > 0 && !o.FinalOnly) {
        Say(QString("waiting for %1 clients to greet").arg(o.WaitForClients));
    }
    runner.Start();
    const int code = app.exec();
    Tell("mode", "soak");
    Tell("seed", o.Seed);
    Tell("messages", runner.MessagesSent());
    Tell("day_messages", runner.DayMessagesSent());
    Tell("final_state_sent", runner.FinalStateServed() ? 1 : 0);
    Tell("cut_short", runner.CutShort() ? 1 : 0);
    Tell("day_seconds", runner.DaySeconds());
    Tell("sheets_written", runner.SheetsWritten());
    Tell("sheets_failed", runner.SheetsFailed());
    Tell("clients", server.Hub.ClientsJoined());
    return code;
}

int RunChaos(QGuiApplication& app, const StandInOptions& o) {
    const vek::DemoFolder folder(o.Data, o.WindowsPaths);
    WritePictures(folder, o.Strip);
    vek::ChaosFiles files = vek::MakeChaosFiles(folder);
    for (const std::string& failed : files.Failed) {
        Say("could not make " + QString::fromStdString(failed));
    }
    Server server;
    if (!server.Start(o)) return 1;
    vek::ChaosScript script(o.Seed, std::move(files), folder);
    vek::ChaosRunner runner(script, server.Hub, AnnouncementDestination(o), o.AnnouncementPort,
                            vek::ChaosPace{.Rate = o.Rate, .Seconds = o.Seconds});
    QObject::connect(&runner, &vek::ChaosRunner::Finished, &app, &QCoreApplication::quit);
    runner.Start();
    const int code = app.exec();
    Tell("mode", "chaos");
    Tell("seed", o.Seed);
    for (std::size_t k = 0; k < vek::kChaosKinds; ++k) {
        const auto kind = static_cast<vek::ChaosKind>(k);
        Tell(std::string("acts_") + vek::ChaosKindName(kind), runner.Acts(kind));
    }
    Tell("bytes_sent", runner.BytesSent());
    Tell("datagrams_sent", runner.DatagramsSent());
    Tell("resets", runner.Resets());
    Tell("clients", server.Hub.ClientsJoined());
    return code;
}

int RunFlap(QGuiApplication& app, const StandInOptions& o) {
    const vek::DemoFolder folder(o.Data, o.WindowsPaths);
    WritePictures(folder, o.Strip);
    vek::FlapPlan plan;
    plan.Host = QHostAddress(QString::fromStdString(o.Host));
    plan.BoutStreamPort = o.BoutStreamPort;
    plan.AnnounceTo = AnnouncementDestination(o);
    plan.AnnouncementPort = o.AnnouncementPort;
    plan.Times = o.Times;
    plan.MinGapMs = o.MinGapMs;
    plan.MaxGapMs = o.MaxGapMs;
    plan.RunMs = o.RunMs;
    plan.Seed = o.Seed;
    vek::FlapRunner runner(plan, folder);
    QObject::connect(&runner, &vek::FlapRunner::RunStarted,
                     [](int run, qint64 epochMs) { Tell("restart", run, epochMs); });
    QObject::connect(&runner, &vek::FlapRunner::ClientGreeted,
                     [](int run, qint64 ms) { Tell("reconnect", run, ms); });
    QObject::connect(&runner, &vek::FlapRunner::ListenFailed, [](int run, const QString& e) {
        Say(QString("run %1: cannot listen: %2").arg(run).arg(e));
    });
    QObject::connect(&runner, &vek::FlapRunner::Finished, &app, &QCoreApplication::quit);
    Say(QString("strip \"%1\": %2 runs of %3 ms, announcing to %4 port %5, serving TCP port %6")
            .arg(QString::fromStdString(o.Strip))
            .arg(o.Times)
            .arg(o.RunMs)
            .arg(plan.AnnounceTo.toString())
            .arg(o.AnnouncementPort)
            .arg(o.BoutStreamPort));
    runner.Start();
    const int code = app.exec();
    Tell("mode", "flap");
    Tell("seed", o.Seed);
    Tell("restarts", runner.Runs());
    Tell("clients", runner.ClientsServed());
    Tell("runs_without_client", runner.RunsWithoutClient());
    Tell("runs_not_listening", runner.RunsNotListening());
    Tell("slowest_reconnect_ms", runner.SlowestReconnectMs());
    Tell("messages", runner.MessagesSent());
    return code;
}

int RunFeed(QGuiApplication& app, const StandInOptions& o) {
    const vek::DemoFolder folder(o.Data, o.WindowsPaths);
    vek::FeedPace pace{.Rate = o.Rate,
                       .ClockFromMs = o.ClockFromSeconds * 1000,
                       .LampEveryMs = o.LampEveryMs,
                       .Seconds = o.Seconds,
                       .PoolSize = o.PoolSize,
                       .StripNumber = o.StripNumber,
                       .StripText = o.Strip};
    for (const std::string& failed :
         vek::WriteDemoPictures(folder, vek::MakeFeedBout(pace, folder).Pool)) {
        Say("could not write " + QString::fromStdString(failed));
    }
    Say("data folder " + QString::fromStdString(folder.Local().string()));
    Server server;
    if (!server.Start(o)) return 1;
    vek::FeedRunner runner(pace, folder, server.Hub);
    QObject::connect(&runner, &vek::FeedRunner::Finished, &app, &QCoreApplication::quit);
    if (!runner.Start()) Say("could not write the score sheet");
    Say(QString("feed: the clock at %1 messages a second, the lamps every %2 ms, a pool of %3")
            .arg(o.Rate)
            .arg(o.LampEveryMs)
            .arg(o.PoolSize));
    const int code = app.exec();
    Tell("mode", "feed");
    Tell("clock_messages", runner.ClockMessages());
    Tell("lamp_changes", runner.LampChanges());
    Tell("messages", runner.MessagesSent());
    Tell("seconds", runner.SecondsRun());
    Tell("clients", server.Hub.ClientsJoined());
    return code;
}

}  // namespace

int main(int argc, char** argv) {
    vek::BlockStopSignals();
    std::vector<std::string> args(argv + 1, argv + argc);
    const auto parsed = vek::ParseStandInOptions(args);
    if (const auto* error = std::get_if<vek::OptionsError>(&parsed)) {
        std::cerr << "vek-scoring-machine: " << error->Message << "\n\n" << vek::StandInUsage();
        return 2;
    }
    const StandInOptions& options = std::get<StandInOptions>(parsed);
    if (options.Mode == vek::StandInMode::Help) {
        std::cout << vek::StandInUsage();
        return 0;
    }
    if (options.Mode == vek::StandInMode::Version) {
        std::cout << vek::StandInVersion();
        return 0;
    }

    // No window is ever shown: the GUI application is only there to draw the pictures.
    int qtArgc = 3;
    char program[] = "vek-scoring-machine";
    char platformOption[] = "-platform";
    char platform[] = "offscreen";
    char* qtArgv[] = {program, platformOption, platform, nullptr};
    QGuiApplication app(qtArgc, qtArgv);
    vek::SignalStop stop;
    QObject::connect(&stop, &vek::SignalStop::Stopped, &app, [&app](int) { app.quit(); });

    switch (options.Mode) {
        case vek::StandInMode::Replay:
            return RunReplay(app, options);
        case vek::StandInMode::Record:
            return RunRecord(app, options);
        case vek::StandInMode::Soak:
            return RunSoak(app, options);
        case vek::StandInMode::Chaos:
            return RunChaos(app, options);
        case vek::StandInMode::Flap:
            return RunFlap(app, options);
        case vek::StandInMode::Feed:
            return RunFeed(app, options);
        default:
            return RunDemo(app, options);
    }
}
