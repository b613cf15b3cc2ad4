// A mosquitto broker of its own on a free loopback port, for the tests and the benchmarks that
// publish to MQTT: it keeps nothing and is gone with its owner.
#pragma once

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QTcpSocket>
#include <QTemporaryDir>

#include "tests/support/FreePorts.h"
#include "tests/support/WaitUntil.h"

namespace vek::mqtttest {

inline QString MosquittoProgram() {
    QString found = QStandardPaths::findExecutable("mosquitto");
    if (found.isEmpty()) found = QStandardPaths::findExecutable("mosquitto", {"/usr/sbin"});
    return found;
}

// A mosquitto of its owner's own, listening on a free loopback port.
class Broker {
public:
    // A broker that logs only its problems leaves out a line for each client that comes or goes
    // (a benchmark's hundred clients).
    enum class Log { Everything, Problems };
    explicit Broker(Log log = Log::Everything) : log_(log) {}

    bool Start() {
        if (port_ == 0) port_ = testing::FreePortFinder().Tcp();
        QFile config(dir_.filePath("mosquitto.conf"));
        if (port_ == 0 || !config.open(QIODevice::WriteOnly)) return false;
        QString text =
            QString("listener %1 127.0.0.1\nallow_anonymous true\npersistence false\n").arg(port_);
        // As a venue's broker is set up: a touch is sent on to its subscribers at once.
        text += "set_tcp_nodelay true\n";
        if (log_ == Log::Problems) text += "log_type error\nlog_type warning\n";
        config.write(text.toUtf8());
        config.close();
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.start(MosquittoProgram(), {"-c", config.fileName()});
        if (!process_.waitForStarted(5000)) return false;
        return testing::WaitUntil([this] {
            QTcpSocket probe;
            probe.connectToHost("127.0.0.1", port_);
            return probe.waitForConnected(200);
        });
    }
    ~Broker() { Stop(); }
    // Gone at once, as a broker whose PC went away; it keeps nothing (no persistence).
    void Stop() {
        process_.kill();
        process_.waitForFinished(5000);
    }
    int Port() const { return port_; }

private:
    Log log_;
    QTemporaryDir dir_;
    QProcess process_;
    int port_ = 0;
};

}  // namespace vek::mqtttest
