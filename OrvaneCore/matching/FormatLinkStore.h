#pragma once
// The user's manual corrections of the format matching and of manufacturer spellings, kept in
// the user defaults: merged formats, separated formats, spellings filed under another (an empty
// target marks a refused grouping) and the names chosen for manufacturer groups. One app-wide
// instance on the main thread; the library's rebuild reads it.

#include "platform/UserDefaults.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <memory>

namespace orvane {

class FormatLinkStore : public QObject {
    Q_OBJECT

public:
    static inline const QString linksKey = QStringLiteral("formatManualLinks");
    static inline const QString splitsKey = QStringLiteral("formatManualSplits");
    static inline const QString manufacturerAliasesKey = QStringLiteral("formatManufacturerAliases");
    static inline const QString manufacturerDisplayNamesKey = QStringLiteral("formatManufacturerDisplayNames");

    // Reads the four settings; a map holding any value that is not a text, or splits that are not
    // all texts, start empty. Writes nothing.
    explicit FormatLinkStore(platform::UserDefaults& defaults, QObject* parent = nullptr);

    static FormatLinkStore& shared();
    static std::unique_ptr<FormatLinkStore> makeShared();

    // Component key of a VST3 or VST2 variant merged by hand -> component key of its card's anchor.
    const QHash<QString, QString>& links() const { return links_; }
    // Component keys of variants separated from their card.
    const QSet<QString>& splits() const { return splits_; }
    // Manufacturer key -> the spelling it is filed under; empty: the grouping was refused.
    const QHash<QString, QString>& manufacturerAliases() const { return manufacturerAliases_; }
    // Manufacturer key -> the name its group is shown under.
    const QHash<QString, QString>& manufacturerDisplayNames() const { return manufacturerDisplayNames_; }

private:
    QHash<QString, QString> links_;
    QSet<QString> splits_;
    QHash<QString, QString> manufacturerAliases_;
    QHash<QString, QString> manufacturerDisplayNames_;
};

} // namespace orvane
