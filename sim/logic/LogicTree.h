#pragma once
// The simulated Logic's accessibility elements by handle ("track/2/header", "menu/edit/undo"), and
// the faults scripted on them: hidden elements leave the tree (and stay out when their part is drawn
// again), renamed ones show another text, slow ones answer late, refused actions answer an error.
// Its callers hold the context's lock; an action's reaction takes it.

#include "platform/Clock.h"
#include "platform/ax/Error.h"

#include <QHash>
#include <QRectF>
#include <QSet>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace orvane::platform::ax {
class Node;
}

namespace orvane::sim::logic {

class LogicContext;

class LogicTree {
public:
    using Duration = platform::Clock::Duration;
    using NodePtr = std::shared_ptr<platform::ax::Node>;

    explicit LogicTree(LogicContext& context);

    // A new element of `role` under `handle`, at `frame` when given; not yet in the tree.
    NodePtr make(const QString& handle, const QString& role, const QRectF& frame = {});
    void insert(const QString& handle, const NodePtr& node);
    // The element drawn under the handle, hidden or not; null when none is.
    NodePtr value(const QString& handle) const;
    // The element of a handle, null when there is none or it is hidden.
    NodePtr shown(const QString& handle) const;
    bool contains(const QString& handle) const;
    NodePtr take(const QString& handle);
    void remove(const QString& handle);
    // Forgets the handles `gone` says of (the elements stay where they are in the tree).
    void removeIf(const std::function<bool(const QString& handle)>& gone);
    // Forgets every handle that begins with `prefix`.
    void removeUnder(const QString& prefix);
    void forEach(const std::function<void(const QString& handle, const NodePtr& node)>& visit) const;
    // The element's frame on screen; none when it is hidden, gone or has no frame.
    std::optional<QRectF> frameOf(const QString& handle) const;

    // Adds `name` to the element of `handle`: it answers a refusal when one is scripted, else logs
    // the press and runs `run` under the context's lock.
    void addAction(const QString& handle, const QString& name, std::function<void()> run);

    void hide(const QString& handle);
    // False when it was not hidden.
    bool unhide(const QString& handle);
    bool isHidden(const QString& handle) const;
    void rename(const QString& handle, const QString& text);
    // An empty handle sets the whole application's.
    void setResponseTime(const QString& handle, std::optional<Duration> duration);
    void refuseAction(const QString& handle, const QString& action, platform::ax::Error error);
    void allowAction(const QString& handle, const QString& action);
    void acknowledgeLate(const QString& handle, const QString& action);
    void setOnAction(std::function<void(const QString& handle, const QString& action)> reaction);
    // Puts the faults on the elements drawn now; what the windows show has changed.
    void applyFaults();

    LogicTree(const LogicTree&) = delete;
    LogicTree& operator=(const LogicTree&) = delete;

private:
    LogicContext& context_;
    QHash<QString, NodePtr> nodes_;
    QSet<QString> hidden_;
    QHash<QString, std::weak_ptr<platform::ax::Node>> hiddenFrom_;
    QHash<QString, QString> renamed_;
    QHash<QString, std::optional<Duration>> responseTimes_;
    QHash<QString, platform::ax::Error> refusals_;
    QSet<QString> lateAcknowledgements_;
    std::function<void(const QString&, const QString&)> onAction_;
};

} // namespace orvane::sim::logic
