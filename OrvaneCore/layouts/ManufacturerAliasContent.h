#pragma once
// What the "« … » : même fabricant que…" panel shows and does, without widgets: the library's
// other manufacturer names, narrowed by the search, which of them have Audio Units, the refusal
// of the chosen pair, the texts, and the alias with its journal line, toast and rebuild.

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace orvane {

struct AudioPlugin;
class FormatLinkStore;
class InsertionCenter;
class PluginLibrary;

struct ManufacturerAliasContent {
    // The manufacturer names of the plug-ins that are not native, as their records spell them,
    // sorted, and those with an Audio Unit: made once per library change, so neither a
    // keystroke nor a row scans the plug-ins.
    class Candidates {
    public:
        Candidates(const QList<AudioPlugin>& plugins, const QString& source);

        // Every name but the source (compared exactly) that contains the whole query.
        QStringList matching(const QString& query) const;
        bool hasAudioUnits(const QString& manufacturer) const { return audioUnitMakers_.contains(manufacturer); }

    private:
        struct Entry {
            QString name;
            QString folded;
        };
        std::vector<Entry> entries_;
        QSet<QString> audioUnitMakers_;
    };

    QStringList shown;
    // "Impossible : … ." under the list, for the selection even when the search hides it.
    std::optional<QString> refusal;
    bool canConfirm = false;

    static ManufacturerAliasContent make(const Candidates& candidates, const QString& source, const QString& query,
                                         const std::optional<QString>& selection);

    static QString title(const QString& source);
    static QString help();

    // A refusal is only an error toast; a success is a journal line, a toast, then a rebuild with
    // its detail lines. Answers whether the alias was made.
    static bool alias(FormatLinkStore& links, InsertionCenter& journal, PluginLibrary& library,
                      const Candidates& candidates, const QString& source, const QString& selection);
};

} // namespace orvane
