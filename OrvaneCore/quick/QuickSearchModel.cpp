/*
 * Holds the query, scope, highlight and variant choices, and derives the result rows from them on
 * demand. setQuery and setScope drop the cached rows before they emit, so a slot that calls
 * items() gets fresh ones; changes in the library, favourites, groups or chains do the same
 * through forgetItems. makeItems filters and orders the rows for the effective scope, which
 * replaces a stored scope that no longer exists. moveSelection and moveVariant work on those rows,
 * and pick hides the panel before it hands a plug-in or chain to the insertion callbacks.
 */
#include "OrvaneCore/quick/QuickSearchModel.h"

#include "OrvaneCore/favorites/FavoriteGroupsStore.h"
#include "OrvaneCore/favorites/FavoritesOrder.h"
#include "OrvaneCore/favorites/FavoritesStore.h"
#include "OrvaneCore/favorites/PluginChainStore.h"
#include "OrvaneCore/insertion/InsertionCenter.h"
#include "OrvaneCore/library/PluginLibrary.h"
#include "OrvaneCore/library/PluginVariantStore.h"
#include "platform/MainThread.h"
#include "platform/UserDefaults.h"
#include "platform/text/LocalizedCollator.h"
#include "platform/text/TextFolding.h"
#include "platform/text/TextTrimming.h"
#include "platform/text/UUIDText.h"

#include <QSet>
#include <algorithm>

