// Logic's windows as the driver recognises them: the project window, the main window by its
// title, standard windows and the Browser panel.

#include "LogicOrvane/driver/LogicProDriver.h"
#include "OrvaneCore/model/TextNormalization.h"

#include <deque>
#include <utility>

namespace orvane::logic {

QList<AXNode> LogicProDriver::elementList(const std::optional<platform::ax::Value>& value) {
    QList<AXNode> found;
    const auto* list = value ? value->asList() : nullptr;
    if (!list)
        return found;
    for (const platform::ax::Value& element : *list) {
        if (const auto node = element.asElement())
            found << AXNode(*node);
    }
    return found;
}

std::optional<AXNode> LogicProDriver::projectWindow() const {
    const QList<AXNode> windows = elementList(app.attribute(QStringLiteral("AXWindows")));
    QList<AXNode> standard;
    for (const AXNode& window : windows) {
        if (isStandardWindow(window))
            standard << window;
    }
    const QList<AXNode>& kept = standard.isEmpty() ? windows : standard;
    for (const AXNode& window : kept) {
        if (isMainWindowTitle(window.title()))
            return window;
    }
    std::optional<AXNode> largest;
    qreal largestArea = -1;
    for (const AXNode& window : kept) {
        const auto frame = window.frame();
        if (frame && frame->width() * frame->height() > largestArea) {
            largest = window;
            largestArea = frame->width() * frame->height();
        }
    }
    return largest;
}

bool LogicProDriver::isStandardWindow(const AXNode& element) {
    return element.stringAttribute(QStringLiteral("AXSubrole")) == QStringLiteral("AXStandardWindow");
}

bool LogicProDriver::isMainWindowTitle(const std::optional<QString>& title) {
    if (!title || !title->contains(QLatin1String(" - ")))
        return false;
    const QString key = alphanumericKey(title->split(QStringLiteral(" - ")).last());
    return !key.isEmpty() && LogicLabel(LogicLabel::tracks).matchKeys().contains(key);
}

bool LogicProDriver::isBrowserPanel(const AXNode::Snapshot& snapshot, const QSet<QString>& extraKeys) {
    if (snapshot.role != QStringLiteral("AXGroup"))
        return false;
    const QString name = snapshot.description && !snapshot.description->isEmpty() ? *snapshot.description
                                                                                  : snapshot.title.value_or(QString());
    const QString key = alphanumericKey(name);
    if (!key.isEmpty() && (LogicLabel(LogicLabel::browser).matchKeys().contains(key) || extraKeys.contains(key)))
        return true;
    std::deque<std::pair<AXNode, int>> queue;
    for (const AXNode& child : snapshot.children)
        queue.emplace_back(child, 1);
    for (int examined = 0; examined < 15 && !queue.empty(); ++examined) {
        const auto [node, depth] = queue.front();
        queue.pop_front();
        const AXNode::Snapshot descendant = node.snapshot();
        if (descendant.identifier == QStringLiteral("replaceOnSelectionButton"))
            return true;
        if (depth < 5) {
            for (const AXNode& child : descendant.children)
                queue.emplace_back(child, depth + 1);
        }
    }
    return false;
}

} // namespace orvane::logic
