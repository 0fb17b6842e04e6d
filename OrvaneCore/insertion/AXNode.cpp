#include "OrvaneCore/insertion/AXNode.h"

#include "platform/ax/Accessibility.h"

#include <QLocale>

namespace orvane {

namespace ax = platform::ax;

namespace {

const QString separator = QStringLiteral(" | ");

QString joined(std::initializer_list<const std::optional<QString>*> parts, bool keepEmpty) {
    QStringList kept;
    for (const auto* part : parts) {
        if (*part && (keepEmpty || !(*part)->isEmpty()))
            kept.append(**part);
    }
    return kept.join(separator);
}

QList<AXNode> nodes(const std::optional<ax::Value>& value) {
    QList<AXNode> result;
    if (!value)
        return result;
    if (const ax::Value::List* list = value->asList()) {
        for (const ax::Value& entry : *list) {
            if (const auto element = entry.asElement())
                result.append(AXNode(*element));
        }
    }
    return result;
}

} // namespace

AXNode::AXNode(ax::Element element) : element_(std::move(element)) {}

AXNode AXNode::application(qint32 pid) {
    return AXNode(ax::Accessibility::shared().createApplication(pid));
}

const QStringList& AXNode::snapshotAttributes() {
    static const QStringList attributes = {
        QStringLiteral("AXRole"),       QStringLiteral("AXSubrole"),
        QStringLiteral("AXTitle"),      QStringLiteral("AXDescription"),
        QStringLiteral("AXHelp"),       QStringLiteral("AXValue"),
        QStringLiteral("AXIdentifier"), QStringLiteral("AXRoleDescription"),
        QStringLiteral("AXPosition"),   QStringLiteral("AXSize"),
        QStringLiteral("AXChildren"),
    };
    return attributes;
}

const ax::Element& AXNode::element() const {
    return element_;
}

std::optional<ax::Value> AXNode::attribute(const QString& name) const {
    std::optional<ax::Value> value;
    if (ax::Accessibility::shared().copyAttributeValue(element_, name, value) != ax::Error::Success)
        return std::nullopt;
    return value;
}

std::optional<QString> AXNode::stringAttribute(const QString& name) const {
    const auto raw = attribute(name);
    return raw ? raw->asString() : std::nullopt;
}

std::optional<QString> AXNode::role() const {
    return stringAttribute(QStringLiteral("AXRole"));
}

std::optional<QString> AXNode::title() const {
    return stringAttribute(QStringLiteral("AXTitle"));
}

bool AXNode::isEnabled() const {
    const auto raw = attribute(QStringLiteral("AXEnabled"));
    return (raw ? raw->asBoolean() : std::nullopt).value_or(true);
}

std::optional<AXNode> AXNode::parent() const {
    const auto raw = attribute(QStringLiteral("AXParent"));
    const auto element = raw ? raw->asElement() : std::nullopt;
    if (!element)
        return std::nullopt;
    return AXNode(*element);
}

QList<AXNode> AXNode::children() const {
    return nodes(attribute(QStringLiteral("AXChildren")));
}

std::optional<QString> AXNode::value() const {
    return text(attribute(QStringLiteral("AXValue")));
}

std::optional<QRectF> AXNode::frame() const {
    const auto position = point(attribute(QStringLiteral("AXPosition")));
    if (!position)
        return std::nullopt;
    const auto extent = size(attribute(QStringLiteral("AXSize")));
    if (!extent)
        return std::nullopt;
    return QRectF(*position, *extent);
}

QStringList AXNode::actionNames() const {
    std::optional<ax::Value> names;
    if (ax::Accessibility::shared().copyActionNames(element_, names) != ax::Error::Success || !names)
        return {};
    const ax::Value::List* list = names->asList();
    if (!list)
        return {};
    QStringList result;
    for (const ax::Value& entry : *list) {
        const auto name = entry.asString();
        if (!name)
            return {};
        result.append(*name);
    }
    return result;
}

ax::Error AXNode::perform(const QString& action) const {
    return ax::Accessibility::shared().performAction(element_, action);
}

ax::Error AXNode::setAttribute(const QString& name, const ax::Value& value) const {
    return ax::Accessibility::shared().setAttributeValue(element_, name, value);
}

ax::Error AXNode::setMessagingTimeout(float seconds) const {
    return ax::Accessibility::shared().setMessagingTimeout(element_, seconds);
}

AXNode::Snapshot AXNode::snapshot() const {
    ax::Error error;
    return snapshot(error);
}

AXNode::Snapshot AXNode::snapshot(ax::Error& error) const {
    std::optional<ax::Value> reply;
    error = ax::Accessibility::shared().copyMultipleAttributeValues(element_, snapshotAttributes(),
                                                                    ax::Accessibility::CopyOption::None, reply);
    if (error != ax::Error::Success)
        return {};
    const ax::Value::List* values = reply ? reply->asList() : nullptr;
    if (!values || values->size() != size_t(snapshotAttributes().size())) {
        error = ax::Error::Failure;
        return {};
    }
    const ax::Value::List& v = *values;
    Snapshot snapshot;
    snapshot.role = text(v[0]);
    snapshot.subrole = text(v[1]);
    snapshot.title = text(v[2]);
    snapshot.description = text(v[3]);
    snapshot.help = text(v[4]);
    snapshot.value = text(v[5]);
    snapshot.identifier = text(v[6]);
    snapshot.roleDescription = text(v[7]);
    if (const auto position = point(v[8])) {
        if (const auto extent = size(v[9]))
            snapshot.frame = QRectF(*position, *extent);
    }
    snapshot.children = nodes(v[10]);
    return snapshot;
}

std::optional<QString> AXNode::text(const std::optional<ax::Value>& value) {
    if (!value)
        return std::nullopt;
    if (const auto string = value->asString())
        return string;
    if (const auto integer = value->asInteger())
        return QString::number(*integer);
    // The shortest text that reads back as the same number: 0.5 gives "0.5", 1.0 gives "1".
    if (const auto real = value->asReal())
        return QString::number(*real, 'g', QLocale::FloatingPointShortest);
    return std::nullopt;
}

std::optional<QPointF> AXNode::point(const std::optional<ax::Value>& value) {
    return value ? value->asPoint() : std::nullopt;
}

std::optional<QSizeF> AXNode::size(const std::optional<ax::Value>& value) {
    return value ? value->asSize() : std::nullopt;
}

QList<AXNode> AXNode::elements(const std::optional<ax::Value>& value) {
    return nodes(value);
}

QString AXNode::Snapshot::summary() const {
    return joined({&description, &help, &identifier, &roleDescription, &title}, true);
}

QString AXNode::Snapshot::titleAndValue() const {
    return joined({&title, &value}, false);
}

} // namespace orvane
