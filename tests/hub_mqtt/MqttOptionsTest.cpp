// The broker settings from the command line and the config file: the file's [mqtt] section
// first, the options over it, and a clear refusal of what cannot be used.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include "hub/mqtt/MqttOptions.h"

namespace vek {
namespace {

struct Case {
    const char* name;
    QStringList args;    // after the program name; "DIR" stands for the temporary folder
    const char* config;  // the config file's text, or nullptr for no file
    // Expected settings, or the start of the error.
    const char* host;
    int port;
    const char* caFile;
    const char* user;
    const char* password;
    const char* clientId;
    const char* error;
};

TEST(MqttOptionsTest, SettingsFromOptionsAndConfigFile) {
    const Case cases[] = {
        {"defaults", {}, nullptr, "localhost", 1883, "", "", "", "vek-hub", nullptr},
        {"options",
         {"--mqtt-host", "broker.venue", "--mqtt-port", "8883", "--mqtt-cafile", "ca.pem",
          "--mqtt-user", "hub", "--mqtt-password", "s3cret", "--mqtt-client-id", "hall-b"},
         nullptr,
         "broker.venue",
         8883,
         "ca.pem",
         "hub",
         "s3cret",
         "hall-b",
         nullptr},
        {"config file",
         {},
         "[mqtt]\nhost=hall-broker\nport=1884\ncafile=venue-ca.pem\nuser=hub\npassword=pw\n",
         "hall-broker",
         1884,
         "venue-ca.pem",
         "hub",
         "pw",
         "vek-hub",
         nullptr},
        {"options over the file",
         {"--mqtt-port", "1999", "--mqtt-password-file", "DIR/password"},
         "[mqtt]\nhost=broker\nport=1884\npassword=old\n",
         "broker",
         1999,
         "",
         "",
         "from-file",
         "vek-hub",
         nullptr},
        {"port out of range",
         {"--mqtt-port", "70000"},
         nullptr,
         "",
         0,
         "",
         "",
         "",
         "",
         "MQTT port out of range"},
        {"port not a number",
         {},
         "[mqtt]\nport=mqtt\n",
         "",
         0,
         "",
         "",
         "",
         "",
         "MQTT port out of range"},
        {"missing password file",
         {"--mqtt-password-file", "DIR/none"},
         nullptr,
         "",
         0,
         "",
         "",
         "",
         "",
         "cannot read the MQTT password file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        QFile password(dir.filePath("password"));
        ASSERT_TRUE(password.open(QIODevice::WriteOnly));
        password.write("from-file\nsecond line\n");
        password.close();
        QString configFile;
        if (c.config) {
            configFile = dir.filePath("hub.conf");
            QFile config(configFile);
            ASSERT_TRUE(config.open(QIODevice::WriteOnly));
            config.write(c.config);
        }
        QStringList args = {"vek-hub"};
        for (const QString& a : c.args) args << QString(a).replace("DIR", dir.path());

        QCommandLineParser parser;
        AddMqttOptions(parser);
        ASSERT_TRUE(parser.parse(args)) << parser.errorText().toStdString();
        std::string error;
        const auto settings = MqttSettingsFrom(parser, configFile, &error);
        if (c.error) {
            EXPECT_FALSE(settings);
            EXPECT_TRUE(error.starts_with(c.error)) << error;
            continue;
        }
        ASSERT_TRUE(settings) << error;
        EXPECT_EQ(settings->host, c.host);
        EXPECT_EQ(settings->port, c.port);
        EXPECT_EQ(settings->caFile, c.caFile);
        EXPECT_EQ(settings->user, c.user);
        EXPECT_EQ(settings->password, c.password);
        EXPECT_EQ(settings->clientIdPrefix, c.clientId);
    }
}

}  // namespace
}  // namespace vek
