/*
 * Formats dates and times in French by assembling one QLocale pattern from a date part, a joint
 * and a time part. The public shortcuts only choose styles and go through format(), which converts
 * to the requested zone before writing.
 */
#include "OrvaneCore/model/FrenchDate.h"

namespace orvane {

namespace {

// The French patterns and the joints between date and time, as the French locale writes them.
QString datePattern(FrenchDate::DateStyle style) {
    switch (style) {
    case FrenchDate::DateStyle::numeric:
        return QStringLiteral("dd/MM/yyyy");
    case FrenchDate::DateStyle::abbreviated:
        return QStringLiteral("d MMM yyyy");
    case FrenchDate::DateStyle::long_:
        return QStringLiteral("d MMMM yyyy");
    case FrenchDate::DateStyle::omitted:
        break;
    }
    // An empty pattern stands for an omitted part, which format() tests for.
    return {};
}

QString timePattern(FrenchDate::TimeStyle style) {
    switch (style) {
    case FrenchDate::TimeStyle::shortened:
        return QStringLiteral("HH:mm");
    case FrenchDate::TimeStyle::standard:
        return QStringLiteral("HH:mm:ss");
    case FrenchDate::TimeStyle::omitted:
        break;
    }
    return {};
}

// Asked only when both parts exist, so the omitted style never shows its space.
QString joint(FrenchDate::DateStyle style) {
    switch (style) {
    case FrenchDate::DateStyle::long_:
        // The quotes mark literal text in a Qt date pattern: "5 mars 2024 à 14:07".
        return QStringLiteral(" 'à' ");
    case FrenchDate::DateStyle::abbreviated:
        return QStringLiteral(", ");
    case FrenchDate::DateStyle::numeric:
    case FrenchDate::DateStyle::omitted:
        break;
    }
    return QStringLiteral(" ");
}

} // namespace

const QLocale& FrenchDate::locale() {
    // Fixed to French, so month names do not follow the system's language.
    static const QLocale french(QStringLiteral("fr_FR"));
    return french;
}

QString FrenchDate::format(const QDateTime& date, DateStyle dateStyle, TimeStyle timeStyle, const QTimeZone& zone) {
    const QString datePart = datePattern(dateStyle);
    const QString timePart = timePattern(timeStyle);
    QString pattern = datePart;
    // Without this test, a time alone would start with a stray space.
    if (!datePart.isEmpty() && !timePart.isEmpty())
        pattern += joint(dateStyle);
    pattern += timePart;
    if (pattern.isEmpty())
        return {};
    // The pattern prints the clock of the date's own zone, hence the conversion first: 23:30 UTC
    // shown at UTC+1 becomes 00:30 on the next day.
    return locale().toString(date.toTimeZone(zone), pattern);
}

QString FrenchDate::longDateTime(const QDateTime& date, const QTimeZone& zone) {
    return format(date, DateStyle::long_, TimeStyle::shortened, zone);
}

QString FrenchDate::abbreviatedDateTime(const QDateTime& date, const QTimeZone& zone) {
    return format(date, DateStyle::abbreviated, TimeStyle::shortened, zone);
}

QString FrenchDate::time(const QDateTime& date, const QTimeZone& zone) {
    return format(date, DateStyle::omitted, TimeStyle::standard, zone);
}

// With seconds this gives "05/03/2024 14:07:09", without them "05/03/2024 14:07".
QString FrenchDate::numeric(const QDateTime& date, bool withSeconds, const QTimeZone& zone) {
    return format(date, DateStyle::numeric, withSeconds ? TimeStyle::standard : TimeStyle::shortened, zone);
}

} // namespace orvane
