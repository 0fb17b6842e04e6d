#pragma once
// The exception of type E that `call` throws, or none when it returns; any other exception goes
// on up.

#include <optional>
#include <utility>

namespace orvane::testing {

template <typename E, typename F> std::optional<E> thrown(F&& call) {
    try {
        std::forward<F>(call)();
    } catch (const E& error) {
        return error;
    }
    return std::nullopt;
}

} // namespace orvane::testing
