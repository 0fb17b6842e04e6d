/*
 * Turns an enumerator and a language into the words shown on screen, by plain lookup in constant
 * tables built into the program. Two tables share one layout: the enumerator's position picks the
 * row and the language's position picks the column, so the order of the enums in the header and
 * the order of the rows here must change together. A third, shorter table gives each language its
 * code and serves both directions. Nothing here keeps state or depends on call order, and the
 * texts come back with their %1 and %2 still in place for the caller to fill.
 */
#include "sim/logic/LogicTexts.h"

#include <array>

namespace orvane::sim::logic {

namespace {

// One row per text, in the order of LogicTexts::Text; columns en, fr, de, es, it.
using Row = std::array<const char*, 5>;

// Rows carry no key, so a text inserted in the middle of the enum needs its row at the same place,
// or the texts after it shift by one. Equal English words do not make a row redundant: "Record"
// stands once for the menu title (French "Enregistrement") and once for the item (French
// "Enregistrer"). Punctuation belongs to the text: "New…" ends in a single ellipsis character, and
// German puts a space before it. Translations must keep the same %1 and %2 as the English column,
// since callers fill them blindly.
constexpr Row rows[] = {
    {"Apple", "Apple", "Apple", "Apple", "Apple"},
    {"Logic Pro", "Logic Pro", "Logic Pro", "Logic Pro", "Logic Pro"},
    {"File", "Fichier", "Ablage", "Archivo", "Archivio"},
    {"Edit", "Édition", "Bearbeiten", "Edición", "Modifica"},
    {"Track", "Piste", "Spur", "Pista", "Traccia"},
    {"Navigate", "Naviguer", "Navigieren", "Navegar", "Naviga"},
    {"Record", "Enregistrement", "Aufnahme", "Grabación", "Registra"},
    {"Mix", "Mixage", "Mix", "Mezcla", "Mix"},
    {"View", "Présentation", "Darstellung", "Visualización", "Vista"},
    {"Window", "Fenêtre", "Fenster", "Ventana", "Finestra"},
    {"Help", "Aide", "Hilfe", "Ayuda", "Aiuto"},
    {"About This Mac", "À propos de ce Mac", "Über diesen Mac", "Acerca de este Mac", "Informazioni su questo Mac"},
    {"About Logic Pro", "À propos de Logic Pro", "Über Logic Pro", "Acerca de Logic Pro", "Informazioni su Logic Pro"},
    {"Quit Logic Pro", "Quitter Logic Pro", "Logic Pro beenden", "Salir de Logic Pro", "Esci da Logic Pro"},
    {"New…", "Nouveau…", "Neu …", "Nuevo…", "Nuovo…"},
    {"Open Recent", "Ouvrir un projet récent", "Benutzte Projekte öffnen", "Abrir recientes", "Apri recenti"},
    {"Save", "Enregistrer", "Sichern", "Guardar", "Salva"},
    {"Undo", "Annuler", "Widerrufen", "Deshacer", "Annulla"},
    {"Redo", "Rétablir", "Wiederholen", "Rehacer", "Ripeti"},
    {"Undo History", "Historique des annulations", "Widerrufen-Verlauf", "Historial de deshacer",
     "Cronologia annullamenti"},
    {"New Software Instrument Track", "Nouvelle piste d’instrument logiciel", "Neue Spur für Software-Instrument",
     "Nueva pista de instrumento de software", "Nuova traccia di strumento software"},
    {"Delete Track", "Supprimer la piste", "Spur löschen", "Eliminar pista", "Elimina traccia"},
    {"Go to Beginning", "Aller au début", "Zum Anfang", "Ir al principio", "Vai all’inizio"},
    {"Record", "Enregistrer", "Aufnehmen", "Grabar", "Registra"},
    {"Create Track Stack…", "Créer une pile de pistes…", "Spurstapel erstellen …", "Crear pila de pistas…",
     "Crea stack di tracce…"},
    {"Show Library", "Afficher la bibliothèque", "Bibliothek einblenden", "Mostrar biblioteca", "Mostra libreria"},
    {"Show Mixer", "Afficher la table de mixage", "Mixer einblenden", "Mostrar mezclador", "Mostra mixer"},
    {"Open Main Window", "Ouvrir la fenêtre principale", "Hauptfenster öffnen", "Abrir ventana principal",
     "Apri finestra principale"},
    {"Open Mixer", "Ouvrir la table de mixage", "Mixer öffnen", "Abrir mezclador", "Apri mixer"},
    {"Logic Pro Help", "Aide Logic Pro", "Logic Pro-Hilfe", "Ayuda de Logic Pro", "Aiuto di Logic Pro"},
    {"Other", "Autres", "Weitere", "Otros", "Altri"},
    {"More", "Plus", "Mehr", "Más", "Ancora"},
    {"Tracks", "Pistes", "Spuren", "Pistas", "Tracce"},
    {"Control Bar", "Barre de commandes", "Steuerungsleiste", "Barra de controles", "Barra di controllo"},
    {"Library", "Bibliothèque", "Bibliothek", "Biblioteca", "Libreria"},
    {"Inspector", "Inspecteur", "Inspektor", "Inspector", "Inspector"},
    {"Tracks area", "Zone Pistes", "Spurbereich", "Área de pistas", "Area tracce"},
    {"Mixer", "Table de mixage", "Mixer", "Mezclador", "Mixer"},
    {"Piano Roll", "Éditeur Piano Roll", "Pianorolle", "Editor de teclado", "Editor Piano Roll"},
    {"Region %1", "Région %1", "Region %1", "Región %1", "Regione %1"},
    {"Track %1 “%2”", "Piste %1 « %2 »", "Spur %1 „%2“", "Pista %1 “%2”", "Traccia %1 “%2”"},
    {"Mute", "Silence", "Stumm", "Silenciar", "Mute"},
    {"Solo", "Solo", "Solo", "Solo", "Solo"},
    {"Record Enable", "Activer l’enregistrement", "Aufnahme aktivieren", "Activar grabación", "Abilita registrazione"},
    {"Channel strip, left inspector", "Tranche de console, inspecteur gauche", "Kanalzug, Inspektor links",
     "Canal, inspector izquierdo", "Canale, inspector sinistro"},
    {"audio plug-in", "module audio", "Audio-Plug-in", "módulo de audio", "plug-in audio"},
    {"MIDI plug-in", "Module MIDI", "MIDI-Plug-in", "módulo MIDI", "plug-in MIDI"},
    {"Instrument", "Instrument", "Instrument", "Instrumento", "Strumento"},
    {"Audio FX slot", "Emplacement d’effet audio", "Slot für Audio-Effekt", "Ranura de efecto de audio",
     "Slot effetto audio"},
    {"MIDI FX slot", "Emplacement d’effet MIDI", "Slot für MIDI-Effekt", "Ranura de efecto MIDI", "Slot effetto MIDI"},
    {"Instrument slot", "Emplacement d’instrument", "Instrument-Slot", "Ranura de instrumento", "Slot strumento"},
    {"list", "liste", "Liste", "lista", "elenco"},
    {"open", "ouvrir", "öffnen", "abrir", "apri"},
    {"bypass", "inactif", "Bypass", "bypass", "bypass"},
    {"input", "entrée", "Eingang", "entrada", "ingresso"},
    {"input slot", "emplacement d'entrée", "Eingangsslot", "ranura de entrada", "slot di ingresso"},
    {"input format", "format d'entrée", "Eingangsformat", "formato de entrada", "formato di ingresso"},
    {"Stereo", "Stéréo", "Stereo", "Estéreo", "Stereo"},
    {"Mono", "Mono", "Mono", "Mono", "Mono"},
    {"OK", "OK", "OK", "Aceptar", "OK"},
    {"Cancel", "Annuler", "Abbrechen", "Cancelar", "Annulla"},
    {"The track “%1” contains regions. Do you want to delete it?",
     "La piste « %1 » contient des régions. Voulez-vous la supprimer ?",
     "Die Spur „%1“ enthält Regionen. Möchtest du sie löschen?", "La pista “%1” contiene pasajes. ¿Quieres eliminarla?",
     "La traccia “%1” contiene regioni. Vuoi eliminarla?"},
    {"Inst %1", "Inst %1", "Inst %1", "Instr %1", "Strum. %1"},
    {"Instrument %1", "Instrument %1", "Instrument %1", "Instrumento %1", "Strumento %1"},
};

// Enumerators count from 0, so the last one plus 1 is the number of texts, and a forgotten or
// doubled row stops the build. The check names the last enumerator itself: when a text is added
// after renamedTrackName, the new name must replace it here. Only the count is compared; two
// swapped rows still compile, and so does a row with fewer than five columns, whose remaining
// pointers would be null.
static_assert(std::size(rows) == size_t(LogicTexts::Text::renamedTrackName) + 1, "one row per text");

// Same columns as above, but indexed by MenuText, whose numbering starts again at 0; an enumerator
// of one enum means nothing in the other table. Titles that read the same in several languages are
// still written out in each column, because the lookup has no fallback to English. The arrow in
// "Mono->Stereo" is the two characters - and >, not an arrow sign.
constexpr Row menuRows[] = {
    {"Amps and Pedals", "Amplis et pédales", "Verstärker und Pedale", "Amplificadores y pedales",
     "Amplificatori e pedali"},
    {"Delay", "Délai", "Delay", "Retardo", "Ritardo"},
    {"Distortion", "Distorsion", "Verzerrung", "Distorsión", "Distorsione"},
    {"Dynamics", "Dynamique", "Dynamik", "Dinámica", "Dinamica"},
    {"EQ", "Égaliseur", "EQ", "Ecualizador", "Equalizzatore"},
    {"Filter", "Filtre", "Filter", "Filtro", "Filtri"},
    {"Imaging", "Imagerie", "Stereobild", "Imagen", "Immagine"},
    {"Metering", "Mesure", "Messung", "Medición", "Misurazione"},
    {"Modulation", "Modulation", "Modulation", "Modulación", "Modulazione"},
    {"Multi Effects", "Multi-effets", "Multieffekte", "Multiefectos", "Multieffetti"},
    {"Pitch", "Hauteur tonale", "Tonhöhe", "Tono", "Intonazione"},
    {"Reverb", "Réverbération", "Hall", "Reverberación", "Riverbero"},
    {"Specialized", "Spécialisé", "Spezial", "Especializado", "Specializzati"},
    {"Utility", "Utilitaire", "Dienstprogramm", "Utilidad", "Utilità"},
    {"Audio Units", "Audio Units", "Audio Units", "Audio Units", "Audio Units"},
    {"AU Instruments", "Instruments AU", "AU-Instrumente", "Instrumentos AU", "Strumenti AU"},
    {"AU Generators", "Générateurs AU", "AU-Generatoren", "Generadores AU", "Generatori AU"},
    {"AU MIDI-controlled Effects", "Effets MIDI AU contrôlés", "AU MIDI-gesteuerte Effekte",
     "Efectos AU controlados por MIDI", "Effetti AU controllati via MIDI"},
    {"Legacy", "Anciens modules", "Veraltet", "Legado", "Obsoleti"},
    {"No Plug-in", "Aucun module", "Kein Plug-in", "Ningún módulo", "Nessun plug-in"},
    {"Vintage EQ Collection", "Collection d'égaliseurs vintage", "Vintage EQ Collection", "Vintage EQ Collection",
     "Vintage EQ Collection"},
    {"Mono->Stereo", "Mono->Stéréo", "Mono->Stereo", "Mono->Estéreo", "Mono->Stereo"},
    {"5.1 (ITU 775)", "5.1 (ITU 775)", "5.1 (ITU 775)", "5.1 (ITU 775)", "5.1 (ITU 775)"},
    {"External Instrument", "Instrument externe", "Externes Instrument", "Instrumento externo", "Strumento esterno"},
    {"7.1 (ITU)", "7.1 (ITU)", "7.1 (ITU)", "7.1 (ITU)", "7.1 (ITU)"},
    {"Show Legacy Plug-in Menu", "Afficher le menu des modules hérités", "Menü mit veralteten Plug-ins zeigen",
     "Mostrar el menú de módulos antiguos", "Mostra il menu dei plug-in precedenti"},
};

// Counts the menu rows as the check above does, against legacyMenuAction, which therefore has to
// stay the last enumerator or be replaced here by the new last one.
static_assert(std::size(menuRows) == size_t(LogicTexts::MenuText::legacyMenuAction) + 1, "one row per menu text");

// Must follow the order of LogicTexts::Language, which is also the column order of both tables. A
// sixth language needs an entry here, an enumerator, a wider Row and a new column in every row;
// the size of this array is not checked against the enum.
constexpr const char* codes[] = {"en", "fr", "de", "es", "it"};

} // namespace

// Each call decodes a fresh QString, so callers can fill or change the result without touching the
// table.
QString LogicTexts::text(Text text, Language language) {
    // For fileMenu in German the indexes are row 2 and column 2, which gives "Ablage". There is no
    // range check, so both values must be real enumerators and not numbers cast from outside. The
    // literals hold accents and typographic quotes, hence UTF-8 and not Latin-1.
    return QString::fromUtf8(rows[size_t(text)][size_t(language)]);
}

// Kept apart from text() so that the type of the argument selects the table and the two enums
// cannot be mixed up by accident.
QString LogicTexts::menuText(MenuText text, Language language) {
    // For reverb in German this reads row 11, column 2: "Hall".
    return QString::fromUtf8(menuRows[size_t(text)][size_t(language)]);
}

QString LogicTexts::code(Language language) {
    // Latin-1 is enough here, as the codes are plain ASCII.
    return QString::fromLatin1(codes[size_t(language)]);
}

// The inverse of code(): for each language, language(code(x)) gives x again.
std::optional<LogicTexts::Language> LogicTexts::language(const QString& code) {
    // The position found is the enumerator's value: "de" matches at index 2, which is
    // Language::de. That makes the cast valid as long as the codes keep the enum's order.
    for (size_t index = 0; index < std::size(codes); ++index)
        if (code == QLatin1String(codes[index]))
            return Language(index);
    // "EN", "fr-CA" and an empty string all end here, since neither case nor a region suffix is
    // stripped. The caller has to choose what an unknown code means.
    return std::nullopt;
}

} // namespace orvane::sim::logic
