// Publishes every strip the hub follows to an MQTT broker as OPP2 level-2 messages, with one
// broker client per strip so that each strip's Last Will marks only that strip offline.
// Each client runs its network loop on a thread of its own: nothing here blocks the hub's
// thread. Changes arrive on the hub's thread; a touch goes out at once.
#pragma once

#include <QObject>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "hub/core/HubStrip.h"

struct mosquitto;

namespace vek {

// Where the broker is and how to log in; filled by the program from its options.
struct MqttSettings {
    std::string host = "localhost";
    int port = 1883;
    std::string caFile;  // TLS with this CA certificate file when not empty
    std::string user;    // log in when not empty
    std::string password;
    std::string clientIdPrefix = "vek-hub";  // a strip's client is "<prefix>-<label>"
    int keepAliveSeconds = 10;               // the broker sends the Last Will after 1.5 times this
};

// Milliseconds since the Unix epoch, UTC: the `ts` of every message.
using UtcMsClock = std::function<std::int64_t()>;
std::int64_t SystemUtcMs();

class MqttPublisher : public HubObserver {
public:
    explicit MqttPublisher(MqttSettings settings, UtcMsClock utcMs = SystemUtcMs);
    ~MqttPublisher() override;
    MqttPublisher(const MqttPublisher&) = delete;
    MqttPublisher& operator=(const MqttPublisher&) = delete;

    void OnStripChanged(const HubStrip& strip, HubChange change) override;

    // Whether the client of the strip with this label is connected to the broker now.
    bool Connected(const std::string& label) const;

private:
    struct Client;
    static void OnConnect(mosquitto* mosq, void* data, int rc);
    static void OnDisconnect(mosquitto* mosq, void* data, int rc);
    Client& ClientFor(const std::string& label);
    void Start(Client& client);  // a new broker client for the strip, connecting
    void Stop(Client& client);
    void Renew(const std::string& label);
    void Publish(Client& client, HubChange change, bool force);
    void OnClientConnected(const std::string& label);

    MqttSettings settings_;
    UtcMsClock utcMs_;
    QObject context_;  // queues the clients' connect events onto the hub's thread
    std::map<std::string, std::unique_ptr<Client>> clients_;
};

}  // namespace vek
