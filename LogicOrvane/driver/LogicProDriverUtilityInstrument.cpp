// A utility instrument loaded into a software-instrument strip's Instrument slot. With an empty
// Instrument slot Logic treats the track as Mono and hides the effects that exist only in stereo;
// a harmless utility there (Utility › Gain, or External Instrument) makes it stereo. The capture
// gives its test track the same utility, in Stéréo or in Mono.

#include "LogicOrvane/driver/InsertionError.h"
#include "LogicOrvane/driver/LogicNames.h"
#include "LogicOrvane/driver/LogicPluginTables.h"
#include "LogicOrvane/driver/LogicProDriver.h"
#include "LogicOrvane/driver/MenuItems.h"
#include "LogicOrvane/driver/StripSlots.h"
#include "LogicOrvane/driver/Windows.h"
#include "OrvaneCore/model/Plural.h"

#include <chrono>

namespace orvane::logic {

namespace {

using namespace std::chrono_literals;

// Singles out the one error that fillEmptyInstrumentSlot answers with a second try; other
// insertion errors go on to its caller.
bool isEffectsMenuRefusal(const InsertionError& error) {
    return error == InsertionError::slotsNotFound(InsertionSlot::instrument);
}

} // namespace

// True only when the slot was read and has no content. A strip without slots, or one the slot
// choice refuses, gives false, so false does not prove that an instrument is loaded.
bool LogicProDriver::isInstrumentSlotEmpty(const AXNode& strip) {
    if (stripSlots(strip).isEmpty())
        return false;
    try {
        return chooseSlot(strip, InsertionSlot::instrument, false, false).content.isEmpty();
    } catch (const InsertionError&) {
        return false;
    }
}

// Reads the strip again just before the click, logs what it found and checks the position against
// the effects below. It throws instead of returning a slot that lies level with or under the first
// loaded effect.
Slot LogicProDriver::spotInstrumentSlot(const AXNode& strip) {
    const QList<StripSlot> slotList = stripSlots(strip);
    const Slot slot = chooseSlot(strip, InsertionSlot::instrument, false, false);
    const QList<StripSlot> effects = occupiedSlots(audioEffectSlots(slotList).value_or(QList<StripSlot>()));
    // Whole numbers are for the log only; the position test below compares the unrounded tops.
    const auto top = [](const QRectF& frame) { return static_cast<qint64>(frame.top()); };
    const QString state =
        slot.content.isEmpty() ? QStringLiteral("vide") : QStringLiteral("occupé « %1 »").arg(slot.content);
    log(LogLevel::info,
        QStringLiteral("Slot Instrument relu avant le clic : y=%1 [%2] %3 — %4 dessous")
                .arg(top(slot.frame))
                .arg(slot.role, state,
                     Plural::counted(effects.size(), QStringLiteral("effet audio"), QStringLiteral("effets audio"))) +
            (slot.label.isEmpty() ? QStringLiteral(".") : QStringLiteral(" (« %1 »).").arg(slot.label)));
    // Tops grow downwards, so the Instrument slot must have a smaller one than the first loaded
    // effect, by more than 2. With that effect at y=300, a slot at 297 passes and one at 298 is
    // refused. Without loaded effects there is nothing to compare and the slot is accepted.
    if (!effects.isEmpty() && slot.frame.top() >= effects.first().frame.top() - 2) {
        const StripSlot& first = effects.first();
        log(LogLevel::error, QStringLiteral("Le slot repéré (y=%1) n'est pas au-dessus du premier effet « %2 » "
                                            "(y=%3) : ce n'est pas l'Instrument.")
                                 .arg(top(slot.frame))
                                 .arg(first.pluginName.value_or(QStringLiteral("?")))
                                 .arg(top(first.frame)));
        throw InsertionError::slotsNotFound(InsertionSlot::instrument);
    }
    return slot;
}

// Tries the paths in order, each from the slot's root menu, and returns the last item of the first
// path that resolves. For Utility › Gain it finds Utility, opens its submenu, then finds Gain
// there and returns it unpressed, leaving the press to the caller. The order of the paths is thus
// the order of preference.
std::optional<AXNode> LogicProDriver::findMenuPath(const AXNode& menu, const QList<QStringList>& paths) {
    for (const QStringList& path : paths) {
        AXNode current = menu;
        for (qsizetype step = 0; step < path.size(); ++step) {
            const auto item = findMenuItem(path[step], menuItems(current));
            if (!item)
                break;
            if (step == path.size() - 1) {
                log(LogLevel::info, QStringLiteral("Chemin : ") + path.join(QStringLiteral(" › ")));
                return item;
            }
            // Pressing an item without a submenu would load it.
            const auto submenu = menuChild(*item) ? menuSearch_.pressForMenu(*item) : std::nullopt;
            // A submenu that is missing or does not open gives up this path only; the next one
            // starts again from the root menu.
            if (!submenu)
                break;
            current = *submenu;
        }
    }
    return std::nullopt;
}

void LogicProDriver::loadUtilityInstrument(const Slot& slot, bool monoRequested) {
    // Must be listed before the slot's menu is used: closeStrayWindows needs the earlier windows
    // to tell which ones came with the load.
    const QList<AXNode> before = elementList(app.attribute(QStringLiteral("AXWindows")));
    const AXNode menu = openSlotMenu(slot);
    QString path;
    // From here a menu is open. Any failure sends Escape so that it does not stay open over Logic,
    // then passes the same exception on.
    try {
        // Comes before the search, because an effects menu may offer entries of the same names and
        // the choice would then load into the wrong slot.
        checkNotEffectsMenu(menu);
        const auto item = findMenuPath(menu, monoRequested ? monoUtilityPaths() : stereoUtilityPaths());
        if (!item)
            throw InsertionError(InsertionError::Case::placeholderNotFound);
        path = chooseVariant(*item, monoRequested);
    } catch (...) {
        sendEscape();
        throw;
    }
    log(LogLevel::info, QStringLiteral("Instrument utilitaire chargé : « %1 »").arg(path));
    // The instrument's own window may appear a little after the choice; closing too early would
    // miss it.
    services_.clock.sleep(700ms);
    closeStrayWindows(before);
}

// Loads the stereo utility and returns the strip as last read, which callers should use in place
// of the one they passed in. A load that cannot be confirmed is only logged, while a failure to
// open or choose in the menu throws.
AXNode LogicProDriver::fillEmptyInstrumentSlot(const AXNode& strip, const AXNode& window, const QRectF& frame) {
    log(LogLevel::info, QStringLiteral("Chargement d'un utilitaire stéréo dans le slot Instrument vide…"));
    sendEscape();
    AXNode current = strip;
    // Refreshes current as a side effect, so the retry works from a new reading of the slot's
    // frame. The strip passed in serves when no selected strip is found.
    const auto spot = [&] {
        current = strips_.selectedStrip(window, frame).strip.value_or(strip);
        return spotInstrumentSlot(current);
    };
    const Slot spotted = spot();
    // The first spot() stays outside this block: its position refusal is the same error as the
    // effects-menu one and would otherwise be retried.
    try {
        loadUtilityInstrument(spotted, false);
    } catch (const InsertionError& error) {
        if (!isEffectsMenuRefusal(error))
            throw;
        log(LogLevel::warning,
            QStringLiteral("Le slot repéré a ouvert un menu d'effets : relecture de la tranche et nouvel essai."));
        sendEscape();
        services_.clock.sleep(300ms);
        // The only second try: an error thrown here leaves the method.
        loadUtilityInstrument(spot(), false);
    }

    const auto start = services_.clock.now();
    for (;;) {
        current = strips_.selectedStrip(window, frame).strip.value_or(current);
        std::optional<Slot> instrument;
        if (!stripSlots(current).isEmpty()) {
            try {
                instrument = chooseSlot(current, InsertionSlot::instrument, false, false);
            } catch (const InsertionError&) {
                // Nothing left to confirm on a strip the slot choice cannot read.
            }
        }
        // Ends the wait on content in the slot, but also when the slot cannot be read, since
        // waiting would then confirm nothing.
        if (!instrument || !instrument->content.isEmpty()) {
            services_.clock.sleep(250ms);
            return current;
        }
        // Tested after a reading, so the slot is looked at at least once, even if that reading
        // alone takes longer than 1.5 s.
        if (services_.clock.now() - start >= 1500ms) {
            log(LogLevel::warning,
                QStringLiteral("Impossible de confirmer le chargement de l'utilitaire : on continue."));
            return current;
        }
        services_.clock.sleep(150ms);
    }
}

// Returns a sentence telling what was done, including when the load could not be confirmed. It
// throws when there is no window, no strip or no usable slot, or when loadUtilityInstrument fails.
QString LogicProDriver::loadStereoUtilityOnTestTrack(bool monoRequested, bool replaceExisting) {
    const QString variant = monoRequested ? QStringLiteral("Mono") : QStringLiteral("Stéréo");
    app.setAttribute(QStringLiteral("AXFrontmost"), platform::ax::Value::boolean(true));
    const auto window = projectWindow(app);
    const auto frame = window ? window->frame() : std::nullopt;
    if (!frame)
        throw InsertionError(InsertionError::Case::noMainWindow);
    const auto strip = keepTestTrackSelected(strips_.selectedStrip(*window, *frame).strip, *window, *frame);
    if (!strip)
        throw InsertionError::slotsNotFound(InsertionSlot::instrument);
    // Checked before anything is changed: a track built on Drum Machine Designer is a stack, and
    // its instrument must not be replaced.
    if (const auto creator = drumMachineDesignerSlot(stripSlots(*strip)))
        throw InsertionError::trackIsStack(creator->pluginName.value_or(QStringLiteral("?")));
    const Slot slot = chooseSlot(*strip, InsertionSlot::instrument, false, false);
    const QString previous = slot.content;
    // With replaceExisting false, a known utility already in the slot is kept and no menu is
    // opened.
    if (!replaceExisting && isStereoUtilityName(previous))
        return QStringLiteral("utilitaire stéréo « %1 » déjà chargé").arg(previous);
    const QString before = previous.isEmpty() ? QStringLiteral("slot vide") : QStringLiteral("« %1 »").arg(previous);
    log(LogLevel::info,
        QStringLiteral("Piste test : remplacement de l'instrument (%1) par l'utilitaire %2…").arg(before, variant));
    loadUtilityInstrument(slot, monoRequested);
    // When a utility replaces a utility, the old name already satisfies the test below, so the
    // first reading would confirm at once. The pause gives Logic time to make the change.
    if (isStereoUtilityName(previous))
        services_.clock.sleep(500ms);

    // Starts from the old content so that failed readings do not look like a change of instrument.
    QString content = previous;
    const auto start = services_.clock.now();
    for (;;) {
        if (const auto reread = strips_.selectedStrip(*window, *frame).strip) {
            try {
                content = chooseSlot(*reread, InsertionSlot::instrument, false, false).content;
            } catch (const InsertionError&) {
                // A strip Logic is still redrawing is read again at the next turn.
            }
        }
        // A known utility name is enough, and so is any other new, non-empty content. If the slot
        // goes from « Sampler » to empty and then to « Gain », the empty reading keeps the loop
        // going and « Gain » ends it.
        if (isStereoUtilityName(content) || (!content.isEmpty() && content != previous)) {
            services_.clock.sleep(300ms);
            return QStringLiteral("instrument %1 remplacé par « %2 » (%3)").arg(before, content, variant);
        }
        if (services_.clock.now() - start >= 2s)
            break;
        services_.clock.sleep(200ms);
    }
    log(LogLevel::warning,
        QStringLiteral("Chargement de l'utilitaire %1 non confirmé (slot Instrument inchangé : « %2 ») : on continue.")
            .arg(variant, content));
    return QStringLiteral("utilitaire %1 envoyé à Logic (non confirmé)").arg(variant);
}

} // namespace orvane::logic
