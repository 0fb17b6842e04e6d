#pragma once
// The places of the names and base names of plug-in lists in the localized standard order, so that
// sorting by name or comparing display names compares two numbers instead of collating. A rebuild
// makes them beside the matching, which renames no plug-in. Equal places are equal texts.

#include "OrvaneCore/model/AudioPlugin.h"
#include "platform/text/LocalizedCollator.h"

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

    // Every name and base name of the records of both lists, keyed on up to eight threads.
    static NameRanks of(const QList<AudioPlugin>& plugins, const QList<AudioPlugin>& more = {});

    // The locale of the collation.
    const QLocale& locale() const { return locale_; }
    // The text's place; none for a text not ranked.
    std::optional<int> rank(const QString& text) const;
    // Ranks the texts not ranked yet among the others; the places of the others may move.
    void add(const QStringList& texts);

private:
    QLocale locale_;
    QHash<QString, int> places_;
    std::vector<platform::LocalizedCollator::SortKey> sorted_; // of the ranked texts, in order
};

} // namespace orvane
