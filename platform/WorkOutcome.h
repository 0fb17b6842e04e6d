#pragma once
// What a work run by Worker ended with: its value, or the exception it threw. Handed to the
// completion on the main thread, so a failing body never reaches the thread pool.

#include <exception>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <variant>

namespace orvane::platform {

template <typename T> class WorkOutcome {
public:
    static WorkOutcome success(T value) { return WorkOutcome(std::in_place_index<0>, std::move(value)); }
    static WorkOutcome failure(std::exception_ptr error) { return WorkOutcome(std::in_place_index<1>, error); }

    bool isSuccess() const { return held_.index() == 0; }
    // Rethrows the work's exception when it failed.
    T& value() {
        rethrowIfFailed();
        return std::get<0>(held_);
    }
    const T& value() const {
        rethrowIfFailed();
        return std::get<0>(held_);
    }
    std::exception_ptr error() const { return isSuccess() ? nullptr : std::get<1>(held_); }

private:
    template <std::size_t I, typename A>
    WorkOutcome(std::in_place_index_t<I> i, A&& a) : held_(i, std::forward<A>(a)) {}
    void rethrowIfFailed() const {
        if (!isSuccess())
            std::rethrow_exception(std::get<1>(held_));
    }

    std::variant<T, std::exception_ptr> held_;
};

template <> class WorkOutcome<void> {
public:
    static WorkOutcome success() { return WorkOutcome(nullptr); }
    static WorkOutcome failure(std::exception_ptr error) { return WorkOutcome(error); }

    bool isSuccess() const { return error_ == nullptr; }
    void value() const {
        if (error_)
            std::rethrow_exception(error_);
    }
    std::exception_ptr error() const { return error_; }

private:
    explicit WorkOutcome(std::exception_ptr error) : error_(error) {}
    std::exception_ptr error_;
};

} // namespace orvane::platform
