// The broker settings from the hub's command line and config file: the options are added to
// the program's parser, the file's [mqtt] section is read first and the options override it.
#pragma once

#include <QCommandLineParser>
#include <QString>
#include <optional>
#include <string>

#include "hub/mqtt/MqttPublisher.h"

namespace vek {

// --mqtt-host, --mqtt-port, --mqtt-cafile, --mqtt-user, --mqtt-password,
// --mqtt-password-file (its first line; keeps the password out of the process list) and
// --mqtt-client-id (prefix of the strips' client ids).
void AddMqttOptions(QCommandLineParser& parser);

// The settings: defaults, then the [mqtt] section of `configFile` (keys host, port, cafile,
// user, password, password-file, client-id) when one is given, then the options. Returns
// nothing and says why in `error` for a port out of range or a file that cannot be read.
std::optional<MqttSettings> MqttSettingsFrom(const QCommandLineParser& parser,
                                             const QString& configFile, std::string* error);

}  // namespace vek
