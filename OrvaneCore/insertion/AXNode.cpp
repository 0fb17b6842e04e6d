#include "OrvaneCore/insertion/AXNode.h"

#include "platform/ax/Accessibility.h"

#include <QLocale>

#include <iterator>
#include <type_traits>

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

// Integer values are mostly small (states, indexes, levels): their texts are made directly,
// the digits 0 to 9 without an allocation, instead of through the locale-aware formatting.
QString decimal(qint64 number) {
    static const QString digits[] = {
        QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"),
        QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7"), QStringLiteral("8"), QStringLiteral("9"),
    };
    if (number >= 0 && number <= 9)
        return digits[number];
    // 19 digits and a sign at most.
    char16_t text[20];
    char16_t* const end = text + std::size(text);
    char16_t* start = end;
    quint64 magnitude = number < 0 ? 0 - quint64(number) : quint64(number);
    do {
        *--start = char16_t(u'0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (number < 0)
        *--start = u'-';
    return QString(reinterpret_cast<const QChar*>(start), end - start);
}

// The value's own text, without copying the value first: a snapshot converts eleven per element,
// and takes the texts of its reply instead of copying them.
template <typename V> std::optional<QString> textOf(V&& value) {
    return std::forward<V>(value).visit([](auto&& data) -> std::optional<QString> {
        using Data = std::decay_t<decltype(data)>;
        if constexpr (std::is_same_v<Data, QString>)
            return std::forward<decltype(data)>(data);
        else if constexpr (std::is_same_v<Data, qint64>)
            return decimal(data);
        // The shortest text that reads back as the same number: 0.5 gives "0.5", 1.0 gives "1".
        else if constexpr (std::is_same_v<Data, double>)
            return QString::number(data, 'g', QLocale::FloatingPointShortest);
        else
            return std::nullopt;
    });
}

// The elements of a list, moved out of one that is about to be dropped.
template <typename V> QList<AXNode> nodes(V&& value) {
    QList<AXNode> result;
    std::forward<V>(value).visit([&](auto&& data) {
        if constexpr (std::is_same_v<std::decay_t<decltype(data)>, ax::Value::List>) {
            // Most elements of a walk are leaves: an empty list reserves nothing.
            if (data.empty())
                return;
            // Each copy below counts a reference in a child of its own, far from the others in
            // memory: all asked for first, their misses overlap.
            for (const ax::Value& entry : data) {
                entry.visit([](const auto& element) {
                    if constexpr (std::is_same_v<std::decay_t<decltype(element)>, ax::Element>)
                        element.prefetch();
                });
            }
            result.reserve(qsizetype(data.size()));
            for (auto& entry : data) {
                std::move(entry).visit([&](auto&& element) {
                    if constexpr (std::is_same_v<std::decay_t<decltype(element)>, ax::Element>)
                        result.emplaceBack(std::forward<decltype(element)>(element));
                });
            }
        }
    });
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
    return elements(attribute(QStringLiteral("AXChildren")));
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
    // Kept from one snapshot to the next on this thread, emptied: each reply reuses the room of
    // the one before. Nothing runs between the reply and its reading, so that a snapshot made from
    // within a request (a getter's) leaves it to the outer one once answered.
    thread_local std::optional<ax::Value> reply;
    error = ax::Accessibility::shared().copyMultipleAttributeValues(element_, snapshotAttributes(),
                                                                    ax::Accessibility::CopyOption::None, reply);
    if (error != ax::Error::Success)
        return {};
    Snapshot snapshot;
    bool shaped = false;
    bool kept = false;
    if (reply) {
        // The texts and elements are moved out, not copied, and the list is emptied for the next.
        std::move(*reply).visit([&](auto&& values) {
            using Data = std::decay_t<decltype(values)>;
            if constexpr (std::is_same_v<Data, ax::Value::List>) {
                if (values.size() != size_t(snapshotAttributes().size()))
                    return;
                shaped = true;
                // A shared list stays const, and so is copied from.
                using Entry = std::conditional_t<std::is_const_v<std::remove_reference_t<decltype(values)>>,
                                                 const ax::Value&, ax::Value&&>;
                const auto at = [&](size_t index) -> Entry { return static_cast<Entry>(values[index]); };
                snapshot.role = textOf(at(0));
                snapshot.subrole = textOf(at(1));
                snapshot.title = textOf(at(2));
                snapshot.description = textOf(at(3));
                snapshot.help = textOf(at(4));
                snapshot.value = textOf(at(5));
                snapshot.identifier = textOf(at(6));
                snapshot.roleDescription = textOf(at(7));
                if (const auto position = values[8].asPoint()) {
                    if (const auto extent = values[9].asSize())
                        snapshot.frame = QRectF(*position, *extent);
                }
                snapshot.children = nodes(at(10));
                if constexpr (!std::is_const_v<std::remove_reference_t<decltype(values)>>) {
                    values.clear();
                    kept = true;
                }
            }
        });
    }
    // Anything else is not kept past its reading.
    if (!kept)
        reply.reset();
    if (!shaped) {
        error = ax::Error::Failure;
        return {};
    }
    return snapshot;
}

std::optional<QString> AXNode::text(const std::optional<ax::Value>& value) {
    return value ? textOf(*value) : std::nullopt;
}

std::optional<QPointF> AXNode::point(const std::optional<ax::Value>& value) {
    return value ? value->asPoint() : std::nullopt;
}

std::optional<QSizeF> AXNode::size(const std::optional<ax::Value>& value) {
    return value ? value->asSize() : std::nullopt;
}

QList<AXNode> AXNode::elements(const std::optional<ax::Value>& value) {
    return value ? nodes(*value) : QList<AXNode>();
}

QString AXNode::Snapshot::summary() const {
    return joined({&description, &help, &identifier, &roleDescription, &title}, true);
}

QString AXNode::Snapshot::titleAndValue() const {
    return joined({&title, &value}, false);
}

} // namespace orvane
