#pragma once

#include <utility>

// Holds one reference of a kit object and releases it when it goes.
template <class T> class Z4Ptr {
public:
    Z4Ptr() = default;
    // Takes over a reference the caller already holds (a factory's result).
    static Z4Ptr adopt(T* object) {
        Z4Ptr p;
        p.object_ = object;
        return p;
    }
    // Adds a reference of its own.
    static Z4Ptr share(T* object) {
        if (object)
            object->AddRef();
        return adopt(object);
    }
    Z4Ptr(const Z4Ptr& other) : object_(other.object_) {
        if (object_)
            object_->AddRef();
    }
    Z4Ptr(Z4Ptr&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
    Z4Ptr& operator=(Z4Ptr other) noexcept {
        std::swap(object_, other.object_);
        return *this;
    }
    ~Z4Ptr() { reset(); }

    void reset() {
        if (T* old = std::exchange(object_, nullptr))
            old->Release();
    }
    T* get() const { return object_; }
    T* operator->() const { return object_; }
    T& operator*() const { return *object_; }
    explicit operator bool() const { return object_ != nullptr; }

private:
    T* object_ = nullptr;
};
