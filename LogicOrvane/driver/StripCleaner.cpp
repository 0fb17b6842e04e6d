// Emptying the selected channel strip as a user would: each slot's plug-in menu opened and its
// no-plug-in item pressed, then the strip read again until the slot shows empty. Effects go from
// the bottom up, MIDI effects last; a Track Stack's instrument is left to the stack step.

#include "LogicOrvane/driver/StripCleaner.h"

#include "LogicOrvane/driver/InsertionError.h"
#include "LogicOrvane/driver/LogicNames.h"
#include "LogicOrvane/driver/MenuItems.h"
#include "LogicOrvane/driver/StackReplacementCancelled.h"
#include "LogicOrvane/driver/StripSlots.h"
#include "LogicOrvane/driver/Windows.h"
#include "OrvaneCore/model/Plural.h"
#include "OrvaneCore/model/TextNormalization.h"

#include <QScopeGuard>
#include <algorithm>
#include <chrono>
#include <optional>
#include <utility>

namespace orvane::logic {

namespace {

using namespace std::chrono_literals;

// A pressed item has 2 s to show its effect, with a reading after each 150 ms pause. The deadline
// is tested after the reading, so at least one takes place and the 14th, at about 2.1 s, is the
// last possible.
constexpr auto removalWait = 2s;
constexpr auto removalPoll = 150ms;
// Pause before a second reading when a section looks empty, since one empty reading is not enough
// to end the removals.
constexpr auto emptyRecheck = 300ms;
// Bounds the removal loop of one effects section: the 20th removal ends it, and whatever is still
// loaded is named in a warning.
constexpr qsizetype removalCap = 20;
// How many of the menu's first entries the position rule of noPluginItem may look at, untitled
// ones included.
constexpr qsizetype positionRuleItems = 4;

// The texts of one effects section.
struct SectionWords {
    QString singular;
    QString plural;
    QString noneLoaded;
    // Ends with an opening « that the log line closes after the plug-in's name.
    QString removing;
    QString leftOver;
};

// Every section other than midiFX gets the audio wording, so a new kind of section would need its
// own branch here.
SectionWords wordsOf(InsertionSlot section) {
    if (section == InsertionSlot::midiFX)
        return {QStringLiteral("MIDI FX"), QStringLiteral("MIDI FX"), QStringLiteral("Aucun MIDI FX chargé."),
                QStringLiteral("Retrait du MIDI FX « "), QStringLiteral("MIDI FX restants après nettoyage : ")};
    return {QStringLiteral("effet audio"), QStringLiteral("effets audio"), QStringLiteral("Aucun effet audio chargé."),
            QStringLiteral("Retrait de l'effet « "), QStringLiteral("Effets restants après nettoyage : ")};
}

QString titleOf(const AXNode& strip) {
    const QString title = strip.stringAttribute(QStringLiteral("AXDescription")).value_or(QString());
    return title.isEmpty() ? QStringLiteral("?") : title;
}

// An unnamed plug-in is kept as "?", so the list stays as long as the number of slots.
QStringList namesOf(const QList<StripSlot>& slotList) {
    QStringList names;
    for (const StripSlot& slot : slotList)
        names << slot.pluginName.value_or(QStringLiteral("?"));
    return names;
}

// French takes the plural from two: 0 and 1 give "retiré", 2 gives "retirés". The word must be one
// that only adds an s.
QString participle(qsizetype count, const char* singular) {
    const QString word = QString::fromUtf8(singular);
    return count < 2 ? word : word + u's';
}

QString elapsedSince(platform::Clock::TimePoint start, platform::Clock::TimePoint now) {
    const double seconds = std::chrono::duration<double>(now - start).count();
    // QString::number always writes the C locale's point.
    return QString::number(seconds, 'f', 2) + QStringLiteral(" s");
}

// A software instrument's strip: it shows an empty MIDI FX slot.
bool showsEmptyMIDIFXSlot(const QList<StripSlot>& slotList) {
    return std::any_of(slotList.begin(), slotList.end(),
                       [](const StripSlot& slot) { return slot.emptyKind == InsertionSlot::midiFX; });
}

bool hasChildWithRole(const AXNode& element, const QStringList& roles) {
    for (const AXNode& child : element.children()) {
        if (roles.contains(child.role().value_or(QString())))
            return true;
    }
    return false;
}

// An empty prefix is skipped because startsWith accepts it for any key, which would make an empty
// label match every menu item.
bool startsWithAny(const QString& key, const QStringList& prefixes) {
    return std::any_of(prefixes.begin(), prefixes.end(),
                       [&key](const QString& prefix) { return !prefix.isEmpty() && key.startsWith(prefix); });
}

bool containsAnyKey(const QString& key, const QStringList& parts) {
    return std::any_of(parts.begin(), parts.end(),
                       [&key](const QString& part) { return !part.isEmpty() && key.contains(part); });
}

} // namespace

StripCleaner::StripCleaner(const LogicContext& context, InterfaceLanguage& labels, TrackList& trackList,
                           StripFinder& strips, ProjectWindows& windows, StackReplacement stacks, Commands commands)
    : context_(context), labels_(labels), trackList_(trackList), strips_(strips), windows_(windows),
      stacks_(std::move(stacks)), commands_(std::move(commands)) {}

// Settles the window and the strip first, then removes the instrument, the audio effects and the
// MIDI effects, and treats a stack last. Each step adds a phrase to the returned sentence; a
// failure leaves by exception, and what was already removed stays removed.
QString StripCleaner::clear(StripCleanup cleanup) {
    const auto start = context_.clock.now();
    context_.app.setAttribute(QStringLiteral("AXFrontmost"), platform::ax::Value::boolean(true));
    strips_.forgetChoice();
    // Runs on every way out, exceptions included, so windows_ is told of the end even when a
    // removal fails halfway.
    const auto finish = qScopeGuard([this] { windows_.finishWork(); });
    const QString title = cleanup.title();

    WindowFrame working = windows_.findInsertionWindow(false);
    AXNode strip = windows_.safeStrip(working);
    const QString stripName = titleOf(strip);

    // Only a clean-up that touches the instrument can replace the stack, so an audio-only one
    // stays in the window it found. A strip shown elsewhere than in a main window moves the work
    // there.
    if (cleanup != StripCleanup::audioFX && drumMachineDesignerSlot(commands_.stripSlots(strip)) &&
        !isMainWindowTitle(working.window.title())) {
        const WindowFrame main = windows_.ensureMainWindow(QStringLiteral("traiter la pile « %1 »").arg(stripName));
        const AXNode mainStrip = windows_.safeStrip(main);
        const auto mainTitle = mainStrip.stringAttribute(QStringLiteral("AXDescription"));
        // The main window may have another track selected. Going on would clean that one, so the
        // two names must agree before anything is removed; an unreadable name counts as a
        // mismatch.
        if (!mainTitle || mainTitle->isEmpty() || !sameTrackName(*mainTitle, stripName))
            throw InsertionError::noStripSelected(
                QStringLiteral("la fenêtre principale montre « %1 » et non la pile « %2 » choisie dans le Mixer")
                    .arg(mainTitle && !mainTitle->isEmpty() ? *mainTitle : QStringLiteral("?"), stripName));
        const QString windowTitle = main.window.title().value_or(QString());
        context_.log(LogLevel::info, QStringLiteral("Pile « %1 » : suite dans la fenêtre principale « %2 ».")
                                         .arg(stripName, windowTitle.isEmpty() ? QStringLiteral("?") : windowTitle));
        // The window, its frame and the strip change together: the later steps find the selected
        // strip again from working, and a mix of the two windows would read the wrong one.
        working = main;
        strip = mainStrip;
        windows_.workIn(main.window);
    }

    context_.log(LogLevel::info, QStringLiteral("Tranche : « %1 ».").arg(stripName));
    // A strip without slots ends here as a success, before the stack is looked for and before any
    // menu is opened.
    if (commands_.stripSlots(strip).isEmpty()) {
        context_.log(
            LogLevel::info,
            QStringLiteral("La tranche « %1 » n'a aucun emplacement de plugin : rien à retirer.").arg(stripName));
        return QStringLiteral("%1 : la tranche « %2 » n'a aucun plugin — %3.")
            .arg(title, stripName, elapsedSince(start, context_.clock.now()));
    }

    // The stack's header and lane are in the main window, whichever window shows its strip.
    const AXNode stackWindow = trackList_.tracksWindow().value_or(working.window);
    const std::optional<SelectedStack> stack = stacks_.selectedStack(strip, stackWindow);
    if (stack) {
        const QString kind = stack->dmdName ? QStringLiteral("une pile ") + *stack->dmdName
                                            : QStringLiteral("une pile de pistes (Track Stack)");
        const QString subtracks =
            stack->subtracks ? QStringLiteral(", ") + Plural::counted(*stack->subtracks, QStringLiteral("sous-piste"))
                             : QString();
        const QString regions = stack->regions ? Plural::counted(*stack->regions, QStringLiteral("région"))
                                               : QStringLiteral("régions non comptées");
        context_.log(LogLevel::info,
                     QStringLiteral("Piste « %1 » : %2 (position %3 sur %4%5, %6 sur la piste principale).")
                         .arg(stack->name, kind, QString::number(stack->index + 1), QString::number(stack->headerCount),
                              subtracks, regions));
    }

    // Read before the removals. It decides whether the MIDI step runs at all, because
    // selectedStripEffects throws slotsNotFound for a strip that shows no empty MIDI FX slot.
    const QList<StripSlot> slotList = commands_.stripSlots(strip);
    const bool instrumentStrip = showsEmptyMIDIFXSlot(slotList);

    QStringList parts;
    // A stack skips this step: its instrument goes to clearStack at the end, which may ask the
    // user first.
    if (cleanup != StripCleanup::audioFX && !stack) {
        const InstrumentRemoval removal = removeInstrument(strip, working.window, working.frame);
        switch (removal.outcome) {
        case InstrumentRemoval::Outcome::removed:
            parts << QStringLiteral("instrument « %1 » retiré").arg(removal.name);
            break;
        case InstrumentRemoval::Outcome::wasEmpty:
            parts << QStringLiteral("aucun instrument chargé");
            break;
        // A missing Instrument slot is an error only when the instrument was all that was asked
        // for. A full clean-up of an audio track logs it and goes on with the effects.
        case InstrumentRemoval::Outcome::noInstrumentSlot:
            if (cleanup == StripCleanup::instrument)
                throw InsertionError(InsertionError::Case::notInstrumentTrack);
            context_.log(
                LogLevel::info,
                QStringLiteral("Piste sans slot Instrument (audio, aux ou sortie) : aucun instrument à retirer."));
            break;
        }
    }

    // Declared outside the block because the message of a cancelled stack replacement also has to
    // name these effects.
    QStringList audioRemoved;
    if (cleanup != StripCleanup::instrument) {
        audioRemoved = removeAudioEffects(working.window, working.frame);
        if (audioRemoved.isEmpty())
            parts << QStringLiteral("aucun effet audio chargé");
        else
            parts << QStringLiteral("%1 %2 (%3)")
                         .arg(Plural::counted(audioRemoved.size(), QStringLiteral("effet audio"),
                                              QStringLiteral("effets audio")),
                              participle(audioRemoved.size(), "retiré"), audioRemoved.join(QStringLiteral(", ")));
    }

    if (cleanup == StripCleanup::all && instrumentStrip && !stack) {
        const QStringList removed = removeMIDIEffects(working.window, working.frame);
        // Named first: they sit above the instrument in the strip.
        if (!removed.isEmpty())
            parts.prepend(
                QStringLiteral("%1 %2 (%3)")
                    .arg(Plural::counted(removed.size(), QStringLiteral("MIDI FX"), QStringLiteral("MIDI FX")),
                         participle(removed.size(), "retiré"), removed.join(QStringLiteral(", "))));
    }

    // The stack comes after the audio effects, so a refusal here cannot bring them back. The
    // handler therefore turns the cancellation into cancelledByUser with the effects already
    // removed and the note about the new track, if there is one.
    if (stack && cleanup != StripCleanup::audioFX) {
        try {
            parts << stacks_.clearStack(*stack, stackWindow, stackWindow.frame().value_or(working.frame));
        } catch (const StackReplacementCancelled& cancelled) {
            QString message =
                QStringLiteral("Remplacement annulé à votre demande : la pile « %1 » est conservée.").arg(stack->name);
            if (!audioRemoved.isEmpty())
                message += QStringLiteral(" %1 auparavant : %2.")
                               .arg(audioRemoved.size() == 1 ? QStringLiteral("Effet audio retiré")
                                                             : QStringLiteral("Effets audio retirés"),
                                    audioRemoved.join(QStringLiteral(", ")));
            if (cancelled.note())
                message += u' ' + *cancelled.note();
            throw InsertionError::cancelledByUser(message);
        }
    }

    // The phrases start in lower case; only the first letter of the whole is raised, as in
    // "Instrument « X » retiré, aucun effet audio chargé". The test keeps summary[0] off an empty
    // string.
    QString summary = parts.join(QStringLiteral(", "));
    if (!summary.isEmpty())
        summary[0] = summary[0].toUpper();
    return QStringLiteral("%1 : %2 — %3.").arg(title, summary, elapsedSince(start, context_.clock.now()));
}

// Presses the no-plug-in item of the Instrument slot, then reads the strip until that slot is
// empty. The result tells apart removed, already empty and no such slot; running out of time
// throws stripCleanupStalled with the plug-in's name.
InstrumentRemoval StripCleaner::removeInstrument(const AXNode& strip, const AXNode& window, const QRectF& frame) {
    const QList<StripSlot> slotList = commands_.stripSlots(strip);
    if (!showsEmptyMIDIFXSlot(slotList))
        return InstrumentRemoval::noInstrumentSlot();
    // Only notInstrumentTrack becomes "no slot"; any other failure of the slot choice goes up to
    // the caller, so that a strip that could not be read is not reported as having no instrument.
    const auto chosen = [&]() -> std::optional<Slot> {
        try {
            return commands_.instrumentSlot(strip);
        } catch (const InsertionError& error) {
            if (error.kind() == InsertionError::Case::notInstrumentTrack)
                return std::nullopt;
            throw;
        }
    }();
    if (!chosen)
        return InstrumentRemoval::noInstrumentSlot();
    const Slot& slot = *chosen;
    if (slot.content.isEmpty()) {
        context_.log(LogLevel::info, QStringLiteral("Slot Instrument déjà vide."));
        return InstrumentRemoval::wasEmpty();
    }
    context_.log(LogLevel::info, QStringLiteral("Retrait de l'instrument « %1 »…").arg(slot.content));
    chooseNoPlugin(slot, true);
    const auto deadline = context_.clock.now() + removalWait;
    do {
        context_.clock.sleep(removalPoll);
        // The strip is looked up again at each turn instead of reusing the one passed in, so the
        // check rests on what Logic shows after the press.
        const StripLocation location = strips_.selectedStrip(window, frame);
        // A strip not found or without slots proves nothing about the instrument. In a do-while,
        // continue goes to the condition, so these turns still count against the deadline.
        if (!location.strip || commands_.stripSlots(*location.strip).isEmpty())
            continue;
        try {
            if (commands_.instrumentSlot(*location.strip).content.isEmpty())
                return InstrumentRemoval::removed(slot.content);
        } catch (const InsertionError&) {
            // Not yet seen empty.
        }
    } while (context_.clock.now() < deadline);
    throw InsertionError::stripCleanupStalled(slot.content);
}

QStringList StripCleaner::removeAudioEffects(const AXNode& window, const QRectF& frame) {
    return removeEffects(InsertionSlot::audioFX, window, frame);
}

QStringList StripCleaner::removeMIDIEffects(const AXNode& window, const QRectF& frame) {
    return removeEffects(InsertionSlot::midiFX, window, frame);
}

// Reads the selected strip afresh and returns its name with the section's occupied slots. An empty
// list means the section was found with nothing loaded; a strip or section that cannot be found
// throws slotsNotFound instead, and removeEffects relies on that difference.
std::pair<QString, QList<StripSlot>> StripCleaner::selectedStripEffects(InsertionSlot section, const AXNode& window,
                                                                        const QRectF& frame) {
    const StripLocation location = strips_.selectedStrip(window, frame);
    if (!location.strip)
        throw InsertionError::slotsNotFound(section);
    const QList<StripSlot> slotList = commands_.stripSlots(*location.strip);
    if (section == InsertionSlot::midiFX) {
        if (!showsEmptyMIDIFXSlot(slotList))
            throw InsertionError::slotsNotFound(section);
        return {titleOf(*location.strip), midiEffectSlots(slotList)};
    }
    const auto effects = audioEffectSlots(slotList);
    if (!effects)
        throw InsertionError::slotsNotFound(section);
    return {titleOf(*location.strip), occupiedSlots(*effects)};
}

// Removes one effect per turn, the lowest first, and returns the names in that order: A, B, C from
// the top come back as C, B, A. The list is read again after each press, so effects that appear
// meanwhile are removed too, up to the cap.
QStringList StripCleaner::removeEffects(InsertionSlot section, const AXNode& window, const QRectF& frame) {
    const SectionWords words = wordsOf(section);
    auto [firstName, loaded] = selectedStripEffects(section, window, frame);
    const qsizetype initial = loaded.size();
    if (initial == 0)
        context_.log(LogLevel::info, words.noneLoaded);
    else
        context_.log(LogLevel::info,
                     QStringLiteral("%1 %2 : %3.")
                         .arg(Plural::counted(initial, words.singular, words.plural), participle(initial, "chargé"),
                              namesOf(loaded).join(QStringLiteral(", "))));
    // A click in Logic during the removals must not make them go on on another track.
    const auto requireSameStrip = [&firstName](const QString& name) {
        // Throws noStripSelected, the one case that the handlers below let through at once; they
        // treat other reading errors as passing or as the end.
        if (!sameTrackName(name, firstName))
            throw InsertionError::noStripSelected(
                QStringLiteral("la piste sélectionnée a changé pendant le nettoyage (« %1 » au lieu de « %2 ») : "
                               "rien d'autre n'est retiré")
                    .arg(name, firstName));
    };

    QStringList removed;
    while (true) {
        // Also taken at the start when nothing is loaded. If the second reading finds effects
        // after all, the strip's name is checked and the loop goes on with them.
        if (loaded.isEmpty()) {
            context_.clock.sleep(emptyRecheck);
            try {
                auto [name, again] = selectedStripEffects(section, window, frame);
                if (again.isEmpty())
                    return removed;
                requireSameStrip(name);
                loaded = again;
            } catch (const InsertionError& error) {
                if (error.kind() == InsertionError::Case::noStripSelected)
                    throw;
                // The last good reading was empty, so a section that can no longer be read ends
                // the work normally with what was removed.
                return removed;
            }
            continue;
        }
        const StripSlot slot = loaded.last();
        const QString name = slot.pluginName.value_or(QStringLiteral("?"));
        const qsizetype shown = loaded.size();
        // The total grows if effects appear on the way. With 3 at the start the count runs 1/3,
        // 2/3, 3/3; if 3 are still shown after the first removal, the next line says 2/4.
        context_.log(LogLevel::info, QStringLiteral("%1%2 » (%3/%4, en partant du bas)…")
                                         .arg(words.removing, name, QString::number(removed.size() + 1),
                                              QString::number(std::max(initial, removed.size() + shown))));
        chooseNoPlugin(Slot::from(slot, section), false);

        const auto deadline = context_.clock.now() + removalWait;
        // Holds the error of the latest reading only: a good reading clears it, so a brief failure
        // while Logic redraws is forgotten and only one that lasts to the deadline is thrown.
        std::optional<InsertionError> failure;
        do {
            context_.clock.sleep(removalPoll);
            try {
                auto [readName, now] = selectedStripEffects(section, window, frame);
                requireSameStrip(readName);
                failure.reset();
                loaded = now;
                // Success is a shorter list, not a missing name, because the same plug-in may be
                // loaded in several slots.
                if (loaded.size() < shown)
                    break;
            } catch (const InsertionError& error) {
                if (error.kind() == InsertionError::Case::noStripSelected)
                    throw;
                failure = error;
            }
        } while (context_.clock.now() < deadline);
        if (failure)
            throw *failure;
        if (loaded.size() >= shown)
            throw InsertionError::stripCleanupStalled(name);
        removed << name;
        if (removed.size() == removalCap) {
            if (!loaded.isEmpty())
                context_.log(LogLevel::warning, words.leftOver + namesOf(loaded).join(QStringLiteral(", ")) + u'.');
            return removed;
        }
    }
}

// Opens the slot's menu and presses its no-plug-in item. It returns without checking the slot, so
// each caller must read the strip again until the removal shows.
void StripCleaner::chooseNoPlugin(const Slot& slot, bool isInstrument) {
    const AXNode menu = commands_.openSlotMenu(slot);
    QString pressed;
    try {
        // Done before any item is looked up, so an exception from this check leaves with nothing
        // pressed.
        if (isInstrument)
            commands_.checkNotEffectsMenu(menu);
        const QList<AXNode> items = menuItems(menu);
        const auto item = noPluginItem(items);
        if (!item) {
            QStringList titles;
            for (const AXNode& entry : items) {
                if (const QString itemTitle = entry.title().value_or(QString()); !itemTitle.isEmpty())
                    titles << itemTitle;
            }
            labels_.reportLabelNotFound(QStringLiteral("No Plug-in"), titles);
            throw InsertionError::menuItemNotFound(QStringLiteral("Aucun module / No Plug-in"), titles);
        }
        // Read first: the item leaves the tree with its menu.
        pressed = item->title().value_or(QString());
        pressMenuEntry(*item);
    } catch (...) {
        // Whatever fails once the menu is open, Escape is sent before the error goes on, so the
        // menu does not stay in the way. A failure of openSlotMenu itself lies outside the try and
        // sends none.
        commands_.sendEscape();
        throw;
    }
    context_.log(
        LogLevel::info,
        QStringLiteral("Élément cliqué : « %1 »").arg(pressed.isEmpty() ? QStringLiteral("Aucun module") : pressed));
}

// Tries three rules from the surest to the weakest: a known label, a title that starts with a
// negation and contains the plug-in word, then the position in the menu. Each rule goes through
// the items before the next is tried, so an exact label further down wins over a looser match
// above it.
std::optional<AXNode> StripCleaner::noPluginItem(const QList<AXNode>& items) {
    QList<std::pair<AXNode, QString>> titled;
    for (const AXNode& item : items) {
        if (const QString title = item.title().value_or(QString()); !title.isEmpty())
            titled.append({item, title});
    }
    const LogicLabel noPlugin(LogicLabel::noPlugin);
    for (const auto& [item, title] : std::as_const(titled)) {
        if (noPlugin.matchKeys().contains(alphanumericKey(title)))
            return item;
    }
    for (const auto& [item, title] : std::as_const(titled)) {
        const QString key = alphanumericKey(title);
        if (startsWithAny(key, LogicLabel(LogicLabel::noPluginNegation).matchKeys()) &&
            containsAnyKey(key, LogicLabel(LogicLabel::pluginWord).matchKeys())) {
            // The wording was accepted without being in the list, so it is reported together with
            // the label it stood for.
            labels_.reportUnlistedLabel(noPlugin, title);
            return item;
        }
    }
    // Logic puts the item first, below the menu's search field.
    const QStringList searchRoles{QStringLiteral("AXTextField"), QStringLiteral("AXSearchField")};
    // Untitled entries and the search field are passed over but use up positions: with the field
    // at 0 and an untitled entry at 1, the item at 2 is judged, while one at 4 is out of reach.
    for (qsizetype index = 0; index < std::min(items.size(), positionRuleItems); ++index) {
        const AXNode& item = items[index];
        const QString title = item.title().value_or(QString());
        if (title.isEmpty() || hasChildWithRole(item, searchRoles))
            continue;
        // The first titled entry decides alone. If it opens a submenu, is disabled or bears a
        // native plug-in's name, it is not the wanted item, and no later entry is tried, since
        // pressing a wrong one could load a plug-in.
        if (menuChild(item) || !item.isEnabled() || isNativePluginName(title))
            return std::nullopt;
        labels_.reportUnlistedLabel(noPlugin, title);
        return item;
    }
    return std::nullopt;
}

} // namespace orvane::logic
