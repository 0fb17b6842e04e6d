/*
 * Holds the chains in memory and writes the whole list to one JSON file after each edit. An edit
 * finds its chain by id, changes it in place, emits chainsChanged() if something differed and then
 * calls save(), so listeners run before the file is written. A file that was present but could not
 * be loaded is renamed aside before the first write over its path. The two prompts only collect a
 * name on a later turn of the queue and then go through create() and rename() like any other
 * caller.
 */
#include "OrvaneCore/favorites/PluginChainStore.h"

#include "OrvaneCore/favorites/JsonRecordList.h"
#include "OrvaneCore/model/DAWDriver.h"
#include "OrvaneCore/model/Orvane.h"
#include "family/French.h"
#include "platform/AtomicFile.h"
#include "platform/LimitedFile.h"
#include "platform/MainThread.h"
#include "platform/SharedInstance.h"
#include "platform/text/TextTrimming.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QThread>
#include <algorithm>
#include <utility>

namespace orvane {

namespace {

const QString namePlaceholder = QStringLiteral("Nom de la chaîne");

// Anything at the path, a dangling link included.
bool somethingAt(const QString& path) {
    const QFileInfo info(path);
    // exists() follows links and is false for a dangling one, so isSymLink() is needed as well.
    return info.exists() || info.isSymLink();
}

} // namespace

PluginChainStore::PluginChainStore(const QString& folder, platform::Clock& clock,
                                   UnreadableStoredValue::Journal journal, platform::Prompter& prompter,
                                   platform::MainQueue& queue, QObject* parent)
    : QObject(parent), fileURL_(QDir(folder).filePath(fileName)), clock_(clock), journal_(std::move(journal)),
      namePrompt_(prompter, queue) {
    QDir().mkpath(folder);
    std::optional<QList<PluginChain>> stored;
    // Reading and decoding can each fail, and both leave `stored` empty. The list then starts
    // empty, and what lies at the path decides: nothing there is a first start, while something
    // there must be kept aside before a save.
    if (const std::optional<QByteArray> data = platform::LimitedFile::read(fileURL_, maxFileBytes))
        stored = JsonRecordList::decode<PluginChain>(*data);
    if (stored)
        chains_ = std::move(*stored);
    else
        unreadFileExists_ = somethingAt(fileURL_);
}

PluginChainStore& PluginChainStore::shared() {
    return platform::SharedInstance<PluginChainStore>::get();
}

std::unique_ptr<PluginChainStore> PluginChainStore::makeShared() {
    return std::make_unique<PluginChainStore>(Orvane::supportDirectory(), platform::Clock::shared(),
                                              UnreadableStoredValue::sharedJournal(), platform::Prompter::shared(),
                                              platform::MainQueue::shared());
}

// Replaces the list in memory only; unlike the edits below, it does not save.
void PluginChainStore::setChains(const QList<PluginChain>& chains) {
    Q_ASSERT(platform::MainThread::isCurrent());
    if (chains_ == chains)
        return;
    chains_ = chains;
    emit chainsChanged();
}

std::optional<PluginChain> PluginChainStore::chain(const QUuid& id) const {
    const auto found =
        std::find_if(chains_.cbegin(), chains_.cend(), [&](const PluginChain& chain) { return chain.id == id; });
    if (found == chains_.cend())
        return std::nullopt;
    return *found;
}

// The non-const begin() detaches the list, so the pointer leads into this store's own data and
// writing through it changes the chain. It holds only until the list is next changed, so the
// callers do not use it after emitting the signal, whose listeners may edit the chains.
PluginChain* PluginChainStore::find(const QUuid& id) {
    const auto found =
        std::find_if(chains_.begin(), chains_.end(), [&](const PluginChain& chain) { return chain.id == id; });
    return found == chains_.end() ? nullptr : &*found;
}

bool PluginChainStore::accepts(const AudioPlugin& plugin) {
    const PluginType type = plugin.effectiveType();
    // The type is tested first, so the driver is asked only about effects and music effects.
    if (type != PluginType::effect && type != PluginType::musicEffect)
        return false;
    return Orvane::driver()->acceptsInEffectChain(plugin);
}

// Plug-ins that are not accepted are left out silently and the rest keep their order. Each item
// gets a new id, so the same plug-in given twice yields two separate items.
QList<PluginChain::Item> PluginChainStore::itemsFor(const QList<AudioPlugin>& plugins) {
    QList<PluginChain::Item> items;
    for (const AudioPlugin& plugin : plugins) {
        if (accepts(plugin))
            items.append({.id = QUuid::createUuid(),
                          .componentKey = plugin.componentKey(),
                          .name = plugin.name,
                          .manufacturer = plugin.listedManufacturer()});
    }
    return items;
}

std::optional<PluginChain> PluginChainStore::create(const QString& name, const QList<AudioPlugin>& plugins) {
    Q_ASSERT(platform::MainThread::isCurrent());
    const QString trimmed = platform::TextTrimming::trimWhitespaceAndNewlines(name);
    if (trimmed.isEmpty())
        return std::nullopt;
    // The chain is created even when no plug-in is accepted; it is then empty.
    const PluginChain created{.id = QUuid::createUuid(), .name = trimmed, .items = itemsFor(plugins)};
    chains_.append(created);
    emit chainsChanged();
    save();
    return created;
}

void PluginChainStore::rename(const QUuid& id, const QString& name) {
    Q_ASSERT(platform::MainThread::isCurrent());
    const QString trimmed = platform::TextTrimming::trimWhitespaceAndNewlines(name);
    PluginChain* chain = find(id);
    if (trimmed.isEmpty() || !chain)
        return;
    // exchange() stores the new name and returns the old one, so assignment and comparison are one
    // step. An unchanged name sends no signal but is still saved, which also retries a write that
    // an unread file had held up.
    if (std::exchange(chain->name, trimmed) != trimmed)
        emit chainsChanged();
    save();
}

// Shared body of setSymbol() and setColor(): the member pointer picks the optional field to set,
// and an empty value resets it to the default. An unknown chain id changes and saves nothing.
template <typename Value>
void PluginChainStore::assign(std::optional<Value> PluginChain::*field, const std::optional<Value>& value,
                              const QUuid& id) {
    Q_ASSERT(platform::MainThread::isCurrent());
    PluginChain* chain = find(id);
    if (!chain)
        return;
    if (std::exchange(chain->*field, value) != value)
        emit chainsChanged();
    save();
}

void PluginChainStore::setSymbol(const std::optional<QString>& symbol, const QUuid& id) {
    assign(&PluginChain::symbol, symbol, id);
}

void PluginChainStore::setColor(const std::optional<ChainColor>& color, const QUuid& id) {
    assign(&PluginChain::color, color, id);
}

std::optional<PluginChain> PluginChainStore::duplicate(const QUuid& id) {
    Q_ASSERT(platform::MainThread::isCurrent());
    const PluginChain* source = find(id);
    if (!source)
        return std::nullopt;
    PluginChain copy = *source;
    copy.id = QUuid::createUuid();
    copy.name = source->name + QStringLiteral(" (copie)");
    // The items need new ids too; otherwise source and copy would contain items with the same id.
    for (PluginChain::Item& item : copy.items)
        item.id = QUuid::createUuid();
    // The copy goes right after its source: a source at index 2 puts it at 3. The index is
    // computed before insert() runs, which may move the elements and leave `source` dangling.
    chains_.insert((source - chains_.constData()) + 1, copy);
    emit chainsChanged();
    save();
    return copy;
}

void PluginChainStore::deleteChain(const QUuid& id) {
    Q_ASSERT(platform::MainThread::isCurrent());
    if (chains_.removeIf([&](const PluginChain& chain) { return chain.id == id; }) > 0)
        emit chainsChanged();
    save();
}

void PluginChainStore::add(const QList<AudioPlugin>& plugins, const QUuid& id) {
    Q_ASSERT(platform::MainThread::isCurrent());
    const QList<PluginChain::Item> items = itemsFor(plugins);
    // With nothing accepted there is neither a signal nor a save.
    if (items.isEmpty())
        return;
    PluginChain* chain = find(id);
    if (!chain)
        return;
    chain->items += items;
    emit chainsChanged();
    save();
}

void PluginChainStore::removeItem(const QUuid& itemID, const QUuid& chainID) {
    Q_ASSERT(platform::MainThread::isCurrent());
    PluginChain* chain = find(chainID);
    if (!chain)
        return;
    if (chain->items.removeIf([&](const PluginChain::Item& item) { return item.id == itemID; }) > 0)
        emit chainsChanged();
    save();
}

// `destination` is a gap in the list as it stands before the move, from 0 to the item count.
// Positions out of range are ignored; a destination out of range moves nothing.
void PluginChainStore::moveItems(const QUuid& chainID, const QSet<int>& sources, int destination) {
    Q_ASSERT(platform::MainThread::isCurrent());
    PluginChain* chain = find(chainID);
    if (!chain)
        return;
    QList<PluginChain::Item>& items = chain->items;
    QList<int> positions;
    for (int position : sources) {
        if (position >= 0 && position < items.size())
            positions.append(position);
    }
    // The set has no order, and both binary_search() and lower_bound() need sorted positions. The
    // moved items keep their relative order whatever order the set gives.
    std::sort(positions.begin(), positions.end());
    if (destination >= 0 && destination <= items.size() && !positions.isEmpty()) {
        QList<PluginChain::Item> moving;
        QList<PluginChain::Item> rest;
        for (qsizetype i = 0; i < items.size(); ++i)
            (std::binary_search(positions.cbegin(), positions.cend(), i) ? moving : rest).append(items[i]);
        // Taking out items ahead of the gap shifts it left by their number. For A B C D with
        // sources 0 and 2 and destination 3, `rest` is B D and `before` is 2, so A C goes in at
        // index 1: B A C D.
        const qsizetype before =
            std::lower_bound(positions.cbegin(), positions.cend(), destination) - positions.cbegin();
        QList<PluginChain::Item> moved = rest.first(destination - before);
        moved += moving;
        moved += rest.sliced(destination - before);
        // Dropping a block where it already stands gives the same list, and then no signal is
        // sent.
        if (moved != items) {
            items = std::move(moved);
            emit chainsChanged();
        }
    }
    save();
}

void PluginChainStore::moveItem(const QUuid& itemID, const QUuid& chainID, int offset) {
    Q_ASSERT(platform::MainThread::isCurrent());
    PluginChain* chain = find(chainID);
    if (!chain)
        return;
    QList<PluginChain::Item>& items = chain->items;
    const auto found =
        std::find_if(items.cbegin(), items.cend(), [&](const PluginChain::Item& item) { return item.id == itemID; });
    if (found != items.cend()) {
        const qsizetype position = found - items.cbegin();
        const qsizetype target = position + offset;
        // The item trades places with its target; those between stay put. In A B C, moving A by 2
        // gives C B A. A target beyond either end is ignored, not clamped.
        if (target >= 0 && target < items.size() && target != position) {
            items.swapItemsAt(position, target);
            emit chainsChanged();
        }
    }
    save();
}

void PluginChainStore::save() {
    Q_ASSERT(platform::MainThread::isCurrent());
    // The flag is cleared only once the old file has been renamed, so a failed attempt never leads
    // to overwriting it.
    if (unreadFileExists_) {
        if (!setAsideUnreadFile())
            return; // the change stays in memory; the next save tries again
        unreadFileExists_ = false;
    }
    platform::AtomicFile::write(fileURL_, JsonRecordList::encode(chains_, QJsonDocument::Indented));
}

bool PluginChainStore::setAsideUnreadFile() {
    const QString stem = fileURL_ + QStringLiteral(".illisible-") +
                         clock_.date().toLocalTime().toString(QStringLiteral("yyyy-MM-dd-HHmmss"));
    // Tries the plain time-stamped name first, then the suffixes -2 to -1000, for several files
    // set aside within the same second.
    for (int n = 1; n <= 1000; ++n) {
        const QString aside = n == 1 ? stem : stem + u'-' + QString::number(n);
        if (somethingAt(aside))
            continue;
        // Qt renames without replacing (renameat2 with RENAME_NOREPLACE on Linux).
        if (QFile::rename(fileURL_, aside)) {
            if (journal_)
                journal_(LogLevel::warning,
                         QStringLiteral("Chaînes d'effets illisibles : l'ancien fichier est gardé sous %1.")
                             .arg(French::quoted(QFileInfo(aside).fileName())));
            return true;
        }
        // If the name is now taken, something else claimed it between the check and the rename, so
        // the next suffix is tried. If it is still free, the rename failed for another reason and
        // a new name would not help.
        if (!somethingAt(aside))
            return false;
    }
    return false;
}

void PluginChainStore::promptNewChain(const std::optional<AudioPlugin>& plugin,
                                      std::function<void(const PluginChain&)> completion) {
    // The question may outlive the store, hence the guarded pointer. The plug-in and the callback
    // are captured by value, as the caller has returned by then; the callback runs after the chain
    // has been saved or the save attempted.
    namePrompt_.askLater({.message = QStringLiteral("Nouvelle chaîne d'effets"),
                          .confirm = QStringLiteral("Créer"),
                          .informative = QStringLiteral("Ex. : Chaîne Voix, Bus Batterie, Mastering…"),
                          .placeholder = namePlaceholder},
                         [self = QPointer(this), plugin, completion = std::move(completion)](const QString& name) {
                             if (!self)
                                 return;
                             const std::optional<PluginChain> created =
                                 self->create(name, plugin ? QList<AudioPlugin>{*plugin} : QList<AudioPlugin>());
                             if (created && completion)
                                 completion(*created);
                         });
}

void PluginChainStore::promptRename(const PluginChain& chain) {
    namePrompt_.askLater({.message = QStringLiteral("Renommer la chaîne"),
                          .confirm = QStringLiteral("Renommer"),
                          .initialText = chain.name,
                          .placeholder = namePlaceholder},
                         [self = QPointer(this), id = chain.id](const QString& name) {
                             if (self)
                                 self->rename(id, name);
                         });
}

} // namespace orvane
