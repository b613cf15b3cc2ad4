// The one yield to pending events that the strip client and the repeater's board make.
#pragma once

namespace vek {

class EventPump {
public:
    virtual ~EventPump() = default;
    // Lets the events that are waiting run once; a decode may run nested inside.
    virtual void LetPendingEventsRun() = 0;
};

}  // namespace vek
