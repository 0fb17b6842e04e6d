// The interface analysis: every window of Logic as the accessibility API shows it, one line per
// element indented by depth. It only reads.

#include "LogicOrvane/driver/InterfaceDump.h"

#include "LogicOrvane/driver/LogicProDriver.h"
#include "LogicOrvane/driver/Windows.h"

#include <QRegularExpression>
#include <cmath>

namespace orvane::logic {

namespace {

// Windows are at depth 0 and depth 44 is still written, so a branch shows at most 45 levels.
constexpr int maxDepth = 44;

// An action name on one line: its lines trimmed, the empty ones dropped, joined by " / ".
QString flattenedActionName(const QString& name) {
    QStringList lines;
    // Each line-break character splits on its own, so "\r\n" leaves an empty piece between the
    // two, which the test below drops.
    for (const QString& line : name.split(QRegularExpression(QStringLiteral("[\\r\\n]")))) {
        const QString trimmed = line.trimmed();
        if (!trimmed.isEmpty())
            lines << trimmed;
    }
    return lines.join(QStringLiteral(" / "));
}

// A missing attribute counts as false.
bool isTrue(const AXNode& node, const QString& attribute) {
    const auto value = node.attribute(attribute);
    return value && value->asBoolean() == true;
}

QString frameText(const QRectF& frame) {
    const qreal numbers[] = {frame.x(), frame.y(), frame.width(), frame.height()};
    for (const qreal number : numbers) {
        if (!std::isfinite(number))
            return {};
    }
    const auto whole = [](qreal number) { return QString::number(qint64(std::trunc(number))); };
    return QStringLiteral("frame=(%1,%2 %3×%4)")
        .arg(whole(frame.x()), whole(frame.y()), whole(frame.width()), whole(frame.height()));
}

// Writes the element before its children, so the lines follow the tree from the top. `counter` is
// shared by the whole recursion and by all windows, which makes `cap` a limit for the entire dump,
// not for each window.
void dumpElement(const AXNode& element, int depth, int& counter, int cap, QStringList& lines) {
    if (counter >= cap || depth > maxDepth)
        return;
    ++counter;
    const AXNode::Snapshot snapshot = element.snapshot();
    QStringList parts{snapshot.role.value_or(QStringLiteral("?"))};
    if (snapshot.subrole)
        parts << QStringLiteral("(%1)").arg(*snapshot.subrole);
    // The value is cut to 80 characters because a text element can hold a long document; absent
    // and empty texts are both left out.
    const std::pair<const char*, std::optional<QString>> quoted[] = {
        {"title", snapshot.title},   {"desc", snapshot.description},
        {"help", snapshot.help},     {"value", snapshot.value ? std::optional(snapshot.value->left(80)) : std::nullopt},
        {"id", snapshot.identifier}, {"roleDesc", snapshot.roleDescription},
    };
    for (const auto& [key, text] : quoted) {
        if (text && !text->isEmpty())
            parts << QStringLiteral("%1=\"%2\"").arg(QLatin1String(key), *text);
    }
    if (snapshot.frame) {
        if (const QString frame = frameText(*snapshot.frame); !frame.isEmpty())
            parts << frame;
    }
    // The snapshot does not supply the selection, so it costs an extra request, made only for this
    // role. An empty list still writes "selected=[]", while a missing attribute writes nothing.
    if (snapshot.role == QStringLiteral("AXLayout")) {
        const auto selected = element.attribute(QStringLiteral("AXSelectedChildren"));
        if (selected && selected->asList()) {
            QStringList names;
            for (const AXNode& child : elementList(selected))
                names << child.stringAttribute(QStringLiteral("AXDescription")).value_or(QStringLiteral("?"));
            parts << QStringLiteral("selected=[%1]").arg(names.join(QStringLiteral(", ")));
        }
    }
    if (snapshot.role == QStringLiteral("AXLayoutItem") && isTrue(element, QStringLiteral("AXSelected")))
        parts << QStringLiteral("AXSelected=1");
    if (snapshot.role == QStringLiteral("AXWindow") && isTrue(element, QStringLiteral("AXMain")))
        parts << QStringLiteral("AXMain=1");
    const QStringList actions = element.actionNames();
    if (!actions.isEmpty()) {
        QStringList flattened;
        for (const QString& action : actions)
            flattened << flattenedActionName(action);
        parts << QStringLiteral("actions=[%1]").arg(flattened.join(QStringLiteral(", ")));
    }
    lines << QString(depth * 2, u' ') + parts.join(u' ');
    // Tested at depth 1 only, that is on a window's direct children. The panel's own line is
    // already written and counted; the notice that follows is not counted.
    if (depth == 1 && isBrowserPanel(snapshot)) {
        lines << QStringLiteral("    … (panneau Browser : sous-arbre ignoré)");
        return;
    }
    for (const AXNode& child : snapshot.children)
        dumpElement(child, depth + 1, counter, cap, lines);
}

} // namespace

QString interfaceDump(qint32 pid, int cap) {
    const AXNode application = AXNode::application(pid);
    // Set before the windows are requested, so that it is in place for the first read.
    application.setMessagingTimeout(LogicProDriver::messagingTimeout);
    int counter = 0;
    QStringList lines;
    for (const AXNode& window : elementList(application.attribute(QStringLiteral("AXWindows")))) {
        // Once the cap is reached, a further window adds only its blank line.
        dumpElement(window, 0, counter, cap, lines);
        lines << QString();
    }
    // Counts the elements, not the lines: blank lines and browser notices are excluded.
    lines << QStringLiteral("— %1 éléments —").arg(counter);
    return lines.join(u'\n');
}

} // namespace orvane::logic
