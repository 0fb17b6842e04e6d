#pragma once
// The driver's one vocabulary of Logic's interface: each label is a word the driver looks for in
// titles, descriptions and help texts, with its texts in the five languages (LogicLabels.cpp).
// Every comparison goes through alphanumericKey, so case, accents, spacing and punctuation never
// count. Pure functions of constant tables; any thread.

#include "LogicOrvane/driver/LogicLabelRow.h"
#include "LogicOrvane/driver/LogicLanguage.h"
#include "platform/CaseWithRawValue.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace orvane::logic {

class LogicLabel : public platform::CaseWithRawValue<LogicLabel> {
public:
    enum Value : std::uint8_t {
        bypass,
        open,
        list,
        emptyAudioFXSlot,
        emptyMIDIFXSlot,
        instrumentHint,
        audioFXHint,
        midiFXHint,
        slotWord,
        emptyWord,
        inspector,
        leftInspectorHelp,
        input,
        inputSlotHelp,
        inputFormat,
        monoSide,
        stripControl,
        menuArrow,
        noPlugin,
        noPluginNegation,
        pluginWord,
        legacyMenuAction,
        legacySubmenu,
        vintageEQCollection,
        audioUnits,
        auInstruments,
        auGenerators,
        auMIDIControlledEffects,
        stereo,
        mono,
        formatVariant,
        externalInstrument,
        synthesizer,
        browser,
        tracks,
        mixer,
        mixerView,
        edit,
        undo,
        undoHistory,
        trackMenu,
        newSoftwareInstrumentTrack,
        deleteTrack,
        windowMenu,
        openMainWindow,
    };
    // Every case in the order declared; the values run from 0 without a gap.
    static constexpr std::array<Value, openMainWindow + 1> allCases = [] {
        std::array<Value, openMainWindow + 1> cases{};
        for (std::size_t index = 0; index < cases.size(); ++index)
            cases[index] = Value(index);
        return cases;
    }();
    // The case names, also the names shown in diagnostics; fromRaw() accepts exactly these.
    static constexpr std::array<const char*, allCases.size()> rawValues = {
        "bypass",
        "open",
        "list",
        "emptyAudioFXSlot",
        "emptyMIDIFXSlot",
        "instrumentHint",
        "audioFXHint",
        "midiFXHint",
        "slotWord",
        "emptyWord",
        "inspector",
        "leftInspectorHelp",
        "input",
        "inputSlotHelp",
        "inputFormat",
        "monoSide",
        "stripControl",
        "menuArrow",
        "noPlugin",
        "noPluginNegation",
        "pluginWord",
        "legacyMenuAction",
        "legacySubmenu",
        "vintageEQCollection",
        "audioUnits",
        "auInstruments",
        "auGenerators",
        "auMIDIControlledEffects",
        "stereo",
        "mono",
        "formatVariant",
        "externalInstrument",
        "synthesizer",
        "browser",
        "tracks",
        "mixer",
        "mixerView",
        "edit",
        "undo",
        "undoHistory",
        "trackMenu",
        "newSoftwareInstrumentTrack",
        "deleteTrack",
        "windowMenu",
        "openMainWindow",
    };

    constexpr LogicLabel(Value value = bypass) : value_(value) {}
    constexpr operator Value() const { return value_; }

    // The label's row of the table.
    const LogicLabelRow& row() const;
    // The first English text, or the case name when there is none: one text standing for the
    // label in a message.
    QString primaryText() const;
    // The distinct non-empty keys of the row's texts in the language order, first occurrence
    // first; built once per process.
    const QStringList& matchKeys() const;

    // The title's key begins with one of the match keys; false for no title or an empty key.
    bool isPrefix(const std::optional<QString>& title) const;
    // The title's key contains one of the match keys; false for no title or an empty key.
    bool isContained(const std::optional<QString>& title) const;
    // One match key is a whole word of the title (alphanumericWords).
    bool isWord(const QString& title) const;
    // The languages in which the label has a text of the same key as `text`, in the language
    // order; none for an empty key.
    QList<LogicLanguage> languages(const QString& text) const;
    // The one language in which the label has a text of the same key as `text`; none when no
    // language or several have one, or for no text or an empty key.
    std::optional<LogicLanguage> language(const std::optional<QString>& text) const;

private:
    Value value_;
};

} // namespace orvane::logic
