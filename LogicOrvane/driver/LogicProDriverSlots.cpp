// A channel strip's plug-in slots as Logic shows them (loaded plug-ins as groups of controls,
// empty slots as buttons), the slot an insertion goes into, and the small questions asked of a
// strip's slots.

#include "LogicOrvane/driver/Controls.h"
#include "LogicOrvane/driver/ElementText.h"
#include "LogicOrvane/driver/InsertionError.h"
#include "LogicOrvane/driver/LogicNames.h"
#include "LogicOrvane/driver/LogicProDriver.h"
#include "LogicOrvane/driver/StripSlots.h"
#include "LogicOrvane/driver/Windows.h"
#include "OrvaneCore/model/Plural.h"
#include "OrvaneCore/model/TextNormalization.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace orvane::logic {

namespace {

// A structure-only plug-in group is a slot only when about as wide as the strip's empty slots.
constexpr qreal groupWidthTolerance = 0.3;

// An empty key is refused first, so a button without a description or help text matches no label.
bool keyEqualsLabel(const QString& key, LogicLabel label) {
    return !key.isEmpty() && label.matchKeys().contains(key);
}

// Looser than keyEqualsLabel: one of the label's keys found anywhere inside the text is enough,
// which suits help texts that are whole sentences.
bool keyContainsLabel(const QString& key, LogicLabel label) {
    const QStringList& keys = label.matchKeys();
    return !key.isEmpty() &&
           std::any_of(keys.begin(), keys.end(), [&key](const QString& labelKey) { return key.contains(labelKey); });
}

// The kind an empty slot's button accepts: by its description, else by its help; none when
// neither names one.
std::optional<InsertionSlot> emptySlotKind(const AXNode::Snapshot& button) {
    // The description is tried first and strictly for the two effect kinds. The help is read only
    // when the description settled nothing.
    const QString description = alphanumericKey(button.description.value_or(QString()));
    if (keyEqualsLabel(description, LogicLabel::emptyAudioFXSlot))
        return InsertionSlot::audioFX;
    if (keyEqualsLabel(description, LogicLabel::emptyMIDIFXSlot))
        return InsertionSlot::midiFX;
    if (keyContainsLabel(description, LogicLabel::instrumentHint))
        return InsertionSlot::instrument;
    const QString help = alphanumericKey(button.help.value_or(QString()));
    // A help text that never mentions a slot belongs to some other button of the strip, so it is
    // refused before the looser hints are tried.
    if (!keyContainsLabel(help, LogicLabel::slotWord))
        return std::nullopt;
    // The order of the next tests matters: the MIDI effect hint goes first, and a help that
    // mentions MIDI without that hint is accepted neither as audio effect nor as instrument.
    const bool midi = help.contains(QLatin1String("midi"));
    if (keyContainsLabel(help, LogicLabel::midiFXHint))
        return InsertionSlot::midiFX;
    if (keyContainsLabel(help, LogicLabel::audioFXHint) && !midi)
        return InsertionSlot::audioFX;
    if (keyContainsLabel(help, LogicLabel::instrumentHint) && !midi && !help.contains(QLatin1String("audio")))
        return InsertionSlot::instrument;
    return std::nullopt;
}

// The plug-in name a loaded slot shows, white space trimmed and runs of it made one blank, its
// parentheses balanced (a label cut short by Logic may lose or keep one).
QString slotPluginName(const AXNode::Snapshot& group) {
    // A blank description counts as missing and the title takes over, then "?". A loaded slot
    // therefore has a name to show in every case.
    const QString shown = group.description && !group.description->trimmed().isEmpty() ? *group.description
                          : group.title && !group.title->trimmed().isEmpty()           ? *group.title
                                                                                       : QStringLiteral("?");
    return balancedParentheses(shown.simplified());
}

bool isEmptyOf(const StripSlot& slot, InsertionSlot kind) {
    return slot.emptyKind && *slot.emptyKind == kind;
}

// Searches from the end, so on a list from stripSlots, which is sorted by top edge, the result is
// the lowest matching slot on screen. The pointer leads into the caller's list and is valid only
// while that list lives unchanged; null means no match.
const StripSlot* lastEmptyOf(const QList<StripSlot>& slotList, InsertionSlot kind) {
    for (auto slot = slotList.crbegin(); slot != slotList.crend(); ++slot) {
        if (isEmptyOf(*slot, kind))
            return &*slot;
    }
    return nullptr;
}

// A top edge in the journal: its whole part.
qint64 wholeY(const QRectF& frame) {
    return qint64(std::trunc(frame.top()));
}

} // namespace

