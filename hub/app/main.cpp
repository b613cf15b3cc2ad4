// vek-hub: follows every strip of a venue and publishes them.
#include <sys/resource.h>

#include <QCoreApplication>
#include <QHostAddress>
#include <QLoggingCategory>
#include <QTextStream>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "base/DataFolders.h"
#include "base/qt/QtEventPump.h"
#include "base/qt/QtScheduler.h"
#include "base/qt/QtWorkerThreads.h"
#include "hub/app/HubOptions.h"
#include "hub/core/Hub.h"
#include "hub/mqtt/MqttPublisher.h"
#include "hub/web/HubWebServer.h"
#include "link/LinkRecords.h"
#include "link/StripList.h"
#include "platform/LongRunMemory.h"
#include "platform/SignalStop.h"

namespace {

// One line per link that comes up or goes down.
class LinkPrinter final : public vek::HubObserver {
public:
    void OnStripChanged(const vek::HubStrip& strip, vek::HubChange change) override {
        if (change != vek::HubChange::Link) return;
        if (strip.linkUp) {
            std::cout << "strip " << strip.label << ": link up (" << strip.host << ")" << std::endl;
        } else {
            std::cout << "strip " << strip.label << ": link down" << std::endl;
        }
    }
};

// The broker settings from the options; the password from the first line of its file.
std::optional<vek::MqttSettings> MqttSettingsOf(const vek::HubOptions& options) {
    vek::MqttSettings settings;
    settings.host = options.MqttHost;
    settings.port = options.MqttPort;
    if (options.MqttCaFile) settings.caFile = options.MqttCaFile->string();
    settings.user = options.MqttUser;
    if (options.MqttPasswordFile) {
        std::ifstream in(*options.MqttPasswordFile);
        if (!in) {
            std::cerr << "vek-hub: cannot read the MQTT password file "
                      << options.MqttPasswordFile->string() << "\n";
            return std::nullopt;
        }
        std::getline(in, settings.password);
        if (!settings.password.empty() && settings.password.back() == '\r') {
            settings.password.pop_back();
        }
    }
    return settings;
}

// What each strip holds open besides the web view's connections: its announcement socket, its
// connection to the scoring machine, its broker client's socket and wake-up pair, its recording
// and a sheet being read.
constexpr std::uint64_t kFilesPerStrip = 8;

// The web view's settings from the options; its connections within the limit of open files.
vek::WebSettings WebSettingsOf(const vek::HubOptions& options, std::size_t strips) {
    vek::WebSettings settings;
    settings.overlayFrameAncestors = QByteArray::fromStdString(options.HttpFrameAncestors);
    settings.feedOrigins.clear();
    for (const std::string& origin : options.HttpFeedOrigins)
        settings.feedOrigins.push_back(QByteArray::fromStdString(origin));
    rlimit files{};
    if (::getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur != RLIM_INFINITY) {
        settings.limits.maxConnections =
            vek::ConnectionsWithin(files.rlim_cur, kFilesPerStrip * strips);
    }
    return settings;
}

const char* BindText(vek::BindResult result) {
    return result == vek::BindResult::PortInUse ? "the port is held by another program"
                                                : "the port could not be bound";
}

}  // namespace

