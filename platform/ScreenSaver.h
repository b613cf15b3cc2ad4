// Switching the screen saver off while the repeater runs, through the session bus.
#pragma once

#include <QDBusConnection>
#include <QDBusPendingCall>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>

class QDBusPendingCallWatcher;

namespace vek {

class ScreenSaver {
public:
    virtual ~ScreenSaver() = default;
    // False switches the screen saver off, true lets it run again. Never waits for the system;
    // false when nothing could be asked of it (the step is then skipped).
    virtual bool SetScreenSaverActive(bool active) = 0;
};

// Holds an inhibition of the desktop's `org.freedesktop.ScreenSaver` service. Calls go out
// without waiting: the desktop's cookie is kept when its answer comes, and a release asked
// for before then is sent as soon as it does. Without a bus nothing is done; without the
// service, or when it does not answer, nothing is held.
class DBusScreenSaver final : public ScreenSaver {
public:
    static constexpr int kReplyTimeoutMs = 1000;

    // `bus` is normally the session bus; `application` names the inhibitor to the desktop.
    // An answer that takes longer than `replyTimeoutMs` counts as none.
    DBusScreenSaver(QDBusConnection bus, QString application, int replyTimeoutMs = kReplyTimeoutMs);
    // At the end of the program: waits, at most the reply timeout for each, for an inhibition
    // still being set up, so that it is taken back, and for the release to be delivered.
    ~DBusScreenSaver() override;
    DBusScreenSaver(const DBusScreenSaver&) = delete;
    DBusScreenSaver& operator=(const DBusScreenSaver&) = delete;

    bool SetScreenSaverActive(bool active) override;

    bool Inhibited() const { return cookie_.has_value(); }
    // An inhibition has been asked for and its answer has not come yet.
    bool AwaitingAnswer() const { return inhibiting_ != nullptr; }

private:
    QDBusMessage Call(const char* method) const;
    void OnInhibitAnswer();
    void Release();

    QDBusConnection bus_;
    QString application_;
    int replyTimeoutMs_;
    std::optional<std::uint32_t> cookie_;
    std::unique_ptr<QDBusPendingCallWatcher> inhibiting_;
    bool releaseWanted_ = false;
    std::optional<QDBusPendingCall> releasing_;
};

}  // namespace vek
