#include "hub/mqtt/MqttPublisher.h"

#include <mosquitto.h>

#include <QMetaObject>
#include <QtDebug>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "hub/mqtt/OppMessages.h"

namespace vek {

std::int64_t SystemUtcMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

struct MqttPublisher::Client {
    MqttPublisher* owner = nullptr;
    std::string label;
    mosquitto* mosq = nullptr;
    std::thread starter;  // makes the first connection
    std::atomic<bool> connected{false};
    // Hub thread only from here on.
    HubStrip strip;
    std::uint32_t seq = 0;
    // The content last sent on each topic, without `seq` and `ts`: an unchanged message is not
    // sent again (a clock message arrives ten times a second, its seconds change once).
    std::map<std::string, std::string> sent;
};

void MqttPublisher::OnConnect(mosquitto*, void* data, int rc) {
    // Runs on the client's network thread: the republishing is the hub thread's.
    auto* client = static_cast<Client*>(data);
    if (rc != 0) return;
    client->connected = true;
    MqttPublisher* owner = client->owner;
    QMetaObject::invokeMethod(
        &owner->context_, [owner, label = client->label] { owner->OnClientConnected(label); },
        Qt::QueuedConnection);
}

void MqttPublisher::OnDisconnect(mosquitto*, void* data, int rc) {
    auto* client = static_cast<Client*>(data);
    const bool wasConnected = client->connected.exchange(false);
    if (rc == 0 || !wasConnected) return;
    // A connection lost: the client still holds the messages the broker had not taken, and
    // would send them after the state published anew on reconnecting, stale over fresh. A new
    // client starts empty.
    MqttPublisher* owner = client->owner;
    QMetaObject::invokeMethod(
        &owner->context_, [owner, label = client->label] { owner->Renew(label); },
        Qt::QueuedConnection);
}

MqttPublisher::MqttPublisher(MqttSettings settings, UtcMsClock utcMs)
    : settings_(std::move(settings)), utcMs_(std::move(utcMs)) {
    mosquitto_lib_init();
}

MqttPublisher::~MqttPublisher() {
    for (auto& [label, client] : clients_) {
        client->starter.join();
        // A hub that stops on purpose says so; the Last Will is for a hub that dies.
        const std::string topic = OppTopic(label, "apparatus", "connection");
        const std::string offline = OppOfflineWill();
        mosquitto_publish(client->mosq, nullptr, topic.c_str(), static_cast<int>(offline.size()),
                          offline.data(), 1, true);
    }
    for (auto& [label, client] : clients_) Stop(*client);
    clients_.clear();
    mosquitto_lib_cleanup();
}

MqttPublisher::Client& MqttPublisher::ClientFor(const std::string& label) {
    auto found = clients_.find(label);
    if (found != clients_.end()) return *found->second;

    auto client = std::make_unique<Client>();
    client->owner = this;
    client->label = label;
    Start(*client);
    return *clients_.emplace(label, std::move(client)).first->second;
}

void MqttPublisher::Start(Client& client) {
    const std::string& label = client.label;
    const std::string id = settings_.clientIdPrefix + "-" + label;
    client.mosq = mosquitto_new(id.c_str(), true, &client);
    mosquitto_connect_callback_set(client.mosq, OnConnect);
    mosquitto_disconnect_callback_set(client.mosq, OnDisconnect);
    mosquitto_reconnect_delay_set(client.mosq, 1, 5, false);
    // A touch goes on the wire at once, not once the broker acknowledged the clock message
    // before it (up to 40 ms later, while the broker holds back its acknowledgement).
    mosquitto_int_option(client.mosq, MOSQ_OPT_TCP_NODELAY, 1);
    const std::string willTopic = OppTopic(label, "apparatus", "connection");
    const std::string will = OppOfflineWill();
    mosquitto_will_set(client.mosq, willTopic.c_str(), static_cast<int>(will.size()), will.data(),
                       1, true);
    if (!settings_.user.empty()) {
        mosquitto_username_pw_set(client.mosq, settings_.user.c_str(), settings_.password.c_str());
    }
    if (!settings_.caFile.empty()) {
        const int rc = mosquitto_tls_set(client.mosq, settings_.caFile.c_str(), nullptr, nullptr,
                                         nullptr, nullptr);
        if (rc != MOSQ_ERR_SUCCESS) {
            qWarning("MQTT: TLS with CA file %s: %s", settings_.caFile.c_str(),
                     mosquitto_strerror(rc));
        }
    }
    mosquitto_loop_start(client.mosq);
    // The first connection looks the broker's name up, which may take long when the name
    // server is away: a thread of its own makes it. The network thread connects again after
    // a first attempt that failed.
    client.starter = std::thread([mosq = client.mosq, settings = settings_, label] {
        const int rc = mosquitto_connect_async(mosq, settings.host.c_str(), settings.port,
                                               settings.keepAliveSeconds);
        if (rc != MOSQ_ERR_SUCCESS) {
            qWarning("MQTT: strip %s cannot reach %s:%d yet: %s", label.c_str(),
                     settings.host.c_str(), settings.port, mosquitto_strerror(rc));
        }
    });
}

void MqttPublisher::Stop(Client& client) {
    if (client.starter.joinable()) client.starter.join();
    mosquitto_disconnect(client.mosq);
    mosquitto_loop_stop(client.mosq, false);
    mosquitto_destroy(client.mosq);
    client.mosq = nullptr;
    client.connected = false;
}

void MqttPublisher::Renew(const std::string& label) {
    auto found = clients_.find(label);
    if (found == clients_.end() || found->second->connected) return;
    Stop(*found->second);
    Start(*found->second);
}

bool MqttPublisher::Connected(const std::string& label) const {
    auto found = clients_.find(label);
    return found != clients_.end() && found->second->connected;
}

void MqttPublisher::OnStripChanged(const HubStrip& strip, HubChange change) {
    Client& client = ClientFor(strip.label);
    client.strip = strip;
    if (client.connected) Publish(client, change, false);
}

void MqttPublisher::OnClientConnected(const std::string& label) {
    auto found = clients_.find(label);
    if (found == clients_.end() || !found->second->connected) return;
    // Everything anew: the broker may have sent the Last Will meanwhile.
    found->second->sent.clear();
    Publish(*found->second, HubChange::Link, true);
}

void MqttPublisher::Publish(Client& client, HubChange change, bool force) {
    const HubStrip& s = client.strip;
    const std::string& label = s.label;
    using Make = std::string (*)(const HubStrip&, std::uint32_t, std::int64_t);
    const std::int64_t ts = utcMs_();

    auto send = [&](const std::string& topic, const std::string& payload, int qos, bool retain) {
        const int rc =
            mosquitto_publish(client.mosq, nullptr, topic.c_str(), static_cast<int>(payload.size()),
                              payload.data(), qos, retain);
        if (rc != MOSQ_ERR_SUCCESS && rc != MOSQ_ERR_NO_CONN) {
            qWarning("MQTT: publish %s: %s", topic.c_str(), mosquitto_strerror(rc));
        }
    };
    // A QoS 1 message: sent when its content changed (or always when forced), with the next
    // sequence number.
    auto message = [&](const char* publisher, const char* type, Make make, bool retain,
                       bool always = false) {
        const std::string topic = OppTopic(label, publisher, type);
        std::string content = make(s, 0, 0);
        std::string& last = client.sent[topic];
        if (!force && !always && last == content) return;
        last = std::move(content);
        send(topic, make(s, ++client.seq, ts), 1, retain);
    };
    auto clock = [&] {
        const std::string topic = OppTopic(label, "apparatus", "clock");
        std::string content = OppClock(s, 0);
        std::string& last = client.sent[topic];
        if (!force && last == content) return;
        last = std::move(content);
        send(topic, OppClock(s, ts), 0, true);
    };
    // The draft has the competition software publish names and match, unretained; the
    // scoring machine sends them here, so they go out both as the software's messages (what
    // a display following the draft listens to) and retained under the apparatus (what a
    // display that arrives later reads at once).
    auto fencers = [&] {
        message("apparatus", "fencers", OppFencers, true);
        message("software", "fencers", OppFencers, false);
    };
    auto match = [&] {
        message("apparatus", "match", OppMatch, true);
        message("software", "match", OppMatch, false);
    };
    auto sheet = [&] {
        const std::string topic = "vek/" + label + "/sheet";
        // An empty retained message takes the old sheet off the broker.
        const std::string payload = s.sheetJson.value_or("");
        std::string& last = client.sent[topic];
        if (!force && last == payload) return;
        last = payload;
        if (force && payload.empty()) return;
        send(topic, payload, 1, true);
    };

    switch (change) {
        case HubChange::Lamps:
            message("apparatus", "lights", OppLights, true);
            break;
        case HubChange::Clock:
            clock();
            message("apparatus", "state", OppState, true);
            match();
            break;
        case HubChange::Status:
            message("apparatus", "score", OppScore, true);
            // A side swap moves lamps and names as well.
            message("apparatus", "lights", OppLights, true);
            fencers();
            match();
            break;
        case HubChange::Identity:
            fencers();
            match();
            break;
        case HubChange::Rest:
            message("apparatus", "state", OppState, true);
            break;
        case HubChange::Sheet:
            sheet();
            break;
        case HubChange::Link:
            message("apparatus", "connection", OppConnection, true, true);
            message("apparatus", "lights", OppLights, true);
            message("apparatus", "state", OppState, true);
            clock();
            message("apparatus", "score", OppScore, true);
            fencers();
            match();
            sheet();
            break;
    }
}

}  // namespace vek
