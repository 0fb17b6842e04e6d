#pragma once
// The collaborator a caller passed in, or the shared instance when it passed none: the default of
// every type whose collaborators are optional pointers.

namespace orvane::platform {

template <typename T> T& orShared(T* given) {
    return given ? *given : T::shared();
}

} // namespace orvane::platform
