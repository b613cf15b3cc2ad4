// Worker threads started on demand, up to a bound, with results posted to the owner's thread.
#include "base/qt/QtWorkerThreads.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

namespace vek {

namespace {

// A finished work's `done`, carried to the owner's thread by its event queue, so that it runs
// and is destroyed there.
class DoneEvent final : public QEvent {
public:
    static QEvent::Type Kind() {
        static const auto kind = static_cast<QEvent::Type>(QEvent::registerEventType());
        return kind;
    }
    explicit DoneEvent(std::function<void()> done) : QEvent(Kind()), done_(std::move(done)) {}
    void Run() const {
        if (done_) done_();
    }

private:
    std::function<void()> done_;
};

class DoneReceiver final : public QObject {
protected:
    bool event(QEvent* event) override {
        if (event->type() != DoneEvent::Kind()) return QObject::event(event);
        static_cast<DoneEvent*>(event)->Run();
        return true;
    }
};

}  // namespace

struct QtWorkerThreads::Shared {
    struct Job {
        std::function<void()> work;
        std::function<void()> done;
    };

    std::mutex mutex;
    std::deque<Job> waiting;
    int threads = 0;
    int maxThreads = 1;
    // Lives on the owner's thread; null once the owner has gone. Results are posted to it
    // under the mutex, so it cannot be deleted between the check and the post.
    QObject* receiver = nullptr;

    static void Serve(const std::shared_ptr<Shared>& shared) {
        std::unique_lock lock(shared->mutex);
        while (!shared->waiting.empty()) {
            Job job = std::move(shared->waiting.front());
            shared->waiting.pop_front();
            lock.unlock();
            try {
                job.work();
            } catch (...) {
                // Work that fails still ends: `done` finds what it left.
            }
            lock.lock();
            if (shared->receiver) {
                QCoreApplication::postEvent(shared->receiver, new DoneEvent(std::move(job.done)));
            }
        }
        --shared->threads;
    }
};

QtWorkerThreads::QtWorkerThreads(int maxThreads) : shared_(std::make_shared<Shared>()) {
    shared_->maxThreads = maxThreads < 1 ? 1 : maxThreads;
    shared_->receiver = new DoneReceiver;
}

QtWorkerThreads::~QtWorkerThreads() {
    QObject* receiver = nullptr;
    {
        std::lock_guard lock(shared_->mutex);
        std::swap(receiver, shared_->receiver);
        shared_->waiting.clear();
    }
    // Results already posted to it are dropped with it.
    delete receiver;
}

void QtWorkerThreads::Run(std::function<void()> work, std::function<void()> done) {
    std::lock_guard lock(shared_->mutex);
    shared_->waiting.push_back({std::move(work), std::move(done)});
    if (shared_->threads >= shared_->maxThreads) return;
    ++shared_->threads;
    try {
        std::thread([shared = shared_] { Shared::Serve(shared); }).detach();
    } catch (const std::system_error&) {
        // No thread to be had now: the work waits for the next one that starts or ends.
        --shared_->threads;
    }
}

int QtWorkerThreads::Threads() const {
    std::lock_guard lock(shared_->mutex);
    return shared_->threads;
}

}  // namespace vek
