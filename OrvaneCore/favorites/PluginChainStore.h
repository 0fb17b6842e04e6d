#pragma once
// The user's effect chains, kept in "PluginChains.json" in the edition's Application Support
// folder and written after every change. One app-wide instance on the main thread; the chains
// view and editor, the card menus, the quick-search panel and the wheel read and change it.

#include "OrvaneCore/favorites/NamePrompt.h"
#include "OrvaneCore/favorites/PluginChain.h"
#include "OrvaneCore/favorites/UnreadableStoredValue.h"
#include "OrvaneCore/model/AudioPlugin.h"
#include "platform/Clock.h"
#include "platform/MainQueue.h"
#include "platform/Prompter.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QUuid>
#include <functional>
#include <memory>
#include <optional>

namespace orvane {

class PluginChainStore : public QObject {
    Q_OBJECT

public:
    static inline const QString fileName = QStringLiteral("PluginChains.json");
    static constexpr qint64 maxFileBytes = 64 * 1024 * 1024;

    // Creates `folder` (a failure is ignored) and reads the chains file in it once; a file that
    // cannot be read or decoded as a whole gives no chains, and is renamed aside (never replacing a
    // file) before the first save over it, with a line in `journal`. The aside name carries the
    // local date and time of `clock`. The name prompts ask through `prompter` on `queue`.
    PluginChainStore(const QString& folder, platform::Clock& clock, UnreadableStoredValue::Journal journal,
                     platform::Prompter& prompter, platform::MainQueue& queue, QObject* parent = nullptr);

    static PluginChainStore& shared();
    // In Orvane::supportDirectory().
    static std::unique_ptr<PluginChainStore> makeShared();

    const QString& fileURL() const { return fileURL_; }
    const QList<PluginChain>& chains() const { return chains_; }
    // Notifies only when the list differs; writes nothing.
    void setChains(const QList<PluginChain>& chains);

    // The first chain with that id.
    std::optional<PluginChain> chain(const QUuid& id) const;
    // Effects and music effects that the current DAW driver takes into an effect chain.
    static bool accepts(const AudioPlugin& plugin);

    // Each change below that finds its chain writes the file, even when nothing changed; readers
    // hear only of real changes. Names are trimmed; a blank one changes nothing.

    // Appends a chain of the accepted plug-ins (possibly none) and saves; none for a blank name.
    std::optional<PluginChain> create(const QString& name, const QList<AudioPlugin>& plugins);
    void rename(const QUuid& id, const QString& name);
    // Stored as given; none clears it.
    void setSymbol(const std::optional<QString>& symbol, const QUuid& id);
    void setColor(const std::optional<ChainColor>& color, const QUuid& id);
    // A copy named "<name> (copie)", with new ids for it and its items, right after its source.
    std::optional<PluginChain> duplicate(const QUuid& id);
    // Removes every chain with the id; saves even when none has it.
    void deleteChain(const QUuid& id);
    // Appends the accepted plug-ins; without any, nothing happens and nothing is written.
    void add(const QList<AudioPlugin>& plugins, const QUuid& id);
    // Removes every item with that id from the chain.
    void removeItem(const QUuid& itemID, const QUuid& chainID);
    // As a list drag: the items at `sources` (in their order) go before the item that stood at
    // `destination`, or to the end when it equals the count. Positions outside the items, which a
    // stale list can send, are ignored; a destination outside 0…count moves nothing.
    void moveItems(const QUuid& chainID, const QSet<int>& sources, int destination);
    // Exchanges the item with the one `offset` places away, when that place lies within the items.
    void moveItem(const QUuid& itemID, const QUuid& chainID, int offset);
    // Writes the whole list, pretty-printed with sorted keys; a failure keeps the old file.
    void save();

    // Ask for a name on a later turn of the main queue. A new chain holds `plugin` when accepted
    // and goes to `completion`; nothing happens after "Annuler" or a blank name.
    void promptNewChain(const std::optional<AudioPlugin>& plugin,
                        std::function<void(const PluginChain&)> completion = {});
    // Starts from the chain's name as it is now.
    void promptRename(const PluginChain& chain);

signals:
    void chainsChanged();

private:
    PluginChain* find(const QUuid& id);
    // Sets the chain's optional field and saves.
    template <typename Value>
    void assign(std::optional<Value> PluginChain::*field, const std::optional<Value>& value, const QUuid& id);
    static QList<PluginChain::Item> itemsFor(const QList<AudioPlugin>& plugins);
    // Renames the unread file to a free dated name; false when it could not be moved.
    bool setAsideUnreadFile();

    QString fileURL_;
    platform::Clock& clock_;
    UnreadableStoredValue::Journal journal_;
    NamePrompt namePrompt_;
    QList<PluginChain> chains_;
    bool unreadFileExists_ = false; // a file is there that was not read or did not decode
};

} // namespace orvane
