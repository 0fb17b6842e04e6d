#pragma once
// The state and logic of the quick-search panel: the query, the scope (everything, the
// favourites, the effect chains or one favourite group; kept under "quickPanelScope"), the
// highlighted row, the variant chosen per family and the focus requests; from them the result
// rows, and the pick that hides the panel and inserts. QuickSearchView draws it,
// QuickPanelController drives it from the keyboard. Main thread only.

#include "OrvaneCore/favorites/FavoriteGroup.h"
#include "OrvaneCore/model/AudioPlugin.h"
#include "OrvaneCore/model/PluginFamily.h"
#include "OrvaneCore/quick/QuickItem.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QUuid>
#include <functional>
#include <optional>

namespace orvane {

class FavoriteGroupsStore;
class FavoritesStore;
class PluginChainStore;
class PluginLibrary;
class PluginVariantStore;

namespace platform {
class UserDefaults;
}

class QuickSearchModel : public QObject {
    Q_OBJECT

public:
    static inline const QString scopeDefaultsKey = QStringLiteral("quickPanelScope");
    static inline const QString legacyFavoritesOnlyKey = QStringLiteral("quickPanelFavoritesOnly");

    struct Scope {
        enum class Kind { all, favorites, chains, group };
        Kind kind = Kind::all;
        QUuid groupID{}; // of a group scope only

        static Scope all() { return {}; }
        static Scope favorites() { return {Kind::favorites}; }
        static Scope chains() { return {Kind::chains}; }
        static Scope group(const QUuid& id) { return {Kind::group, id}; }

        bool isGroup() const { return kind == Kind::group; }
        bool operator==(const Scope&) const = default;

        // "all", "favorites", "chains" or the group's UUID text.
        QString storageValue() const;
        // Those texts back, a UUID in either case; any other text is all.
        static Scope fromStorage(const QString& text);
    };

    // A null member stands for the shared one.
    struct Collaborators {
        platform::UserDefaults* defaults = nullptr;
        FavoritesStore* favorites = nullptr;
        FavoriteGroupsStore* groups = nullptr;
        PluginChainStore* chains = nullptr;
        PluginVariantStore* variants = nullptr;
        // Unset: the shared insertion centre's insert (no forced slot) and insertChain.
        std::function<void(const AudioPlugin&)> insert{};
        std::function<void(const PluginChain&, const PluginLibrary&)> insertChain{};
    };

    explicit QuickSearchModel(PluginLibrary& library, QObject* parent = nullptr);
    QuickSearchModel(PluginLibrary& library, Collaborators collaborators, QObject* parent = nullptr);
    ~QuickSearchModel() override;

    PluginLibrary& library() const { return library_; }
    FavoriteGroupsStore& groups() const { return groups_; }
    PluginChainStore& chainStore() const { return chains_; }
    PluginVariantStore& variantStore() const { return variants_; }
    FavoritesStore& favorites() const { return favorites_; }

    // The observed fields notify only on a real change.
    const QString& query() const { return query_; }
    // A new query brings the highlight back to the first row and forgets the variant choices.
    void setQuery(const QString& query);
    const QHash<QString, QString>& variantChoice() const { return variantChoice_; }
    int selectedIndex() const { return selectedIndex_; }
    void setSelectedIndex(int index);
    const Scope& scope() const { return scope_; }
    // Stores the scope and goes back to the first row at every assignment, an equal one included.
    void setScope(const Scope& scope);
    int focusToken() const { return focusToken_; }
    void requestFocus();

    void setDismiss(std::function<void()> dismiss) { dismiss_ = std::move(dismiss); }
    void setOpenLibrary(std::function<void()> openLibrary) { openLibrary_ = std::move(openLibrary); }
    void dismiss() const;
    void openLibrary() const;

    // Before each opening: empty query, first row, no variant choice; the scope stays.
    void prepare();

    // With the scope chains the matching chains; with the favourites or a group the matching
    // families; with everything, the matching chains (only for a query) then the families.
    // Families whose shown name begins with the query come first. Kept from one read to the next
    // until the query, the scope or a source changes: an arrow key reads them again.
    const QList<QuickItem>& items() const;
    std::optional<QuickItem> selectedItem() const;
    // The variant chosen with Option-arrows, else the family's representative.
    AudioPlugin chosenVariant(const PluginFamily& family) const;

    // all, favorites, then chains while a chain exists.
    QList<Scope> baseScopes() const;
    // The base scopes then every group, depth first: Tab's cycle.
    QList<Scope> allScopes() const;
    // The base scopes then the top-level groups: the first row of pills.
    QList<Scope> topScopes() const;
    // The scope, or all when it names a group that is gone, or the chains when none is left.
    Scope effectiveScope() const;
    // The group whose sub-groups the second row of pills shows.
    std::optional<FavoriteGroup> expandedGroup() const;
    // A group is active while it or one of its sub-groups is the effective scope.
    bool isScopeActive(const Scope& scope) const;
    // "Tous", "Favoris", "Chaînes" or the group's name ("?" when it is gone).
    QString scopeTitle(const Scope& scope) const;
    void cycleScope(int step);

    // Clamped to the rows; no wrap.
    void moveSelection(int step);
    // Among the selected family's variants, clamped; nothing for a chain or a lone variant.
    void moveVariant(int step);

    // Hides the panel, then inserts the chain, or the family's chosen variant; `alternative`
    // (Option-Return) also makes that variant the family's default when it has several.
    void pick(const QuickItem& item, bool alternative);
    void pickSelected(bool alternative);
    // Hides the panel, then inserts this plug-in.
    void insertPlugin(const AudioPlugin& plugin);

    static Scope loadScope(const platform::UserDefaults& defaults);

signals:
    void queryChanged();
    void variantChoiceChanged();
    void selectedIndexChanged();
    void scopeChanged();
    void focusTokenChanged();
    // The library or a store the rows read changed.
    void sourcesChanged();

private:
    QList<QuickItem> makeItems() const;
    void forgetItems();
    QList<PluginFamily> matchingFamilies(const QString& query, const Scope& scope) const;
    QList<PluginChain> matchingChains(const QString& query) const;
    // Component key -> the folded names of the groups holding it and of their ancestors; remade
    // after the groups change.
    const QHash<QString, QString>& groupNamesByKey() const;

    PluginLibrary& library_;
    platform::UserDefaults& defaults_;
    FavoritesStore& favorites_;
    FavoriteGroupsStore& groups_;
    PluginChainStore& chains_;
    PluginVariantStore& variants_;
    std::function<void(const AudioPlugin&)> insert_;
    std::function<void(const PluginChain&, const PluginLibrary&)> insertChain_;

    QString query_;
    QHash<QString, QString> variantChoice_;
    int selectedIndex_ = 0;
    Scope scope_;
    int focusToken_ = 0;
    std::function<void()> dismiss_;
    std::function<void()> openLibrary_;

    mutable std::optional<QHash<QString, QString>> groupNames_;
    mutable std::optional<QList<QuickItem>> items_;
};

} // namespace orvane
