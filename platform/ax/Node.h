#pragma once
// One element of an in-process application's accessibility tree: the attributes, actions and
// children that requests read and drive. The simulated applications build their interface from
// nodes, and tests script them directly (errors on demand, computed attributes, actions that
// change the tree). A node lives while its parent or its owner holds it; an element in an
// attribute's value does not keep it. Safe from any thread: all trees share one lock.

#include "platform/Clock.h"
#include "platform/ax/AttributeName.h"
#include "platform/ax/Element.h"
#include "platform/ax/Error.h"
#include "platform/ax/Value.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVarLengthArray>

#include <algorithm>
#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

namespace orvane::platform::ax {

class Application;

class Node : public std::enable_shared_from_this<Node> {
    struct Key {
        explicit Key() = default;
    };

public:
    // Actions, getters and setters run outside the tree's lock, so they may change the tree and
    // make requests of their own; they get their node so that they need not hold on to it.
    using Action = std::function<Error(Node& node)>;
    using Getter = std::function<std::optional<Value>(const Node& node)>;
    using Setter = std::function<Error(Node& node, const Value& value)>;

    // The platform's time-out for an element whose application has none either.
    static constexpr float defaultMessagingTimeout = 6.0f;

    // A node with "AXRole" set to `role` (no role when empty), outside any tree.
    static std::shared_ptr<Node> make(const QString& role = {});

    Element element() const;
    // The application whose tree holds this node; null while it is outside one.
    std::shared_ptr<Application> application() const;

    // Children, in order. Unless scripted otherwise, "AXChildren" lists them and "AXParent" names
    // the parent. Adding a node that has a parent moves it. Each returns the child it was given.
    std::shared_ptr<Node> addChild(std::shared_ptr<Node> child);
    std::shared_ptr<Node> insertChild(qsizetype index, std::shared_ptr<Node> child);
    void removeChild(const std::shared_ptr<Node>& child);
    void removeFromParent();
    void removeAllChildren();
    QList<std::shared_ptr<Node>> children() const;
    std::shared_ptr<Node> parent() const;

    // Attributes. A read answers, in this order: the scripted error; the getter's value (none is
    // NoValue); the stored value; the structural children or parent; NoValue for an attribute that
    // is only settable; AttributeUnsupported for one the node does not have.
    // `set` and `setGetter` replace the value and clear a scripted error.
    Node& set(const QString& name, Value value);
    Node& setGetter(const QString& name, Getter getter);
    Node& setError(const QString& name, Error error);
    // Writes of `name` are accepted: stored as they come, or handed to `setter`, whose code the
    // write answers. Writes of any other attribute answer AttributeUnsupported.
    Node& setSettable(const QString& name, Setter setter = {});
    Node& remove(const QString& name);
    // What a successful read would give, or none; no request is made or counted.
    std::optional<Value> value(const QString& name) const;

    // Actions, named in the order they were first added. Without a callback, performing succeeds.
    Node& addAction(const QString& name, Action action = {});
    Node& removeAction(const QString& name);
    QStringList actionNames() const;

    // Every multi-attribute request on this node answers `error` and `values` exactly so (an
    // application answering out of turn), until clearMultipleReply.
    Node& setMultipleReply(Error error, std::optional<Value> values);
    Node& clearMultipleReply();

    // The time-out last set on this very element, none when unset.
    std::optional<float> messagingTimeout() const;
    // What bounds a request to this element: its own time-out, else its application element's,
    // else the default.
    float effectiveMessagingTimeout() const;

    // How long a request to this element takes to be answered, instead of its application's
    // response time (a slow or hung element); none goes back to the application's.
    Node& setResponseTime(std::optional<Clock::Duration> duration);
    std::optional<Clock::Duration> responseTime() const;

    // Made by `make` only, which alone has a key.
    explicit Node(Key);
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;
    ~Node();

private:
    friend class Accessibility;
    friend class Application;

    // Rare, so kept out of the way of the values that every read goes through: a scripted error,
    // callbacks, or a slot that holds no value.
    struct Extras {
        std::optional<Error> error;
        Getter getter;
        Setter setter;
        bool settable = false;
        bool hasValue = false;
    };
    // Kept small: a walk reads a good many of them, each in a node of its own. A plain stored
    // value has no extras.
    struct Attribute {
        Value value{QString()};
        std::unique_ptr<Extras> extras;

        Extras& extrasMade();
        bool hasValue() const;
        bool settable() const;
        // The stored value when a read gives it as it is (no scripted error, no getter).
        const Value* plainValue() const;
        // Drops the extras once they hold nothing but the value.
        void compact();
    };
    struct MultipleReply {
        Error error;
        std::optional<Value> values;
    };

