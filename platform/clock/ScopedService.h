#pragma once

#include <memory>
#include <utility>

// Installs a service implementation for the lifetime of a scope (a test) and puts
// back what was there before.
template <class Service, class Implementation> class ScopedService {
public:
    template <class... Args> explicit ScopedService(Args&&... args) {
        auto service = std::make_unique<Implementation>(std::forward<Args>(args)...);
        service_ = service.get();
        previous_ = Service::replace(std::move(service));
    }
    ~ScopedService() { Service::replace(std::move(previous_)); }
    ScopedService(const ScopedService&) = delete;
    ScopedService& operator=(const ScopedService&) = delete;

    Implementation& operator*() const { return *service_; }
    Implementation* operator->() const { return service_; }

private:
    Implementation* service_ = nullptr;
    std::unique_ptr<Service> previous_;
};
