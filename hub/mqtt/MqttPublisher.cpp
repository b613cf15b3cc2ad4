// Publishes every strip the hub follows to an MQTT broker.
#include "hub/mqtt/MqttPublisher.h"

#include <mosquitto.h>
#include <mqtt_protocol.h>

#include <QMetaObject>
#include <QRandomGenerator>
#include <QString>
#include <QtDebug>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <set>
#include <string_view>
#include <thread>
#include <vector>

#include "hub/mqtt/OppMessages.h"

namespace vek {

std::int64_t SystemUtcMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

enum class MqttPublisher::Topic : std::uint8_t {
    Connection,
    Lights,
    Clock,
    Score,
    State,
    Fencers,
    Match,
    SoftwareFencers,
    SoftwareMatch,
    Sheet,
};

namespace {

// How often a strip's warning of other clients' messages is said again while they go on.
constexpr int kSayEveryMs = 60000;

// The random part of this run's client ids: 64 bits from the system's source.
std::string RunId() {
    return QString::number(QRandomGenerator::system()->generate64(), 16)
        .rightJustified(16, '0')
        .toStdString();
}

using Make = std::string (*)(const HubStrip&, std::uint32_t, std::int64_t);

// Every topic the hub publishes for a strip: openpiste/{label}/{publisher}/{type}, or the
// sheet's own; the software's are not retained.
struct TopicPlace {
    const char* publisher;  // nullptr: vek/{label}/sheet
    const char* type;
    Make make;
};

TopicPlace PlaceOf(int topic) {
    static const TopicPlace places[] = {
        {"apparatus", "connection", OppConnection},
        {"apparatus", "lights", OppLights},
        {"apparatus", "clock", nullptr},
        {"apparatus", "score", OppScore},
        {"apparatus", "state", OppState},
        {"apparatus", "fencers", OppFencers},
        {"apparatus", "match", OppMatch},
        {"software", "fencers", OppFencers},
        {"software", "match", OppMatch},
        {nullptr, "sheet", nullptr},
    };
    return places[topic];
}
constexpr int kTopicCount = 10;

std::string TopicName(const std::string& label, int topic) {
    const TopicPlace place = PlaceOf(topic);
    return place.publisher ? OppTopic(label, place.publisher, place.type)
                           : "vek/" + label + "/sheet";
}

// The topic's number by its name; kTopicCount for none of the hub's.
int TopicNumber(const std::string& label, const std::string& name) {
    int topic = 0;
    while (topic < kTopicCount && TopicName(label, topic) != name) ++topic;
    return topic;
}

bool Retained(int topic) {
    const char* publisher = PlaceOf(topic).publisher;
    return publisher == nullptr || std::string_view(publisher) != "software";
}

}  // namespace

struct MqttPublisher::Client {
    MqttPublisher* owner = nullptr;
    std::string label;
    std::string id;
    std::vector<std::string> watched;  // the subscriptions that show other clients' messages
    mosquitto* mosq = nullptr;
    std::thread starter;  // makes the first connection
    std::atomic<bool> connected{false};
    // Hub thread only from here on.
    HubStrip strip;
    std::uint32_t seq = 0;
    // The content last sent on each topic, without `seq` and `ts`: an unchanged message is not
    // sent again (a clock message arrives ten times a second, its seconds change once).
    std::map<std::string, std::string> sent;
    std::int64_t connectedAtMs = -1;
    int takeovers = 0;  // connections closed by the broker just after it took them, in a row
    int waitMs = 0;     // the last wait before connecting again; 0 while none
    bool waiting = false;
    Scheduler::Token restart = 0;
    // Other clients' messages on the strip's topics: which to put right, and when it was last.
    std::set<std::string> foreign;
    Scheduler::Token repair = 0;
    std::int64_t repairedAtMs = INT64_MIN / 2;
    int foreignCount = 0;
    std::int64_t saidForeignAtMs = INT64_MIN / 2;
};

void MqttPublisher::OnConnect(mosquitto* mosq, void* data, int rc) {
    // Runs on the client's network thread: the republishing is the hub thread's.
    auto* client = static_cast<Client*>(data);
    if (rc != 0) return;
    // What others publish on the strip's topics, never the client's own messages nor what
    // the broker keeps: the client publishes its state anew now.
    for (const std::string& topic : client->watched) {
        mosquitto_subscribe_v5(mosq, nullptr, topic.c_str(), 0,
                               MQTT_SUB_OPT_NO_LOCAL | MQTT_SUB_OPT_RETAIN_AS_PUBLISHED |
                                   MQTT_SUB_OPT_SEND_RETAIN_NEVER,
                               nullptr);
    }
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
        &owner->context_, [owner, label = client->label, rc] { owner->Renew(label, rc); },
        Qt::QueuedConnection);
}

