// Capture of a bout-state stream into a file.
#include "tools/standin/Recorder.h"

#include <cmath>

namespace vek {

Recorder::Recorder(StripListener& listener, const QString& path, double seconds, QObject* parent)
    : QObject(parent), file_(path), seconds_(seconds) {
    deadline_.setSingleShot(true);
    connect(&deadline_, &QTimer::timeout, this, [this] {
        file_.flush();
        emit Finished();
    });
    connect(&listener, &StripListener::Connected, this, [this] {
        if (!deadline_.isActive() && written_ == 0) {
            deadline_.start(static_cast<int>(std::lround(seconds_ * 1000)));
        }
    });
    connect(&listener, &StripListener::BytesArrived, this, [this](const QByteArray& bytes) {
        if (!file_.isOpen()) return;
        written_ += file_.write(bytes);
        // A capture stopped by Ctrl+C keeps what has arrived.
        file_.flush();
    });
}

bool Recorder::Open() {
    return file_.open(QIODevice::WriteOnly | QIODevice::Truncate);
}

}  // namespace vek
