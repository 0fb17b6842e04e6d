#pragma once
// An accessibility element handle (an AXUIElement): what AXNode wraps and what attribute values
// carry. Copies of a handle, and handles made at different times for one element, compare equal.
// A handle does not keep its element alive: once the tree drops a node, requests on it fail.
// The element of an application served by another process is its remote form: that application
// (one run of it) and the number its server gave the element (0 for the application element).

#include <QtGlobal>

#include <memory>

namespace orvane::platform::ax {

class Node;
class RemoteApplication;

class Element {
public:
    // The null element, which every request refuses as an illegal argument.
    Element() = default;

    bool isNull() const;
    // The in-process node behind the handle; null when it is gone or there never was one.
    std::shared_ptr<Node> node() const;
    // The remote form; null for an element of this process.
    const std::shared_ptr<RemoteApplication>& remote() const;
    quint64 remoteId() const;

    bool operator==(const Element& other) const;

    // Starts bringing the node's counts into the cache, for a copy soon after: copies of many
    // elements in a row (a node's children) then wait for their misses together, not one by one.
    void prefetch() const;

private:
    friend class Node;
    friend class Accessibility;
    friend class RemoteApplication;
    friend size_t qHash(const Element& element, size_t seed);

    explicit Element(const std::shared_ptr<const Node>& node);
    // The element of another application as an untrusted process makes it: it answers no request.
    explicit Element(qint32 pid);
    Element(std::shared_ptr<RemoteApplication> application, quint64 id);

    // A not-running element's key: its pid, marked apart from any node's address.
    static constexpr quint64 pidMark = quint64(1) << 63;

    bool isNotRunning() const;

    std::weak_ptr<const Node> node_;
    std::shared_ptr<RemoteApplication> remote_;
    // The node's address, which tells handles apart and hashes them once the node is gone; for
    // the remote form, the number its server gave the element; for a not-running one, its pid
    // with pidMark. One field for all keeps the values that carry elements by the thousand small.
    quint64 key_ = 0;
};

size_t qHash(const Element& element, size_t seed = 0);

inline void Element::prefetch() const {
    // A node is made together with its counts, which come just before it.
    if (!remote_ && key_ && !(key_ & pidMark))
        __builtin_prefetch(reinterpret_cast<const char*>(quintptr(key_)) - 16, 1);
}

} // namespace orvane::platform::ax
