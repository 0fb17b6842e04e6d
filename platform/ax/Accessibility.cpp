#include "platform/ax/Accessibility.h"

#include "platform/SharedInstance.h"
#include "platform/ax/Node.h"

namespace orvane::platform::ax {

Accessibility& Accessibility::shared() {
    return SharedInstance<Accessibility>::get();
}

std::unique_ptr<Accessibility> Accessibility::makeShared() {
    return std::make_unique<Accessibility>();
}

Element Accessibility::createApplication(qint32 pid) const {
    if (const auto running = application(pid))
        return running->element();
    return Element(pid);
}

template <typename Body> Error Accessibility::request(const Element& element, Body&& body) {
    if (element.isNull())
        return Error::IllegalArgument;
    if (!trusted_)
        return Error::APIDisabled;
    const auto node = element.node();
    if (!node)
        return element.pid_ ? Error::CannotComplete : Error::InvalidUIElement;
    const auto owner = node->application();
    if (!owner)
        return Error::InvalidUIElement;
    if (const Error answer = owner->answer(*node); answer != Error::Success)
        return answer;
    return body(*node);
}

Error Accessibility::copyAttributeValue(const Element& element, const QString& attribute, std::optional<Value>& value) {
    value.reset();
    return request(element, [&](Node& node) { return node.read(attribute, value); });
}

Error Accessibility::copyMultipleAttributeValues(const Element& element, const QStringList& attributes,
                                                 CopyOption options, std::optional<Value>& values) {
    values.reset();
    return request(element, [&](Node& node) {
        if (const auto scripted = node.multipleReply()) {
            if (scripted->error == Error::Success)
                values = scripted->values;
            return scripted->error;
        }
        Value::List list;
        list.reserve(attributes.size());
        for (const QString& attribute : attributes) {
            std::optional<Value> value;
            const Error error = node.read(attribute, value);
            if (error == Error::Success) {
                list.push_back(std::move(*value));
                continue;
            }
            if (options == CopyOption::StopOnError)
                return error;
            list.push_back(Value::error(error));
        }
        values = Value(std::move(list));
        return Error::Success;
    });
}

Error Accessibility::copyActionNames(const Element& element, std::optional<Value>& names) {
    names.reset();
    return request(element, [&](Node& node) {
        Value::List list;
        for (const QString& name : node.actionNames())
            list.push_back(name);
        names = Value(std::move(list));
        return Error::Success;
    });
}

Error Accessibility::performAction(const Element& element, const QString& action) {
    return request(element, [&](Node& node) { return node.perform(action); });
}

Error Accessibility::setAttributeValue(const Element& element, const QString& attribute, const Value& value) {
    return request(element, [&](Node& node) { return node.write(attribute, value); });
}

Error Accessibility::setMessagingTimeout(const Element& element, float seconds) {
    // Written so that NaN is refused too.
    if (element.isNull() || !(seconds >= 0))
        return Error::IllegalArgument;
    // Kept with the element in this process: no request reaches the application.
    if (const auto node = element.node())
        node->setMessagingTimeout(seconds);
    return Error::Success;
}

bool Accessibility::isProcessTrusted() const {
    return trusted_;
}

bool Accessibility::isProcessTrustedWithOptions(const QVariantMap& options) {
    if (!trusted_ && options.value(trustedCheckOptionPrompt).toBool())
        ++trustPrompts_;
    return trusted_;
}

void Accessibility::addApplication(std::shared_ptr<Application> application) {
    std::lock_guard lock(mutex_);
    applications_.insert(application->pid(), std::move(application));
}

std::shared_ptr<Application> Accessibility::application(qint32 pid) const {
    std::lock_guard lock(mutex_);
    const auto found = applications_.constFind(pid);
    if (found == applications_.cend() || (*found)->hasQuit())
        return nullptr;
    return *found;
}

void Accessibility::setTrusted(bool trusted) {
    trusted_ = trusted;
}

int Accessibility::trustPromptCount() const {
    return trustPrompts_;
}

} // namespace orvane::platform::ax
