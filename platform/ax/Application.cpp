#include "platform/ax/Application.h"

#include "platform/ax/AttributeName.h"
#include "platform/ax/Node.h"

#include <QVarLengthArray>

#include <chrono>

namespace orvane::platform::ax {

Application::Application(qint32 pid, Clock& clock) : pid_(pid), clock_(clock), root_(Node::make("AXApplication")) {}

std::shared_ptr<Application> Application::make(qint32 pid, Clock& clock) {
    std::shared_ptr<Application> application(new Application(pid, clock));
    std::lock_guard lock(Node::treeMutex());
    application->root_->application_ = application;
    return application;
}

qint32 Application::pid() const {
    return pid_;
}

std::shared_ptr<Node> Application::root() const {
    return root_;
}

Element Application::element() const {
    return root_->element();
}

void Application::quit() {
    quit_ = true;
}

bool Application::hasQuit() const {
    return quit_;
}

qint64 Application::requestCount() const {
    return requests_;
}

void Application::setResponseTime(Clock::Duration duration) {
    responseTime_ = duration.count();
}

Clock::Duration Application::responseTime() const {
    return Clock::Duration(responseTime_.load());
}

void Application::setBeforeRequest(std::function<void()> hook) {
    std::lock_guard lock(hookMutex_);
    hasHook_ = bool(hook);
    beforeRequest_ = std::move(hook);
}

void Application::release(const Wait& wait) {
    if (wait.tree && wait.tree->owns_lock())
        wait.tree->unlock();
}

Error Application::answer(const Node& node, const Wait& wait) {
    ++requests_;
    if (quit_)
        return Error::CannotComplete;
    if (hasHook_) {
        release(wait);
        std::function<void()> hook;
        {
            std::lock_guard lock(hookMutex_);
            hook = beforeRequest_;
        }
        if (hook)
            hook();
        // The reactions may have taken the element away.
        if (node.application().get() != this)
            return Error::InvalidUIElement;
    }
    const Clock::Duration delay = node.responseTime().value_or(responseTime());
    if (delay > Clock::Duration::zero()) {
        release(wait);
        const CancellationToken cancel = wait.cancel ? *wait.cancel : CancellationToken();
        if (wait.bound && delay > *wait.bound) {
            clock_.sleep(*wait.bound, cancel);
            return Error::CannotComplete;
        }
        if (!clock_.sleep(delay, cancel))
            return Error::CannotComplete;
        // It may have quit while it was answering.
        if (quit_)
            return Error::CannotComplete;
    }
    return Error::Success;
}

Error Application::copyAttributeValue(Node& node, const QString& attribute, std::optional<Value>& value,
                                      const Wait& wait) {
    value.reset();
    // The node takes the tree's lock as it reads and runs callbacks outside it: no hold of the
    // caller's may be kept around them.
    release(wait);
    if (const Error answered = answer(node, wait); answered != Error::Success)
        return answered;
    return node.read(AttributeName::find(attribute), value);
}

Error Application::copyMultipleAttributeValues(Node& node, const QStringList& attributes, bool stopOnError,
                                               std::optional<Value>& values, const Wait& wait) {
    // The caller's previous reply lends its room to this one.
    Value::List list = Value::reused(values);
    if (const Error answered = answer(node, wait); answered != Error::Success)
        return answered;
    if (const auto scripted = node.multipleReply()) {
        if (scripted->error == Error::Success)
            values = scripted->values;
        return scripted->error;
    }
    const std::vector<AttributeName::Id>& names = AttributeName::findAll(attributes);
    list.reserve(names.size());
    std::vector<std::pair<size_t, Node::Getter>> getters;
    // The first attribute that could not be read, and why.
    std::optional<std::pair<size_t, Error>> first;
    {
        // The whole request under one hold of the tree's lock, the caller's while answering took
        // no wait; getters run after it.
        std::unique_lock<std::recursive_mutex> tree;
        if (wait.tree && wait.tree->owns_lock())
            tree = std::move(*wait.tree);
        else
            tree = std::unique_lock(Node::treeMutex());
        // A walk in order asks for the next sibling next.
        if (node.next_)
            Node::prefetch(node.next_);
        // Most are stored values, copied straight into their place; what each copy counts a
        // reference in is asked for before the first copy, so that their misses overlap.
        QVarLengthArray<const Value*, 16> stored;
        for (const AttributeName::Id attribute : names) {
            const Node::Attribute* found = node.findLocked(attribute);
            const Value* value = found ? found->plainValue() : nullptr;
            if (value)
                value->prefetch();
            stored.push_back(value);
        }
        for (size_t at = 0; at < names.size(); ++at) {
            if (stored[qsizetype(at)]) {
                list.push_back(*stored[qsizetype(at)]);
                continue;
            }
            const AttributeName::Id attribute = names[at];
            Node::Getter getter;
            // Each value is built in its place in the list.
            const Error error = node.readLocked(
                attribute, getter, [&](auto&& read) { list.emplace_back(std::forward<decltype(read)>(read)); });
            if (getter) {
                getters.emplace_back(list.size(), std::move(getter));
                list.push_back(Value::error(Error::NoValue));
                continue;
            }
            if (error == Error::Success)
                continue;
            if (!first)
                first.emplace(list.size(), error);
            // A getter before this attribute may still fail first.
            if (stopOnError && getters.empty())
                return error;
            list.push_back(Value::error(error));
        }
        tree.unlock();
    }
    for (auto& [index, getter] : getters) {
        if (auto value = getter(node))
            list[index] = std::move(*value);
        else if (!first || index < first->first)
            first.emplace(index, Error::NoValue);
    }
    if (stopOnError && first)
        return first->second;
    values.emplace(std::move(list));
    return Error::Success;
}

Error Application::copyActionNames(Node& node, std::optional<Value>& names, const Wait& wait) {
    names.reset();
    // The node takes the tree's lock as it reads and runs callbacks outside it: no hold of the
    // caller's may be kept around them.
    release(wait);
    if (const Error answered = answer(node, wait); answered != Error::Success)
        return answered;
    Value::List list;
    for (const QString& name : node.actionNames())
        list.push_back(name);
    names = Value(std::move(list));
    return Error::Success;
}

Error Application::performAction(Node& node, const QString& action, const Wait& wait) {
    // The node takes the tree's lock as it reads and runs callbacks outside it: no hold of the
    // caller's may be kept around them.
    release(wait);
    if (const Error answered = answer(node, wait); answered != Error::Success)
        return answered;
    return node.perform(action);
}

Error Application::setAttributeValue(Node& node, const QString& attribute, const Value& value, const Wait& wait) {
    // The node takes the tree's lock as it reads and runs callbacks outside it: no hold of the
    // caller's may be kept around them.
    release(wait);
    if (const Error answered = answer(node, wait); answered != Error::Success)
        return answered;
    return node.write(AttributeName::find(attribute), value);
}

} // namespace orvane::platform::ax
