/*
 * Recognises Logic's windows and panels by reading accessibility attributes: subrole, title,
 * frame, buttons and children. Both searches from the application element go through its window
 * list, one preferring a matching title and then size, the other asking the application first. No
 * state is kept and attributes are read anew, so two calls can disagree when windows change in
 * between.
 */
#include "LogicOrvane/driver/Windows.h"

#include "LogicOrvane/driver/LogicLabel.h"
#include "OrvaneCore/model/TextNormalization.h"

#include <deque>
#include <utility>

namespace orvane::logic {

QList<AXNode> elementList(const std::optional<platform::ax::Value>& value) {
    QList<AXNode> found;
    const auto* list = value ? value->asList() : nullptr;
    if (!list)
        return found;
    for (const platform::ax::Value& element : *list) {
        // Entries that are not elements are skipped, so the result can be shorter than the list.
        if (const auto node = element.asElement())
            found << AXNode(*node);
    }
    return found;
}

bool isStandardWindow(const AXNode& element) {
    return element.stringAttribute(QStringLiteral("AXSubrole")) == QStringLiteral("AXStandardWindow");
}

bool isMainWindowTitle(const std::optional<QString>& title) {
    if (!title || !title->contains(QLatin1String(" - ")))
        return false;
    // Only the piece after the last separator counts: "Song - Mix - Tracks" is judged on "Tracks",
    // so a project name may itself hold " - ".
    const QString key = alphanumericKey(title->split(QStringLiteral(" - ")).last());
    return !key.isEmpty() && LogicLabel(LogicLabel::tracks).matchKeys().contains(key);
}

bool isBrowserPanel(const AXNode::Snapshot& snapshot, const QSet<QString>& extraKeys) {
    if (snapshot.role != QStringLiteral("AXGroup"))
        return false;
    // The description wins over the title, and an empty description counts as absent.
    const QString name = snapshot.description && !snapshot.description->isEmpty() ? *snapshot.description
                                                                                  : snapshot.title.value_or(QString());
    const QString key = alphanumericKey(name);
    if (!key.isEmpty() && (LogicLabel(LogicLabel::browser).matchKeys().contains(key) || extraKeys.contains(key)))
        return true;
    // Only the first descendants in breadth-first order are examined: none past them is queued (a
    // window's group may hold hundreds of tracks).
    constexpr qsizetype limit = 15;
    std::deque<std::pair<AXNode, int>> queue;
    for (qsizetype index = 0; index < snapshot.children.size() && index < limit; ++index)
        queue.emplace_back(snapshot.children[index], 1);
    // The nodes examined plus those waiting never exceed the limit. With 10 direct children, the
    // first one examined leaves 9 waiting, so at most 5 of its own children still join the queue.
    for (qsizetype examined = 1; examined <= limit && !queue.empty(); ++examined) {
        const auto [node, depth] = queue.front();
        queue.pop_front();
        const AXNode::Snapshot descendant = node.snapshot();
        if (descendant.identifier == QStringLiteral("replaceOnSelectionButton"))
            return true;
        // Nodes at depth 5 are still examined, but their children are not queued.
        if (depth < 5) {
            for (qsizetype index = 0; index < descendant.children.size() && examined + qsizetype(queue.size()) < limit;
                 ++index)
                queue.emplace_back(descendant.children[index], depth + 1);
        }
    }
    return false;
}

std::optional<AXNode> projectWindow(const AXNode& app) {
    const QList<AXNode> windows = elementList(app.attribute(QStringLiteral("AXWindows")));
    QList<AXNode> standard;
    for (const AXNode& window : windows) {
        if (isStandardWindow(window))
            standard << window;
    }
    // When no window reports the standard subrole, all of them are considered instead of giving
    // up.
    const QList<AXNode>& kept = standard.isEmpty() ? windows : standard;
    for (const AXNode& window : kept) {
        if (isMainWindowTitle(window.title()))
            return window;
    }
    std::optional<AXNode> largest;
    // Starting below zero lets a window with an empty frame still qualify; the strict comparison
    // keeps the first of two equal areas.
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

bool isLogicQuestion(const AXNode& window) {
    for (const char* button : {"AXDefaultButton", "AXCancelButton"}) {
        const auto value = window.attribute(QLatin1String(button));
        // The attribute being present is not enough: it must hold an element.
        if (value && value->asElement())
            return true;
    }
    if (window.stringAttribute(QStringLiteral("AXSubrole")) == QStringLiteral("AXSystemDialog"))
        return true;
    // Only direct children are looked at, so a sheet nested deeper does not count.
    for (const AXNode& child : window.children()) {
        if (child.role() == QStringLiteral("AXSheet"))
            return true;
    }
    return false;
}

std::optional<AXNode> currentMainWindow(const AXNode& app) {
    for (const char* attribute : {"AXMainWindow", "AXFocusedWindow"}) {
        const auto value = app.attribute(QLatin1String(attribute));
        // A value that holds no element falls through to the next attribute, then to the window
        // list.
        if (const auto element = value ? value->asElement() : std::nullopt)
            return AXNode(*element);
    }
    const QList<AXNode> windows = elementList(app.attribute(QStringLiteral("AXWindows")));
    if (windows.isEmpty())
        return std::nullopt;
    return windows.first();
}

} // namespace orvane::logic
