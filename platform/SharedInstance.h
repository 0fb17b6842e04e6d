#pragma once
// The program's one instance of a service (`X::shared()`), made on first use by
// `T::makeShared()`. A test installs its own instance for its own duration with a Scope.

#include <atomic>
#include <memory>
#include <mutex>

namespace orvane::platform {

template <typename T> class SharedInstance {
public:
    // Lock-free once the instance exists: services are asked for on every request (an
    // accessibility walk asks once per element). The lock only guards making and installing.
    static T& get() {
        if (T* instance = installed().load(std::memory_order_acquire))
            return *instance;
        if (T* instance = made().load(std::memory_order_acquire))
            return *instance;
        std::lock_guard lock(mutex());
        if (T* instance = installed().load(std::memory_order_acquire))
            return *instance;
        if (!owned()) {
            owned() = T::makeShared();
            made().store(owned().get(), std::memory_order_release);
        }
        return *owned();
    }

    // Installs `instance` until the scope ends; scopes nest.
    class Scope {
    public:
        explicit Scope(T& instance) {
            std::lock_guard lock(mutex());
            previous_ = installed().load(std::memory_order_relaxed);
            installed().store(&instance, std::memory_order_release);
        }
        ~Scope() {
            std::lock_guard lock(mutex());
            installed().store(previous_, std::memory_order_release);
        }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        T* previous_ = nullptr;
    };

private:
    static std::mutex& mutex() {
        static std::mutex m;
        return m;
    }
    static std::atomic<T*>& installed() {
        static std::atomic<T*> p = nullptr;
        return p;
    }
    // owned(), published once made, for the lock-free read.
    static std::atomic<T*>& made() {
        static std::atomic<T*> p = nullptr;
        return p;
    }
    static std::unique_ptr<T>& owned() {
        static std::unique_ptr<T> p;
        return p;
    }
};

} // namespace orvane::platform
