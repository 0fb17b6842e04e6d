// Where a MIDI-controlled effect (an Audio Unit of type "aumf") goes: Logic offers it in the
// Instrument slot and, on some tracks, in the Audio FX menu. A loaded instrument is never removed
// without the user's consent; what the Instrument slot shows is told apart by the library's names.

#include "LogicOrvane/driver/InsertionRoad.h"

#include "LogicOrvane/driver/InsertionError.h"
#include "LogicOrvane/driver/LogicNames.h"
#include "LogicOrvane/driver/LogicProDriver.h"
#include "LogicOrvane/driver/StripSlots.h"
#include "OrvaneCore/model/TextNormalization.h"

#include <QScopeGuard>

#include <algorithm>

namespace orvane::logic {

// The first list holds the MIDI-controlled effects, the second the instruments and generators;
// other types are left out. Without a library provider both are empty, so
// isMIDIControlledEffectName answers false and whatever fills the slot is treated as an instrument
// that needs consent.
std::pair<QStringList, QStringList> InsertionRoad::libraryNamesForInstrumentSlot() {
    return session_.onMainThread([this] {
        std::pair<QStringList, QStringList> names;
        if (!session_.services().libraryPlugins)
            return names;
        for (const AudioPlugin& plugin : session_.services().libraryPlugins()) {
            const PluginType type = plugin.effectiveType();
            if (type == PluginType::musicEffect)
                names.first << plugin.name;
            else if (type == PluginType::instrument || type == PluginType::generator)
                names.second << plugin.name;
        }
        return names;
    });
}

bool InsertionRoad::isMIDIControlledEffectName(const QString& name) {
    const auto [effects, instruments] = libraryNamesForInstrumentSlot();
    const QString key = alphanumericKey(name);
    // An exact match of keys settles the question even if an instrument has a similar name. The
    // empty key is kept out, or an unreadable name would equal any library name whose key is empty
    // too.
    if (!key.isEmpty() && std::any_of(effects.cbegin(), effects.cend(),
                                      [&](const QString& effect) { return alphanumericKey(effect) == key; }))
        return true;
    const auto matches = [&](const QStringList& names) {
        return std::any_of(names.cbegin(), names.cend(),
                           [&](const QString& other) { return namesLooselyMatch(name, other); });
    };
    if (!matches(effects))
        return false;
    // In doubt the name counts as an instrument, the cautious side: the user may be asked once too
    // often, but an instrument is not replaced unasked.
    if (matches(instruments)) {
        context_.log(LogLevel::info,
                     QStringLiteral("Slot Instrument « %1 » : nom raccourci commun à un instrument et à un "
                                    "effet MIDI-contrôlé, considéré comme un instrument.")
                         .arg(name));
        return false;
    }
    return true;
}

QString InsertionRoad::insertMIDIControlledEffect(const InsertionRequest& request,
                                                  const std::optional<NewTrackTarget>& target) {
    // The policy lasts exactly as long as this call. The nested pass runs inside it and sees the
    // decision, and it is cleared on exceptions too, including an InstrumentTrackNeeded on its way
    // to insert.
    const auto endOfPolicy = qScopeGuard([this] { midiControlledPolicy_.end(); });
    const QString& name = request.pluginName;
    context_.app.setAttribute(QStringLiteral("AXFrontmost"), platform::ax::Value::boolean(true));
    const AXNode strip = windows_.safeStrip(windows_.findInsertionWindow(false));
    const QString described = strip.stringAttribute(QStringLiteral("AXDescription")).value_or(QString());
    const QString track = described.isEmpty() ? QStringLiteral("?") : described;

    // A failure to read the Instrument slot means the track has none.
    std::optional<QString> content;
    // `content` ends in one of three states: absent when the track is a Drum Machine Designer
    // stack or has no readable Instrument slot, empty when the slot is free, otherwise the name
    // shown in it.
    if (!drumMachineDesignerSlot(session_.stripSlots(strip))) {
        try {
            content = session_.chooseSlot(strip, InsertionSlot::instrument, false, false).content;
        } catch (const InsertionError&) {
        }
    }
    // Set only when the slot holds something that is not a known MIDI-controlled effect. This is
    // the value that makes consent necessary.
    const std::optional<QString> instrument =
        content && !content->isEmpty() && !isMIDIControlledEffectName(*content) ? content : std::nullopt;

    // Retyped as an ordinary effect, the request takes the normal Audio FX path and does not come
    // back here.
    const auto asEffect = [&] { return insertIntoSelectedStrip(request.withType(PluginType::effect), target); };
    const auto inInstrumentSlot = [&] {
        // The decision must be recorded before the pass starts, along with the forced slot.
        // Otherwise insertIntoSelectedStrip would send the request straight back to this method.
        midiControlledPolicy_.decideInstrumentSlot();
        InsertionRequest decided = request;
        decided.forcedSlot = InsertionSlot::instrument;
        return insertIntoSelectedStrip(decided, target);
    };
    // Must be called only with `instrument` set, as it is dereferenced throughout. A refusal
    // throws before anything is pressed, and an acceptance is recorded in the policy before the
    // pass begins.
    const auto askToReplace = [&] {
        if (!session_.confirmInstrumentReplacement(track, *instrument, name))
            throw InsertionError::cancelledByUser(
                QStringLiteral("Insertion annulée à votre demande : l'instrument « %1 "
                               "» de la piste « %2 » est conservé ; rien n'a été "
                               "inséré.")
                    .arg(*instrument, track));
        context_.log(LogLevel::info, QStringLiteral("Remplacement de l'instrument « %1 » accepté.").arg(*instrument));
        midiControlledPolicy_.acceptReplacement();
        context_.log(LogLevel::info,
                     QStringLiteral("« %1 » (effet MIDI-contrôlé) → slot Instrument : remplacement de « %2 » "
                                    "accepté.")
                         .arg(name, *instrument));
        return inInstrumentSlot();
    };
    const auto toInstrumentSlot = [&](const QString& reason) {
        context_.log(LogLevel::info,
                     QStringLiteral("« %1 » (effet MIDI-contrôlé) → slot Instrument : %2.").arg(name, reason));
        return inInstrumentSlot();
    };
    const auto afterLastEffect = [&](const QString& reason) {
        context_.log(LogLevel::info,
                     QStringLiteral("« %1 » (effet MIDI-contrôlé) → slot Audio FX, après le dernier effet chargé : %2.")
                         .arg(name, reason));
    };

    // An explicit Audio FX choice has no fallback: if the effect is missing from that menu, the
    // error goes to the caller and the Instrument slot is not tried.
    if (request.forcedSlot == InsertionSlot::audioFX) {
        afterLastEffect(QStringLiteral("choix du clic droit"));
        return asEffect();
    }
    if (request.forcedSlot == InsertionSlot::instrument) {
        if (instrument) {
            context_.log(LogLevel::info,
                         QStringLiteral("« %1 » : slot Instrument demandé au clic droit. Confirmation demandée "
                                        "avant de remplacer l'instrument « %2 »…")
                             .arg(name, *instrument));
            return askToReplace();
        }
        // The three reasons follow the three states left once a real instrument is ruled out: no
        // slot, an empty slot, or one holding another MIDI-controlled effect. With no slot, the
        // pass may end in the offer of a new track.
        return toInstrumentSlot(!content ? QStringLiteral("choix du clic droit")
                                : content->isEmpty()
                                    ? QStringLiteral("choix du clic droit (slot Instrument vide)")
                                    : QStringLiteral("choix du clic droit (slot Instrument occupé par l'effet "
                                                     "MIDI-contrôlé « %1 »)")
                                          .arg(*content));
    }
    if (content && content->isEmpty())
        return toInstrumentSlot(QStringLiteral("slot Instrument vide"));
    // Replacing another MIDI-controlled effect needs no question, since no instrument is lost.
    if (content && !instrument)
        return toInstrumentSlot(
            QStringLiteral("le slot Instrument contient déjà l'effet MIDI-contrôlé « %1 »").arg(*content));
    // Two situations remain: a loaded instrument, or no usable Instrument slot. Both try the Audio
    // FX menu first, which leaves the track's instrument alone.
    afterLastEffect(instrument ? QStringLiteral("la piste « %1 » a l'instrument « %2 », qui n'est jamais retiré sans "
                                                "accord")
                                     .arg(track, *instrument)
                               : QStringLiteral("la piste « %1 » n'a pas de slot Instrument (piste audio, aux, sortie "
                                                "ou pile)")
                                     .arg(track));
    try {
        return asEffect();
    } catch (const InsertionError& error) {
        // Only the absence from the menu leads to the Instrument slot; any other failure ends the
        // insertion.
        if (!LogicProDriver::isMissingFromMenu(error))
            throw;
    }
    context_.log(LogLevel::info, QStringLiteral("« %1 » absent du menu Audio FX de Logic.").arg(name));
    // Here the track has no Instrument slot, so this pass can raise InstrumentTrackNeeded and lead
    // insert to a new track. With an instrument loaded, the user is asked instead.
    if (!instrument)
        return toInstrumentSlot(QStringLiteral("absent du menu Audio FX"));
    context_.log(LogLevel::info,
                 QStringLiteral("« %1 » : absent du menu Audio FX. Confirmation demandée avant de remplacer "
                                "l'instrument « %2 »…")
                     .arg(name, *instrument));
    return askToReplace();
}

} // namespace orvane::logic