namespace orvane {

namespace {

// Whether `name` lower-cased starts with `prefix` (lower-case already). Lower-casing keeps an
// ASCII character ASCII and one character long, so where the prefix and the name's first
// characters are ASCII only those are compared, without lower-casing the whole name.
bool startsLowerCased(const QString& name, const QString& prefix) {
    const auto ascii = [](QChar c) { return c.unicode() < 0x80; };
    // The size test must come first, since the scan of the name runs prefix.size() characters from
    // its start. A shorter name goes to the general path, because lower-casing can lengthen text
    // that is not ASCII.
    if (name.size() >= prefix.size() && std::all_of(prefix.cbegin(), prefix.cend(), ascii) &&
        std::all_of(name.cbegin(), name.cbegin() + prefix.size(), ascii)) {
        for (qsizetype i = 0; i < prefix.size(); ++i) {
            if (QChar::toLower(name[i].unicode()) != prefix[i].unicode())
                return false;
        }
        return true;
    }
    return name.toLower().startsWith(prefix);
}

} // namespace

QString QuickSearchModel::Scope::storageValue() const {
    switch (kind) {
    case Kind::all:
        return QStringLiteral("all");
    case Kind::favorites:
        return QStringLiteral("favorites");
    case Kind::chains:
        return QStringLiteral("chains");
    case Kind::group:
        break;
    }
    return platform::UUIDText::write(groupID);
}

// "all" needs no test of its own, as it ends in the last return with unknown text. A UUID is
// accepted without checking that its group exists; effectiveScope does that at each use.
QuickSearchModel::Scope QuickSearchModel::Scope::fromStorage(const QString& text) {
    if (text == u"favorites")
        return favorites();
    if (text == u"chains")
        return chains();
    if (const std::optional<QUuid> id = platform::UUIDText::read(text))
        return group(*id);
    return all();
}

QuickSearchModel::QuickSearchModel(PluginLibrary& library, QObject* parent)
    : QuickSearchModel(library, Collaborators{}, parent) {}

// The stores are held by reference and must outlive the model. Members are initialised in the
// order of their declaration, so defaults_ has to stay declared before scope_, which is loaded
// from it. The fallback lambdas look up the shared insertion centre at each call, not here.
QuickSearchModel::QuickSearchModel(PluginLibrary& library, Collaborators collaborators, QObject* parent)
    : QObject(parent), library_(library),
      defaults_(collaborators.defaults ? *collaborators.defaults : platform::UserDefaults::standard()),
      favorites_(collaborators.favorites ? *collaborators.favorites : FavoritesStore::shared()),
      groups_(collaborators.groups ? *collaborators.groups : FavoriteGroupsStore::shared()),
      chains_(collaborators.chains ? *collaborators.chains : PluginChainStore::shared()),
      variants_(collaborators.variants ? *collaborators.variants : PluginVariantStore::shared()),
      insert_(collaborators.insert ? std::move(collaborators.insert)
                                   : [](const AudioPlugin& plugin) { InsertionCenter::shared().insert(plugin); }),
      insertChain_(collaborators.insertChain
                       ? std::move(collaborators.insertChain)
                       : [](const PluginChain& chain,
                            const PluginLibrary& from) { InsertionCenter::shared().insertChain(chain, from); }),
      scope_(loadScope(defaults_)) {
    connect(&library_, &PluginLibrary::changed, this, &QuickSearchModel::forgetItems);
    connect(&favorites_, &FavoritesStore::keysChanged, this, &QuickSearchModel::forgetItems);
    connect(&favorites_, &FavoritesStore::orderedKeysChanged, this, &QuickSearchModel::forgetItems);
    connect(&favorites_, &FavoritesStore::sortModeChanged, this, &QuickSearchModel::forgetItems);
    // The group names go first: forgetItems emits, and a slot that reads the rows at once would
    // otherwise search with the old names.
    connect(&groups_, &FavoriteGroupsStore::groupsChanged, this, [this] {
        groupNames_.reset();
        forgetItems();
    });
    connect(&chains_, &PluginChainStore::chainsChanged, this, &QuickSearchModel::forgetItems);
}

// The highlight is left alone, so it may point past the end when the rows shrink. selectedItem
// then returns nothing, and the next moveSelection brings it back: at index 9 with 4 rows left, a
// step of -1 gives min(8, 3) = 3.
void QuickSearchModel::forgetItems() {
    items_.reset();
    emit sourcesChanged();
}

QuickSearchModel::~QuickSearchModel() = default;

// An equal query returns at once, leaving the highlight and the variant choices as they are;
// prepare therefore resets those itself.
void QuickSearchModel::setQuery(const QString& query) {
    Q_ASSERT(platform::MainThread::isCurrent());
    if (query == query_)
        return;
    query_ = query;
    items_.reset();
    // Slots of this signal already get the new rows, but still see the old highlight and variant
    // choices, which are reset just below.
    emit queryChanged();
    setSelectedIndex(0);
    if (!variantChoice_.isEmpty()) {
        variantChoice_.clear();
        emit variantChoiceChanged();
    }
}

// The index is stored without a range check. moveSelection clamps before calling, and selectedItem
// checks when reading.
void QuickSearchModel::setSelectedIndex(int index) {
    Q_ASSERT(platform::MainThread::isCurrent());
    if (index == selectedIndex_)
        return;
    selectedIndex_ = index;
    emit selectedIndexChanged();
}

void QuickSearchModel::setScope(const Scope& scope) {
    Q_ASSERT(platform::MainThread::isCurrent());
    const bool changed = scope != scope_;
    scope_ = scope;
    if (changed) {
        items_.reset();
        emit scopeChanged();
    }
    setSelectedIndex(0);
    // An equal scope is written as well. One that loadScope took from the legacy flag gets stored
    // under its own key this way.
    defaults_.set(scopeDefaultsKey, scope_.storageValue());
}

// A counter, not a flag: each request gives a new value, so two in a row can be told apart.
void QuickSearchModel::requestFocus() {
    ++focusToken_;
    emit focusTokenChanged();
}

// Does nothing until setDismiss has supplied a callback, so a pick still inserts without one.
void QuickSearchModel::dismiss() const {
    if (dismiss_)
        dismiss_();
}

void QuickSearchModel::openLibrary() const {
    if (openLibrary_)
        openLibrary_();
}

// setQuery returns early when the query is already empty, so the highlight and the choices have to
// be reset here too.
void QuickSearchModel::prepare() {
    setQuery(QString());
    setSelectedIndex(0);
    // Always heard, so a view drops the chips it drew.
    variantChoice_.clear();
    emit variantChoiceChanged();
}

// The reference points into the cache and dies with the next change of query, scope or source.
// Copy what must survive such a change.
const QList<QuickItem>& QuickSearchModel::items() const {
    if (!items_)
        items_ = makeItems();
    return *items_;
}

QList<QuickItem> QuickSearchModel::makeItems() const {
    // Blanks at the ends do not count: a query of spaces lists the scope as if nothing were typed.
    // query_ itself keeps them.
    const QString query = platform::TextTrimming::trimSpacesAndTabs(query_);
    const Scope scope = effectiveScope();
    QList<QuickItem> result;
    if (scope.kind == Scope::Kind::chains || (scope.kind == Scope::Kind::all && !query.isEmpty())) {
        // The temporary list lives until the loop ends and belongs to nobody else, so its elements
        // can be moved out.
        for (PluginChain& chain : matchingChains(query))
            result.append(QuickItem{std::move(chain)});
        if (scope.kind == Scope::Kind::chains)
            return result;
    }
    for (PluginFamily& family : matchingFamilies(query, scope))
        result.append(QuickItem{std::move(family)});
    return result;
}

// Returns a copy, which stays valid when the cached rows are dropped.
std::optional<QuickItem> QuickSearchModel::selectedItem() const {
    const QList<QuickItem>& rows = items();
    if (selectedIndex_ < 0 || selectedIndex_ >= rows.size())
        return std::nullopt;
    return rows[selectedIndex_];
}

// The choice is kept as a component key, not as a plug-in, so it survives a rebuild of the
// families. If the family no longer holds that key, the representative is used.
AudioPlugin QuickSearchModel::chosenVariant(const PluginFamily& family) const {
    const auto choice = variantChoice_.constFind(family.id);
    if (choice != variantChoice_.cend()) {
        for (const AudioPlugin& variant : family.variants) {
            if (variant.componentKey() == *choice)
                return variant;
        }
    }
    return family.representative();
}

// Each term must occur somewhere in the chain's name or its items' names, not all in the same one:
// "Voix" and "Delay" match a chain Voix holding Comp and Delay. The space between names keeps a
// term from matching across two of them. Without terms, every chain matches.
QList<PluginChain> QuickSearchModel::matchingChains(const QString& query) const {
    const QStringList terms = PluginLibrary::searchTerms(query);
    QList<PluginChain> matching;
    for (const PluginChain& chain : chains_.chains()) {
        QString text = chain.name;
        for (const PluginChain::Item& item : chain.items)
            text += u' ' + item.name;
        if (std::all_of(terms.cbegin(), terms.cend(),
                        [&](const QString& term) { return platform::LocalizedCollator::contains(text, term); }))
            matching.append(chain);
    }
    return matching;
}

QList<PluginFamily> QuickSearchModel::matchingFamilies(const QString& query, const Scope& scope) const {
    // Unset outside a group scope. A group that cannot be found gives an empty set instead, so
    // searchedFamilies can tell the two cases apart.
    std::optional<QSet<QString>> keys;
    if (scope.isGroup()) {
        const std::optional<FavoriteGroup> group = groups_.group(scope.groupID);
        keys = group ? QSet<QString>(group->keys.cbegin(), group->keys.cend()) : QSet<QString>();
    }
    QList<PluginFamily> families = library_.searchedFamilies(
        PluginLibrary::searchTerms(query), scope.kind == Scope::Kind::favorites, std::move(keys), groupNamesByKey());
    if (scope.kind == Scope::Kind::favorites)
        families = FavoritesOrder::sorted(std::move(families), FavoriteOrderScope::favorites(), favorites_, groups_);
    else if (scope.isGroup())
        families =
            FavoritesOrder::sorted(std::move(families), FavoriteOrderScope::group(scope.groupID), favorites_, groups_);
    if (query.isEmpty())
        return families;
    // Lower-cased, not folded: "e" is no prefix of "Écho".
    const QString prefix = query.toLower();
    // Runs after the sort and must be stable, so that the favourites or group order holds within
    // both halves. For "de", the list Big Delay, Delta, Echo Desk, Deep becomes Delta, Deep, Big
    // Delay, Echo Desk.
    std::stable_partition(families.begin(), families.end(),
                          [&](const PluginFamily& family) { return startsLowerCased(family.displayName(), prefix); });
    return families;
}

const QHash<QString, QString>& QuickSearchModel::groupNamesByKey() const {
    if (!groupNames_) {
        // Sets drop the names that several groups share. A key held by Basse and Lead, both under
        // Synthés, gets those three names once each.
        QHash<QString, QSet<QString>> names;
        for (const FavoriteGroup& group : groups_.groups()) {
            QSet<QString> path;
            for (const FavoriteGroup& step : groups_.path(group.id))
                path.insert(step.name);
            for (const QString& key : group.keys)
                names[key].unite(path);
        }
        QHash<QString, QString> folded;
        for (auto entry = names.cbegin(); entry != names.cend(); ++entry) {
            // A QSet has no defined order, so nothing may rely on the order of the names in the
            // joined text. Folding happens once here, not at each search.
            QStringList list(entry->cbegin(), entry->cend());
            folded.insert(entry.key(), platform::TextFolding::fold(list.join(u' ')));
        }
        groupNames_ = std::move(folded);
    }
    return *groupNames_;
}

QList<QuickSearchModel::Scope> QuickSearchModel::baseScopes() const {
    QList<Scope> scopes{Scope::all(), Scope::favorites()};
    if (!chains_.chains().isEmpty())
        scopes.append(Scope::chains());
    return scopes;
}

QList<QuickSearchModel::Scope> QuickSearchModel::allScopes() const {
    QList<Scope> scopes = baseScopes();
    for (const FavoriteGroupsStore::FlatEntry& entry : groups_.flattened())
        scopes.append(Scope::group(entry.first.id));
    return scopes;
}

QList<QuickSearchModel::Scope> QuickSearchModel::topScopes() const {
    QList<Scope> scopes = baseScopes();
    for (const FavoriteGroup& group : groups_.children(std::nullopt))
        scopes.append(Scope::group(group.id));
    return scopes;
}

// scope_ is not overwritten when it cannot be used. If the last chain is deleted and another is
// created later, a stored chains scope applies again.
QuickSearchModel::Scope QuickSearchModel::effectiveScope() const {
    return allScopes().contains(scope_) ? scope_ : Scope::all();
}

std::optional<FavoriteGroup> QuickSearchModel::expandedGroup() const {
    if (!scope_.isGroup() || !allScopes().contains(scope_))
        return std::nullopt;
    const std::optional<FavoriteGroup> group = groups_.group(scope_.groupID);
    if (!group)
        return std::nullopt;
    // A group with children expands itself. A leaf expands its parent, which keeps its siblings in
    // view, and a leaf at the top level expands nothing.
    if (groups_.hasChildren(group->id))
        return group;
    if (group->parentID)
        return groups_.group(*group->parentID);
    return std::nullopt;
}

// Two group scopes are compared by ancestry, all other pairs by equality. With B under A as the
// effective scope, both A and B are active, while another child of A is not.
bool QuickSearchModel::isScopeActive(const Scope& scope) const {
    const Scope effective = effectiveScope();
    if (!scope.isGroup() || !effective.isGroup())
        return scope == effective;
    const QList<FavoriteGroup> path = groups_.path(effective.groupID);
    return std::any_of(path.cbegin(), path.cend(),
                       [&](const FavoriteGroup& group) { return group.id == scope.groupID; });
}

QString QuickSearchModel::scopeTitle(const Scope& scope) const {
    switch (scope.kind) {
    case Scope::Kind::all:
        return QStringLiteral("Tous");
    case Scope::Kind::favorites:
        return QStringLiteral("Favoris");
    case Scope::Kind::chains:
        return QStringLiteral("Chaînes");
    case Scope::Kind::group:
        break;
    }
    const std::optional<FavoriteGroup> group = groups_.group(scope.groupID);
    return group ? group->name : QStringLiteral("?");
}

void QuickSearchModel::cycleScope(int step) {
    const QList<Scope> scopes = allScopes();
    // Starts from the stored scope; when that one is gone, the cycle continues from all.
    qsizetype position = scopes.indexOf(scope_);
    if (position < 0)
        position = std::max<qsizetype>(scopes.indexOf(Scope::all()), 0);
    const qsizetype count = scopes.size();
    // The remainder of a negative number is negative in C++, hence the second modulo. With 5
    // scopes, stepping -1 from 0 gives -1, then 4, the last scope. count is never zero, since
    // baseScopes always holds all and favorites.
    setScope(scopes[((position + step) % count + count) % count]);
}

void QuickSearchModel::moveSelection(int step) {
    const qsizetype count = items().size();
    // Without rows, count - 1 would make the highlight -1.
    if (count == 0)
        return;
    const int next = selectedIndex_ + step;
    setSelectedIndex(next <= 0 ? 0 : int(std::min<qsizetype>(next, count - 1)));
}

void QuickSearchModel::moveVariant(int step) {
    const std::optional<QuickItem> item = selectedItem();
    const PluginFamily* family = item ? item->family() : nullptr;
    if (!family || family->variants.size() < 2)
        return;
    const QString current = chosenVariant(*family).componentKey();
    // Stays at 0 when no variant has the current key.
    qsizetype index = 0;
    for (qsizetype i = 0; i < family->variants.size(); ++i) {
        if (family->variants[i].componentKey() == current) {
            index = i;
            break;
        }
    }
    const qsizetype next = std::clamp<qsizetype>(index + step, 0, family->variants.size() - 1);
    const QString key = family->variants[next].componentKey();
    // value() gives an empty text for a missing entry, so contains() tells that from a stored key.
    // At either end, a first press still records the variant shown, though the index does not
    // move; further presses there change nothing and emit nothing.
    if (variantChoice_.value(family->id) == key && variantChoice_.contains(family->id))
        return;
    variantChoice_.insert(family->id, key);
    emit variantChoiceChanged();
}

void QuickSearchModel::pick(const QuickItem& item, bool alternative) {
    if (const PluginChain* chain = item.chain()) {
        dismiss();
        insertChain_(*chain, library_);
        return;
    }
    // Relies on an item that is not a chain being a family; the pointer is not tested.
    const PluginFamily& family = *item.family();
    // Copied before dismiss(), whose callback may change the choices that chosenVariant reads.
    const AudioPlugin variant = chosenVariant(family);
    if (alternative && family.variants.size() >= 2)
        variants_.setDefaultVariant(variant);
    dismiss();
    insert_(variant);
}

void QuickSearchModel::pickSelected(bool alternative) {
    // The local copy keeps the item alive through pick, even if the default variant or the dismiss
    // callback causes the cached rows to be dropped.
    if (const std::optional<QuickItem> item = selectedItem())
        pick(*item, alternative);
}

void QuickSearchModel::insertPlugin(const AudioPlugin& plugin) {
    dismiss();
    insert_(plugin);
}

// Once the current key exists it decides alone, even with unknown text, which reads as all. The
// legacy flag counts only until the first setScope. Static, with the defaults passed in, because
// the constructor calls it while the members are still being initialised.
QuickSearchModel::Scope QuickSearchModel::loadScope(const platform::UserDefaults& defaults) {
    if (defaults.contains(scopeDefaultsKey))
        return Scope::fromStorage(defaults.string(scopeDefaultsKey));
    return defaults.boolValue(legacyFavoritesOnlyKey) ? Scope::favorites() : Scope::all();
}

} // namespace orvane