// Works in two passes over the strip's children: empty-slot buttons first, since they give the
// reference width, then groups, some of which are judged against that width. The result is ordered
// from top to bottom, which the choice of a slot relies on.
QList<StripSlot> LogicProDriver::stripSlots(const AXNode& strip,
                                            const std::optional<QList<ElementWithSnapshot>>& children) {
    // Children already read by the caller are reused, which spares a second reading of the strip.
    const QList<ElementWithSnapshot> read = children ? *children : childrenWithSnapshots(strip);
    QList<StripSlot> slotList;
    QList<const ElementWithSnapshot*> groups;
    std::optional<qreal> firstSlotWidth;
    for (const ElementWithSnapshot& child : read) {
        const AXNode::Snapshot& snapshot = child.second;
        // A child without a role cannot be classed and one without a frame cannot be placed. The
        // unchecked dereferences of role and frame below depend on this test.
        if (!snapshot.role || !snapshot.frame)
            continue;
        if (*snapshot.role == QLatin1String("AXGroup")) {
            // Set aside as pointers into the local list of children, which stays unchanged until
            // the function returns.
            groups << &child;
        } else if (*snapshot.role == QLatin1String("AXButton")) {
            // A button that names no kind is left out of the list and does not serve as width
            // reference either.
            if (const auto kind = emptySlotKind(snapshot)) {
                slotList.append({child.first, *snapshot.frame, *snapshot.role, snapshot.summary(), kind, {}, {}});
                if (!firstSlotWidth)
                    firstSlotWidth = snapshot.frame->width();
            }
        }
    }
    for (const ElementWithSnapshot* group : std::as_const(groups)) {
        const AXNode::Snapshot& snapshot = group->second;
        // A group whose children do not form the controls of a loaded slot is skipped.
        const auto controls = slotControls(withSnapshots(snapshot.children));
        if (!controls)
            continue;
        if (!controls->matchedByLabels) {
            // With no empty slot there is no width to compare with, so a group recognised by
            // structure alone is refused. With a reference width of 100, a group of 125 is kept
            // and one of 140 is dropped.
            if (!firstSlotWidth ||
                std::abs(snapshot.frame->width() - *firstSlotWidth) > groupWidthTolerance * *firstSlotWidth)
                continue;
            // The labels are reported only after the width test, so texts from groups that are not
            // slots are not reported as unlisted labels.
            labels_.reportUnlistedLabel(LogicLabel::list, controls->listText);
            labels_.reportUnlistedLabel(LogicLabel::open, controls->openText);
            labels_.reportUnlistedLabel(LogicLabel::bypass, controls->bypassText);
        }
        slotList.append({group->first, *snapshot.frame, *snapshot.role, snapshot.summary(), std::nullopt,
                         slotPluginName(snapshot), controls->listButton});
    }
    // The two passes appended buttons before groups, so the sort is needed to restore the order on
    // screen. Slots with the same top edge keep the order in which they were appended.
    std::stable_sort(slotList.begin(), slotList.end(), [](const StripSlot& first, const StripSlot& second) {
        return first.frame.top() < second.frame.top();
    });
    return slotList;
}

