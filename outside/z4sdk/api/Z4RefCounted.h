/*
 * Gives a kit interface an atomic reference count and a QueryInterface that answers to its own id
 * and Z4_IID_UNKNOWN.
 */
#pragma once

#include <atomic>

#include "Z4SDK.h"

// Reference counting shared by the kit's objects; the last Release deletes.
template <class Interface, int InterfaceId> class Z4RefCounted : public Interface {
public:
    int QueryInterface(int interfaceId, void** object) override {
        if (!object)
            return Z4_ERR_INVALID_ARGUMENT;
        if (interfaceId == Z4_IID_UNKNOWN || interfaceId == InterfaceId) {
            this->AddRef();
            *object = static_cast<Interface*>(this);
            return 0;
        }
        *object = nullptr;
        return Z4_ERR_NO_INTERFACE;
    }
    unsigned long AddRef() override {
        return references_.fetch_add(1, std::memory_order_relaxed) + 1;
    }
    unsigned long Release() override {
        // Acquire-release ordering makes other threads' earlier writes visible to the one that
        // deletes; the count is kept in a local because the object may then be gone.
        const unsigned long left = references_.fetch_sub(1, std::memory_order_acq_rel) - 1;
        if (left == 0)
            delete this;
        return left;
    }

protected:
    Z4RefCounted() = default;
    virtual ~Z4RefCounted() = default;

private:
    // Starts at 1, the reference a factory hands out.
    std::atomic<unsigned long> references_{1};
};
