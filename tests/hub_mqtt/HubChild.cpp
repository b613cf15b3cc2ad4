// A hub reduced to its MQTT publisher: follows the strips named on the command line as if
// their links were up, until it is killed. Usage: hub_mqtt_child PORT LABEL...
#include <QCoreApplication>
#include <string>

#include "base/qt/QtScheduler.h"
#include "hub/mqtt/MqttPublisher.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 3) return 2;
    vek::MqttSettings settings;
    settings.host = "127.0.0.1";
    settings.port = std::stoi(argv[1]);
    settings.clientIdPrefix = "hub-child";
    vek::QtScheduler clock;
    vek::MqttPublisher publisher(settings, clock);
    for (int i = 2; i < argc; ++i) {
        vek::HubStrip strip;
        strip.label = argv[i];
        strip.linkUp = true;
        strip.host = "127.0.0.1";
        publisher.OnStripChanged(strip, vek::HubChange::Link);
    }
    return QCoreApplication::exec();
}
