// The screen-saver inhibitor over QtDBus.
#include "platform/ScreenSaver.h"

#include <QDBusInterface>
#include <QDBusReply>

namespace vek {

namespace {

constexpr const char* kService = "org.freedesktop.ScreenSaver";
constexpr const char* kPath = "/org/freedesktop/ScreenSaver";
constexpr const char* kInterface = "org.freedesktop.ScreenSaver";

}  // namespace

DBusScreenSaver::DBusScreenSaver(QDBusConnection bus, QString application)
    : bus_(std::move(bus)), application_(std::move(application)) {}

DBusScreenSaver::~DBusScreenSaver() {
    // The desktop drops an inhibition when its client leaves; saying so is politer.
    if (cookie_) SetScreenSaverActive(true);
}

bool DBusScreenSaver::SetScreenSaverActive(bool active) {
    if (!bus_.isConnected()) return false;
    // Start-up and shut-down wait for the answer, but never long.
    QDBusInterface saver(kService, kPath, kInterface, bus_);
    if (!saver.isValid()) return false;
    saver.setTimeout(kReplyTimeoutMs);
    if (active) {
        if (!cookie_) return true;
        const QDBusMessage reply = saver.call("UnInhibit", *cookie_);
        cookie_.reset();
        return reply.type() == QDBusMessage::ReplyMessage;
    }
    if (cookie_) return true;
    const QDBusReply<uint> reply =
        saver.call("Inhibit", application_, QStringLiteral("Showing a fencing bout"));
    if (!reply.isValid()) return false;
    cookie_ = reply.value();
    return true;
}

}  // namespace vek
