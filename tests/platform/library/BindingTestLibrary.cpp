#include <atomic>
#include <chrono>
#include <thread>

// Exports for the binding tests. The same source builds a second library without
// bindingTestSecond, so that a missing export can be tried.
namespace {
std::atomic<int> callsInside{0};
}

extern "C" int bindingTestFirst() {
    return 7;
}

#ifndef BINDING_TEST_WITHOUT_SECOND
extern "C" int bindingTestSecond() {
    return 8;
}
#endif

// Calls the host back and does more work of its own after the callback returned: the
// library must still be loaded then, even when the callback asked to drop it.
extern "C" int bindingTestCallBack(void (*callback)(void*), void* context) {
    volatile int value = 40;
    callback(context);
    value = value + 2;
    return value;
}

// Stays inside the library for a while, counting the calls that are inside now.
extern "C" int bindingTestLinger(int milliseconds) {
    const int inside = ++callsInside;
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    --callsInside;
    return inside;
}
