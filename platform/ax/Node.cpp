/*
 * Keeps a tree of nodes whose links and attributes are guarded by one lock shared by all trees.
 * Parents own their children; a child points back weakly, for callers that need the parent kept
 * alive, and by plain pointer, for walks to the root. Attribute names and values lie in two
 * parallel arrays, with a table of places to find common names without a scan, so adding or
 * removing a name must update all three. Reads, writes and actions look up their answer under the
 * lock, but copy a callback out and run it after letting go.
 */
#include "platform/ax/Node.h"

#include "platform/ax/Application.h"

#include <algorithm>

namespace orvane::platform::ax {

// Recursive because dropping the last reference to a node under the lock, as removeAllChildren may
// do, runs its destructor, which takes the lock again on the same thread.
std::recursive_mutex& Node::treeMutex() {
    static std::recursive_mutex mutex;
    return mutex;
}

std::shared_ptr<Node> Node::make(const QString& role) {
    // One allocation with its count: a walk's reads reach both together.
    auto node = std::make_shared<Node>(Key());
    // Name and value are added as a pair: the role, number 3, gets place 0, so its table entry
    // becomes 1. No lock is needed, as no other thread can know the node yet.
    if (!role.isEmpty()) {
        node->names_.push_back(AttributeName::role);
        node->placesChangedLocked();
        node->attributes_.emplace_back().value = role;
    }
    return node;
}

Node::Node(Key) {}

// Children held by someone else outlive their parent, and their plain pointer must not lead to
// freed memory. Their weak pointer expires by itself.
Node::~Node() {
    std::lock_guard lock(treeMutex());
    for (const auto& child : std::as_const(children_)) {
        if (child->parentNode_ == this)
            child->parentNode_ = nullptr;
    }
}

Element Node::element() const {
    return Element(shared_from_this());
}

std::shared_ptr<Application> Node::application() const {
    std::lock_guard lock(treeMutex());
    return rootLocked()->application_.lock();
}

// With nothing set on the node and 1.5 on its root the time-out is 1.5; with neither set it is the
// default, 6. The application is null when the root belongs to none.
std::pair<std::shared_ptr<Application>, float> Node::requestContextLocked() const {
    const Node* root = rootLocked();
    const float timeout = messagingTimeout_.value_or(root->messagingTimeout_.value_or(defaultMessagingTimeout));
    return {root->application_.lock(), timeout};
}

const Node* Node::rootLocked() const {
    // Plain parent pointers: every request walks to the root, and no count is touched on the way.
    const Node* node = this;
    while (node->parentNode_)
        node = node->parentNode_;
    return node;
}

bool Node::isAncestorOrSelfLocked(const Node* node) const {
    for (const Node* at = this; at; at = at->parentNode_) {
        if (at == node)
            return true;
    }
    return false;
}

void Node::detachLocked() {
    if (auto parent = parent_.lock()) {
        parent->children_.removeOne(shared_from_this());
        // The cached list would still name this node; the next read of the children builds a new
        // one.
        parent->childrenValue_.reset();
    }
    parent_.reset();
    parentNode_ = nullptr;
}

// The huge index is clamped to the end of the list, so this appends.
std::shared_ptr<Node> Node::addChild(std::shared_ptr<Node> child) {
    return insertChild(std::numeric_limits<qsizetype>::max(), std::move(child));
}

std::shared_ptr<Node> Node::insertChild(qsizetype index, std::shared_ptr<Node> child) {
    std::lock_guard lock(treeMutex());
    // A node under itself would make the tree a loop.
    Q_ASSERT(child && !isAncestorOrSelfLocked(child.get()));
    // Where the assertion is compiled out, a null child or a node that would close a loop is
    // handed back and the tree stays as it was.
    if (!child || isAncestorOrSelfLocked(child.get()))
        return child;
    // Detaching comes before the index is clamped, so a move within one parent counts places
    // without the child: with A, B, C, inserting A at 2 first leaves B, C and ends as B, C, A.
    child->detachLocked();
    children_.insert(std::clamp<qsizetype>(index, 0, children_.size()), child);
    childrenValue_.reset();
    child->parent_ = weak_from_this();
    child->parentNode_ = this;
    return child;
}

void Node::removeChild(const std::shared_ptr<Node>& child) {
    std::lock_guard lock(treeMutex());
    // A node that is not a direct child of this one is left where it is.
    if (child && child->parent_.lock().get() == this)
        child->detachLocked();
}

void Node::removeFromParent() {
    std::lock_guard lock(treeMutex());
    detachLocked();
}

void Node::removeAllChildren() {
    std::lock_guard lock(treeMutex());
    // The links are cleared while the list still holds the children; clearing the list may destroy
    // them.
    for (const auto& child : std::as_const(children_)) {
        child->parent_.reset();
        child->parentNode_ = nullptr;
    }
    children_.clear();
    childrenValue_.reset();
}

QList<std::shared_ptr<Node>> Node::children() const {
    std::lock_guard lock(treeMutex());
    return children_;
}

std::shared_ptr<Node> Node::parent() const {
    std::lock_guard lock(treeMutex());
    return parent_.lock();
}

const Value& Node::childrenLocked() const {
    // Most nodes of a tree are leaves: they share one empty list, whose copies count nothing.
    static const Value none{Value::List()};
    if (children_.isEmpty())
        return none;
    if (!childrenValue_) {
        Value::List elements;
        elements.reserve(size_t(children_.size()));
        for (qsizetype i = 0; i < children_.size(); ++i) {
            elements.emplace_back(Element(children_[i]));
            // Each child learns its follower as the list is built, and the last gets null. Later
            // changes do not correct this until the list is built again, so it may be stale.
            children_[i]->next_ = i + 1 < children_.size() ? children_[i + 1].get() : nullptr;
        }
        childrenValue_ = Value::sharedList(std::move(elements));
    }
    return *childrenValue_;
}

// Rebuilds the whole table, since removing a name shifts the places after it. Names numbered 3, 70
// and 9 give entry 3 the value 1 and entry 9 the value 3; 70 lies past the table's 64 entries and
// is found by scanning.
void Node::placesChangedLocked() {
    placeOf_.fill(0);
    for (qsizetype place = 0; place < std::min(names_.size(), maxPlaced); ++place) {
        if (names_[place] < placeOf_.size())
            placeOf_[names_[place]] = quint8(place + 1);
    }
}

// The reference holds only until an attribute is next added or removed, as the array may then move
// its elements.
Node::Attribute& Node::slotLocked(const QString& name) {
    const AttributeName::Id id = AttributeName::intern(name);
    if (Attribute* found = findLocked(id))
        return *found;
    names_.push_back(id);
    placesChangedLocked();
    // A new slot holds no value until one is set.
    Attribute& attribute = attributes_.emplace_back();
    attribute.extras = std::make_unique<Extras>();
    return attribute;
}

Node::Extras& Node::Attribute::extrasMade() {
    if (!extras) {
        extras = std::make_unique<Extras>();
        // A slot without extras counts as holding a value, so that fact must be carried over when
        // extras appear, or the stored value would no longer be read.
        extras->hasValue = true;
    }
    return *extras;
}

bool Node::Attribute::settable() const {
    return extras && extras->settable;
}

void Node::Attribute::compact() {
    // Extras that mark a missing value must stay: without them the slot would read as holding its
    // empty default.
    if (extras && extras->hasValue && !extras->error && !extras->getter && !extras->settable && !extras->setter)
        extras.reset();
}

// Replaces whatever answered reads before, but leaves the attribute settable, with its setter, if
// it was.
Node& Node::set(const QString& name, Value value) {
    std::lock_guard lock(treeMutex());
    Attribute& attribute = slotLocked(name);
    attribute.value = std::move(value);
    if (attribute.extras) {
        attribute.extras->getter = nullptr;
        attribute.extras->error.reset();
        attribute.extras->hasValue = true;
        // For a slot just added, this drops the extras that marked it as empty, and reads then
        // take the short way.
        attribute.compact();
    }
    return *this;
}

Node& Node::setGetter(const QString& name, Getter getter) {
    std::lock_guard lock(treeMutex());
    Attribute& attribute = slotLocked(name);
    Extras& extras = attribute.extrasMade();
    extras.getter = std::move(getter);
    extras.hasValue = false;
    extras.error.reset();
    // Lets go of the old value, which can no longer be read.
    attribute.value = Value(QString());
    return *this;
}

// The value or getter beneath is kept but hidden, as reads look at the error first.
Node& Node::setError(const QString& name, Error error) {
    std::lock_guard lock(treeMutex());
    slotLocked(name).extrasMade().error = error;
    return *this;
}

// An attribute added here has no value yet. An empty setter means that writes are stored directly.
Node& Node::setSettable(const QString& name, Setter setter) {
    std::lock_guard lock(treeMutex());
    Extras& extras = slotLocked(name).extrasMade();
    extras.settable = true;
    extras.setter = std::move(setter);
    return *this;
}

Node& Node::remove(const QString& name) {
    std::lock_guard lock(treeMutex());
    // A lookup that does not intern: a name no node took gives none, which matches no attribute,
    // and nothing is removed.
    const auto found = std::find(names_.cbegin(), names_.cend(), AttributeName::find(name));
    if (found != names_.cend()) {
        // The values go first, because the place is worked out from `found`, which erasing from
        // the names invalidates.
        attributes_.erase(attributes_.begin() + (found - names_.cbegin()));
        names_.erase(found);
        placesChangedLocked();
    }
    return *this;
}

// Runs the getter, if there is one, and turns every error into none, so the caller cannot tell a
// missing attribute from a scripted failure.
std::optional<Value> Node::value(const QString& name) const {
    std::optional<Value> value;
    if (read(AttributeName::find(name), value) != Error::Success)
        return std::nullopt;
    return value;
}

Node::Scripted& Node::scriptedMade() {
    if (!scripted_)
        scripted_ = std::make_unique<Scripted>();
    return *scripted_;
}

Node& Node::addAction(const QString& name, Action action) {
    std::lock_guard lock(treeMutex());
    auto& actions = scriptedMade().actions;
    // Adding a known name replaces its callback and keeps its position in the order.
    auto found = std::find_if(actions.begin(), actions.end(), [&](const auto& entry) { return entry.first == name; });
    if (found != actions.end())
        found->second = std::move(action);
    else
        actions.emplace_back(name, std::move(action));
    return *this;
}

Node& Node::removeAction(const QString& name) {
    std::lock_guard lock(treeMutex());
    if (scripted_)
        std::erase_if(scripted_->actions, [&](const auto& entry) { return entry.first == name; });
    return *this;
}

QStringList Node::actionNames() const {
    std::lock_guard lock(treeMutex());
    QStringList names;
    if (scripted_) {
        for (const auto& [name, action] : scripted_->actions)
            names.append(name);
    }
    return names;
}

Node& Node::setMultipleReply(Error error, std::optional<Value> values) {
    std::lock_guard lock(treeMutex());
    scriptedMade().multipleReply = MultipleReply{error, std::move(values)};
    // The flag lets requests on nodes without a scripted reply skip the lock; it is raised once
    // the reply is stored.
    hasMultipleReply_ = true;
    return *this;
}

Node& Node::clearMultipleReply() {
    std::lock_guard lock(treeMutex());
    if (scripted_)
        scripted_->multipleReply.reset();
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
    // Zero removes the node's own time-out, so the root's or the default applies again.
    if (seconds == 0)
        messagingTimeout_.reset();
    else
        messagingTimeout_ = seconds;
}

Error Node::read(AttributeName::Id name, std::optional<Value>& value) const {
    value.reset();
    Getter getter;
    std::unique_lock lock(treeMutex());
    const Error error =
        readLocked(name, getter, [&](auto&& read) { value.emplace(std::forward<decltype(read)>(read)); });
    lock.unlock();
    // With a getter the result so far only says that one was found. It was copied under the lock,
    // so it may even remove its own attribute while it runs.
    if (!getter)
        return error;
    value = getter(*this);
    return value ? Error::Success : Error::NoValue;
}

Error Node::write(AttributeName::Id name, const Value& value) {
    std::unique_lock lock(treeMutex());
    Attribute* found = findLocked(name);
    if (!found || !found->settable())
        return Error::AttributeUnsupported;
    if (found->extras->setter) {
        // A copy, as once the lock is released another thread may replace or remove the attribute;
        // `found` must not be used after that. The value is not stored here: that is up to the
        // setter.
        const Setter setter = found->extras->setter;
        lock.unlock();
        return setter(*this, value);
    }
    // A scripted error or a getter stays in place and still answers reads before the value stored
    // here.
    found->value = value;
    found->extras->hasValue = true;
    return Error::Success;
}

Error Node::perform(const QString& action) {
    std::unique_lock lock(treeMutex());
    if (!scripted_)
        return Error::ActionUnsupported;
    const auto& actions = scripted_->actions;
    const auto found =
        std::find_if(actions.begin(), actions.end(), [&](const auto& entry) { return entry.first == action; });
    if (found == actions.end())
        return Error::ActionUnsupported;
    // Copied so that the action may remove or replace itself while it runs.
    const Action callback = found->second;
    lock.unlock();
    return callback ? callback(*this) : Error::Success;
}

Node& Node::setResponseTime(std::optional<Clock::Duration> duration) {
    // Since -1 stands for none, a negative duration is raised to 0: -5 means answered without
    // delay, not back to the application's time.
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
    // The reply may have been cleared between the look at the flag and taking the lock, so what is
    // stored decides.
    return scripted_ ? scripted_->multipleReply : std::nullopt;
}

} // namespace orvane::platform::ax
