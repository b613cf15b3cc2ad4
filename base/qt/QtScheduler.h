// The real clock behind timers: QTimer on the user-interface thread, QElapsedTimer for ticks.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <unordered_map>

#include "base/Scheduler.h"

namespace vek {

class QtScheduler : public QObject, public Scheduler {
    Q_OBJECT
public:
    explicit QtScheduler(QObject* parent = nullptr);
    ~QtScheduler() override;

    std::int64_t NowMs() const override { return clock_.elapsed(); }
    Token After(int delayMs, std::function<void()> fire) override;
    void Cancel(Token token) override;

private:
    struct Pending {
        QTimer* timer;
        std::function<void()> fire;
    };
    void Fire(Token token);

    QElapsedTimer clock_;
    Token lastToken_ = 0;
    std::unordered_map<Token, Pending> pending_;
};

}  // namespace vek
