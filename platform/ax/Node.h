#pragma once
// One element of an in-process application's accessibility tree: the attributes, actions and
// children that requests read and drive. The simulated applications build their interface from
// nodes, and tests script them directly (errors on demand, computed attributes, actions that
// change the tree). A node lives while its parent or its owner holds it; an element in an
// attribute's value does not keep it. Safe from any thread: all trees share one lock.

#include "platform/Clock.h"
#include "platform/ax/Element.h"
#include "platform/ax/Error.h"
#include "platform/ax/Value.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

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

    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

private:
    friend class Accessibility;
    friend class Application;

    struct Attribute {
        std::optional<Value> value;
        std::optional<Error> error;
        Getter getter;
        Setter setter;
        bool settable = false;
    };
    struct MultipleReply {
        Error error;
        std::optional<Value> values;
    };

    Node() = default;

    // The request side, used by Application.
    Error read(const QString& name, std::optional<Value>& value) const;
    // Under the tree's lock: the answer, or in `getter` the getter to run once the lock is let go.
    Error readLocked(const QString& name, std::optional<Value>& value, Getter& getter) const;
    Error write(const QString& name, const Value& value);
    Error perform(const QString& action);
    std::optional<MultipleReply> multipleReply() const;
    void setMessagingTimeout(float seconds);

    // The application whose tree holds this node and the node's effective time-out, found in
    // one walk to the root.
    std::pair<std::shared_ptr<Application>, float> requestContext() const;
    std::shared_ptr<const Node> rootLocked() const;
    bool isAncestorOrSelfLocked(const Node* node) const;
    void detachLocked();
    static std::recursive_mutex& treeMutex();

    QHash<QString, Attribute> attributes_;
    std::vector<std::pair<QString, Action>> actions_;
    QList<std::shared_ptr<Node>> children_;
    std::weak_ptr<Node> parent_;
    // Set on an application's root node only.
    std::weak_ptr<Application> application_;
    std::optional<float> messagingTimeout_;
    std::optional<MultipleReply> multipleReply_;
    // Read by every request, so kept where no lock is needed; negative when none.
    std::atomic<Clock::Duration::rep> responseTime_{-1};
    std::atomic<bool> hasMultipleReply_{false};
};

} // namespace orvane::platform::ax
