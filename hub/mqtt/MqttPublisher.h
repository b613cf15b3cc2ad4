// Publishes every strip the hub follows to an MQTT broker as OPP2 level-2 messages, with one
// broker client per strip so that each strip's Last Will marks only that strip offline.
// Each client runs its network loop on a thread of its own: nothing here blocks the hub's
// thread. Changes arrive on the hub's thread; a touch goes out at once.
//
// Anyone on the venue's network may reach the broker: the clients' ids carry a part drawn anew
// each run, so that nobody takes a strip's connection over by guessing its id; a client the
// broker closes again and again just after taking it waits before it connects again, rather
// than fighting another client for its id; and a message another client publishes on a strip's
// topics is replaced with the hub's own.
#pragma once

#include <QObject>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "base/Scheduler.h"
#include "hub/core/HubStrip.h"

struct mosquitto;
struct mosquitto_message;

namespace vek {

// Where the broker is and how to log in; filled by the program from its options.
struct MqttSettings {
    std::string host = "localhost";
    int port = 1883;
    std::string caFile;  // TLS with this CA certificate file when not empty
    std::string user;    // log in when not empty
    std::string password;
    std::string clientIdPrefix = "vek-hub";  // a strip's client is "<prefix>-<run>-<label>"
    int keepAliveSeconds = 10;               // the broker sends the Last Will after 1.5 times this
};

// Milliseconds since the Unix epoch, UTC: the `ts` of every message.
using UtcMsClock = std::function<std::int64_t()>;
std::int64_t SystemUtcMs();

class MqttPublisher : public HubObserver {
public:
    // A connection the broker closes within this of taking it counts as taken over; after
    // this many in a row the client waits, first this long, twice as long each time after, up
    // to the most.
    static constexpr int kShortConnectionMs = 10000;
    static constexpr int kTakeoversBeforeWaiting = 5;
    static constexpr int kFirstWaitMs = 30000;
    static constexpr int kLongestWaitMs = 600000;
    // The hub puts its own messages back at most this often on a strip's topics: another
    // hub publishing the same strips is not answered at the broker's pace.
    static constexpr int kRepairEveryMs = 1000;

    // What the hub says of a strip's broker client on its overview; "" takes it back.
    using Notice = std::function<void(const std::string& label, const std::string& text)>;

    // `clock` times the waits; it runs on the hub's thread.
    MqttPublisher(MqttSettings settings, Scheduler& clock, UtcMsClock utcMs = SystemUtcMs);
    ~MqttPublisher() override;
    MqttPublisher(const MqttPublisher&) = delete;
    MqttPublisher& operator=(const MqttPublisher&) = delete;

    void SetNotice(Notice notice) { notice_ = std::move(notice); }

    void OnStripChanged(const HubStrip& strip, HubChange change) override;

    // Whether the client of the strip with this label is connected to the broker now.
    bool Connected(const std::string& label) const;
    // The broker client id of the strip with this label in this run.
    std::string ClientId(const std::string& label) const;

private:
    struct Client;
    enum class Topic : std::uint8_t;
    static void OnConnect(mosquitto* mosq, void* data, int rc);
    static void OnDisconnect(mosquitto* mosq, void* data, int rc);
    static void OnMessage(mosquitto* mosq, void* data, const mosquitto_message* message);
    Client& ClientFor(const std::string& label);
    void Start(Client& client);  // a new broker client for the strip, connecting
    void Stop(Client& client);
    void Renew(const std::string& label, int reason);
    void Wait(Client& client);
    void Publish(Client& client, HubChange change, bool force);
    // Sends the message of `topic` when its content changed, or always when `force`; an empty
    // sheet is sent only when `clear`, taking another client's sheet off the broker.
    void Send(Client& client, Topic topic, bool force, bool clear = false);
    void OnClientConnected(const std::string& label);
    void OnForeign(const std::string& label, const std::string& topic, bool retained);
    void Repair(Client& client);
    void Say(Client& client, const std::string& text);

    MqttSettings settings_;
    Scheduler& clock_;
    UtcMsClock utcMs_;
    std::string run_;  // the random part of this run's client ids
    Notice notice_;
    QObject context_;  // queues the clients' events onto the hub's thread
    std::map<std::string, std::unique_ptr<Client>> clients_;
};

}  // namespace vek
