#pragma once
// The user's manual corrections of the format matching and of manufacturer spellings, kept in
// the user defaults: merged formats, separated formats, spellings filed under another (an empty
// target marks a refused grouping) and the names chosen for manufacturer groups. One app-wide
// instance on the main thread; the library's rebuild reads it. Each operation returns the
// sentence its caller writes to the journal before rebuilding the library.

#include "OrvaneCore/matching/ManufacturerAlias.h"
#include "OrvaneCore/model/PluginFamily.h"
#include "platform/UserDefaults.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

namespace orvane {

class FormatLinkStore : public QObject {
    Q_OBJECT

public:
    static inline const QString linksKey = QStringLiteral("formatManualLinks");
    static inline const QString splitsKey = QStringLiteral("formatManualSplits");
    static inline const QString manufacturerAliasesKey = QStringLiteral("formatManufacturerAliases");
    static inline const QString manufacturerDisplayNamesKey = QStringLiteral("formatManufacturerDisplayNames");

    // A refused merge or alias; nothing was changed.
    struct MergeError {
        QString message;

        QString description() const { return message; }
    };

    // Reads the four settings, dropping only the entries that are not texts. Writes nothing.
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

    // Why two cards cannot be one plug-in in two formats, or nothing.
    static std::optional<QString> mergeRefusal(const PluginFamily& first, const PluginFamily& second);
    // Links every variant of the card without Audio Unit (the first when neither has one) to an
    // anchor of the other. Throws MergeError.
    QString merge(const PluginFamily& first, const PluginFamily& second);
    // Separates the card's VST3 and VST2 variants, and whatever was linked to the card.
    QString split(const PluginFamily& card);

    // Why spelling a cannot be filed with b, or nothing.
    static std::optional<QString> aliasRefusal(const QString& a, const QString& b);
    // Files a under b, or b under a when only a has Audio Units. Throws MergeError.
    QString aliasManufacturer(const QString& a, const QString& b, bool aHasAudioUnits, bool bHasAudioUnits);
    // Leaves a refusal in place of the alias, manual or automatic.
    QString removeManufacturerAlias(const ManufacturerAlias& alias);
    QString setManufacturerDisplayName(const QString& name, const QStringList& spellings);

signals:
    // After a change of any of the four fields.
    void changed();

private:
    struct Fields {
        QHash<QString, QString> links;
        QSet<QString> splits;
        QHash<QString, QString> manufacturerAliases;
        QHash<QString, QString> manufacturerDisplayNames;

        bool operator==(const Fields&) const = default;
    };
    Fields fields() const;
    // Saves the four keys in order, then notifies when something changed.
    void apply(Fields next);

    platform::UserDefaults& defaults_;
    QHash<QString, QString> links_;
    QSet<QString> splits_;
    QHash<QString, QString> manufacturerAliases_;
    QHash<QString, QString> manufacturerDisplayNames_;
};

} // namespace orvane
