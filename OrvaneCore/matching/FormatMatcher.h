#pragma once
// Recognises one plug-in across the Audio Unit, VST3 and VST2 formats and across the spellings
// of its maker, and owns the comparison keys every caller must share. No instances: the library's
// rebuild runs match() on the main thread whenever the DAW's own list is not empty.

#include "OrvaneCore/matching/FormatMatchReport.h"
#include "OrvaneCore/model/AudioPlugin.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringView>

namespace orvane {

class FormatMatcher {
public:
    FormatMatcher() = delete;

    struct Output {
        // The DAW's records, ready to join the Audio Units' cards; the Audio Units are not in it.
        QList<AudioPlugin> plugins{};
        FormatMatchReport report{};
        // Component key of an Audio Unit -> the variant code it must take.
        QHash<QString, QString> auVariantCodes{};

        bool operator==(const Output&) const = default;
    };

    // `au`: the Audio Units to match (no native device, insertable, type corrections applied);
    // `externalList`: the DAW's VST3 and VST2 records; then the user's corrections. Pure.
    // No pairing rule runs yet: every DAW record stays on a card of its own, and the report
    // counts the run and lists those records as alone.
    static Output match(const QList<AudioPlugin>& au, const QList<AudioPlugin>& externalList,
                        const QHash<QString, QString>& links, const QSet<QString>& splits,
                        const QHash<QString, QString>& manufacturerAliases);

    // The name as its letters and digits, case and diacritics folded: "Écho-Tape 2" gives "echotape2".
    static QString nameKey(QStringView name);
    // Case and diacritics folded, lower-cased, cut at every non-alphanumeric, trailing company
    // words dropped while more than one word remains, joined: "Acme Co. Ltd" gives "acme".
    static QString manufacturerKey(QStringView manufacturer);

    // The maker a DAW gives a VST2 whose maker it cannot tell.
    static inline const QString unknownVST2Manufacturer = QStringLiteral("VST2 (fabricant inconnu)");
};

} // namespace orvane
