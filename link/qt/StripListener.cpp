// The tools' strip client: announcement, connection, greeting, the bytes as they come.
#include "link/qt/StripListener.h"

#include <span>

namespace vek {
namespace {

// The one strip the listener serves.
constexpr int kStrip = 1;

}  // namespace

StripListener::StripListener(std::uint16_t announcementPort, std::uint16_t boutStreamPort,
                             QObject* parent)
    : QObject(parent),
      client_(
          StripClientParts{
              .announcements = announcements_,
              .connection = connection_,
              .pump = pump_,
              .appliers = nullptr,
              .ports = StripPortMap::Listed({{kStrip, {announcementPort, boutStreamPort}}}),
          },
          StripClientEvents{
              .Connected = [this] { emit Connected(QString::fromStdString(client_.Host())); },
              .DataArrival =
                  [this](ByteSource& received) {
                      QByteArray bytes(static_cast<qsizetype>(received.BytesWaiting()), '\0');
                      const std::size_t got = received.Read(
                          std::span(reinterpret_cast<std::uint8_t*>(bytes.data()), bytes.size()));
                      bytes.truncate(static_cast<qsizetype>(got));
                      emit BytesArrived(bytes);
                  },
              .Closed = [this] { emit Disconnected(); },
              // A failed attempt leaves the socket closed; the next announcement tries again.
              .Error = {},
              .AnnouncementError = {},
          }) {}

bool StripListener::Start() {
    return client_.Listen(kStrip) == BindResult::Bound;
}

}  // namespace vek
