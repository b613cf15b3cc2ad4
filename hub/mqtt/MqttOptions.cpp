/*
 * Registers one --mqtt- option per entry of the key table, then builds broker settings in layers:
 * defaults, then the [mqtt] section of an INI config file when one is named, then any options set
 * on the command line, so an option beats the same key in the file. Both sources pass each value
 * through Apply, which checks and stores it; the first value that fails stops the build and leaves
 * its reason in `error`.
 */
#include "hub/mqtt/MqttOptions.h"

#include <QFile>
#include <QSettings>

namespace vek {
namespace {

struct Field {
    const char* key;  // the config key; the option is "mqtt-" and the key
    const char* description;
    const char* valueName;
};

// Values are applied in table order, so when one source gives both password and password-file, the
// file's first line wins.
const Field kFields[] = {
    {"host", "MQTT broker host name or address (default localhost).", "host"},
    {"port", "MQTT broker port (default 1883).", "port"},
    {"cafile", "CA certificate file: connect to the broker with TLS.", "file"},
    {"user", "MQTT user name.", "name"},
    {"password", "MQTT password.", "password"},
    {"password-file", "File whose first line is the MQTT password.", "file"},
    {"client-id", "Prefix of the strips' MQTT client ids (default vek-hub).", "prefix"},
};

bool Apply(MqttSettings& s, const QString& key, const QString& value, std::string* error) {
    const std::string text = value.toStdString();
    if (key == "host") {
        s.host = text;
    } else if (key == "port") {
        bool ok = false;
        const int port = value.toInt(&ok);
        // toInt fails on empty or non-numeric text; "0" and "70000" are refused, "8883" is stored.
        if (!ok || port < 1 || port > 65535) {
            *error = "MQTT port out of range: " + text;
            return false;
        }
        s.port = port;
    } else if (key == "cafile") {
        s.caFile = text;
    } else if (key == "user") {
        s.user = text;
    } else if (key == "password") {
        s.password = text;
    } else if (key == "password-file") {
        QFile file(value);
        if (!file.open(QIODevice::ReadOnly)) {
            *error = "cannot read the MQTT password file " + text;
            return false;
        }
        // Only the first line counts, trimmed of its newline and spaces; an empty file gives an
        // empty password.
        s.password = QString::fromUtf8(file.readLine()).trimmed().toStdString();
    } else if (key == "client-id") {
        s.clientIdPrefix = text;
    }
    return true;
}

}  // namespace

void AddMqttOptions(QCommandLineParser& parser) {
    for (const Field& f : kFields) {
        parser.addOption(
            QCommandLineOption(QStringLiteral("mqtt-") + f.key, f.description, f.valueName));
    }
}

std::optional<MqttSettings> MqttSettingsFrom(const QCommandLineParser& parser,
                                             const QString& configFile, std::string* error) {
    MqttSettings settings;
    if (!configFile.isEmpty()) {
        // A named file that is missing is an error; an empty name skips the file.
        if (!QFile::exists(configFile)) {
            *error = "no config file " + configFile.toStdString();
            return std::nullopt;
        }
        QSettings config(configFile, QSettings::IniFormat);
        config.beginGroup("mqtt");
        for (const Field& f : kFields) {
            // A key missing from the section keeps its default.
            if (config.contains(f.key) &&
                !Apply(settings, f.key, config.value(f.key).toString(), error)) {
                return std::nullopt;
            }
        }
    }
    for (const Field& f : kFields) {
        const QString option = QStringLiteral("mqtt-") + f.key;
        if (parser.isSet(option) && !Apply(settings, f.key, parser.value(option), error)) {
            return std::nullopt;
        }
    }
    return settings;
}

}  // namespace vek
