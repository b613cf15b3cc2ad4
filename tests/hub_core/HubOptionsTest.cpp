// The hub's options: the command line, the configuration file, and which wins.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <cstdlib>
#include <fstream>
#include <string>
#include <variant>
#include <vector>

#include "base/Version.h"
#include "hub/app/HubOptions.h"

namespace vek {
namespace {

using Args = std::vector<std::string>;

HubOptions Parsed(const Args& args) {
    auto result = ParseHubOptions(args);
    if (auto* error = std::get_if<HubOptionsError>(&result)) {
        ADD_FAILURE() << error->Message;
        return {};
    }
    return std::get<HubOptions>(result);
}

TEST(HubOptionsTest, ReadsEveryOptionInBothSpellings) {
    const HubOptions o = Parsed({"--strips",
                                 "1-4,B3",
                                 "--names=n.vek",
                                 "--data",
                                 "/srv/data",
                                 "--mqtt-host",
                                 "broker.lan",
                                 "--mqtt-port=8883",
                                 "--mqtt-cafile",
                                 "ca.pem",
                                 "--mqtt-user",
                                 "hub",
                                 "--mqtt-password-file",
                                 "pw",
                                 "--http-port",
                                 "8081",
                                 "--http-host",
                                 "192.168.1.10",
                                 "--http-frame-ancestors",
                                 "'self' https://mixer.example.org",
                                 "--http-feed-origins=self, http://mixer.local:8000",
                                 "--link-log",
                                 "link.log",
                                 "--record",
                                 "/srv/box",
                                 "--record-limit-mb=100"});
    EXPECT_EQ(o.Strips, "1-4,B3");
    EXPECT_EQ(o.Names, "n.vek");
    EXPECT_EQ(o.Data, "/srv/data");
    EXPECT_EQ(o.MqttHost, "broker.lan");
    EXPECT_EQ(o.MqttPort, 8883);
    EXPECT_EQ(o.MqttCaFile, "ca.pem");
    EXPECT_EQ(o.MqttUser, "hub");
    EXPECT_EQ(o.MqttPasswordFile, "pw");
    EXPECT_EQ(o.HttpPort, 8081);
    EXPECT_EQ(o.HttpHost, "192.168.1.10");
    EXPECT_EQ(o.HttpFrameAncestors, "'self' https://mixer.example.org");
    EXPECT_EQ(o.HttpFeedOrigins, (std::vector<std::string>{"self", "http://mixer.local:8000"}));
    EXPECT_EQ(o.LinkLog, "link.log");
    EXPECT_EQ(o.Record, "/srv/box");
    EXPECT_EQ(o.RecordLimitMb, 100u);
    EXPECT_FALSE(o.Help);

    const HubOptions defaults = Parsed({"--strips", "1"});
    EXPECT_EQ(defaults.MqttHost, "localhost");
    EXPECT_EQ(defaults.MqttPort, 1883);
    EXPECT_EQ(defaults.HttpPort, 8080);
    EXPECT_EQ(defaults.HttpHost, "");  // every interface
    EXPECT_EQ(defaults.HttpFrameAncestors, "*");
    EXPECT_EQ(defaults.HttpFeedOrigins, (std::vector<std::string>{"self", "none"}));
    EXPECT_FALSE(defaults.Data || defaults.Names || defaults.MqttCaFile || defaults.Config ||
                 defaults.LinkLog || defaults.Record);
    EXPECT_EQ(defaults.RecordLimitMb, 4096u);
    EXPECT_TRUE(Parsed({"--help"}).Help);
    // Neither asks for the strips the hub needs to run.
    EXPECT_TRUE(Parsed({"--version"}).Version);
    EXPECT_EQ(HubVersion(), "vek-hub " + std::string(kVekVersion) + "\n");
}

TEST(HubOptionsTest, TheCommandLineOverridesTheConfigurationFile) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string config = dir.filePath("hub.conf").toStdString();
    std::ofstream(config) << "# the venue's hub\n"
                             "strips = 1-20, Finals\n"
                             "\n"
                             "mqtt-host = venue-broker   # the PC by the DT table\n"
                             "mqtt-port=1884\n"
                             "mqtt-password-file = /etc/vek/mqtt.pw\n";
    const HubOptions o = Parsed({"--mqtt-port", "1999", "--config", config});
    EXPECT_EQ(o.Strips, "1-20, Finals");
    EXPECT_EQ(o.MqttHost, "venue-broker");
    EXPECT_EQ(o.MqttPort, 1999);
    EXPECT_EQ(o.MqttPasswordFile, "/etc/vek/mqtt.pw");
    EXPECT_EQ(o.Config, config);
}

// The configuration file the package installs for the service, as it stands and with each
// commented setting switched on.
TEST(HubOptionsTest, ThePackagedConfigurationIsReadAsItStandsAndWithEverySettingOn) {
    const std::string packaged =
        std::string(std::getenv("VEK_SOURCE_DIR")) + "/packaging/vek-hub.conf";
    const HubOptions as_installed = Parsed({"--config", packaged});
    EXPECT_EQ(as_installed.Strips, "1-8");
    EXPECT_EQ(as_installed.Data, "/var/lib/vek-hub");
    EXPECT_FALSE(as_installed.Names || as_installed.MqttPasswordFile);

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string all_on = dir.filePath("all-on.conf").toStdString();
    std::ifstream in(packaged);
    std::ofstream out(all_on);
    for (std::string line; std::getline(in, line);) {
        // "#key = value" is a setting switched off; "# text" is a comment.
        const bool setting = line.size() > 1 && line[0] == '#' && line[1] != ' ';
        out << (setting ? line.substr(1) : line) << "\n";
    }
    out.close();
    const HubOptions o = Parsed({"--config", all_on});
    EXPECT_EQ(o.MqttUser, "vek-hub");
    EXPECT_EQ(o.MqttPasswordFile, "/run/credentials/vek-hub.service/mqtt-password");
    EXPECT_EQ(o.HttpPort, 8080);
    EXPECT_EQ(o.HttpHost, "0.0.0.0");
    EXPECT_EQ(o.HttpFrameAncestors, "*");
    EXPECT_EQ(o.HttpFeedOrigins, (std::vector<std::string>{"self", "none"}));
    EXPECT_EQ(o.Record, "/var/lib/vek-hub/recordings");
    EXPECT_EQ(o.RecordLimitMb, 4096u);
}

TEST(HubOptionsTest, RefusesWhatItCannotUseInOneLine) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const auto file = [&](const char* name, const char* text) {
        const std::string path = dir.filePath(name).toStdString();
        std::ofstream(path) << text;
        return path;
    };
    struct BadCase {
        Args args;
        std::string error;
    };
    const std::vector<BadCase> cases = {
        {{}, "no strips"},
        {{"--mqtt-port", "1"}, "no strips"},
        {{"--strips", "1", "--mqtt-port", "0"}, "--mqtt-port needs a port"},
        {{"--strips", "1", "--http-port", "http"}, "--http-port needs a port"},
        {{"--strips", "1", "--mqtt-port", "70000"}, "--mqtt-port needs a port"},
        {{"--strips", "1", "--mqtt-password", "secret"}, "no password"},
        {{"--strips", "1", "--http-host", "hub.local"}, "--http-host needs an address"},
        {{"--strips", "1", "--http-frame-ancestors", "*; script-src *"},
         "--http-frame-ancestors needs sources"},
        {{"--strips", "1", "--http-frame-ancestors", "*\r\nSet-Cookie: a=b"},
         "--http-frame-ancestors needs sources"},
        {{"--strips", "1", "--http-feed-origins", "self,ftp://x"},
         "--http-feed-origins needs self, none"},
        {{"--strips", "1", "--http-feed-origins", "http://mixer.local/page"},
         "--http-feed-origins needs self, none"},
        {{"--strips", "1", "--record-limit-mb", "lots"}, "--record-limit-mb needs a number"},
        {{"--strips", "1", "--colour", "red"}, "unknown option --colour"},
        {{"--strips"}, "--strips needs a value"},
        {{"--strips", "1", "extra"}, "unexpected argument \"extra\""},
        {{"--config", dir.filePath("missing.conf").toStdString()}, "cannot read"},
        {{"--config", file("pw.conf", "strips = 1\nmqtt-password = secret\n")},
         "line 2: no password"},
        {{"--config", file("bad.conf", "strips 1\n")}, "line 1: not \"key = value\""},
        {{"--config", file("unknown.conf", "strip = 1\n")}, "line 1: unknown setting \"strip\""},
        {{"--config", file("port.conf", "strips=1\nhttp-port = -1\n")}, "line 2: http-port"},
    };
    for (const BadCase& c : cases) {
        const auto result = ParseHubOptions(c.args);
        ASSERT_TRUE(std::holds_alternative<HubOptionsError>(result)) << c.error;
        const std::string& message = std::get<HubOptionsError>(result).Message;
        EXPECT_NE(message.find(c.error), std::string::npos) << message;
        EXPECT_EQ(message.find('\n'), std::string::npos) << message;
    }
}

}  // namespace
}  // namespace vek
