#pragma once

// Qt is not built with the thread sanitizer, so a hand-over through its event queue is
// invisible to it. These mark such a hand-over; outside sanitizer builds they are empty.
#if defined(__SANITIZE_THREAD__)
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
