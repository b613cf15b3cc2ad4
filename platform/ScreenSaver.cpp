// The screen-saver inhibitor over QtDBus, with calls that never wait on the user-interface
// thread: a desktop service that hangs cannot hold the repeater's start or its board.
#include "platform/ScreenSaver.h"

#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

namespace vek {

namespace {

constexpr const char* kService = "org.freedesktop.ScreenSaver";
constexpr const char* kPath = "/org/freedesktop/ScreenSaver";
constexpr const char* kInterface = "org.freedesktop.ScreenSaver";

}  // namespace

DBusScreenSaver::DBusScreenSaver(QDBusConnection bus, QString application, int replyTimeoutMs)
    : bus_(std::move(bus)), application_(std::move(application)), replyTimeoutMs_(replyTimeoutMs) {}

DBusScreenSaver::~DBusScreenSaver() {
    // The desktop drops an inhibition when its client leaves; saying so is politer, and an
    // inhibition still on its way would otherwise outlive us until the bus noticed.
    if (inhibiting_) {
        inhibiting_->disconnect();
        inhibiting_->waitForFinished();  // bounded by the reply timeout
        const QDBusPendingReply<uint> reply = *inhibiting_;
        inhibiting_.reset();
        if (reply.isValid()) cookie_ = reply.value();
    }
    Release();
    if (releasing_) releasing_->waitForFinished();
}

QDBusMessage DBusScreenSaver::Call(const char* method) const {
    return QDBusMessage::createMethodCall(kService, kPath, kInterface, method);
}

bool DBusScreenSaver::SetScreenSaverActive(bool active) {
    if (!bus_.isConnected()) return false;
    if (active) {
        // An answer still to come is released when it comes.
        if (inhibiting_) {
            releaseWanted_ = true;
        } else {
            Release();
        }
        return true;
    }
    releaseWanted_ = false;
    if (cookie_ || inhibiting_) return true;
    QDBusMessage inhibit = Call("Inhibit");
    inhibit << application_ << QStringLiteral("Showing a fencing bout");
    inhibiting_ =
        std::make_unique<QDBusPendingCallWatcher>(bus_.asyncCall(inhibit, replyTimeoutMs_));
    QObject::connect(inhibiting_.get(), &QDBusPendingCallWatcher::finished,
                     [this] { OnInhibitAnswer(); });
    return true;
}

void DBusScreenSaver::OnInhibitAnswer() {
    if (!inhibiting_) return;
    const QDBusPendingReply<uint> reply = *inhibiting_;
    // Not deleted here: this runs from the watcher's own signal.
    inhibiting_.release()->deleteLater();
    if (reply.isValid()) cookie_ = reply.value();
    if (releaseWanted_) Release();
}

void DBusScreenSaver::Release() {
    releaseWanted_ = false;
    if (!cookie_) return;
    QDBusMessage uninhibit = Call("UnInhibit");
    uninhibit << *cookie_;
    cookie_.reset();
    releasing_ = bus_.asyncCall(uninhibit, replyTimeoutMs_);
}

}  // namespace vek
