// A mosquitto broker of the test's own on a free loopback port (LocalBroker.h), and a
// subscriber that collects what arrives, as a display would.
#pragma once

#include <mosquitto.h>

#include <QCoreApplication>
#include <atomic>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/LocalBroker.h"
#include "tests/support/WaitUntil.h"

namespace vek::mqtttest {

using nlohmann::json;
using testing::WaitUntil;

inline QCoreApplication& App() {
    static int argc = 1;
    static char name[] = "hub-mqtt-tests";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* app = new QCoreApplication(argc, argv);
    return *app;
}

struct Received {
    std::string topic;
    std::string payload;
    int qos = 0;
    bool retain = false;
};

// A subscriber as a display would be: its own libmosquitto client, collecting what arrives.
class Subscriber {
public:
    explicit Subscriber(int port) {
        mosq_ = mosquitto_new(nullptr, true, this);
        mosquitto_connect_callback_set(mosq_, [](mosquitto* m, void*, int rc) {
            if (rc != 0) return;
            mosquitto_subscribe(m, nullptr, "openpiste/#", 1);
            mosquitto_subscribe(m, nullptr, "vek/#", 1);
        });
        mosquitto_subscribe_callback_set(mosq_, [](mosquitto*, void* data, int, int, const int*) {
            static_cast<Subscriber*>(data)->subscribed_ += 1;
        });
        mosquitto_message_callback_set(
            mosq_, [](mosquitto*, void* data, const mosquitto_message* m) {
                auto* self = static_cast<Subscriber*>(data);
                std::lock_guard lock(self->mutex_);
                self->messages_.push_back(
                    {m->topic, std::string(static_cast<const char*>(m->payload), m->payloadlen),
                     m->qos, m->retain});
            });
        mosquitto_connect_async(mosq_, "127.0.0.1", port, 30);
        mosquitto_loop_start(mosq_);
    }
    ~Subscriber() {
        mosquitto_disconnect(mosq_);
        mosquitto_loop_stop(mosq_, false);
        mosquitto_destroy(mosq_);
    }
    bool WaitSubscribed() {
        return WaitUntil([this] { return subscribed_ == 2; });
    }
    std::vector<Received> All() {
        std::lock_guard lock(mutex_);
        return messages_;
    }
    std::optional<Received> Last(const std::string& topic) {
        std::lock_guard lock(mutex_);
        for (auto it = messages_.rbegin(); it != messages_.rend(); ++it) {
            if (it->topic == topic) return *it;
        }
        return std::nullopt;
    }
    // Waits until the last message on `topic` satisfies `holds`, and returns it.
    template <class Condition>
    std::optional<Received> WaitFor(const std::string& topic, Condition holds, int ms = 5000) {
        std::optional<Received> found;
        WaitUntil(
            [&] {
                found = Last(topic);
                return found && holds(*found);
            },
            ms);
        if (found && !holds(*found)) return std::nullopt;
        return found;
    }
    std::optional<Received> WaitFor(const std::string& topic, int ms = 5000) {
        return WaitFor(
            topic, [](const Received&) { return true; }, ms);
    }

private:
    mosquitto* mosq_ = nullptr;
    std::atomic<int> subscribed_{0};
    std::mutex mutex_;
    std::vector<Received> messages_;
};

// Another client of the broker, as anyone on the venue's network could run: with an id of its
// choosing, it publishes what it likes.
class Intruder {
public:
    Intruder(int port, const std::string& id) {
        mosq_ = mosquitto_new(id.c_str(), true, this);
        mosquitto_connect_callback_set(mosq_, [](mosquitto*, void* data, int rc) {
            if (rc == 0) static_cast<Intruder*>(data)->connected_ = true;
        });
        // Once closed, by the hub taking its id back, it stays away.
        mosquitto_disconnect_callback_set(
            mosq_, [](mosquitto* m, void*, int) { mosquitto_disconnect(m); });
        mosquitto_connect_async(mosq_, "127.0.0.1", port, 30);
        mosquitto_loop_start(mosq_);
    }
    ~Intruder() {
        mosquitto_disconnect(mosq_);
        mosquitto_loop_stop(mosq_, false);
        mosquitto_destroy(mosq_);
    }
    // Waits until the broker took the connection.
    bool WaitConnected() {
        return WaitUntil([this] { return connected_.load(); });
    }
    void Publish(const std::string& topic, const std::string& payload, bool retain) {
        mosquitto_publish(mosq_, nullptr, topic.c_str(), static_cast<int>(payload.size()),
                          payload.data(), 1, retain);
    }

private:
    mosquitto* mosq_ = nullptr;
    std::atomic<bool> connected_{false};
};

inline bool Contains(const json& actual, const json& expected) {
    if (!expected.is_object()) return actual == expected;
    if (!actual.is_object()) return false;
    for (const auto& [key, value] : expected.items()) {
        if (!actual.contains(key) || !Contains(actual[key], value)) return false;
    }
    return true;
}

inline bool Matches(const Received& r, const json& expected) {
    return Contains(json::parse(r.payload, nullptr, false), expected);
}

inline bool IsOnline(const Received& r, bool online) {
    const json j = json::parse(r.payload, nullptr, false);
    return j.is_object() && j.value("online", !online) == online;
}

}  // namespace vek::mqtttest
