#pragma once
// Which kind of place a copy of an application lies in, decided by path rules: the Hub ranks
// copies with it, labels them and refuses to start an edition from an improper place.

#include "platform/AppPaths.h"
#include "platform/CaseWithRawValue.h"

#include <QString>
#include <QUrl>
#include <array>
#include <optional>

namespace orvane::family {

class AppLocation : public platform::CaseWithRawValue<AppLocation> {
public:
    enum Value { applications, userApplications, desktop, downloads, derivedData, translocated, trash, other };
    static constexpr std::array<Value, 8> allCases = {applications, userApplications, desktop, downloads,
                                                      derivedData,  translocated,     trash,   other};
    // The case names; fromRaw() accepts exactly these texts.
    static constexpr std::array<const char*, 8> rawValues = {"applications", "userApplications", "desktop", "downloads",
                                                             "derivedData",  "translocated",     "trash",   "other"};

    constexpr AppLocation(Value value) : value_(value) {}
    // The place of a file URL: its path and the home folder with symbolic links resolved. The
    // system Applications folder is the one under `paths.systemRoot`.
    explicit AppLocation(const QUrl& url, const platform::AppPaths& paths = platform::AppPaths::shared());

    constexpr operator Value() const { return value_; }

    // A lower rank sorts first: the Applications folders, then any other folder, then the improper places.
    int sortRank() const;
    bool isApplications() const;
    bool isRefused() const;
    QString label() const;

    // Pure, case-sensitive classification of a path against the home path. A moved system root
    // (tests, the demo) holds the system Applications folder; the Linux trashes count as the Trash.
    static AppLocation classify(const QString& path, const QString& home,
                                const QString& systemRoot = QStringLiteral("/"));

private:
    Value value_;
};

} // namespace orvane::family
