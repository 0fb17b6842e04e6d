#pragma once
// One accessibility element of another application, read with fixed conversions: through it the
// Logic Pro edition reads and operates Logic's interface. Reads never fail (a missing attribute
// reads as nothing); actions and writes return the platform's error code unchanged.

#include "platform/ax/Element.h"
#include "platform/ax/Error.h"
#include "platform/ax/Value.h"

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <optional>

namespace orvane {

class AXNode {
public:
    struct Snapshot;

    explicit AXNode(platform::ax::Element element);

    static AXNode application(qint32 pid);
    // The eleven attributes a snapshot reads, in the order of its fields.
    static const QStringList& snapshotAttributes();

    const platform::ax::Element& element() const;

    std::optional<platform::ax::Value> attribute(const QString& name) const;
    // The value when it is a text (numbers are not converted).
    std::optional<QString> stringAttribute(const QString& name) const;
    std::optional<QString> role() const;
    std::optional<QString> title() const;
    // True unless "AXEnabled" reads as the Boolean false.
    bool isEnabled() const;
    std::optional<AXNode> parent() const;
    QList<AXNode> children() const;
    // "AXValue" through text().
    std::optional<QString> value() const;
    std::optional<QRectF> frame() const;
    QStringList actionNames() const;

    platform::ax::Error perform(const QString& action) const;
    platform::ax::Error setAttribute(const QString& name, const platform::ax::Value& value) const;
    platform::ax::Error setMessagingTimeout(float seconds) const;

    // The eleven attributes in one request; the empty snapshot when that request fails.
    Snapshot snapshot() const;
    // The same, with in `error` the request's code (a reply of the wrong shape is a Failure), so
    // that a walk tells an element without attributes from an application that does not answer.
    Snapshot snapshot(platform::ax::Error& error) const;

    // A text as is, a number as its shortest text; nothing for any other value.
    static std::optional<QString> text(const std::optional<platform::ax::Value>& value);
    static std::optional<QPointF> point(const std::optional<platform::ax::Value>& value);
    static std::optional<QSizeF> size(const std::optional<platform::ax::Value>& value);
    // The elements of a list value ("AXWindows", "AXChildren"), its other entries left out; none
    // for any other value.
    static QList<AXNode> elements(const std::optional<platform::ax::Value>& value);

    bool operator==(const AXNode& other) const = default;

private:
    platform::ax::Element element_;
};

struct AXNode::Snapshot {
    std::optional<QString> role;
    std::optional<QString> subrole;
    std::optional<QString> title;
    std::optional<QString> description;
    std::optional<QString> help;
    std::optional<QString> value;
    std::optional<QString> identifier;
    std::optional<QString> roleDescription;
    std::optional<QRectF> frame;
    QList<AXNode> children;

    // Description, help, identifier, role description and title, those present (empty ones too),
    // joined with " | ".
    QString summary() const;
    // Title and value, those present and not empty, joined with " | ".
    QString titleAndValue() const;

    bool operator==(const Snapshot&) const = default;
};

} // namespace orvane
