// The simulated Logic loading a plug-in pressed in a slot menu: it shows in its slot at once, late,
// never or under a shortened name, in place of the plug-in the slot held; and the menu a slot
// offers on its strip.

#include "sim/logic/SimulatedLogic.h"

#include "platform/ax/Application.h"

#include <QRegularExpression>

namespace orvane::sim::logic {

namespace {

using Entry = LogicSlotMenu::Entry;
using Component = platform::ComponentRegistry::Component;

constexpr quint32 effectType = 0x61756678;               // 'aufx'
constexpr quint32 midiControlledEffectType = 0x61756d66; // 'aumf'

// Takes the entries titled as one of `names` out of the menu and its submenus.
void removeTitled(std::vector<Entry>& entries, const QStringList& names) {
    std::erase_if(entries, [&](const Entry& entry) { return names.contains(entry.title); });
    for (Entry& entry : entries)
        if (!entry.variants)
            removeTitled(entry.submenu, names);
}

} // namespace

std::optional<std::pair<int, QString>> SimulatedLogic::slotPlace(const QString& slot) const {
    static const QRegularExpression mixerSlot(QStringLiteral("^(?:mixer|window/\\d+)/strip/(\\d+)/(.+)$"));
    const QString inspector = QStringLiteral("inspector/strip/");
    if (slot.startsWith(inspector))
        return std::pair(project_.selected, slot.mid(inspector.size()));
    const QRegularExpressionMatch match = mixerSlot.match(slot);
    if (!match.hasMatch())
        return std::nullopt;
    return std::pair(match.captured(1).toInt(), match.captured(2));
}

void SimulatedLogic::setPluginLoad(const QString& plugin, const PluginLoad& load) {
    std::lock_guard lock(mutex_);
    loads_.insert(plugin, load);
}

bool SimulatedLogic::loadPlugin(const QString& slot, const QString& plugin) {
    const auto place = slotPlace(slot);
    if (!place || !project_.track(place->first) || !nodes_.contains(slot))
        return false;
    const PluginLoad load = loads_.value(plugin);
    if (!load.delay) {
        record(QStringLiteral("load failed %1 %2").arg(slot, plugin));
        return true;
    }
    if (*load.delay == Duration::zero())
        placePlugin(place->first, slot, place->second, plugin);
    else
        reactions_.emplace(clock_.now() + *load.delay, [this, number = place->first, slot, where = place->second,
                                                        plugin] { placePlugin(number, slot, where, plugin); });
    return true;
}

void SimulatedLogic::placePlugin(int number, const QString& slot, const QString& place, const QString& plugin) {
    if (!project_.track(number))
        return;
    pushUndo(plugin, project_.tracks);
    LogicProject::Track* track = project_.track(number);
    const QString shownName = loads_.value(plugin).shownName;
    const QString shown = shownName.isEmpty() ? plugin : shownName;
    QString old;
    if (place == QLatin1String("instrument")) {
        old = std::exchange(track->strip.instrument, shown);
    } else {
        QStringList& list = place.startsWith(QLatin1String("midiFx/")) ? track->strip.midiFx : track->strip.audioFx;
        const qsizetype index = place.section(u'/', 1).toLongLong();
        if (index < list.size())
            old = std::exchange(list[index], shown);
        else
            list.append(shown);
    }
    record(QStringLiteral("insert %1 %2").arg(slot, shown));
    if (!old.isEmpty())
        record(QStringLiteral("replaced %1").arg(old));
    buildStrip();
    refreshMenus();
    changed();
    const LogicPluginLook look = looks_.value(plugin);
    if (look.opening == LogicPluginLook::Opening::atOnce)
        openPluginWindowLocked(plugin);
    else if (look.opening == LogicPluginLook::Opening::afterDelay)
        reactions_.emplace(clock_.now() + look.delay, [this, plugin] { openPluginWindowLocked(plugin); });
}

std::vector<LogicSlotMenu::Entry> SimulatedLogic::stripSlotMenu(const QString& slot) const {
    std::vector<Component> components = audioUnits_ ? *audioUnits_ : platform::ComponentRegistry::shared().components();
    const LogicSlotMenu::Kind kind = LogicSlotMenu::kindOf(slot);
    const auto place = slotPlace(slot);
    const LogicProject::Track* track = place ? project_.track(place->first) : nullptr;
    const bool effects = kind == LogicSlotMenu::Kind::audioEffect && track;
    if (effects && track->midiControlledEffectsInAudioFx) {
        // Listed with the effects, under their makers.
        const qsizetype count = qsizetype(components.size());
        for (qsizetype index = 0; index < count; ++index) {
            const Component& component = components[size_t(index)];
            if (!component.description || component.description->type != midiControlledEffectType)
                continue;
            Component listed = component;
            listed.description->type = effectType;
            components.push_back(listed);
        }
    }
    std::vector<Entry> menu = LogicSlotMenu::build(kind, components, project_.language);
    if (effects && track->mono())
        removeTitled(menu, project_.stereoOnlyPlugins);
    return menu;
}

} // namespace orvane::sim::logic
