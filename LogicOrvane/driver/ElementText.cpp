/*
 * Turns accessibility elements and track headers into short French texts. Every element text is
 * built from elementLine, which works on a snapshot already taken, so the cost lies in the reads
 * made by the callers around it. The caps on children and ancestors therefore bound both the
 * length of a text and the number of elements read.
 */
#include "LogicOrvane/driver/ElementText.h"

#include "OrvaneCore/model/Plural.h"

#include <algorithm>

namespace orvane::logic {

namespace {

// Role « description », the line every element description is made of.
QString elementLine(const AXNode::Snapshot& snapshot) {
    return snapshot.role.value_or(QStringLiteral("?")) + QStringLiteral(" « ") +
           firstText(snapshot.description, snapshot.title) + QStringLiteral(" »");
}

} // namespace

QString firstText(const std::optional<QString>& first, const std::optional<QString>& second) {
    if (first && !first->isEmpty())
        return *first;
    return second.value_or(QString());
}

QString headerLabel(qsizetype index, const QList<TrackHeader>& headers) {
    // The check disappears where Q_ASSERT is compiled out, so the caller must guarantee the index,
    // as the loop in selectedHeadersText does.
    Q_ASSERT(index >= 0 && index < headers.size());
    return QStringLiteral("« ") + headers[index].name + QStringLiteral(" » (position ") + QString::number(index + 1) +
           QStringLiteral(" sur ") + QString::number(headers.size()) + QStringLiteral(")");
}

QString selectedHeadersText(const QList<TrackHeader>& headers) {
    QStringList selected;
    for (qsizetype i = 0; i < headers.size(); ++i) {
        if (headers[i].selected)
            selected << headerLabel(i, headers);
    }
    if (selected.isEmpty())
        return QStringLiteral("aucun en-tête sélectionné (") +
               Plural::counted(headers.size(), QStringLiteral("en-tête")) + QStringLiteral(")");
    return selected.join(QStringLiteral(" + "));
}

QString describeElement(const AXNode& element) {
    const AXNode::Snapshot snapshot = element.snapshot();
    QString line = elementLine(snapshot);
    // Children go through elementLine, not describeElement, so a group inside a group is not
    // expanded and the depth stays at one level.
    if (snapshot.role == QLatin1String("AXGroup") && !snapshot.children.isEmpty()) {
        QStringList children;
        for (const AXNode& child : snapshot.children.mid(0, 5))
            children << elementLine(child.snapshot());
        line += QStringLiteral(" [") + children.join(QStringLiteral(", ")) + QStringLiteral("]");
    }
    return line;
}

QString ancestryText(const AXNode& element) {
    QStringList parts;
    std::optional<AXNode> current = element;
    while (current && parts.size() < 3) {
        const AXNode::Snapshot snapshot = current->snapshot();
        // Tested before the append, so the window is left out, and an element that is itself a
        // window gives an empty text.
        if (snapshot.role == QLatin1String("AXWindow"))
            break;
        parts << elementLine(snapshot);
        current = current->parent();
    }
    return parts.join(QStringLiteral(" ← "));
}

QStringList childDescriptions(const AXNode& element) {
    QStringList descriptions;
    for (const AXNode& child : element.children().mid(0, 40))
        descriptions << describeElement(child);
    return descriptions;
}

QString joinedWithOverflow(const QStringList& texts, const QString& separator, qsizetype limit) {
    // Brings a negative limit to 0 and a too large one to the number of texts. Five texts with a
    // limit of 3 and ", " give "a, b, c, … et 2 autres".
    const qsizetype shown = std::clamp<qsizetype>(limit, 0, texts.size());
    QString joined = texts.mid(0, shown).join(separator);
    if (texts.size() > shown)
        joined += separator + QStringLiteral("… et ") + Plural::counted(texts.size() - shown, QStringLiteral("autre"));
    return joined;
}

} // namespace orvane::logic