void MqttPublisher::OnMessage(mosquitto*, void* data, const mosquitto_message* message) {
    auto* client = static_cast<Client*>(data);
    MqttPublisher* owner = client->owner;
    QMetaObject::invokeMethod(
        &owner->context_,
        [owner, label = client->label, topic = std::string(message->topic),
         retained = message->retain] { owner->OnForeign(label, topic, retained); },
        Qt::QueuedConnection);
}

MqttPublisher::MqttPublisher(MqttSettings settings, Scheduler& clock, UtcMsClock utcMs)
    : settings_(std::move(settings)), clock_(clock), utcMs_(std::move(utcMs)), run_(RunId()) {
    mosquitto_lib_init();
}

MqttPublisher::~MqttPublisher() {
    for (auto& [label, client] : clients_) {
        clock_.Cancel(client->restart);
        clock_.Cancel(client->repair);
        if (!client->mosq) continue;  // waiting to connect again
        if (client->starter.joinable()) client->starter.join();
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

std::string MqttPublisher::ClientId(const std::string& label) const {
    return settings_.clientIdPrefix + "-" + run_ + "-" + label;
}

MqttPublisher::Client& MqttPublisher::ClientFor(const std::string& label) {
    auto found = clients_.find(label);
    if (found != clients_.end()) return *found->second;

    auto client = std::make_unique<Client>();
    client->owner = this;
    client->label = label;
    client->id = ClientId(label);
    // Every topic of the strip's. Of the software's, which a competition software may publish
    // as well, only what another client leaves retained is put right (OnForeign).
    for (const std::string& topic : {"openpiste/" + label + "/#", "vek/" + label + "/sheet"}) {
        if (mosquitto_sub_topic_check(topic.c_str()) == MOSQ_ERR_SUCCESS)
            client->watched.push_back(topic);
    }
    Start(*client);
    return *clients_.emplace(label, std::move(client)).first->second;
}

void MqttPublisher::Start(Client& client) {
    const std::string& label = client.label;
    client.mosq = mosquitto_new(client.id.c_str(), true, &client);
    // Version 5 for its subscription options: a client hears no echo of its own messages.
    mosquitto_int_option(client.mosq, MOSQ_OPT_PROTOCOL_VERSION, MQTT_PROTOCOL_V5);
    mosquitto_connect_callback_set(client.mosq, OnConnect);
    mosquitto_disconnect_callback_set(client.mosq, OnDisconnect);
    mosquitto_message_callback_set(client.mosq, OnMessage);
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
    if (!client.mosq) return;
    mosquitto_disconnect(client.mosq);
    mosquitto_loop_stop(client.mosq, false);
    mosquitto_destroy(client.mosq);
    client.mosq = nullptr;
    client.connected = false;
}

// The broker closed the connection: it went away, or another client connected with the same
// id and took the connection over (mosquitto just closes it; another broker may say so).
void MqttPublisher::Renew(const std::string& label, int reason) {
    auto found = clients_.find(label);
    if (found == clients_.end() || found->second->connected) return;
    Client& client = *found->second;
    const bool short_ =
        client.connectedAtMs >= 0 && clock_.NowMs() - client.connectedAtMs < kShortConnectionMs;
    const bool takenOver = reason == MQTT_RC_SESSION_TAKEN_OVER || short_;
    client.takeovers = takenOver ? client.takeovers + 1 : 0;
    if (!takenOver) client.waitMs = 0;
    client.connectedAtMs = -1;
    Stop(client);
    if (client.takeovers >= kTakeoversBeforeWaiting) {
        Wait(client);
        return;
    }
    Start(client);
}

// Rather than take the id back at once, again and again, and have the strip's Last Will
// flap it offline and online every second.
void MqttPublisher::Wait(Client& client) {
    client.waitMs = client.waitMs == 0 ? kFirstWaitMs : std::min(client.waitMs * 2, kLongestWaitMs);
    client.waiting = true;
    Say(client, "Strip " + client.label + ": the broker closed the hub's connection " +
                    std::to_string(client.takeovers) +
                    " times in a row just after taking it; another client may be using its "
                    "client id. Connecting again in " +
                    std::to_string(client.waitMs / 1000) + " s.");
    client.restart = clock_.After(client.waitMs, [this, label = client.label] {
        Client& waited = *clients_.at(label);
        waited.restart = 0;
        Start(waited);
    });
}

void MqttPublisher::Say(Client& client, const std::string& text) {
    if (!text.empty()) qWarning("MQTT: %s", text.c_str());
    if (notice_) notice_(client.label, text);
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
    Client& client = *found->second;
    client.connectedAtMs = clock_.NowMs();
    if (client.waiting) {
        client.waiting = false;
        Say(client, "");
    }
    // Everything anew: the broker may have sent the Last Will meanwhile.
    client.sent.clear();
    Publish(client, HubChange::Link, true);
}

// Another client published on one of the strip's topics: a display would show it, and a
// retained one stays for every display that comes later.
void MqttPublisher::OnForeign(const std::string& label, const std::string& topic, bool retained) {
    auto found = clients_.find(label);
    if (found == clients_.end() || !found->second->connected) return;
    Client& client = *found->second;
    const int which = TopicNumber(label, topic);
    if (which == kTopicCount || (!Retained(which) && !retained)) return;
    client.foreign.insert(topic);
    client.foreignCount += 1;
    const std::int64_t now = clock_.NowMs();
    if (now - client.saidForeignAtMs >= kSayEveryMs) {
        client.saidForeignAtMs = now;
        Say(client, "Strip " + label + ": another client published on " + topic +
                        "; the hub put its own back (" + std::to_string(client.foreignCount) +
                        " so far). Only the hub should write the strips' topics: see the "
                        "broker's access list.");
    }
    if (client.repair) return;
    const std::int64_t due = client.repairedAtMs + kRepairEveryMs - now;
    if (due <= 0) {
        Repair(client);
        return;
    }
    client.repair = clock_.After(static_cast<int>(due), [this, label] {
        Client& later = *clients_.at(label);
        later.repair = 0;
        if (later.connected) Repair(later);
    });
}

void MqttPublisher::Repair(Client& client) {
    client.repairedAtMs = clock_.NowMs();
    for (const std::string& topic : client.foreign) {
        const int which = TopicNumber(client.label, topic);
        if (which == kTopicCount) continue;
        // The software's messages are not retained: an empty retained one takes the other
        // client's off the broker.
        if (!Retained(which))
            mosquitto_publish(client.mosq, nullptr, topic.c_str(), 0, nullptr, 1, true);
        Send(client, static_cast<Topic>(which), true, true);
    }
    client.foreign.clear();
}

void MqttPublisher::Send(Client& client, Topic topic, bool force, bool clear) {
    const HubStrip& s = client.strip;
    const int which = static_cast<int>(topic);
    const std::string name = TopicName(client.label, which);
    auto send = [&](const std::string& payload, int qos) {
        const int rc =
            mosquitto_publish(client.mosq, nullptr, name.c_str(), static_cast<int>(payload.size()),
                              payload.data(), qos, Retained(which));
        if (rc != MOSQ_ERR_SUCCESS && rc != MOSQ_ERR_NO_CONN) {
            qWarning("MQTT: publish %s: %s", name.c_str(), mosquitto_strerror(rc));
        }
    };
    std::string& last = client.sent[name];
    if (topic == Topic::Sheet) {
        // An empty retained message takes the old sheet off the broker.
        const std::string payload = s.sheetJson.value_or("");
        if (!force && last == payload) return;
        last = payload;
        if (force && payload.empty() && !clear) return;
        send(payload, 1);
        return;
    }
    if (topic == Topic::Clock) {
        // QoS 0, without `seq`.
        std::string content = OppClock(s, 0);
        if (!force && last == content) return;
        last = std::move(content);
        send(OppClock(s, utcMs_()), 0);
        return;
    }
    // A QoS 1 message: sent when its content changed (or always when forced), with the next
    // sequence number.
    const Make make = PlaceOf(which).make;
    std::string content = make(s, 0, 0);
    if (!force && last == content) return;
    last = std::move(content);
    send(make(s, ++client.seq, utcMs_()), 1);
}

void MqttPublisher::Publish(Client& client, HubChange change, bool force) {
    const auto send = [&](std::initializer_list<Topic> topics) {
        for (const Topic topic : topics) Send(client, topic, force);
    };
    // The draft has the competition software publish names and match, unretained; the
    // scoring machine sends them here, so they go out both as the software's messages (what
    // a display following the draft listens to) and retained under the apparatus (what a
    // display that arrives later reads at once).
    switch (change) {
        case HubChange::Lamps:
            send({Topic::Lights});
            break;
        case HubChange::Clock:
            send({Topic::Clock, Topic::State, Topic::Match, Topic::SoftwareMatch});
            break;
        case HubChange::Status:
            // A side swap moves lamps and names as well.
            send({Topic::Score, Topic::Lights, Topic::Fencers, Topic::SoftwareFencers, Topic::Match,
                  Topic::SoftwareMatch});
            break;
        case HubChange::Identity:
            send({Topic::Fencers, Topic::SoftwareFencers, Topic::Match, Topic::SoftwareMatch});
            break;
        case HubChange::Rest:
            send({Topic::State});
            break;
        case HubChange::Sheet:
            send({Topic::Sheet});
            break;
        case HubChange::Link:
            Send(client, Topic::Connection, true);
            send({Topic::Lights, Topic::State, Topic::Clock, Topic::Score, Topic::Fencers,
                  Topic::SoftwareFencers, Topic::Match, Topic::SoftwareMatch, Topic::Sheet});
            break;
    }
}

}  // namespace vek
