#include <QApplication>
#include <gtest/gtest.h>

#if defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define VELONTRA_THREAD_SANITIZER 1
#endif
#endif

#ifdef VELONTRA_THREAD_SANITIZER
#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

#include <QRunnable>
#include <QThread>
#include <QThreadPool>

extern "C" void __tsan_ignore_thread_begin();
extern "C" void __tsan_ignore_thread_end();

namespace {

// Runs `work` once on each thread of the pool: the tasks are held until each has a
// thread of its own. The tasks are the caller's, not Qt's to delete, and are handed
// over under a lock the sanitizer sees (Qt's semaphores and pool lock are futexes,
// and a thread may pick a task from the pool's queue without any lock it sees).
void OnEachPoolThread(QThreadPool& pool, void (*work)()) {
    struct Gate {
        std::mutex lock;
        std::condition_variable changed;
        int started = 0;
        int finished = 0;
        bool go = false;
    };
    class Task : public QRunnable {
    public:
        Task(Gate& gate, void (*work)()) : gate_(gate), work_(work) { setAutoDelete(false); }
        void run() override {
            std::unique_lock lock(gate_.lock);
            work_();
            ++gate_.started;
            gate_.changed.notify_all();
            gate_.changed.wait(lock, [this] { return gate_.go; });
            ++gate_.finished;
            gate_.changed.notify_all();
        }

    private:
        Gate& gate_;
        void (*work_)();
    };
    const int count = pool.maxThreadCount();
    Gate gate;
    std::vector<std::unique_ptr<Task>> tasks;
    // Built while the gate is held: a pool thread may take a task the moment it is
    // started, through Qt's futex queue, and reads it only after taking the gate.
    std::unique_lock lock(gate.lock);
    for (int i = 0; i < count; ++i) {
        tasks.push_back(std::make_unique<Task>(gate, work));
        pool.start(tasks.back().get());
    }
    gate.changed.wait(lock, [&] { return gate.started == count; });
    gate.go = true;
    gate.changed.notify_all();
    gate.changed.wait(lock, [&] { return gate.finished == count; });
    lock.unlock();
    // Qt is done with a task once its thread is idle again.
    while (pool.activeThreadCount() > 0)
        QThread::yieldCurrentThread();
}

// Qt's global thread pool runs Qt's own image work (large conversions and smooth
// scaling, cut into stripes); the program gives it nothing. The futex locks that hand
// that work over are invisible to the thread sanitizer, and Qt's internal functions
// carry no names to suppress them by. So every thread of the pool starts here, never
// expires, and has its own accesses left unchecked: the UI thread's side of the same
// work, and every other thread, stay checked.
void StartQtPoolThreads() {
    QThreadPool* pool = QThreadPool::globalInstance();
    pool->setExpiryTimeout(-1);
    OnEachPoolThread(*pool, __tsan_ignore_thread_begin);
}

// A thread may not end with its accesses unchecked.
void CheckQtPoolThreadsAgain() {
    OnEachPoolThread(*QThreadPool::globalInstance(), __tsan_ignore_thread_end);
}

} // namespace
#endif

// Widget tests need an application object; they run offscreen unless told otherwise, on the
// screen of a laptop, 1366 x 768, the smallest the program is made for.
int main(int argc, char** argv) {
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (platform.isEmpty() || platform == "offscreen")
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" VELONTRA_TEST_SCREEN);
    QApplication app(argc, argv);
#ifdef VELONTRA_THREAD_SANITIZER
    StartQtPoolThreads();
#endif
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
#ifdef VELONTRA_THREAD_SANITIZER
    CheckQtPoolThreadsAgain();
#endif
    return result;
}
