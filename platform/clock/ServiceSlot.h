#pragma once

#include <atomic>
#include <memory>
#include <mutex>

// Holds the one active implementation of a replaceable service. The built-in
// implementation is created on first use; tests put a scripted one in place.
template <class Service> class ServiceSlot {
public:
    template <class Fallback> static ServiceSlot& instance() {
        static ServiceSlot slot(std::make_unique<Fallback>());
        return slot;
    }

    Service& get() const { return *active_.load(std::memory_order_acquire); }

    // The previously installed service comes back (empty when the built-in one was active);
    // an empty argument brings the built-in one back.
    std::unique_ptr<Service> replace(std::unique_ptr<Service> next) {
        std::lock_guard guard(installedLock_);
        std::unique_ptr<Service> previous = std::move(installed_);
        installed_ = std::move(next);
        active_.store(installed_ ? installed_.get() : fallback_.get(), std::memory_order_release);
        return previous;
    }

private:
    explicit ServiceSlot(std::unique_ptr<Service> fallback)
        : fallback_(std::move(fallback)), active_(fallback_.get()) {}

    std::unique_ptr<Service> fallback_;
    std::mutex installedLock_;
    std::unique_ptr<Service> installed_;
    std::atomic<Service*> active_;
};
