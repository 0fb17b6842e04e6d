/*
 * Divides a byte count by 1,024 until it fits a unit, then rewrites the number in the French
 * style.
 */
#include "platform/text/ByteCountText.h"

#include <QLocale>
#include <array>
#include <cmath>

namespace orvane::platform {

QString ByteCountText::memory(quint64 bytes) {
    if (bytes < 1024)
        return QStringLiteral("%1 %2").arg(bytes).arg(bytes < 2 ? QStringLiteral("octet") : QStringLiteral("octets"));
    struct Unit {
        const char* name;
        int decimals;
    };
    constexpr std::array<Unit, 4> units = {{{"Ko", 0}, {"Mo", 1}, {"Go", 2}, {"To", 2}}};
    double value = double(bytes) / 1024;
    std::size_t unit = 0;
    for (;;) {
        const double scale = std::pow(10.0, units[unit].decimals);
        // Rounded to the decimals that will be shown, so the test sees the printed number. The
        // last unit takes any value, which keeps the index inside the array.
        const double rounded = std::round(value * scale) / scale;
        // 1 023,6 Ko reads 1 Mo, not 1 024 Ko.
        if (rounded < 1024 || unit + 1 == units.size()) {
            value = rounded;
            break;
        }
        value /= 1024;
        ++unit;
    }
    QString number = QString::number(value, 'f', units[unit].decimals);
    if (number.contains(QLatin1Char('.'))) {
        // Only reached with a decimal point, so the zeros of a whole "100" stay. "1.50" becomes
        // "1.5", and "2.00" loses its point as well.
        while (number.endsWith(QLatin1Char('0')))
            number.chop(1);
        if (number.endsWith(QLatin1Char('.')))
            number.chop(1);
    }
    number.replace(QLatin1Char('.'), QLatin1Char(','));
    return number + QLatin1Char(' ') + QLatin1String(units[unit].name);
}

} // namespace orvane::platform
