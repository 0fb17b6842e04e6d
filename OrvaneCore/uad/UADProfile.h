#pragma once
// The licences of the section "UAD-2 Plug-in Authorizations" of a UAD system profile, read from
// the text of the file (decoded by the caller). The window parses a chosen file; the store counts
// the licences of the profile it applies.

#include "OrvaneCore/uad/UADLicense.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

namespace orvane {

struct UADProfile {
    static inline const QString sectionTitle = QStringLiteral("UAD-2 Plug-in Authorizations");
    static inline const QString defaultFileName = QStringLiteral("UADSystemProfile.txt");
    // Real profiles hold a few hundred licences on short lines; a file past these bounds is
    // refused before it costs the matcher seconds and memory.
    static constexpr qsizetype maxLicenses = 20000;
    static constexpr qsizetype maxLineLength = 4096;

    struct ParseError {
        enum Kind { sectionNotFound, empty, tooManyLicenses, lineTooLong };
        Kind kind;

        QString description() const;
        bool operator==(const ParseError&) const = default;
    };

    // In file order; never empty in a parsed profile.
    QList<UADLicense> licenses;
    // "name : status" of each licence whose status is not recognised, in file order.
    QStringList unknownStatuses;

    // Throws ParseError when no line holds the heading, when its section holds no licence line,
    // more than maxLicenses of them or a line longer than maxLineLength characters.
    static UADProfile parse(QStringView text);

    static int authorizedCount(const QList<UADLicense>& licenses);
    static int demoCount(const QList<UADLicense>& licenses);
    // Unrecognised statuses included, so the three counts add up to the number of licences.
    static int notAuthorizedCount(const QList<UADLicense>& licenses);

    int authorizedCount() const { return authorizedCount(licenses); }
    int demoCount() const { return demoCount(licenses); }
    int notAuthorizedCount() const { return notAuthorizedCount(licenses); }

    bool operator==(const UADProfile&) const = default;
};

} // namespace orvane
