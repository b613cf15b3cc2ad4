// Stops a headless program cleanly on SIGINT (Ctrl+C) and SIGTERM, through the event loop.
#pragma once

#include <QObject>
#include <QSocketNotifier>
#include <memory>

namespace vek {

// Blocks SIGINT and SIGTERM for the process, so that they are only read from a descriptor.
// Call it first in main, before any thread starts (threads inherit the mask).
void BlockStopSignals();

// Emits Stopped when a blocked stop signal arrives.
class SignalStop : public QObject {
    Q_OBJECT
public:
    explicit SignalStop(QObject* parent = nullptr);
    ~SignalStop() override;

signals:
    void Stopped(int signal);

private:
    int fd_ = -1;
    std::unique_ptr<QSocketNotifier> notifier_;
};

}  // namespace vek
