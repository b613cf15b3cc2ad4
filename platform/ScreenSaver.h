// Switching the screen saver off while the repeater runs, through the session bus.
#pragma once

#include <QDBusConnection>
#include <QString>
#include <cstdint>
#include <optional>

namespace vek {

class ScreenSaver {
public:
    virtual ~ScreenSaver() = default;
    // False switches the screen saver off, true lets it run again. False when nothing could be
    // asked of the system (the step is then skipped).
    virtual bool SetScreenSaverActive(bool active) = 0;
};

// Holds an inhibition of the desktop's `org.freedesktop.ScreenSaver` service. Without a bus or
// without the service nothing is done.
class DBusScreenSaver final : public ScreenSaver {
public:
    static constexpr int kReplyTimeoutMs = 1000;

    // `bus` is normally the session bus; `application` names the inhibitor to the desktop.
    DBusScreenSaver(QDBusConnection bus, QString application);
    ~DBusScreenSaver() override;

    bool SetScreenSaverActive(bool active) override;
    bool Inhibited() const { return cookie_.has_value(); }

private:
    QDBusConnection bus_;
    QString application_;
    std::optional<std::uint32_t> cookie_;
};

}  // namespace vek
