/*
 * Pins the driver's label table from three sides: its raw contents, the normalised keys derived
 * from it, and the answers given when a title is compared with those keys. A title is reduced to a
 * key without case, accents, spaces or punctuation, then tested as a prefix, as a contained part,
 * word by word, or as a whole to name its language. The last test feeds in the simulated Logic's
 * own texts, so a wording changed on one side alone shows up here. The tests share no mutable
 * state and can run in any order.
 */
#include "LogicOrvane/driver/LogicLabel.h"
#include "sim/logic/LogicTexts.h"

#include <QSet>
#include <gtest/gtest.h>

using namespace orvane::logic;
using orvane::sim::logic::LogicTexts;

namespace {

// An unknown code gives nullopt, which the tables below also use for "no language", so the
// expected codes must be spelled exactly as the raw values.
std::optional<LogicLanguage> lang(const char* code) {
    return LogicLanguage::fromRaw(QString::fromLatin1(code));
}

TEST(LogicLabelTable, FortyFiveLabelsInTableOrderEachWithFiveLanguages) {
    // Stops the test here if the count is off, since front() and back() below need a table that is
    // not empty. Adding a label means changing this count and the one at the end of the test.
    ASSERT_EQ(LogicLabel::allCases.size(), 45u);
    EXPECT_EQ(LogicLabel(LogicLabel::allCases.front()).rawValue(), "bypass");
    EXPECT_EQ(LogicLabel(LogicLabel::allCases.back()).rawValue(), "openMainWindow");
    QSet<QString> names;
    for (const LogicLabel label : LogicLabel::allCases) {
        names.insert(label.rawValue());
        // Round trip: the raw name must lead back to the same label, which two labels with one
        // name could not both do.
        EXPECT_EQ(LogicLabel::fromRaw(label.rawValue()), label);
        // Only these labels leave languages without a text of their own.
        const QString empty = label == LogicLabel::vintageEQCollection                                ? "de es it"
                              : label == LogicLabel::audioUnits || label == LogicLabel::formatVariant ? "fr de es it"
                                                                                                      : "";
        // The list of empty languages is searched as a string: "de es it" contains "de" but not
        // "fr", so vintageEQCollection must have texts in English and French alone. English is in
        // none of the lists, so the primary text below can take the first English entry of any
        // label.
        for (const LogicLanguage language : LogicLanguage::allCases)
            EXPECT_EQ(label.row().texts(language).isEmpty(), empty.contains(language.rawValue()))
                << label.rawValue().toStdString() << " " << language.rawValue().toStdString();
        EXPECT_EQ(label.primaryText(), label.row().en.first());
    }
    // A set drops duplicates, so 45 entries here mean that no two labels share a raw name.
    EXPECT_EQ(names.size(), 45);
    // Raw names and language codes are matched with their exact case, unlike the texts, whose keys
    // ignore it.
    EXPECT_EQ(LogicLabel::fromRaw(u"Bypass"), std::nullopt);
    EXPECT_EQ(LogicLanguage::fromRaw(u"FR"), std::nullopt);
    EXPECT_EQ(LogicLanguage::fromRaw(u"pt"), std::nullopt);
}

TEST(LogicLabelTable, SpotChecksOfTheTexts) {
    // Whole lists are compared, so the order of the variants counts as well as their spelling. The
    // first English one matters most, as it becomes the primary text.
    EXPECT_EQ(LogicLabel(LogicLabel::list).row().it, (QStringList{"elenco", "lista"}));
    EXPECT_EQ(LogicLabel(LogicLabel::stripControl).row().en.size(), 12);
    EXPECT_EQ(LogicLabel(LogicLabel::noPlugin).row().fr,
              (QStringList{"Aucun module", "Aucun plug-in", "Aucun plugin", "Pas de module"}));
    EXPECT_EQ(LogicLabel(LogicLabel::undo).row().de, (QStringList{"Widerrufen", "Rückgängig"}));
    EXPECT_EQ(LogicLabel(LogicLabel::newSoftwareInstrumentTrack).row().fr.first(),
              QString::fromUtf8("Nouvelle piste d\u2019instrument logiciel"));
    EXPECT_EQ(LogicLabel(LogicLabel::inputSlotHelp).row().fr.first(), "emplacement d'entrée");
    EXPECT_EQ(LogicLabel(LogicLabel::mixerView).row().allTexts().size(), 15);
    // This label has a text in English alone, so a single key remains, with the space and the
    // capitals gone.
    EXPECT_EQ(LogicLabel(LogicLabel::audioUnits).matchKeys(), QStringList{"audiounits"});
}

TEST(LogicLabelTable, MatchKeysAreDistinctNonEmptyAndInFirstOccurrenceOrder) {
    EXPECT_EQ(LogicLabel(LogicLabel::noPlugin).matchKeys().first(), "noplugin");
    // Variants that differ only in spacing or hyphens fall together: the French "Aucun plug-in"
    // and "Aucun plugin" both become "aucunplugin", and such a key is kept once.
    EXPECT_EQ(LogicLabel(LogicLabel::noPlugin).matchKeys().count("noplugin"), 1);
    // Accents are folded before duplicates are dropped, so "Stéréo" adds nothing to "stereo",
    // while the Spanish "Estéreo" gives the second key.
    EXPECT_EQ(LogicLabel(LogicLabel::stereo).matchKeys(), (QStringList{"stereo", "estereo"}));
    EXPECT_EQ(LogicLabel(LogicLabel::mono).matchKeys(), QStringList{"mono"});
    EXPECT_EQ(LogicLabel(LogicLabel::formatVariant).matchKeys(),
              (QStringList{"surround", "dual", "51", "71", "quad", "lcr", "multi"}));
    // Both apostrophes give one key.
    EXPECT_EQ(LogicLabel(LogicLabel::newSoftwareInstrumentTrack).matchKeys()[1], "nouvellepistedinstrumentlogiciel");
    // Keys are distinct within one label, not across the table: "tracks" belongs to both of these
    // labels, so a key alone does not identify a label.
    EXPECT_TRUE(LogicLabel(LogicLabel::tracks).matchKeys().contains("tracks"));
    EXPECT_TRUE(LogicLabel(LogicLabel::mixerView).matchKeys().contains("tracks"));
    for (const LogicLabel label : LogicLabel::allCases) {
        const QStringList keys = label.matchKeys();
        EXPECT_EQ(QSet<QString>(keys.begin(), keys.end()).size(), keys.size()) << label.rawValue().toStdString();
        // An empty key would be a prefix of every title and contained in every title, so the label
        // would match anything.
        EXPECT_FALSE(keys.contains(QString()));
    }
}

// A language is named when the whole title's key belongs to that language and to no other. "TABLE
// de-mixage!" becomes "tabledemixage", which is French alone. "Stéréo" becomes "stereo", which
// several languages share, so the answer is none. "Audio Units" gives English because no other
// language has a text there. An absent title, or one such as " - " that leaves no letters, names
// nothing.
TEST(LogicLabelLanguage, OnlyALanguageOfItsOwnIsNamed) {
    const struct {
        LogicLabel label;
        std::optional<QString> text;
        const char* expected; // "" for none
    } cases[] = {
        {LogicLabel::mixer, "Mixer", ""},
        {LogicLabel::mixer, "Table de mixage", "fr"},
        {LogicLabel::mixer, "TABLE  de-mixage!", "fr"},
        {LogicLabel::mono, "Mono", ""},
        {LogicLabel::stereo, "Stéréo", ""},
        {LogicLabel::stereo, "Estéreo", "es"},
        {LogicLabel::audioUnits, "Audio Units", "en"},
        {LogicLabel::tracks, "Pistes", "fr"},
        {LogicLabel::tracks, "Pistas", "es"},
        {LogicLabel::edit, "Edicion", "es"},
        {LogicLabel::edit, "Editar", ""},
        {LogicLabel::edit, std::nullopt, ""},
        {LogicLabel::edit, " - ", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.label.language(c.text), *c.expected ? lang(c.expected) : std::nullopt)
            << c.label.rawValue().toStdString() << " " << c.text.value_or("(none)").toStdString();
}

// Prefix and containment work on the run-together key: "Tout annuler" becomes "toutannuler", which
// contains "annuler" but does not start with it. The word test splits the title first and wants
// one word equal to a key. "Plug-in" is therefore two words and matches pluginWord where "plugin"
// does not, and "audio fx" fails where "audiofx" matches. A title with nothing left after
// normalising matches in none of the three ways.
TEST(LogicLabelMatching, PrefixContainmentAndWholeWords) {
    enum Test { prefix, contained, word };
    const struct {
        Test test;
        LogicLabel label;
        std::optional<QString> title;
        bool expected;
    } cases[] = {
        {prefix, LogicLabel::undo, std::nullopt, false},
        {contained, LogicLabel::undo, std::nullopt, false},
        {prefix, LogicLabel::undo, " … ! ", false},
        {contained, LogicLabel::undo, "(-)", false},
        {prefix, LogicLabel::undo, "Annuler tout", true},
        {prefix, LogicLabel::undo, "Tout annuler", false},
        {contained, LogicLabel::undo, "Tout annuler", true},
        {contained, LogicLabel::undoHistory, "Afficher l'historique des annulations", true},
        {contained, LogicLabel::leftInspectorHelp, "Canal, inspector izquierda", true},
        {contained, LogicLabel::leftInspectorHelp, "right inspector", false},
        {prefix, LogicLabel::noPlugin, "no plug-in (vide)", true},
        {word, LogicLabel::menuArrow, "Slot 1 — popup", true},
        {word, LogicLabel::menuArrow, "Menus", false},
        {word, LogicLabel::pluginWord, "Audio Plug-in", true},
        {word, LogicLabel::pluginWord, "plugin", false},
        {word, LogicLabel::noPluginNegation, "Pas de module", false}, // "pas de" runs together as a key
        {word, LogicLabel::noPluginNegation, "Aucun module", true},
        {word, LogicLabel::audioFXHint, "audiofx slot", true},
        {word, LogicLabel::audioFXHint, "audio fx slot", false},
        {word, LogicLabel::stereo, "ESTÉREO", true},
        {word, LogicLabel::stereo, "", false},
    };
    for (const auto& c : cases) {
        // The word test takes a plain string, so an absent title can be passed to the other two
        // alone; the "" row covers the empty case for words.
        const bool result = c.test == prefix      ? c.label.isPrefix(c.title)
                            : c.test == contained ? c.label.isContained(c.title)
                                                  : c.label.isWord(c.title.value_or(QString()));
        EXPECT_EQ(result, c.expected) << c.test << " " << c.label.rawValue().toStdString() << " "
                                      << c.title.value_or("(none)").toStdString();
    }
}

// The simulated Logic's texts are written apart from the driver's table. Each text it shows for
// a label must be recognised, and name the language that owns it alone ("-": shared by several
// languages or not a whole text of the label, so none).
TEST(LogicLabelAgainstTheSimulatedLogic, EveryTextItShowsIsRecognisedInItsLanguage) {
    using Text = LogicTexts::Text;
    // The five columns follow the order of LogicLanguage::allCases, because the language's enum
    // value is the index into the split row. In the stereo row the Spanish column alone names a
    // language, in line with "Estéreo" above.
    const struct {
        Text text;
        LogicLabel label;
        const char* languages; // en fr de es it
    } pairs[] = {
        {Text::editMenu, LogicLabel::edit, "en fr de es it"},
        {Text::trackMenu, LogicLabel::trackMenu, "en fr de es it"},
        {Text::windowMenu, LogicLabel::windowMenu, "en fr de es it"},
        {Text::undo, LogicLabel::undo, "en fr de es it"},
        {Text::undoHistory, LogicLabel::undoHistory, "- - - - -"},
        {Text::newSoftwareInstrumentTrack, LogicLabel::newSoftwareInstrumentTrack, "en fr de es it"},
        {Text::deleteTrack, LogicLabel::deleteTrack, "en fr de es it"},
        {Text::openMainWindow, LogicLabel::openMainWindow, "en fr de es it"},
        {Text::tracks, LogicLabel::tracks, "en fr de es it"},
        {Text::library, LogicLabel::browser, "en fr de es it"},
        {Text::inspector, LogicLabel::inspector, "- fr de - -"},
        {Text::leftInspectorStrip, LogicLabel::leftInspectorHelp, "- - - - -"},
        {Text::emptyAudioFXSlot, LogicLabel::emptyAudioFXSlot, "- fr - es it"},
        {Text::emptyMIDIFXSlot, LogicLabel::emptyMIDIFXSlot, "- fr - es it"},
        {Text::instrumentSlot, LogicLabel::instrumentHint, "- - - es it"},
        {Text::list, LogicLabel::list, "en - - - it"},
        {Text::open, LogicLabel::open, "en fr de es it"},
        {Text::bypass, LogicLabel::bypass, "- fr - - -"},
        {Text::input, LogicLabel::input, "en fr de es it"},
        {Text::inputSlot, LogicLabel::inputSlotHelp, "en fr - es it"},
        {Text::inputFormat, LogicLabel::inputFormat, "en fr de es it"},
        {Text::stereo, LogicLabel::stereo, "- - - es -"},
        {Text::mono, LogicLabel::mono, "- - - - -"},
    };
    for (const auto& pair : pairs) {
        const QStringList expected = QString::fromLatin1(pair.languages).split(u' ');
        // A row with a column missing would make the indexing below read past the end of the list.
        ASSERT_EQ(expected.size(), 5);
        for (const LogicLanguage language : LogicLanguage::allCases) {
            const auto simulated = LogicTexts::language(language.rawValue());
            // The simulated side looks its language up by the same code; the optional is
            // dereferenced on the next line, so a missing one has to stop the test.
            ASSERT_TRUE(simulated);
            const QString shown = LogicTexts::text(pair.text, *simulated);
            SCOPED_TRACE(pair.label.rawValue().toStdString() + " « " + shown.toStdString() + " »");
            // Containment is required even in the "-" columns: a text that tells nothing about the
            // language must still lead to its label.
            EXPECT_TRUE(pair.label.isContained(shown));
            const QString& code = expected[qsizetype(language)];
            EXPECT_EQ(pair.label.language(shown), code == u"-" ? std::nullopt : std::optional(language));
        }
    }
}

} // namespace
