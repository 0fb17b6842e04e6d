#pragma once
// Dates and times in the French locale, in the few fixed styles the messages, the journal and
// the exported reports use: "14 mars 2025 à 09:05", "14 mars 2025, 09:05", "14/03/2025 09:05:27",
// "09:05:27". The time zone is the system's unless a caller (a test) gives one.

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QTimeZone>

namespace orvane {

class FrenchDate {
public:
    enum class DateStyle { omitted, numeric, abbreviated, long_ };
    enum class TimeStyle { omitted, shortened, standard };

    FrenchDate() = delete;

    // The one French locale ("fr_FR") of the process.
    static const QLocale& locale();

    // Numeric "14/03/2025", abbreviated "14 janv. 2025", long "14 janvier 2025"; shortened
    // "09:05", standard "09:05:27"; both omitted give the empty text.
    static QString format(const QDateTime& date, DateStyle dateStyle, TimeStyle timeStyle,
                          const QTimeZone& zone = QTimeZone::systemTimeZone());

    static QString longDateTime(const QDateTime& date, const QTimeZone& zone = QTimeZone::systemTimeZone());
    static QString abbreviatedDateTime(const QDateTime& date, const QTimeZone& zone = QTimeZone::systemTimeZone());
    static QString time(const QDateTime& date, const QTimeZone& zone = QTimeZone::systemTimeZone());
    static QString numeric(const QDateTime& date, bool withSeconds,
                           const QTimeZone& zone = QTimeZone::systemTimeZone());
};

} // namespace orvane
