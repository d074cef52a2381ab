#pragma once

// Qt is not built with the thread sanitizer, so a hand-over through its event queue is
// invisible to it. These mark such a hand-over; outside sanitizer builds they are empty.
// GCC says it builds with the sanitizer by a macro, clang by a feature test.
#if defined(__SANITIZE_THREAD__)
#define VELONTRA_THREAD_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define VELONTRA_THREAD_SANITIZER 1
#endif
#endif

#if defined(VELONTRA_THREAD_SANITIZER)
extern "C" void __tsan_acquire(void* address);
extern "C" void __tsan_release(void* address);
inline void sanitizerRelease(const void* address) {
    __tsan_release(const_cast<void*>(address));
}
inline void sanitizerAcquire(const void* address) {
    __tsan_acquire(const_cast<void*>(address));
}
#else
inline void sanitizerRelease(const void*) {}
inline void sanitizerAcquire(const void*) {}
#endif

class QEvent;
class QObject;

// Qt's postEvent, for the posts of the program's own threads. Qt guards its list of
// posted events by a lock the thread sanitizer cannot see, and the function that moves
// the list's entries has no symbol: tests/tsan.supp names this one, which does nothing
// but hand the event over.
void postToQtQueue(QObject* receiver, QEvent* event);
