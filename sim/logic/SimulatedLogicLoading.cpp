// The simulated Logic loading a plug-in pressed in a slot menu: it shows in its slot at once, late,
// never or under a shortened name, in place of the plug-in the slot held; and the Audio Units a
// slot's menu offers on its strip.

#include "sim/logic/SimulatedLogic.h"

#include "platform/ax/Application.h"
#include "platform/ax/Node.h"

#include <algorithm>

namespace orvane::sim::logic {

namespace {

using Component = platform::ComponentRegistry::Component;

constexpr quint32 effectType = 0x61756678;               // 'aufx'
constexpr quint32 midiControlledEffectType = 0x61756d66; // 'aumf'

} // namespace

// Kept by the name pressed in the menu; a second call for it replaces the first. The delay is read
// at the press, but the shown name only when the plug-in is placed.
void SimulatedLogic::setPluginLoad(const QString& plugin, const PluginLoad& load) {
    std::lock_guard lock(context_.mutex());
    loads_.insert(plugin, load);
}

// False means the slot is not one of the inspector's present slots, or no track is selected. True
// means only that the press was taken: the load may still fail, come late, or have made Logic
// quit.
bool SimulatedLogic::loadPlugin(const QString& slot, const QString& plugin, std::optional<LogicProject::Input> format) {
    const QString prefix = QStringLiteral("inspector/strip/");
    const int number = project_.selected;
    if (!slot.startsWith(prefix) || !project_.track(number) || !tree_.contains(slot))
        return false;
    // Asked before anything is placed, so the insertion at which Logic quits does not reach the
    // track.
    if (quitsAt(QuitMoment::When::insertion))
        return true;
    const PluginLoad load = loads_.value(plugin);
    // No delay at all stands for a load that does not come: it is recorded, and the slot keeps
    // what it held.
    if (!load.delay) {
        context_.record(QStringLiteral("load failed %1 %2").arg(slot, plugin));
        return true;
    }
    // The slot within its strip: "inspector/strip/audioFx/1" gives "audioFx/1".
    const QString place = slot.mid(prefix.size());
    // A zero delay places the plug-in before this method returns. Otherwise the track number is
    // captured, so the plug-in goes to the track selected at the press even if another is selected
    // by then.
    if (*load.delay == Duration::zero())
        placePlugin(number, slot, place, plugin, format);
    else
        context_.after(*load.delay, [this, number, slot, place, plugin, format] {
            placePlugin(number, slot, place, plugin, format);
        });
    return true;
}

void SimulatedLogic::placePlugin(int number, const QString& slot, const QString& place, const QString& plugin,
                                 std::optional<LogicProject::Input> format) {
    // The track may have gone during the delay; checking first keeps a dropped load from leaving
    // an undo entry.
    if (!project_.track(number))
        return;
    pushUndo(plugin, project_.tracks);
    // Fetched after pushUndo was given the tracks. QList copies share their data until one is
    // changed, so a pointer taken earlier could write into the undo entry's copy as well.
    LogicProject::Track* track = project_.track(number);
    const QString shownName = loads_.value(plugin).shownName;
    const QString shown = shownName.isEmpty() ? plugin : shownName;
    QString old;
    // Kept to tell, after the insertion, whether the track took the instrument's name.
    const QString name = track->name;
    bool stacked = false;
    if (place == QLatin1String("instrument")) {
        old = std::exchange(track->strip.instrument, shown);
        if (format && track->kind == LogicProject::Kind::softwareInstrument)
            track->strip.input = *format;
        // Tested on the name pressed rather than the shown one, so a shortened name does not
        // prevent the stack.
        stacked =
            LogicExtraWindows::isDrumMachineDesigner(plugin) && track->kind == LogicProject::Kind::softwareInstrument;
        nameAfterInstrument(*track, shown);
    } else {
        QStringList& list = place.startsWith(QLatin1String("midiFx/")) ? track->strip.midiFx : track->strip.audioFx;
        const qsizetype index = place.section(u'/', 1).toLongLong();
        // A slot past the last plug-in appends, whatever its index: with two effects, index 2 or 5
        // both give the third place.
        if (index < list.size())
            old = std::exchange(list[index], shown);
        else
            list.append(shown);
    }
    context_.record(QStringLiteral("insert %1 %2").arg(slot, shown));
    if (!old.isEmpty())
        context_.record(QStringLiteral("replaced %1").arg(old));
    if (stacked)
        turnIntoDrumStack(number);
    // Toggling only when hidden means this can open the Browser but not close it.
    if (browserReopened_ && !project_.browserShown)
        toggleBrowser();
    // Only its strips change, unless the track took the instrument's name or became a stack: a
    // large Mixer keeps the others.
    if (!stacked && project_.track(number)->name == name) {
        buildStrip(false);
        redrawMixerStrip(number);
    } else {
        if (stacked)
            layoutHeaders();
        buildStrip();
    }
    menuBar_.refresh();
    changed();
    // Runs once the tree shows the insertion, so reactions meet the finished state. One of them
    // may quit Logic, hence the check before a plug-in window is opened.
    runInsertionReactions();
    if (context_.hasQuit())
        return;
    const LogicPluginLook look = windows_.look(plugin);
    if (look.opening == LogicPluginLook::Opening::atOnce)
        windows_.openPlugin(plugin);
    else if (look.opening == LogicPluginLook::Opening::afterDelay)
        context_.after(look.delay, [this, plugin] { windows_.openPlugin(plugin); });
}

// Replaces one strip's node at its old place and frame, leaving its siblings' nodes as they are.
// Does nothing if the strip, the Mixer's strip area or the track is absent.
void SimulatedLogic::redrawMixerStrip(int number) {
    const QString handle = QStringLiteral("mixer/strip/%1").arg(number);
    const NodePtr old = tree_.value(handle);
    const NodePtr area = tree_.value(QStringLiteral("mixer/strips"));
    const LogicProject::Track* track = project_.track(number);
    if (!old || !area || !track)
        return;
    const auto siblings = area->children();
    // Index and frame must be read before the old node is detached and its handle dropped.
    const qsizetype index = std::find(siblings.begin(), siblings.end(), old) - siblings.begin();
    const QRectF frame = tree_.frameOf(handle).value_or(QRectF());
    old->removeFromParent();
    // The closing slash keeps track 1's strip from also matching the handles under strips 10 or
    // 11.
    const QString prefix = handle + u'/';
    tree_.removeUnder(prefix);
    tree_.remove(handle);
    area->insertChild(index, buildStripNode(handle, *track, frame));
    tree_.applyFaults();
}

// For audio effect slots of a track that allows it, MIDI-controlled effects are added as copies
// typed as plain effects. The original entries stay, and other slots get the list unchanged.
std::vector<platform::ComponentRegistry::Component> SimulatedLogic::slotMenuComponents(const QString& slot,
                                                                                       LogicSlotMenu::Kind kind) const {
    std::vector<Component> components = audioUnits_ ? *audioUnits_ : platform::ComponentRegistry::shared().components();
    const LogicProject::Track* track = project_.track(trackOfSlot(slot));
    if (kind != LogicSlotMenu::Kind::audioEffect || !track || !track->midiControlledEffectsInAudioFx)
        return components;
    // Listed with the effects, under their makers.
    const size_t count = components.size();
    // Stops at the count taken before the loop, as the list grows inside it. The entry is copied
    // before push_back, which may move the storage.
    for (size_t index = 0; index < count; ++index) {
        if (!components[index].description || components[index].description->type != midiControlledEffectType)
            continue;
        Component listed = components[index];
        listed.description->type = effectType;
        components.push_back(listed);
    }
    return components;
}

} // namespace orvane::sim::logic
