// The screen-saver inhibitor: nothing without a bus or service, and Inhibit / UnInhibit sent
// to a stand-in of the desktop's service on a private bus.
#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QMutex>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <vector>

#include "platform/ScreenSaver.h"
#include "tests/form/QtTestApp.h"

namespace vek {
namespace {

// What the desktop's screen-saver service would receive. It lives in its own thread, as the
// real one lives in its own process, so the inhibitor's waiting call can be answered.
class FakeScreenSaver : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")
public:
    std::vector<QString> Calls() {
        QMutexLocker lock(&mutex_);
        return calls_;
    }

public slots:
    uint Inhibit(const QString& application, const QString& reason) {
        QMutexLocker lock(&mutex_);
        calls_.push_back("Inhibit " + application + (reason.isEmpty() ? "" : " (reason)"));
        return 42;
    }
    void UnInhibit(uint cookie) {
        QMutexLocker lock(&mutex_);
        calls_.push_back("UnInhibit " + QString::number(cookie));
    }

private:
    QMutex mutex_;
    std::vector<QString> calls_;
};

// A private session bus for one test, ended with it.
class PrivateBus {
public:
    PrivateBus() {
        const QString daemon = QStandardPaths::findExecutable("dbus-daemon");
        if (daemon.isEmpty()) return;
        daemon_.start(daemon, {"--session", "--nofork", "--print-address"});
        if (!daemon_.waitForReadyRead(5000)) return;
        address_ = QString::fromUtf8(daemon_.readLine()).trimmed();
    }
    ~PrivateBus() {
        daemon_.kill();
        daemon_.waitForFinished(5000);
    }
    const QString& Address() const { return address_; }

private:
    QProcess daemon_;
    QString address_;
};

TEST(ScreenSaver, WithoutABusNothingIsAsked) {
    TestApp();
    DBusScreenSaver saver(QDBusConnection("vek-no-bus"), "VekRepeater");
    EXPECT_FALSE(saver.SetScreenSaverActive(false));
    EXPECT_FALSE(saver.Inhibited());
    EXPECT_FALSE(saver.SetScreenSaverActive(true));
}

TEST(ScreenSaver, InhibitsAndReleasesThroughTheDesktopService) {
    TestApp();
    PrivateBus bus;
    if (bus.Address().isEmpty()) GTEST_SKIP() << "no dbus-daemon to start a private bus";

    QDBusConnection client = QDBusConnection::connectToBus(bus.Address(), "vek-client");
    ASSERT_TRUE(client.isConnected());
    {
        // No service on the bus yet: skipped.
        DBusScreenSaver saver(client, "VekRepeater");
        EXPECT_FALSE(saver.SetScreenSaverActive(false));
    }

    QThread thread;
    FakeScreenSaver fake;
    fake.moveToThread(&thread);
    thread.start();
    QDBusConnection service = QDBusConnection::connectToBus(bus.Address(), "vek-service");
    ASSERT_TRUE(service.registerObject("/org/freedesktop/ScreenSaver", &fake,
                                       QDBusConnection::ExportAllSlots));
    ASSERT_TRUE(service.registerService("org.freedesktop.ScreenSaver"));
    {
        DBusScreenSaver saver(client, "VekRepeater");
        EXPECT_TRUE(saver.SetScreenSaverActive(false));
        EXPECT_TRUE(saver.Inhibited());
        EXPECT_TRUE(saver.SetScreenSaverActive(false));  // held once only
        EXPECT_TRUE(saver.SetScreenSaverActive(true));
        EXPECT_FALSE(saver.Inhibited());
        EXPECT_TRUE(saver.SetScreenSaverActive(false));
    }  // a program that ends holding it lets it go
    EXPECT_EQ(fake.Calls(), (std::vector<QString>{"Inhibit VekRepeater (reason)", "UnInhibit 42",
                                                  "Inhibit VekRepeater (reason)", "UnInhibit 42"}));

    service.unregisterObject("/org/freedesktop/ScreenSaver");
    QDBusConnection::disconnectFromBus("vek-service");
    QDBusConnection::disconnectFromBus("vek-client");
    thread.quit();
    thread.wait();
}

}  // namespace
}  // namespace vek

#include "ScreenSaverTest.moc"