// Reads the strip afresh and either returns a slot or throws InsertionError. The candidates below
// are pointers into slotList, so the result is built with Slot::from before that list goes away.
Slot LogicProDriver::chooseSlot(const AXNode& strip, InsertionSlot kind, bool verbose, bool replaceFirstEffect) {
    const QList<StripSlot> slotList = stripSlots(strip);
    if (verbose) {
        for (const StripSlot& slot : slotList) {
            const QString content = slot.pluginName  ? QStringLiteral("occupé « %1 »").arg(*slot.pluginName)
                                    : slot.emptyKind ? QStringLiteral("vide ") + slot.emptyKind->title()
                                                     : QStringLiteral("vide ?");
            log(LogLevel::info, QStringLiteral("  y=%1 [%2] %3").arg(wholeY(slot.frame)).arg(slot.role, content));
        }
    }
    // These two serve both as targets for effects and as upper and lower bounds when the
    // instrument slot is looked for.
    const StripSlot* midi = lastEmptyOf(slotList, InsertionSlot::midiFX);
    const StripSlot* audio = lastEmptyOf(slotList, InsertionSlot::audioFX);

    if (kind == InsertionSlot::midiFX) {
        // No empty MIDI effect slot is taken as the sign of a strip that is not an instrument
        // track.
        if (!midi) {
            labels_.reportLabelNotFound(QStringLiteral("slot MIDI FX vide (MIDI plug-in)"), childDescriptions(strip));
            throw InsertionError(InsertionError::Case::notInstrumentTrack);
        }
        return Slot::from(*midi, kind);
    }

    if (kind == InsertionSlot::audioFX) {
        const auto section = audioEffectSlots(slotList);
        if (!section) {
            labels_.reportLabelNotFound(QStringLiteral("slot Audio FX vide (audio plug-in)"), childDescriptions(strip));
            throw InsertionError::noFreeSlot(InsertionSlot::audioFX);
        }
        const QList<StripSlot> loaded = occupiedSlots(*section);
        // A requested replacement goes before any free slot. With no effect loaded, the request
        // has no effect and the normal search follows.
        if (replaceFirstEffect && !loaded.isEmpty()) {
            log(LogLevel::info, QStringLiteral("Premier slot Audio FX occupé par « %1 » : il va être remplacé.")
                                    .arg(loaded.first().pluginName.value_or(QStringLiteral("?"))));
            return Slot::from(loaded.first(), kind);
        }
        // First choice is a free slot below the last loaded effect, which leaves the order of the
        // existing chain as it is.
        if (const auto free = firstFreeSlotAfterLastPlugin(*section))
            return Slot::from(*free, kind);
        // Reached only when nothing is free below the last effect: the first gap above it is used,
        // with a warning, because the new effect then sits before effects already loaded.
        const QList<StripSlot> gaps = freeSlotsAboveLastPlugin(*section);
        if (!gaps.isEmpty()) {
            const StripSlot& gap = gaps.first();
            // The message counts from 1, so index 2 is shown as position 3; a gap not found in the
            // section is shown as 1.
            const qsizetype position = section->indexOf(gap);
            log(LogLevel::warning,
                QStringLiteral("Aucun slot libre après le dernier effet : insertion dans le slot vide "
                               "laissé en position %1 de la chaîne (y=%2).")
                    .arg(position < 0 ? 1 : position + 1)
                    .arg(wholeY(gap.frame)));
            return Slot::from(gap, kind);
        }
        log(LogLevel::info, QStringLiteral("Section Audio FX pleine (%1).")
                                .arg(Plural::counted(loaded.size(), QStringLiteral("effet"))));
        throw InsertionError::noFreeSlot(InsertionSlot::audioFX);
    }

    const StripSlot* chosen = nullptr;
    // An instrument that is already loaded is recognised only by its place, below the empty MIDI
    // effect slot and above the empty audio effect slot if there is one.
    if (midi) {
        QList<const StripSlot*> candidates;
        for (const StripSlot& slot : slotList) {
            // Edges may overlap by 2 units. With the MIDI slot ending at 120 and the audio slot
            // starting at 160, a slot from 118 to 162 is still a candidate and one starting at 117
            // is not. The node comparisons keep the two bounding slots themselves out.
            if (slot.frame.top() >= midi->frame.bottom() - 2 &&
                (!audio || slot.frame.bottom() <= audio->frame.top() + 2) && slot.node != midi->node &&
                (!audio || slot.node != audio->node))
                candidates << &slot;
        }
        const auto instrument = std::find_if(candidates.begin(), candidates.end(), [](const StripSlot* slot) {
            return isEmptyOf(*slot, InsertionSlot::instrument);
        });
        // An empty instrument slot wins; otherwise the topmost candidate is taken, which may be a
        // loaded plug-in that the insertion will replace.
        chosen = instrument != candidates.end() ? *instrument : candidates.value(0, nullptr);
        if (!chosen) {
            // Silent calls, such as the one from isInstrumentStrip, get the exception without a
            // label report.
            if (verbose)
                labels_.reportLabelNotFound(QStringLiteral("slot Instrument (entre MIDI FX et Audio FX)"),
                                            childDescriptions(strip));
            throw InsertionError::slotsNotFound(InsertionSlot::instrument);
        }
    } else {
        // Without the MIDI slot as a bound, a loaded plug-in cannot be told to be the instrument,
        // so only a slot that says it is an empty instrument slot is accepted.
        const auto instrument = std::find_if(slotList.begin(), slotList.end(), [](const StripSlot& slot) {
            return isEmptyOf(slot, InsertionSlot::instrument);
        });
        if (instrument == slotList.end())
            throw InsertionError(InsertionError::Case::notInstrumentTrack);
        chosen = &*instrument;
    }
    if (verbose) {
        if (chosen->pluginName) {
            const QString line =
                QStringLiteral("Instrument chargé « %1 » : il va être remplacé").arg(*chosen->pluginName) +
                (midiControlledPolicy_.replacementAccepted() ? QStringLiteral(" (remplacement accepté).")
                                                             : QStringLiteral("."));
            // Replacing a loaded instrument is a warning, unless the insertion is for a capture or
            // the replacement has been accepted.
            log(insertionUnderWay_.forCapture() || midiControlledPolicy_.replacementAccepted() ? LogLevel::info
                                                                                               : LogLevel::warning,
                line);
        } else {
            log(LogLevel::info, QStringLiteral("Slot Instrument vide."));
        }
    }
    return Slot::from(*chosen, kind);
}

