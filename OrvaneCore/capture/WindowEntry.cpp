#include "OrvaneCore/capture/WindowEntry.h"

#include "platform/WindowList.h"

#include <QMetaType>
#include <algorithm>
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

// A whole number of any numeric type, saturated into 64 bits; none for a fraction or a non-number.
std::optional<qint64> whole(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::ULongLong:
    case QMetaType::ULong:
        return qint64(std::min(value.toULongLong(), quint64(std::numeric_limits<qint64>::max())));
    case QMetaType::LongLong:
    case QMetaType::Long:
        return value.toLongLong();
    default:
        break;
    }
    const auto real = numeric(value);
    if (!real || std::trunc(*real) != *real)
        return std::nullopt;
    // 2^63 is the first double past qint64.
    constexpr double limit = 9223372036854775808.0;
    if (*real >= limit)
        return std::numeric_limits<qint64>::max();
    if (*real < -limit)
        return std::numeric_limits<qint64>::min();
    return qint64(*real);
}

template <typename T> T saturated(qint64 value) {
    return T(std::clamp<qint64>(value, std::numeric_limits<T>::min(), std::numeric_limits<T>::max()));
}

std::optional<QRectF> rect(const QVariant& value) {
    if (value.typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    const QVariantMap bounds = value.toMap();
    const auto x = numeric(bounds.value(QStringLiteral("X")));
    const auto y = numeric(bounds.value(QStringLiteral("Y")));
    const auto width = numeric(bounds.value(QStringLiteral("Width")));
    const auto height = numeric(bounds.value(QStringLiteral("Height")));
    // A negative origin is a window partly off the screen; a negative extent is no window.
    if (!x || !y || !width || !height || *width < 0 || *height < 0)
        return std::nullopt;
    return QRectF(*x, *y, *width, *height);
}

std::optional<QString> text(const QVariant& value) {
    return value.typeId() == QMetaType::QString ? std::optional<QString>(value.toString()) : std::nullopt;
}

} // namespace

std::optional<WindowEntry> WindowEntry::parse(const QVariantMap& entry) {
    const auto number = whole(entry.value(WindowList::numberKey));
    const auto pid = whole(entry.value(WindowList::ownerPidKey));
    const auto frame = rect(entry.value(WindowList::boundsKey));
    // A number out of range would name another window if brought in: it names none.
    if (!number || *number < 0 || *number > qint64(std::numeric_limits<quint32>::max()) || !pid || !frame)
        return std::nullopt;
    if (const auto alpha = numeric(entry.value(WindowList::alphaKey)); alpha && *alpha <= invisibleAlpha)
        return std::nullopt;

    WindowEntry window;
    window.number = quint32(*number);
    window.ownerPID = saturated<qint32>(*pid);
    window.ownerName = text(entry.value(WindowList::ownerNameKey));
    window.bounds = *frame;
    const auto layer = whole(entry.value(WindowList::layerKey));
    window.layer = layer ? saturated<int>(*layer) : 0;
    window.title = text(entry.value(WindowList::nameKey)).value_or(QString());
    return window;
}

} // namespace orvane