    // The request side, used by Application, by attribute number.
    Error read(AttributeName::Id name, std::optional<Value>& value) const;
    // Under the tree's lock: the answer, with the value handed to `deliver` (which builds it where
    // the caller keeps it), or in `getter` the getter to run once the lock is let go.
    template <typename Deliver> Error readLocked(AttributeName::Id name, Getter& getter, Deliver&& deliver) const;
    Error write(AttributeName::Id name, const Value& value);
    Error perform(const QString& action);
    std::optional<MultipleReply> multipleReply() const;
    void setMessagingTimeout(float seconds);

    // Under the tree's lock: the application whose tree holds this node and the node's effective
    // time-out, found in one walk to the root.
    std::pair<std::shared_ptr<Application>, float> requestContextLocked() const;
    const Node* rootLocked() const;
    // Asks for all of the memory of the node at `node` at once, its counts before it included, so
    // that a request's misses on it overlap; it may be gone.
    static void prefetch(const Node* node);
    bool isAncestorOrSelfLocked(const Node* node) const;
    void detachLocked();
    // "AXChildren" as a read gives it: made once for each change of the children, then shared.
    const Value& childrenLocked() const;
    const Attribute* findLocked(AttributeName::Id name) const;
    Attribute* findLocked(AttributeName::Id name);
    // placeOf_ again, after names_ changed.
    void placesChangedLocked();
    // The attribute `name`, added when the node has none.
    Attribute& slotLocked(const QString& name);
    static std::recursive_mutex& treeMutex();

    // What every request reads comes first, together, so that a walk through many nodes reaches
    // few cache lines of each.
    // The parent, for walks to the root under the tree's lock: a parent clears it in its
    // children before it goes, so it is never left dangling.
    const Node* parentNode_ = nullptr;
    // The sibling after it when its parent's children were last listed, which a walk in order
    // asks for next: only read ahead, never followed, as it may be gone.
    mutable const Node* next_ = nullptr;
    std::optional<float> messagingTimeout_;
    // Read without the lock; negative when none.
    std::atomic<Clock::Duration::rep> responseTime_{-1};
    std::atomic<bool> hasMultipleReply_{false};
    // One number for each attribute, in the same order; a handful each, kept together apart
    // from the values, and scanned for names numbered past placeOf_.
    QVarLengthArray<AttributeName::Id, 12> names_;
    // By number, for the names interned first (the common ones, which every read of a walk asks
    // for): the attribute's place, plus one, or 0 when the node lacks it, found without a scan.
    // Unused on a node with more names than a place can tell.
    static constexpr qsizetype maxPlaced = 255;
    std::array<quint8, 64> placeOf_{};
    QVarLengthArray<Attribute, 8> attributes_;
    mutable std::optional<Value> childrenValue_;
    QList<std::shared_ptr<Node>> children_;
    std::weak_ptr<Node> parent_;
    // Set on an application's root node only.
    std::weak_ptr<Application> application_;
    // What few nodes have, kept apart.
    struct Scripted {
        std::vector<std::pair<QString, Action>> actions;
        std::optional<MultipleReply> multipleReply;
    };
    std::unique_ptr<Scripted> scripted_;
    Scripted& scriptedMade();
};

inline void Node::prefetch(const Node* node) {
    // A node is made together with its counts, which come just before it.
    const char* const start = reinterpret_cast<const char*>(node) - 16;
    for (size_t offset = 0; offset < sizeof(Node) + 16; offset += 64)
        __builtin_prefetch(start + offset);
}

inline bool Node::Attribute::hasValue() const {
    return !extras || extras->hasValue;
}

inline const Value* Node::Attribute::plainValue() const {
    if (!extras)
        return &value;
    return extras->hasValue && !extras->error && !extras->getter ? &value : nullptr;
}

inline const Node::Attribute* Node::findLocked(AttributeName::Id name) const {
    if (name < placeOf_.size() && names_.size() <= maxPlaced) {
        const quint8 place = placeOf_[name];
        return place ? &attributes_[place - 1] : nullptr;
    }
    const auto found = std::find(names_.cbegin(), names_.cend(), name);
    return found == names_.cend() ? nullptr : &attributes_[found - names_.cbegin()];
}

inline Node::Attribute* Node::findLocked(AttributeName::Id name) {
    return const_cast<Attribute*>(std::as_const(*this).findLocked(name));
}

template <typename Deliver> Error Node::readLocked(AttributeName::Id name, Getter& getter, Deliver&& deliver) const {
    const Attribute* found = findLocked(name);
    if (found) {
        if (const Extras* extras = found->extras.get()) {
            if (extras->error)
                return *extras->error;
            if (extras->getter) {
                getter = extras->getter;
                return Error::Success;
            }
        }
        if (found->hasValue()) {
            deliver(found->value);
            return Error::Success;
        }
    }
    if (name == AttributeName::children) {
        deliver(childrenLocked());
        return Error::Success;
    }
    if (name == AttributeName::parent) {
        if (const auto parent = parent_.lock()) {
            deliver(Value(Element(parent)));
            return Error::Success;
        }
        return Error::NoValue;
    }
    return found ? Error::NoValue : Error::AttributeUnsupported;
}

} // namespace orvane::platform::ax
