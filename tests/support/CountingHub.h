// The scoring-machine stand-in's client hub on loopback, on `port` (by default a free one),
// counting its clients as they come, greet and leave.
#pragma once

#include <QHostAddress>
#include <QObject>
#include <cstdint>

#include "tests/support/QtTestApp.h"
#include "tools/standin/ClientHub.h"

namespace vek::testing {

struct CountingHub {
    ClientHub hub;
    int joined = 0;
    int greeted = 0;
    int left = 0;
    explicit CountingHub(std::uint16_t port = 0) {
        TestApp();
        QObject::connect(&hub, &ClientHub::ClientJoined, [this] { ++joined; });
        QObject::connect(&hub, &ClientHub::ClientGreeted, [this] { ++greeted; });
        QObject::connect(&hub, &ClientHub::ClientLeft, [this] { ++left; });
        hub.Listen(QHostAddress::LocalHost, port);
    }
};

}  // namespace vek::testing
