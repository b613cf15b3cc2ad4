// Tells a benchmark on stderr when a touch lamp has been painted and when the repaint that
// painted it has handed the window's pixels to the display server, so that the time a touch
// takes to reach the screen can be taken apart: painting, handing over, the server.
#pragma once

#include <QEvent>
#include <QObject>
#include <QWidget>
#include <chrono>
#include <cstdio>

namespace vek {

// Watches the board's window and one lamp on it. After each repaint of the window in which the
// lamp was painted, writes "vek-lamp-painted PAINTED HANDED" to stderr: the end of the lamp's
// paint and the end of the whole repaint (the other elements painted, the pixels handed to the
// display server), in nanoseconds of the steady clock, which every process of the computer
// shares.
class LampPaintTimes final : public QObject {
public:
    static constexpr const char* kLine = "vek-lamp-painted";

    LampPaintTimes(QWidget* window, QWidget* lamp) : QObject(window), window_(window), lamp_(lamp) {
        window_->installEventFilter(this);
        lamp_->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == lamp_ && event->type() == QEvent::Paint) {
            watched->event(event);  // the paint itself, so that its end is timed
            painted_ = Now();
            return true;
        }
        if (watched == window_ && event->type() == QEvent::UpdateRequest && !inRepaint_) {
            painted_ = 0;
            inRepaint_ = true;
            watched->event(event);  // the repaint itself, the pixels handed over at its end
            inRepaint_ = false;
            if (painted_ != 0) {
                const long long handed = Now();
                std::fprintf(stderr, "%s %lld %lld\n", kLine, painted_, handed);
                std::fflush(stderr);
            }
            return true;
        }
        return false;
    }

private:
    static long long Now() {
        return std::chrono::duration_cast<std::chrono::nanoseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }

    QWidget* window_;
    QWidget* lamp_;
    long long painted_ = 0;
    bool inRepaint_ = false;
};

}  // namespace vek
