// The label table: the texts of each LogicLabel in Logic's five interface languages, alternatives
// in the order callers take them. Fragments ("izquierd", "Eingangs", "plug") are matched by prefix,
// containment or whole word by the operation that uses them.

#include "LogicOrvane/driver/LogicLabel.h"

#include <vector>

namespace orvane::logic {

namespace {

// Rows are tied to labels by position alone: the nth row belongs to the nth LogicLabel::Value, and
// the name written before each row is only a comment. A new label needs its enum value, its entry
// in rawValues and its row here, all at the same place. Two swapped rows would keep the count
// right and silently give each label the other's texts.
std::vector<LogicLabelRow> makeRows() {
    using L = QStringList;
    // Each row lists its texts as English, French, German, Spanish, Italian, the order of
    // LogicLabelRow's fields. The first English text is also what primaryText() shows. An empty
    // list means the language adds no key, yet the label still matches through the others:
    // audioUnits has only English text and is found by it whatever Logic's language. A text
    // repeated in two languages adds no match key but does count in language(): "AU
    // MIDI-controlled Effects" stands under English and French, so it points to neither, and
    // removing the French copy would make it count as English.
    return {
        /* bypass */ {L{"bypass"}, L{"inactif"}, L{"Bypass"}, L{"bypass"}, L{"bypass"}},
        /* open */ {L{"open"}, L{"ouvrir"}, L{"öffnen"}, L{"abrir"}, L{"apri"}},
        /* list */ {L{"list"}, L{"liste"}, L{"Liste"}, L{"lista"}, L{"elenco", "lista"}},
        /* emptyAudioFXSlot */
        {L{"audio plug-in"}, L{"module audio"}, L{"Audio-Plug-in"}, L{"módulo de audio"}, L{"plug-in audio"}},
        /* emptyMIDIFXSlot */
        {L{"MIDI plug-in"}, L{"Module MIDI"}, L{"MIDI-Plug-in"}, L{"módulo MIDI"}, L{"plug-in MIDI"}},
        /* instrumentHint */ {L{"instrument"}, L{"instrument"}, L{"Instrument"}, L{"instrumento"}, L{"strumento"}},
        /* audioFXHint */
        {L{"audio fx", "audio effect"}, L{"effet audio", "effets audio"}, L{"Audio-FX", "Audio-Effekt", "Audioeffekt"},
         L{"efecto de audio", "efectos de audio"}, L{"effetto audio", "effetti audio"}},
        /* midiFXHint */
        {L{"midi fx", "midi effect"}, L{"effet midi", "effets midi"}, L{"MIDI-FX", "MIDI-Effekt"},
         L{"efecto midi", "efectos midi"}, L{"effetto midi", "effetti midi"}},
        /* slotWord */ {L{"slot"}, L{"emplacement"}, L{"Slot"}, L{"ranura"}, L{"slot"}},
        /* emptyWord */ {L{"empty"}, L{"vide"}, L{"leer"}, L{"vacío"}, L{"vuoto"}},
        /* inspector */ {L{"Inspector"}, L{"Inspecteur"}, L{"Inspektor"}, L{"Inspector"}, L{"Inspector"}},
        /* leftInspectorHelp */ {L{"left inspector"}, L{"gauche"}, L{"links"}, L{"izquierd"}, L{"sinistr"}},
        /* input */ {L{"input"}, L{"entrée"}, L{"Eingang"}, L{"entrada"}, L{"ingresso"}},
        /* inputSlotHelp */
        {L{"input slot"}, L{"emplacement d'entrée"}, L{"Eingangs"}, L{"ranura de entrada"},
         L{"slot di ingresso", "slot di input"}},
        /* inputFormat */
        {L{"input format"}, L{"format d'entrée", "format de l'entrée"}, L{"Eingangsformat"}, L{"formato de entrada"},
         L{"formato di ingresso", "formato d'ingresso"}},
        /* monoSide */
        {L{"left", "right"}, L{"gauche", "droite"}, L{"links", "rechts"}, L{"izquierda", "derecha"},
         L{"sinistra", "destra"}},
        /* stripControl */
        {L{"eq", "setting", "settings", "send", "sends", "output", "group", "automation", "pan", "volume", "mute",
           "solo"},
         L{"réglage", "réglages", "envoi", "envois", "sortie", "groupe", "automatisation"}, L{"Einstellung", "Ausgang"},
         L{"ajuste", "salida"}, L{"impostazioni", "uscita"}},
        /* menuArrow */ {L{"menu", "arrow", "popup"}, L{"flèche"}, L{"Pfeil"}, L{"flecha"}, L{"freccia"}},
        /* noPlugin */
        {L{"No Plug-in", "No Plugin"}, L{"Aucun module", "Aucun plug-in", "Aucun plugin", "Pas de module"},
         L{"Kein Plug-in", "Kein Plugin"}, L{"Ningún módulo", "Ningún plug-in", "Sin plug-in"},
         L{"Nessun plug-in", "Nessun modulo"}},
        /* noPluginNegation */ {L{"no"}, L{"aucun", "pas de", "sans"}, L{"kein"}, L{"ningún", "sin"}, L{"nessun"}},
        /* pluginWord */ {L{"plug"}, L{"module"}, L{"plug"}, L{"módulo"}, L{"modulo"}},
        /* legacyMenuAction */
        {L{"legacy"}, L{"ancien", "hérité", "obsolète"}, L{"veraltet", "alte"},
         L{"antiguo", "heredad", "legado", "obsolet"}, L{"precedent", "vecchi"}},
        /* legacySubmenu */
        {L{"Legacy"}, L{"Anciens modules", "Anciens", "Ancien", "Hérités", "Obsolètes"}, L{"Veraltet"},
         L{"Legado", "Heredados"}, L{"Precedenti", "Obsoleti"}},
        /* vintageEQCollection */
        {L{"Vintage EQ Collection"}, L{"Collection d'égaliseurs vintage", "Collection EQ vintage"}, L{}, L{}, L{}},
        /* audioUnits */ {L{"Audio Units"}, L{}, L{}, L{}, L{}},
        /* auInstruments */
        {L{"AU Instruments"}, L{"Instruments AU"}, L{"AU-Instrumente"}, L{"Instrumentos AU"}, L{"Strumenti AU"}},
        /* auGenerators */
        {L{"AU Generators"}, L{"Générateurs AU"}, L{"AU-Generatoren"}, L{"Generadores AU"}, L{"Generatori AU"}},
        /* auMIDIControlledEffects */
        {L{"AU MIDI-controlled Effects"}, L{"Effets MIDI AU contrôlés", "AU MIDI-controlled Effects"},
         L{"AU MIDI-gesteuerte Effekte"}, L{"Efectos AU controlados por MIDI"}, L{"Effetti AU controllati via MIDI"}},
        /* stereo */ {L{"Stereo"}, L{"Stéréo"}, L{"Stereo"}, L{"Estéreo"}, L{"Stereo"}},
        /* mono */ {L{"Mono"}, L{"Mono"}, L{"Mono"}, L{"Mono"}, L{"Mono"}},
        /* formatVariant */ {L{"surround", "dual", "5.1", "7.1", "quad", "lcr", "multi"}, L{}, L{}, L{}, L{}},
        /* externalInstrument */
        {L{"External Instrument"}, L{"Instrument externe"}, L{"Externes Instrument"}, L{"Instrumento externo"},
         L{"Strumento esterno"}},
        /* synthesizer */
        {L{"Synthesizer"}, L{"Synthétiseur"}, L{"Synthesizer"}, L{"Sintetizador"}, L{"Sintetizzatore"}},
        /* browser */
        {L{"Browser", "Library"}, L{"Navigateur", "Bibliothèque", "Explorateur"}, L{"Bibliothek"},
         L{"Biblioteca", "Navegador", "Explorador"}, L{"Libreria"}},
        /* tracks */ {L{"Tracks"}, L{"Pistes"}, L{"Spuren"}, L{"Pistas"}, L{"Tracce"}},
        /* mixer */ {L{"Mixer"}, L{"Table de mixage"}, L{"Mixer"}, L{"Mezclador"}, L{"Mixer"}},
        /* mixerView */
        {L{"Tracks", "Single", "All"}, L{"Pistes", "Simple", "Tout"}, L{"Spuren", "Einzeln", "Alle"},
         L{"Pistas", "Sencillo", "Todo"}, L{"Tracce", "Singolo", "Tutto"}},
        /* edit */ {L{"Edit"}, L{"Édition"}, L{"Bearbeiten"}, L{"Edición"}, L{"Modifica"}},
        /* undo */ {L{"Undo"}, L{"Annuler"}, L{"Widerrufen", "Rückgängig"}, L{"Deshacer"}, L{"Annulla"}},
        /* undoHistory */ {L{"history"}, L{"historique"}, L{"Verlauf"}, L{"historial"}, L{"cronologia"}},
        /* trackMenu */ {L{"Track"}, L{"Piste"}, L{"Spur"}, L{"Pista"}, L{"Traccia"}},
        /* newSoftwareInstrumentTrack */
        {L{"New Software Instrument Track"}, L{"Nouvelle piste d’instrument logiciel"},
         L{"Neue Spur für Software-Instrument"}, L{"Nueva pista de instrumento de software"},
         L{"Nuova traccia di strumento software"}},
        /* deleteTrack */
        {L{"Delete Track"}, L{"Supprimer la piste"}, L{"Spur löschen"}, L{"Eliminar pista"}, L{"Elimina traccia"}},
        /* windowMenu */ {L{"Window"}, L{"Fenêtre"}, L{"Fenster"}, L{"Ventana"}, L{"Finestra"}},
        /* openMainWindow */
        {L{"Open Main Window"}, L{"Ouvrir la fenêtre principale"}, L{"Hauptfenster öffnen"},
         L{"Abrir ventana principal"}, L{"Apri finestra principale"}},
    };
}

} // namespace

// The reference points into a table that lives until the process ends, so callers may keep it. The
// matching functions of LogicLabel all rest on this table, directly or through matchKeys(), which
// copies its keys once; the rows must therefore stay constant after they are built.
const LogicLabelRow& LogicLabel::row() const {
    // Built at the first call rather than at program start, so a static initializer elsewhere can
    // already use a label. The language guarantees that concurrent first calls build it once, the
    // others waiting until it is complete.
    static const std::vector<LogicLabelRow> rows = makeRows();
    // Catches a label added without a row, or a row without a label, in debug builds only. It
    // compares counts, so it says nothing about the order of the rows.
    Q_ASSERT(rows.size() == allCases.size());
    // The label's value is the index, which holds because the values start at 0 and have no gap:
    // list has value 2 and takes the third row. A default-constructed label is bypass and takes
    // the first.
    return rows[std::size_t(Value(*this))];
}

} // namespace orvane::logic
