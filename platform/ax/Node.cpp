#include "platform/ax/Node.h"

#include "platform/ax/Application.h"

#include <algorithm>

namespace orvane::platform::ax {

namespace {

const QString childrenAttribute = QStringLiteral("AXChildren");
const QString parentAttribute = QStringLiteral("AXParent");

} // namespace

std::recursive_mutex& Node::treeMutex() {
    static std::recursive_mutex mutex;
    return mutex;
}

std::shared_ptr<Node> Node::make(const QString& role) {
    std::shared_ptr<Node> node(new Node());
    if (!role.isEmpty())
        node->set(QStringLiteral("AXRole"), role);
    return node;
}

Element Node::element() const {
    return Element(shared_from_this());
}

std::shared_ptr<Application> Node::application() const {
    std::lock_guard lock(treeMutex());
    return rootLocked()->application_.lock();
}

std::pair<std::shared_ptr<Application>, float> Node::requestContext() const {
    std::lock_guard lock(treeMutex());
    const auto root = rootLocked();
    const float timeout = messagingTimeout_.value_or(root->messagingTimeout_.value_or(defaultMessagingTimeout));
    return {root->application_.lock(), timeout};
}

std::shared_ptr<const Node> Node::rootLocked() const {
    std::shared_ptr<const Node> node = shared_from_this();
    while (auto parent = node->parent_.lock())
        node = std::move(parent);
    return node;
}

bool Node::isAncestorOrSelfLocked(const Node* node) const {
    for (std::shared_ptr<const Node> at = shared_from_this(); at; at = at->parent_.lock()) {
        if (at.get() == node)
            return true;
    }
    return false;
}

void Node::detachLocked() {
    if (auto parent = parent_.lock())
        parent->children_.removeOne(shared_from_this());
    parent_.reset();
}

std::shared_ptr<Node> Node::addChild(std::shared_ptr<Node> child) {
    return insertChild(std::numeric_limits<qsizetype>::max(), std::move(child));
}

std::shared_ptr<Node> Node::insertChild(qsizetype index, std::shared_ptr<Node> child) {
    std::lock_guard lock(treeMutex());
    // A node under itself would make the tree a loop.
    Q_ASSERT(child && !isAncestorOrSelfLocked(child.get()));
    if (!child || isAncestorOrSelfLocked(child.get()))
        return child;
    child->detachLocked();
    children_.insert(std::clamp<qsizetype>(index, 0, children_.size()), child);
    child->parent_ = weak_from_this();
    return child;
}

void Node::removeChild(const std::shared_ptr<Node>& child) {
    std::lock_guard lock(treeMutex());
    if (child && child->parent_.lock().get() == this)
        child->detachLocked();
}

void Node::removeFromParent() {
    std::lock_guard lock(treeMutex());
    detachLocked();
}

void Node::removeAllChildren() {
    std::lock_guard lock(treeMutex());
    for (const auto& child : std::as_const(children_))
        child->parent_.reset();
    children_.clear();
}

QList<std::shared_ptr<Node>> Node::children() const {
    std::lock_guard lock(treeMutex());
    return children_;
}

std::shared_ptr<Node> Node::parent() const {
    std::lock_guard lock(treeMutex());
    return parent_.lock();
}

Node& Node::set(const QString& name, Value value) {
    std::lock_guard lock(treeMutex());
    Attribute& attribute = attributes_[name];
    attribute.value = std::move(value);
    attribute.getter = nullptr;
    attribute.error.reset();
    return *this;
}

Node& Node::setGetter(const QString& name, Getter getter) {
    std::lock_guard lock(treeMutex());
    Attribute& attribute = attributes_[name];
    attribute.getter = std::move(getter);
    attribute.value.reset();
    attribute.error.reset();
    return *this;
}

Node& Node::setError(const QString& name, Error error) {
    std::lock_guard lock(treeMutex());
    attributes_[name].error = error;
    return *this;
}

Node& Node::setSettable(const QString& name, Setter setter) {
    std::lock_guard lock(treeMutex());
    Attribute& attribute = attributes_[name];
    attribute.settable = true;
    attribute.setter = std::move(setter);
    return *this;
}

Node& Node::remove(const QString& name) {
    std::lock_guard lock(treeMutex());
    attributes_.remove(name);
    return *this;
}

std::optional<Value> Node::value(const QString& name) const {
    std::optional<Value> value;
    if (read(name, value) != Error::Success)
        return std::nullopt;
    return value;
}

Node& Node::addAction(const QString& name, Action action) {
    std::lock_guard lock(treeMutex());
    auto found = std::find_if(actions_.begin(), actions_.end(), [&](const auto& entry) { return entry.first == name; });
    if (found != actions_.end())
        found->second = std::move(action);
    else
        actions_.emplace_back(name, std::move(action));
    return *this;
}

Node& Node::removeAction(const QString& name) {
    std::lock_guard lock(treeMutex());
    std::erase_if(actions_, [&](const auto& entry) { return entry.first == name; });
    return *this;
}

QStringList Node::actionNames() const {
    std::lock_guard lock(treeMutex());
    QStringList names;
    for (const auto& [name, action] : actions_)
        names.append(name);
    return names;
}

Node& Node::setMultipleReply(Error error, std::optional<Value> values) {
    std::lock_guard lock(treeMutex());
    multipleReply_ = MultipleReply{error, std::move(values)};
    hasMultipleReply_ = true;
    return *this;
}

Node& Node::clearMultipleReply() {
    std::lock_guard lock(treeMutex());
    multipleReply_.reset();
    hasMultipleReply_ = false;
    return *this;
}

std::optional<float> Node::messagingTimeout() const {
    std::lock_guard lock(treeMutex());
    return messagingTimeout_;
}

float Node::effectiveMessagingTimeout() const {
    std::lock_guard lock(treeMutex());
    if (messagingTimeout_)
        return *messagingTimeout_;
    return rootLocked()->messagingTimeout_.value_or(defaultMessagingTimeout);
}

void Node::setMessagingTimeout(float seconds) {
    std::lock_guard lock(treeMutex());
    if (seconds == 0)
        messagingTimeout_.reset();
    else
        messagingTimeout_ = seconds;
}

Error Node::read(const QString& name, std::optional<Value>& value) const {
    Getter getter;
    std::unique_lock lock(treeMutex());
    const Error error = readLocked(name, value, getter);
    lock.unlock();
    if (!getter)
        return error;
    value = getter(*this);
    return value ? Error::Success : Error::NoValue;
}

Error Node::readLocked(const QString& name, std::optional<Value>& value, Getter& getter) const {
    value.reset();
    const auto found = attributes_.constFind(name);
    if (found != attributes_.cend()) {
        if (found->error)
            return *found->error;
        if (found->getter) {
            getter = found->getter;
            return Error::Success;
        }
        if (found->value) {
            value = found->value;
            return Error::Success;
        }
    }
    if (name == childrenAttribute) {
        Value::List elements;
        elements.reserve(children_.size());
        for (const auto& child : std::as_const(children_))
            elements.emplace_back(Element(child));
        value = Value(std::move(elements));
        return Error::Success;
    }
    if (name == parentAttribute) {
        if (const auto parent = parent_.lock()) {
            value = Element(parent);
            return Error::Success;
        }
        return Error::NoValue;
    }
    return found != attributes_.cend() ? Error::NoValue : Error::AttributeUnsupported;
}

Error Node::write(const QString& name, const Value& value) {
    std::unique_lock lock(treeMutex());
    const auto found = attributes_.find(name);
    if (found == attributes_.end() || !found->settable)
        return Error::AttributeUnsupported;
    if (found->setter) {
        const Setter setter = found->setter;
        lock.unlock();
        return setter(*this, value);
    }
    found->value = value;
    return Error::Success;
}

Error Node::perform(const QString& action) {
    std::unique_lock lock(treeMutex());
    const auto found =
        std::find_if(actions_.begin(), actions_.end(), [&](const auto& entry) { return entry.first == action; });
    if (found == actions_.end())
        return Error::ActionUnsupported;
    const Action callback = found->second;
    lock.unlock();
    return callback ? callback(*this) : Error::Success;
}

Node& Node::setResponseTime(std::optional<Clock::Duration> duration) {
    responseTime_ = duration ? std::max<Clock::Duration::rep>(duration->count(), 0) : -1;
    return *this;
}

std::optional<Clock::Duration> Node::responseTime() const {
    const auto rep = responseTime_.load();
    if (rep < 0)
        return std::nullopt;
    return Clock::Duration(rep);
}

std::optional<Node::MultipleReply> Node::multipleReply() const {
    if (!hasMultipleReply_)
        return std::nullopt;
    std::lock_guard lock(treeMutex());
    return multipleReply_;
}

} // namespace orvane::platform::ax