int main(int argc, char* argv[]) {
    vek::KeepLargeBlocksMapped();
    // Qt's HTTP server warns of every WebSocket request the hub refuses: anyone could fill the
    // log with them.
    QLoggingCategory::setFilterRules(QStringLiteral("qt.httpserver.warning=false"));
    // Ctrl+C and SIGTERM end the event loop, so that every strip is marked offline on the way
    // out rather than by its Last Will.
    vek::BlockStopSignals();
    QCoreApplication app(argc, argv);
    vek::SignalStop stop;
    QObject::connect(&stop, &vek::SignalStop::Stopped, &app, [&app](int) { app.quit(); });
    const std::vector<std::string> args(argv + 1, argv + argc);
    const auto parsed = vek::ParseHubOptions(args);
    if (const auto* error = std::get_if<vek::HubOptionsError>(&parsed)) {
        std::cerr << "vek-hub: " << error->Message << "\n\n" << vek::HubUsage();
        return 2;
    }
    const vek::HubOptions& options = std::get<vek::HubOptions>(parsed);
    if (options.Help) {
        std::cout << vek::HubUsage();
        return 0;
    }
    if (options.Version) {
        std::cout << vek::HubVersion();
        return 0;
    }

    const vek::DataFolders folders =
        vek::DataFolders::Under(vek::RunningProgramDataHome("vek-hub").Folder.string());
    const std::filesystem::path dataRoot = options.Data.value_or(folders.DataRoot);
    const std::filesystem::path namesFile =
        options.Names.value_or(dataRoot / vek::kStripNamesFileName);
    const auto strips = vek::ParseStripList(options.Strips, vek::StripNamesTable::Load(namesFile));
    if (const auto* error = std::get_if<std::string>(&strips)) {
        std::cerr << "vek-hub: " << *error << "\n";
        return 2;
    }

    const auto mqtt = MqttSettingsOf(options);
    if (!mqtt) return 2;
    // The black box: every strip's stream as it arrived.
    const std::filesystem::path recordings = options.Record.value_or(dataRoot / "recordings");
    vek::LinkRecords records("vek-hub", options.LinkLog,
                             recordings != "off" ? std::optional(recordings) : std::nullopt,
                             options.RecordLimitMb * 1024 * 1024);
    if (!records.Opened()) return 2;
    if (records.Recorder()) {
        std::cout << "recording every strip in " << recordings.string() << std::endl;
    }
    // The heaps' free pages go back to the system now and then, all day.
    const vek::FreeMemoryReturner freeMemory;
    // One clock stamps the strips' messages, tells a stopped clock and the web view their age,
    // and times the broker clients' waits.
    vek::QtScheduler clock;
    // Made before the hub, so that it outlives every change the hub reports.
    vek::MqttPublisher publisher(*mqtt, clock);

    vek::QtWorkerThreads workers;
    vek::QtEventPump pump;
    vek::Hub hub(vek::HubParts{.strips = std::get<std::vector<vek::ListedStrip>>(strips),
                               .dataRoot = dataRoot,
                               .workers = workers,
                               .pump = pump,
                               .clock = clock,
                               .linkLog = records.Log(),
                               .recorder = records.Recorder()});
    LinkPrinter printer;
    hub.AddObserver(printer);
    hub.AddObserver(publisher);
    std::cout << "publishing to the MQTT broker " << mqtt->host << ":" << mqtt->port << std::endl;
    // The publishers are observers of the hub too, made here from `options` and added before
    // the hub listens.
    vek::HubWebServer web(clock, WebSettingsOf(options, hub.Strips().size()));
    const QHostAddress host = options.HttpHost.empty()
                                  ? QHostAddress(QHostAddress::Any)
                                  : QHostAddress(QString::fromStdString(options.HttpHost));
    const std::string where = (options.HttpHost.empty() ? "every interface" : options.HttpHost) +
                              " port " + std::to_string(options.HttpPort);
    if (web.Listen(host, options.HttpPort) == 0) {
        std::cerr << "vek-hub: cannot serve the web view on " << where << "\n";
        return 1;
    }
    hub.AddObserver(web);
    std::cout << "web view on " << where << std::endl;
    // What the broker clients have to say goes on the overview too.
    publisher.SetNotice([&web](const std::string& label, const std::string& text) {
        web.SetNotice("broker " + label, text);
    });

    const auto failures = hub.Listen();
    for (const auto& failure : failures) {
        std::cerr << "vek-hub: strip " << failure.label << ": " << BindText(failure.result) << "\n";
    }
    if (failures.size() == hub.Strips().size()) return 1;
    std::cout << "following " << hub.Strips().size() - failures.size() << " strip(s)" << std::endl;
    return app.exec();
}
