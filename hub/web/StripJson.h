// One strip as JSON: the one shape the web API serves and the web view's updates carry.
#pragma once

#include <QJsonObject>
#include <cstdint>

#include "hub/core/HubStrip.h"

namespace vek {

// `nowMs` is on the clock that stamped `strip.lastMessageMs`; it gives the message's age.
QJsonObject StripJson(const HubStrip& strip, std::int64_t nowMs);

}  // namespace vek
