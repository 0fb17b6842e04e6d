/*
 * Keeps two things apart: the elements now drawn, in nodes_ by handle, and the scripted faults,
 * which are keyed by handle as well and so outlast the elements. Drawing code registers an element
 * with make() or insert() and attaches it itself; applyFaults() then detaches, renames or slows
 * what is registered, so it has to run after a redraw. Refusals and late acknowledgements are
 * instead looked up when an action is performed, by handle and action name joined with a space.
 */
#include "sim/logic/LogicTree.h"

#include "platform/ax/Application.h"
#include "platform/ax/Node.h"
#include "sim/logic/LogicContext.h"

namespace orvane::sim::logic {

using platform::ax::Error;
using platform::ax::Node;
using platform::ax::Value;

LogicTree::LogicTree(LogicContext& context) : context_(context) {}

// A frame with zero width and height counts as none: the element then gets no AXPosition or
// AXSize, and frameOf() has nothing to give. An element already under the handle is replaced in
// the map.
LogicTree::NodePtr LogicTree::make(const QString& handle, const QString& role, const QRectF& frame) {
    const NodePtr node = Node::make(role);
    if (!frame.isNull())
        node->set(QStringLiteral("AXPosition"), Value::point(frame.topLeft()))
            .set(QStringLiteral("AXSize"), Value::size(frame.size()));
    nodes_.insert(handle, node);
    return node;
}

void LogicTree::insert(const QString& handle, const NodePtr& node) {
    nodes_.insert(handle, node);
}

LogicTree::NodePtr LogicTree::value(const QString& handle) const {
    return nodes_.value(handle);
}

LogicTree::NodePtr LogicTree::shown(const QString& handle) const {
    return hidden_.contains(handle) ? nullptr : nodes_.value(handle);
}

bool LogicTree::contains(const QString& handle) const {
    return nodes_.contains(handle);
}

LogicTree::NodePtr LogicTree::take(const QString& handle) {
    return nodes_.take(handle);
}

void LogicTree::remove(const QString& handle) {
    nodes_.remove(handle);
}

void LogicTree::removeIf(const std::function<bool(const QString&)>& gone) {
    for (auto named = nodes_.begin(); named != nodes_.end();)
        named = gone(named.key()) ? nodes_.erase(named) : std::next(named);
}

// The match is plain text: "track/1" also takes "track/12/header", while "track/1/" does not.
void LogicTree::removeUnder(const QString& prefix) {
    removeIf([&prefix](const QString& handle) { return handle.startsWith(prefix); });
}

void LogicTree::forEach(const std::function<void(const QString&, const NodePtr&)>& visit) const {
    for (auto named = nodes_.cbegin(); named != nodes_.cend(); ++named)
        visit(named.key(), named.value());
}

std::optional<QRectF> LogicTree::frameOf(const QString& handle) const {
    const NodePtr node = shown(handle);
    if (!node)
        return std::nullopt;
    const auto position = node->value(QStringLiteral("AXPosition"));
    const auto size = node->value(QStringLiteral("AXSize"));
    if (!position || !size)
        return std::nullopt;
    return QRectF(*position->asPoint(), *size->asSize());
}

// The handle must already be registered, as its element is used at once.
void LogicTree::addAction(const QString& handle, const QString& name, std::function<void()> run) {
    nodes_.value(handle)->addAction(name, [this, handle, name, run = std::move(run)](Node&) {
        std::lock_guard lock(context_.mutex());
        // Looked up at each press, so a refusal scripted after drawing still counts; it keeps both
        // onAction_ and `run` from being called.
        const auto refused = refusals_.constFind(handle + u' ' + name);
        if (refused != refusals_.constEnd()) {
            context_.record(QStringLiteral("refused %1 %2 %3").arg(handle, name).arg(platform::ax::code(*refused)));
            return *refused;
        }
        context_.record(QStringLiteral("press %1 %2").arg(handle, name));
        if (onAction_)
            onAction_(handle, name);
        run();
        // The action has taken effect even when CannotComplete is answered, so a caller that takes
        // the error for a failure and repeats it acts twice.
        return lateAcknowledgements_.contains(handle + u' ' + name) ? Error::CannotComplete : Error::Success;
    });
}

// The parent is remembered before applyFaults() detaches the element. For a handle not drawn yet
// only the mark is kept, and a later applyFaults() takes the element out.
void LogicTree::hide(const QString& handle) {
    if (const NodePtr shown = nodes_.value(handle); shown && shown->parent())
        hiddenFrom_.insert(handle, shown->parent());
    hidden_.insert(handle);
    applyFaults();
}

bool LogicTree::unhide(const QString& handle) {
    if (!hidden_.remove(handle))
        return false;
    const NodePtr shown = nodes_.value(handle);
    // The parent is held weakly: if it was destroyed meanwhile, or the element has been attached
    // again, only the mark is lifted.
    const NodePtr parent = hiddenFrom_.take(handle).lock();
    if (shown && parent && !shown->parent())
        parent->addChild(shown);
    return true;
}

bool LogicTree::isHidden(const QString& handle) const {
    return hidden_.contains(handle);
}

void LogicTree::rename(const QString& handle, const QString& text) {
    renamed_.insert(handle, text);
    applyFaults();
}

void LogicTree::setResponseTime(const QString& handle, std::optional<Duration> duration) {
    if (handle.isEmpty()) {
        context_.application()->setResponseTime(duration.value_or(Duration::zero()));
        return;
    }
    responseTimes_.insert(handle, duration);
    applyFaults();
}

void LogicTree::refuseAction(const QString& handle, const QString& action, Error error) {
    refusals_.insert(handle + u' ' + action, error);
}

void LogicTree::allowAction(const QString& handle, const QString& action) {
    refusals_.remove(handle + u' ' + action);
}

void LogicTree::acknowledgeLate(const QString& handle, const QString& action) {
    lateAcknowledgements_.insert(handle + u' ' + action);
}

void LogicTree::setOnAction(std::function<void(const QString&, const QString&)> reaction) {
    onAction_ = std::move(reaction);
}

void LogicTree::applyFaults() {
    context_.touch();
    for (const QString& handle : std::as_const(hidden_))
        if (const NodePtr hidden = nodes_.value(handle))
            hidden->removeFromParent();
    for (auto renamed = renamed_.constBegin(); renamed != renamed_.constEnd(); ++renamed)
        if (const NodePtr node = nodes_.value(renamed.key())) {
            // The new text replaces AXTitle on an element that has one; otherwise it goes into
            // AXDescription.
            const bool titled = node->value(QStringLiteral("AXTitle")).has_value();
            node->set(titled ? QStringLiteral("AXTitle") : QStringLiteral("AXDescription"), renamed.value());
        }
    for (auto slow = responseTimes_.constBegin(); slow != responseTimes_.constEnd(); ++slow)
        if (const NodePtr node = nodes_.value(slow.key()))
            node->setResponseTime(slow.value());
}

} // namespace orvane::sim::logic