// Asks for an empty MIDI effect slot, then tries the instrument choice silently and turns its
// exception into false. The pointer from lastEmptyOf is only tested for null, as its list is a
// temporary.
bool LogicProDriver::isInstrumentStrip(const AXNode& strip) {
    if (!lastEmptyOf(stripSlots(strip), InsertionSlot::midiFX))
        return false;
    try {
        chooseSlot(strip, InsertionSlot::instrument, false, false);
        return true;
    } catch (const InsertionError&) {
        return false;
    }
}

// No value means the window, its frame, the selected strip or its MIDI effect slots could not be
// determined, which differs from an empty list, where no effect was found loaded.
std::optional<QStringList> LogicProDriver::loadedMIDIFXNames() {
    const auto window = projectWindow(app);
    const auto frame = window ? window->frame() : std::nullopt;
    if (!frame)
        return std::nullopt;
    const StripLocation location = strips_.selectedStrip(*window, *frame);
    if (!location.strip)
        return std::nullopt;
    const auto loaded = loadedMIDIEffectSlots(stripSlots(*location.strip));
    if (!loaded)
        return std::nullopt;
    QStringList names;
    // Each loaded slot gives one entry, even without a name, so positions in the result match the
    // slots.
    for (const StripSlot& slot : *loaded)
        names << slot.pluginName.value_or(QString());
    return names;
}

} // namespace orvane::logic
