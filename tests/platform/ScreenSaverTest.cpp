// The screen-saver inhibitor: nothing without a bus, and Inhibit / UnInhibit sent without
// waiting to a stand-in of the desktop's service on a private bus, one that answers at once,
// one that answers when told and one that never answers.
#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QMutex>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <utility>
#include <vector>

#include "platform/ScreenSaver.h"
#include "tests/support/QtTestApp.h"
#include "tests/support/WaitUntil.h"

namespace vek {
namespace {

using testing::WaitUntil;

constexpr const char* kPath = "/org/freedesktop/ScreenSaver";
constexpr const char* kService = "org.freedesktop.ScreenSaver";

// What the desktop's screen-saver service would receive. It lives in its own thread, as the
// real one lives in its own process. While told to hold, it takes Inhibit calls and answers
// them only when told, as a desktop that hangs would.
class FakeScreenSaver : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")
public:
    std::vector<QString> Calls() {
        QMutexLocker lock(&mutex_);
        return calls_;
    }
    void HoldAnswers() {
        QMutexLocker lock(&mutex_);
        hold_ = true;
    }
    int Held() {
        QMutexLocker lock(&mutex_);
        return static_cast<int>(held_.size());
    }
    // Answers what is held (the cookie 42) and answers at once from now on.
    void AnswerHeld() {
        QMutexLocker lock(&mutex_);
        hold_ = false;
        for (auto& [connection, call] : held_) {
            connection.send(call.createReply(QVariant::fromValue(uint(42))));
        }
        held_.clear();
    }

public slots:
    uint Inhibit(const QString& application, const QString& reason) {
        QMutexLocker lock(&mutex_);
        calls_.push_back("Inhibit " + application + (reason.isEmpty() ? "" : " (reason)"));
        if (hold_) {
            setDelayedReply(true);
            held_.emplace_back(connection(), message());
            return 0;
        }
        return 42;
    }
    void UnInhibit(uint cookie) {
        QMutexLocker lock(&mutex_);
        calls_.push_back("UnInhibit " + QString::number(cookie));
    }

private:
    QMutex mutex_;
    std::vector<QString> calls_;
    bool hold_ = false;
    std::vector<std::pair<QDBusConnection, QDBusMessage>> held_;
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
    EXPECT_FALSE(saver.AwaitingAnswer());
    EXPECT_FALSE(saver.SetScreenSaverActive(true));
}

class ScreenSaverOnAPrivateBus : public ::testing::Test {
protected:
    void SetUp() override {
        TestApp();
        if (bus.Address().isEmpty()) GTEST_SKIP() << "no dbus-daemon to start a private bus";
        client = QDBusConnection::connectToBus(bus.Address(), "vek-client");
        ASSERT_TRUE(client.isConnected());
    }

    void StartService() {
        fake.moveToThread(&thread);
        thread.start();
        service = QDBusConnection::connectToBus(bus.Address(), "vek-service");
        ASSERT_TRUE(service.registerObject(kPath, &fake, QDBusConnection::ExportAllSlots));
        ASSERT_TRUE(service.registerService(kService));
    }

    void TearDown() override {
        fake.AnswerHeld();
        if (service.isConnected()) service.unregisterObject(kPath);
        QDBusConnection::disconnectFromBus("vek-service");
        QDBusConnection::disconnectFromBus("vek-client");
        thread.quit();
        thread.wait();
    }

    PrivateBus bus;
    QDBusConnection client{QString()};
    QDBusConnection service{QString()};
    QThread thread;
    FakeScreenSaver fake;
};

TEST_F(ScreenSaverOnAPrivateBus, WithoutTheServiceNothingIsHeld) {
    DBusScreenSaver saver(client, "VekRepeater");
    EXPECT_TRUE(saver.SetScreenSaverActive(false));  // asked; the bus answers with an error
    ASSERT_TRUE(WaitUntil([&] { return !saver.AwaitingAnswer(); }));
    EXPECT_FALSE(saver.Inhibited());
    EXPECT_TRUE(saver.SetScreenSaverActive(true));
}

TEST_F(ScreenSaverOnAPrivateBus, InhibitsAndReleasesThroughTheDesktopService) {
    StartService();
    {
        DBusScreenSaver saver(client, "VekRepeater");
        EXPECT_TRUE(saver.SetScreenSaverActive(false));
        ASSERT_TRUE(WaitUntil([&] { return saver.Inhibited(); }));
        EXPECT_TRUE(saver.SetScreenSaverActive(false));  // held once only
        EXPECT_TRUE(saver.SetScreenSaverActive(true));
        EXPECT_FALSE(saver.Inhibited());
        EXPECT_TRUE(saver.SetScreenSaverActive(false));
        ASSERT_TRUE(WaitUntil([&] { return saver.Inhibited(); }));
    }  // a program that ends holding it lets it go, and the release is delivered
    EXPECT_EQ(fake.Calls(), (std::vector<QString>{"Inhibit VekRepeater (reason)", "UnInhibit 42",
                                                  "Inhibit VekRepeater (reason)", "UnInhibit 42"}));
}

TEST_F(ScreenSaverOnAPrivateBus, AReleaseAskedBeforeTheAnswerIsSentWhenItComes) {
    StartService();
    fake.HoldAnswers();
    DBusScreenSaver saver(client, "VekRepeater");
    // Both return while the desktop holds the answer.
    EXPECT_TRUE(saver.SetScreenSaverActive(false));
    ASSERT_TRUE(WaitUntil([&] { return fake.Held() == 1; }));
    EXPECT_TRUE(saver.AwaitingAnswer());
    EXPECT_TRUE(saver.SetScreenSaverActive(true));
    EXPECT_EQ(fake.Calls(), (std::vector<QString>{"Inhibit VekRepeater (reason)"}));

    fake.AnswerHeld();
    ASSERT_TRUE(WaitUntil([&] { return fake.Calls().size() == 2; }));
    EXPECT_EQ(fake.Calls().back(), "UnInhibit 42");
    EXPECT_FALSE(saver.Inhibited());
    EXPECT_FALSE(saver.AwaitingAnswer());
}

TEST_F(ScreenSaverOnAPrivateBus, ADesktopThatNeverAnswersHoldsNothing) {
    StartService();
    fake.HoldAnswers();
    {
        // The end of the program waits no longer than the reply timeout.
        DBusScreenSaver saver(client, "VekRepeater", 200);
        EXPECT_TRUE(saver.SetScreenSaverActive(false));
        ASSERT_TRUE(WaitUntil([&] { return fake.Held() == 1; }));
        EXPECT_TRUE(saver.AwaitingAnswer());
        EXPECT_FALSE(saver.Inhibited());
        EXPECT_TRUE(saver.SetScreenSaverActive(true));
        // The answer times out while the board goes on.
        ASSERT_TRUE(WaitUntil([&] { return !saver.AwaitingAnswer(); }));
        EXPECT_FALSE(saver.Inhibited());
        EXPECT_TRUE(saver.SetScreenSaverActive(false));  // asks again
        ASSERT_TRUE(WaitUntil([&] { return fake.Held() == 2; }));
    }
    EXPECT_EQ(fake.Calls(), (std::vector<QString>{"Inhibit VekRepeater (reason)",
                                                  "Inhibit VekRepeater (reason)"}));
}

}  // namespace
}  // namespace vek

#include "ScreenSaverTest.moc"
