// The simulated Logic's slots emptied from their menu's "No Plug-in" item: how the item shows, and
// the removal, at once, late or never.

#include "sim/logic/SimulatedLogic.h"

#include <QRegularExpression>

#include <algorithm>
#include <utility>

namespace orvane::sim::logic {

namespace {

using Entry = LogicSlotMenu::Entry;
using Language = LogicTexts::Language;

// Titles some versions of Logic give the item, which the driver's words do not know.
QString unwordedTitle(Language language) {
    // No default case, so a language outside these five falls through to the empty result after
    // the switch.
    switch (language) {
    case Language::en:
        return QStringLiteral("(none)");
    case Language::fr:
        return QStringLiteral("(aucun)");
    case Language::de:
        return QStringLiteral("(keines)");
    case Language::es:
        return QStringLiteral("(ninguno)");
    case Language::it:
        return QStringLiteral("(nessuno)");
    }
    return {};
}

QString searchTitle(Language language) {
    switch (language) {
    case Language::en:
        return QStringLiteral("Search");
    case Language::fr:
        return QStringLiteral("Rechercher");
    case Language::de:
        return QStringLiteral("Suchen");
    case Language::es:
        return QStringLiteral("Buscar");
    case Language::it:
        return QStringLiteral("Cerca");
    }
    return {};
}

} // namespace

void SimulatedLogic::setNoPluginItem(NoPluginItem item) {
    std::lock_guard lock(context_.mutex());
    noPluginItem_ = item;
}

// nullopt makes removeSlotPlugin ignore the press and only record it. A delay, even zero, goes
// through context_.after. The value is read at the press, so a change here does not move a removal
// already waiting.
void SimulatedLogic::setRemovalDelay(std::optional<Duration> delay) {
    std::lock_guard lock(context_.mutex());
    removalDelay_ = delay;
}

// Works on a menu already filled, and finds the item by its role rather than its title, since the
// title is what may change. A menu without the item is left as it is.
void SimulatedLogic::shapeNoPluginItem(std::vector<Entry>& menu) const {
    const auto item =
        std::find_if(menu.begin(), menu.end(), [](const Entry& entry) { return entry.role == Entry::Role::noPlugin; });
    if (item == menu.end())
        return;
    switch (noPluginItem_) {
    case NoPluginItem::worded:
        break;
    case NoPluginItem::byPosition:
        // The title must be set before the insertion below, which may move the vector's storage
        // and leaves the iterator invalid.
        item->title = unwordedTitle(project_.language);
        // The search field goes in first and pushes each entry down by one: an item at index 0 is
        // then at index 1, so its place cannot be taken from the top row.
        menu.insert(menu.begin(),
                    Entry{searchTitle(project_.language), false, false, {}, {}, true, Entry::Role::searchField});
        break;
    case NoPluginItem::absent:
        menu.erase(item);
        break;
    }
}

// Accepts slots of the Mixer and of the inspector. The track is settled at the press, so a
// selection changed during the delay does not redirect the removal.
void SimulatedLogic::removeSlotPlugin(const QString& slot) {
    static const QRegularExpression numbered(QStringLiteral("strip/(\\d+)/"));
    const QRegularExpressionMatch match = numbered.match(slot);
    // A Mixer slot such as "mixer/strip/4/audioFx/1" gives 4. An inspector slot such as
    // "inspector/strip/audioFx/1" has no number after "strip/", so it means the selected track.
    const int number = match.hasMatch() ? match.captured(1).toInt() : project_.selected;
    if (!removalDelay_) {
        context_.record(QStringLiteral("remove ignored %1").arg(slot));
        return;
    }
    context_.after(*removalDelay_, [this, slot, number] {
        // Looked up when the delay ends, because the track may have been deleted meanwhile.
        LogicProject::Track* track = project_.track(number);
        if (!track)
            return;
        const QList<LogicProject::Track> before = project_.tracks;
        QString removed;
        if (slot.endsWith(QLatin1String("/instrument"))) {
            removed = std::exchange(track->strip.instrument, QString());
        } else {
            QStringList& list = slot.contains(QLatin1String("/midiFx/")) ? track->strip.midiFx : track->strip.audioFx;
            const qsizetype index = slot.section(u'/', -1).toLongLong();
            // The entry is blanked, not taken out, so that plug-ins below keep their slots: A, B,
            // C with index 1 emptied stays three long. An index past the end removes nothing.
            if (index < list.size())
                removed = std::exchange(list[index], QString());
            // Logic shows one empty slot below the last plug-in, not a run of them.
            while (!list.isEmpty() && list.last().isEmpty())
                list.removeLast();
        }
        // An empty slot ends here, with no undo entry, record or redraw.
        if (removed.isEmpty())
            return;
        pushUndo(LogicTexts::menuText(LogicTexts::MenuText::noPlugin, project_.language), before);
        context_.record(QStringLiteral("remove %1 %2").arg(slot, removed));
        buildStrip();
        menuBar_.refresh();
        changed();
    });
}

} // namespace orvane::sim::logic
