#pragma once
// The texts of Logic Pro's interface in the five languages the simulated Logic speaks. This is
// the simulator's own table, written apart from the driver's, so that a typo on either side shows
// as a mismatch instead of agreeing with itself.

#include <QString>

#include <optional>

namespace orvane::sim::logic {

class LogicTexts {
public:
    enum class Language { en, fr, de, es, it };

    enum class Text {
        // Menu bar titles, in the bar's order.
        appleMenu,
        logicProMenu,
        fileMenu,
        editMenu,
        trackMenu,
        navigateMenu,
        recordMenu,
        mixMenu,
        viewMenu,
        windowMenu,
        helpMenu,
        // Menu items.
        aboutThisMac,
        aboutLogicPro,
        quitLogicPro,
        newProject,
        openRecent,
        save,
        undo,
        redo,
        undoHistory,
        newSoftwareInstrumentTrack,
        deleteTrack,
        goToBeginning,
        recordItem,
        createTrackStack,
        showLibrary,
        showMixer,
        openMainWindow,
        openMixer,
        logicProHelp,
        // Submenus of the nested menu layout.
        otherCommands,
        moreCommands,
        // Windows and panes.
        tracks,
        controlBar,
        library,
        inspector,
        tracksArea,
        mixer,
        // The Piano Roll editor below the tracks, and region %1 of a track's lane.
        pianoRoll,
        region,
        // The header of track %1 named %2.
        trackHeader,
        mute,
        solo,
        recordEnable,
        // Channel strips.
        leftInspectorStrip,
        emptyAudioFXSlot,
        emptyMIDIFXSlot,
        instrumentSlot,
        // The help of the empty slots, in the look that words them by help only.
        audioFXSlotHelp,
        midiFXSlotHelp,
        instrumentSlotHelp,
        list,
        open,
        bypass,
        input,
        inputSlot,
        inputFormat,
        stereo,
        mono,
        // Dialogs.
        ok,
        cancel,
        // The question before deleting track %1 that holds regions.
        deleteTrackQuestion,
        // A new software-instrument track numbered %1, and the longer name Logic may give it later.
        newTrackName,
        renamedTrackName,
    };

    static QString text(Text text, Language language);

    // The titles of the slots' plug-in menus: the effect categories in Logic's order, then the
    // other submenus and items.
    enum class MenuText {
        ampsAndPedals,
        delay,
        distortion,
        dynamics,
        eq,
        filter,
        imaging,
        metering,
        modulation,
        multiEffects,
        pitch,
        reverb,
        specialized,
        utility,
        audioUnits,
        auInstruments,
        auGenerators,
        auMIDIControlledEffects,
        legacy,
        noPlugin,
        vintageEQCollection,
        monoToStereo,
        surround,
        externalInstrument,
        surround71,
        // The first line of the slots' custom action that opens the legacy menu.
        legacyMenuAction,
    };
    static QString menuText(MenuText text, Language language);
    // The code "en", "fr", "de", "es" or "it", and back (exact, lower case).
    static QString code(Language language);
    static std::optional<Language> language(const QString& code);
};

} // namespace orvane::sim::logic
