// Tells a benchmark on stderr when the board window has painted for the first time.
#pragma once

#include <QEvent>
#include <QObject>
#include <QTimer>
#include <cstdio>

namespace vek {

// Watches one widget; after its first paint has been handled (children included, as they
// paint in the same pass) writes `kLine` once to stderr.
class FirstPaintMarker final : public QObject {
public:
    static constexpr const char* kLine = "vek-first-paint";

    explicit FirstPaintMarker(QObject* watched) : QObject(watched) {
        watched->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!marked_ && event->type() == QEvent::Paint) {
            marked_ = true;
            watched->removeEventFilter(this);
            QTimer::singleShot(0, this, [] {
                std::fprintf(stderr, "%s\n", kLine);
                std::fflush(stderr);
            });
        }
        return false;
    }

private:
    bool marked_ = false;
};

}  // namespace vek
