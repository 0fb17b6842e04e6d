#pragma once
// The program's one instance of a service (`X::shared()`), made on first use by
// `T::makeShared()`. A test installs its own instance for its own duration with a Scope.

#include <memory>
#include <mutex>

namespace orvane::platform {

template <typename T> class SharedInstance {
public:
    static T& get() {
        std::lock_guard lock(mutex());
        if (installed())
            return *installed();
        if (!owned())
            owned() = T::makeShared();
        return *owned();
    }

    // Installs `instance` until the scope ends; scopes nest.
    class Scope {
    public:
        explicit Scope(T& instance) {
            std::lock_guard lock(mutex());
            previous_ = installed();
            installed() = &instance;
        }
        ~Scope() {
            std::lock_guard lock(mutex());
            installed() = previous_;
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
    static T*& installed() {
        static T* p = nullptr;
        return p;
    }
    static std::unique_ptr<T>& owned() {
        static std::unique_ptr<T> p;
        return p;
    }
};

} // namespace orvane::platform
