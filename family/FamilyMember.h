#pragma once
// One DAW of the family and its edition application: a row of OrvaneFamily::members().

#include <QString>
#include <QStringList>

namespace orvane::family {

struct FamilyMember {
    QString id;
    QString dawName;
    QStringList dawBundleIdentifiers; // their order breaks ties between otherwise equal DAW copies
    QString appName;
    QString appBundleIdentifier;
    bool isReleased = false;

    // The DAW's identifiers followed by the edition's.
    QStringList bundleIdentifiers() const { return dawBundleIdentifiers + QStringList{appBundleIdentifier}; }

    bool operator==(const FamilyMember&) const = default;
};

} // namespace orvane::family
