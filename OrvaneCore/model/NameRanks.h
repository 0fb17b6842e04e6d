#pragma once
// The places of the names and base names of plug-in lists in the localized standard order, so that
// sorting by name or comparing display names compares two numbers instead of collating. A rebuild
// makes them beside the matching, which renames no plug-in, from the ranks of the rebuild before.
// Equal places are equal texts.

#include "OrvaneCore/model/AudioPlugin.h"

#include <QCollatorSortKey>
#include <QHash>
#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace orvane {

class NameRanks {
public:
    NameRanks() = default;

    // Every name and base name of the records of both lists, keyed on up to eight threads. Texts
    // that `known` ranks, when it is of the current locale, take its keys instead of being keyed
    // again.
    static NameRanks of(const QList<AudioPlugin>& plugins, const QList<AudioPlugin>& more = {},
                        const NameRanks* known = nullptr);

    // The locale of the collation.
    const QLocale& locale() const { return locale_; }
    // The text's place; none for a text not ranked.
    std::optional<int> rank(const QString& text) const;
    // Ranks the texts not ranked yet among the others; the places of the others may move.
    void add(const QStringList& texts);

    // A ranked text with its caseless key; texts the key finds equal are collated in full.
    struct Ranked {
        QCollatorSortKey key;
        QString text;
        int knownPlace = -1; // its place in the ranks its key came from, else -1
    };

private:
    void number();

    QLocale locale_;
    QHash<QString, int> places_;
    std::vector<Ranked> sorted_; // the ranked texts, in order
};

} // namespace orvane
