#include "OrvaneCore/capture/WindowEntry.h"

#include "platform/WindowList.h"

#include <QMetaType>
#include <cmath>
#include <limits>

namespace orvane {

namespace {

using platform::WindowList;

// A number of any width; booleans and texts are not numbers, even "12".
std::optional<double> numeric(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Double:
    case QMetaType::Float: {
        const double result = value.toDouble();
        return std::isfinite(result) ? std::optional<double>(result) : std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

// A whole number within [low, high] (32-bit ranges, which a double holds exactly).
std::optional<qint64> integer(const QVariant& value, qint64 low, qint64 high) {
    const auto real = numeric(value);
    if (!real || std::trunc(*real) != *real || *real < double(low) || *real > double(high))
        return std::nullopt;
    return qint64(*real);
}

std::optional<QRectF> rect(const QVariant& value) {
    if (value.typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    const QVariantMap bounds = value.toMap();
    const auto x = numeric(bounds.value(QStringLiteral("X")));
    const auto y = numeric(bounds.value(QStringLiteral("Y")));
    const auto width = numeric(bounds.value(QStringLiteral("Width")));
    const auto height = numeric(bounds.value(QStringLiteral("Height")));
    if (!x || !y || !width || !height)
        return std::nullopt;
    return QRectF(*x, *y, *width, *height);
}

std::optional<QString> text(const QVariant& value) {
    return value.typeId() == QMetaType::QString ? std::optional<QString>(value.toString()) : std::nullopt;
}

} // namespace

std::optional<WindowEntry> WindowEntry::parse(const QVariantMap& entry) {
    const auto windowNumber = integer(entry.value(WindowList::numberKey), 0, std::numeric_limits<quint32>::max());
    const auto pid = integer(entry.value(WindowList::ownerPidKey), std::numeric_limits<qint32>::min(),
                             std::numeric_limits<qint32>::max());
    const auto frame = rect(entry.value(WindowList::boundsKey));
    if (!windowNumber || !pid || !frame)
        return std::nullopt;
    if (const auto alpha = numeric(entry.value(WindowList::alphaKey)); alpha && *alpha <= invisibleAlpha)
        return std::nullopt;

    WindowEntry window;
    window.number = quint32(*windowNumber);
    window.ownerPID = qint32(*pid);
    window.ownerName = text(entry.value(WindowList::ownerNameKey));
    window.bounds = *frame;
    window.layer =
        int(integer(entry.value(WindowList::layerKey), std::numeric_limits<int>::min(), std::numeric_limits<int>::max())
                .value_or(0));
    window.title = text(entry.value(WindowList::nameKey)).value_or(QString());
    return window;
}

} // namespace orvane
