/*
 * Checks accessibility requests and passes them to the application that owns the element. Reads,
 * actions and writes go through request(), which takes two callbacks and runs at most one: local
 * for a node of this process, remote for an element another process serves. createApplication
 * gives the elements to start from. The mutex guards the two tables of applications, while the
 * trust flag and the prompt counter are atomics used without it.
 */
#include "platform/ax/Accessibility.h"

#include "platform/SharedInstance.h"
#include "platform/ax/Node.h"
#include "platform/ax/RemoteApplication.h"

#include <chrono>

namespace orvane::platform::ax {

namespace {

using Operation = WireFormat::Operation;

WireRequest remoteRequest(Operation operation, const QString& name = {}) {
    WireRequest request;
    request.operation = quint8(operation);
    request.name = name;
    return request;
}

} // namespace

Accessibility& Accessibility::shared() {
    return SharedInstance<Accessibility>::get();
}

std::unique_ptr<Accessibility> Accessibility::makeShared() {
    return std::make_unique<Accessibility>();
}

Element Accessibility::createApplication(qint32 pid) const {
    // Asked before the lock below is taken, since application() locks the same mutex, which is not
    // recursive. A registered application that has quit counts as absent, and the search goes on
    // to another process.
    if (const auto running = application(pid))
        return running->element();
    // An untrusted process exchanges nothing with other applications.
    if (!trusted_)
        return Element(pid);
    // Nothing is exchanged here: a request connects within its own element's time-out.
    std::lock_guard lock(mutex_);
    // Elements of one run share one application, and so its time-outs.
    if (const auto known = remotes_.value(pid).lock(); known && known->mayBeCurrent())
        return known->element();
    const auto remote = RemoteApplication::make(pid);
    // Replaces an entry that has expired or may no longer be current. The lock is held from the
    // lookup to here, so that callers asking at once do not each make their own.
    remotes_.insert(pid, remote);
    return remote->element();
}

// The order of the checks decides the error: a null element answers IllegalArgument even in an
// untrusted process, while a vanished one answers APIDisabled there.
template <typename Local, typename Remote>
Error Accessibility::request(const Element& element, Local&& local, Remote&& remote) {
    if (element.isNull())
        return Error::IllegalArgument;
    if (!trusted_)
        return Error::APIDisabled;
    if (element.remote())
        return remote(*element.remote(), element.remoteId());
    if (!element.isNotRunning())
        Node::prefetch(reinterpret_cast<const Node*>(quintptr(element.key_)));
    const auto node = element.node();
    if (!node)
        return element.isNotRunning() ? Error::CannotComplete : Error::InvalidUIElement;
    // Found and answered under one hold of the tree's lock, unless answering must wait.
    std::unique_lock tree(Node::treeMutex());
    const auto [owner, timeout] = node->requestContextLocked();
    if (!owner)
        return Error::InvalidUIElement;
    // The time-out comes in seconds and is converted to clock ticks. No cancellation token is
    // passed, so a wait ends with the answer or at this bound.
    const Application::Wait wait{std::chrono::duration_cast<Clock::Duration>(std::chrono::duration<double>(timeout)),
                                 nullptr, &tree};
    // The callee may unlock the tree or move the lock out, as copyMultipleAttributeValues does, so
    // nothing after this call may count on holding it.
    return local(*owner, *node, wait);
}

Error Accessibility::copyAttributeValue(const Element& element, const QString& attribute, std::optional<Value>& value) {
    // Emptied first, because a refused request runs neither callback and would leave the caller's
    // old value in place.
    value.reset();
    return request(
        element,
        [&](Application& owner, Node& node, const Application::Wait& wait) {
            return owner.copyAttributeValue(node, attribute, value, wait);
        },
        [&](RemoteApplication& remote, quint64 id) {
            return remote.request(id, remoteRequest(Operation::Attribute, attribute), value);
        });
}

Error Accessibility::copyMultipleAttributeValues(const Element& element, const QStringList& attributes,
                                                 CopyOption options, std::optional<Value>& values) {
    // With three attributes and the second unreadable, None gives Success and three values, the
    // second an error value; StopOnError gives that attribute's error and no list.
    const bool stopOnError = options == CopyOption::StopOnError;
    // `values` is emptied by whoever answers, the application reusing the room of a list it
    // holds; a request refused before it is answered empties it here.
    const Error error = request(
        element,
        [&](Application& owner, Node& node, const Application::Wait& wait) {
            return owner.copyMultipleAttributeValues(node, attributes, stopOnError, values, wait);
        },
        [&](RemoteApplication& remote, quint64 id) {
            WireRequest request = remoteRequest(Operation::Attributes);
            request.names = attributes;
            request.stopOnError = stopOnError;
            return remote.request(id, std::move(request), values);
        });
    if (error != Error::Success)
        values.reset();
    return error;
}

Error Accessibility::copyActionNames(const Element& element, std::optional<Value>& names) {
    names.reset();
    return request(
        element,
        [&](Application& owner, Node& node, const Application::Wait& wait) {
            return owner.copyActionNames(node, names, wait);
        },
        [&](RemoteApplication& remote, quint64 id) {
            return remote.request(id, remoteRequest(Operation::ActionNames), names);
        });
}

Error Accessibility::performAction(const Element& element, const QString& action) {
    return request(
        element,
        [&](Application& owner, Node& node, const Application::Wait& wait) {
            return owner.performAction(node, action, wait);
        },
        [&](RemoteApplication& remote, quint64 id) {
            // The remote call needs a place for a reply value; an action hands none back.
            std::optional<Value> none;
            return remote.request(id, remoteRequest(Operation::Perform, action), none);
        });
}

Error Accessibility::setAttributeValue(const Element& element, const QString& attribute, const Value& value) {
    return request(
        element,
        [&](Application& owner, Node& node, const Application::Wait& wait) {
            return owner.setAttributeValue(node, attribute, value, wait);
        },
        [&](RemoteApplication& remote, quint64 id) {
            WireRequest request = remoteRequest(Operation::SetAttribute, attribute);
            request.value = value;
            std::optional<Value> none;
            return remote.request(id, std::move(request), none);
        });
}

Error Accessibility::setMessagingTimeout(const Element& element, float seconds) {
    // Written so that NaN is refused too.
    if (element.isNull() || !(seconds >= 0))
        return Error::IllegalArgument;
    // Kept with the element in this process: no request reaches the application.
    if (const auto& remote = element.remote())
        remote->setMessagingTimeout(element.remoteId(), seconds);
    else if (const auto node = element.node())
        node->setMessagingTimeout(seconds);
    // Success too when the node is gone and the time-out is kept nowhere: later requests report
    // the loss. Trust is not checked here, unlike in request().
    return Error::Success;
}

bool Accessibility::isProcessTrusted() const {
    return trusted_;
}

bool Accessibility::isProcessTrustedWithOptions(const QVariantMap& options) {
    // A missing option gives an invalid variant, which toBool() turns into false, so nothing is
    // asked.
    if (!trusted_ && options.value(trustedCheckOptionPrompt).toBool())
        ++trustPrompts_;
    return trusted_;
}

void Accessibility::addApplication(std::shared_ptr<Application> application) {
    std::lock_guard lock(mutex_);
    // A second application with the same pid takes the place of the first.
    applications_.insert(application->pid(), std::move(application));
}

// Quit applications stay in the table and are only hidden here. The shared pointer is copied under
// the lock, so the caller's application stays alive if its entry is replaced afterwards.
std::shared_ptr<Application> Accessibility::application(qint32 pid) const {
    std::lock_guard lock(mutex_);
    const auto found = applications_.constFind(pid);
    if (found == applications_.cend() || (*found)->hasQuit())
        return nullptr;
    return *found;
}

void Accessibility::setTrusted(bool trusted) {
    // Takes effect with the next request; one already past the check goes on. An element made
    // while untrusted must be made again to reach another process.
    trusted_ = trusted;
}

int Accessibility::trustPromptCount() const {
    return trustPrompts_;
}

} // namespace orvane::platform::ax
