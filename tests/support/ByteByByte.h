// A scoring machine's stream as the network may cut it at its worst: one byte an arrival.
#pragma once

#include <QCoreApplication>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "link/StripSockets.h"
#include "tests/support/WaitUntil.h"
#include "tools/standin/ClientHub.h"
#include "tools/standin/MessageFraming.h"

namespace vek::testing {

// Sends `stream` to the clients of `hub` one byte at a time, each once `receiver` (the
// client's connection) has read the bytes before it: every byte arrives on its own, and the
// start of a message waits there, unread, until its last byte has come. After each message
// it calls `delivered` with the message's bytes. False when the receiver did not keep pace.
inline bool SendByteByByte(
    ClientHub& hub, const BoutConnection& receiver, std::span<const std::uint8_t> stream,
    const std::function<void(std::span<const std::uint8_t>)>& delivered = {}) {
    for (const std::span<const std::uint8_t> message : SplitIntoMessages(stream)) {
        for (std::size_t i = 0; i < message.size(); ++i) {
            hub.SendToAll(message.subspan(i, 1));
            hub.FlushAll();
            const std::size_t waiting = i + 1 < message.size() ? i + 1 : 0;
            if (!WaitUntil([&] { return receiver.BytesWaiting() == waiting; })) return false;
        }
        if (delivered) delivered(message);
    }
    return true;
}

}  // namespace vek::testing
