// The one yield to pending events, on the Qt event loop.
#pragma once

#include <QCoreApplication>

#include "base/EventPump.h"

namespace vek {

class QtEventPump final : public EventPump {
public:
    // Runs the events already waiting once and returns; it never waits for more.
    void LetPendingEventsRun() override { QCoreApplication::processEvents(); }
};

}  // namespace vek
