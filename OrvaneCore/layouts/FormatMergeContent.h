#pragma once
// What the "Fusionner « … » avec…" panel shows and does, without widgets: the other cards in the
// panel's order, narrowed by the search, the selected card and why it cannot be merged, the
// texts, and the merge with its journal line, toast and rebuild.

#include "OrvaneCore/model/PluginFamily.h"

#include <QList>
#include <QString>
#include <optional>
#include <vector>

namespace orvane {

class FormatLinkStore;
class InsertionCenter;
class PluginLibrary;

struct FormatMergeContent {
    // Rows the panel's list holds at most.
    static constexpr qsizetype shownLimit = 400;

    // Every other card of the library, not native, in the panel's order, with its folded search
    // text: made once per library change, so a keystroke only filters.
    class Candidates {
    public:
        Candidates(const QList<AudioPlugin>& plugins, const PluginFamily& source);

        // The first shownLimit cards whose search text contains every term of `query`.
        QList<PluginFamily> matching(const QString& query) const;

    private:
        struct Entry {
            PluginFamily family;
            QString foldedSearchText;
        };
        std::vector<Entry> entries_;
    };

    QList<PluginFamily> shown;
    std::optional<PluginFamily> selected;
    // "Fusion impossible : … ." under the list.
    std::optional<QString> refusal;
    bool canMerge = false;

    // `selection` is a family id; it selects only a shown card.
    static FormatMergeContent make(const Candidates& candidates, const PluginFamily& source, const QString& query,
                                   const std::optional<QString>& selection);

    static QString title(const PluginFamily& source);
    static QString help(const PluginFamily& source);
    // The labels of the card's formats, au first.
    static QString formatLabels(const PluginFamily& family, const QString& separator);

    // A refusal is only an error toast; a success is a journal line, a toast and a rebuild
    // without detail lines. Answers whether the merge was made.
    static bool merge(FormatLinkStore& links, InsertionCenter& journal, PluginLibrary& library,
                      const PluginFamily& source, const PluginFamily& other);
};

} // namespace orvane
