#pragma once
// The last UAD profile applied (`UADAuthorizationStore::SavedProfile`): its file, the file's date,
// when it was applied and its licences. The store keeps it under "uadLastProfile" as compact
// UTF-8 JSON, dates as seconds since 2001-01-01 00:00:00 UTC, and re-applies it after scans.

#include "OrvaneCore/uad/UADLicense.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

namespace orvane {

struct UADSavedProfile {
    QString path;
    QDateTime fileDate;
    QDateTime importDate;
    QList<UADLicense> licenses;

    QByteArray encoded() const;
    // All four keys are required; anything undecodable is no profile.
    static std::optional<UADSavedProfile> decode(const QByteArray& data);

    bool operator==(const UADSavedProfile&) const = default;
};

} // namespace orvane
