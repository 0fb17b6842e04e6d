// The Logic driver's name rules and constant tables, as tables of cases.

#include "LogicOrvane/driver/LogicNames.h"
#include "OrvaneCore/model/TextNormalization.h"

#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::logic;

namespace {

std::optional<qsizetype> none = std::nullopt;

TEST(LogicNames, StrippingParenthesesAndNameWords) {
    // Removing a group in the middle leaves one space, not two. An opening parenthesis that is
    // never closed stays as text, and the ends lose spaces and tabs but keep a newline.
    const struct {
        const char* text;
        const char* stripped;
    } strips[] = {
        {"EQ (Stereo) Pro", "EQ Pro"},
        {"Compressor (Stereo)", "Compressor"},
        {"Tape Delay (m->s) (5.1)", "Tape Delay"},
        {"Tape Delay (m->s", "Tape Delay (m->s"},
        {"\t ChromaVerb (Stereo) \t", "ChromaVerb"},
        {"Line\n", "Line\n"},
    };
    for (const auto& c : strips)
        EXPECT_EQ(strippingParentheses(QString::fromUtf8(c.text)), QString::fromUtf8(c.stripped)) << c.text;
    // The key without parentheses is the key of the stripped text, however the parentheses fall.
    for (const char* text : {"5.1 (ITU 775)", "EQ (Stereo) Pro", "a (b (c) d) e", "x) y (z", "(all)", "A(b)C(d)E",
                             "Tape Delay (m->s) (5.1)", "Égaliseur (Stéréo) Pro", "plain"}) {
        const QString name = QString::fromUtf8(text);
        // The second argument is the key already computed for the same name, so the two must be
        // passed as a pair. The texts cover nested, unbalanced and adjoining parentheses, and
        // "(all)", where nothing is left once the group is removed.
        EXPECT_EQ(keyWithoutParentheses(name, alphanumericKey(name)), alphanumericKey(strippingParentheses(name)))
            << text;
    }

    // Words come out in lower case, without accents, and split at hyphens as well as at runs of
    // spaces. What stands in parentheses is left out unless the second argument is true.
    EXPECT_EQ(nameWords("Vintage-EQ Collection"), QStringList({"vintage", "eq", "collection"}));
    EXPECT_EQ(nameWords("ChromaVerb (Stereo)"), QStringList{"chromaverb"});
    EXPECT_EQ(nameWords("ChromaVerb (Stereo)", true), QStringList({"chromaverb", "stereo"}));
    EXPECT_EQ(nameWords(QString::fromUtf8("Égaliseur  Vintage")), QStringList({"egaliseur", "vintage"}));
}

TEST(LogicNames, BestNameMatchTriesEqualKeysThenKeysWithoutParenthesesThenPrefixes) {
    // The passes run over the whole list one after the other, so a better kind of match further
    // down wins. For "Compressor", the equal key at index 2 beats the prefix "Comp" at index 1;
    // without it "Comp" is taken. A prefix counts in both directions, while "Multi Compressor"
    // merely contains the name and does not match. A name whose key is empty finds nothing, not
    // even itself.
    const struct {
        const char* name;
        QStringList candidates;
        std::optional<qsizetype> found;
    } cases[] = {
        // The stripped key of the first equals the name's, before the prefix of the second.
        {"ChromaVerb", {"Chroma Verb (Stereo)", "ChromaVerb Pro"}, 0},
        {"Compressor (Stereo)", {"Compressor"}, 0},
        {"Compressor", {"Multi Compressor", "Comp", "Compressor"}, 2},
        {"Compressor", {"Multi Compressor", "Comp"}, 1},
        {"Comp", {"Multi Compressor", "Compressor"}, 1},
        {"!!", {"", "!!"}, none},
        {"", {""}, none},
        {"Phaser", {"Channel EQ"}, none},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(bestNameMatchIndex(c.name, c.candidates), c.found) << c.name;
        // The same cases go through the overload taking keys computed beforehand, which must give
        // the same index as the plain list.
        EXPECT_EQ(bestNameMatchIndex(c.name, NameKeys(c.candidates)), c.found) << c.name;
    }
}

TEST(LogicNames, BestWordMatchScoresSharedWords) {
    // "Vintage Tube EQ Pro" shares two words with the first candidate and three with the second,
    // so index 1 wins. Two shared words are enough for a name of two words, but "Space Designer
    // Hall" does not accept "Space Designer Room", whose third word is unrelated. A name wholly in
    // parentheses finds nothing, although the candidate is the same word.
    const struct {
        const char* name;
        QStringList candidates;
        std::optional<qsizetype> found;
    } cases[] = {
        // One word: only a candidate of two or more words all among the name's could pass.
        {"ChromaVerb", {"ChromaVerb", "Chromaverb"}, none},
        {"Vintage Tube EQ Pro", {"Vintage Tube", "Vintage Tube EQ"}, 1},
        // Equal scores: the shorter text.
        {"Vintage Tube", {"Vintage Tube Equalizer X", "Vintage Tube EQ"}, 1},
        // Equal scores and lengths: the earlier.
        {"Vintage Tube", {"Vintage Tube AA", "Vintage Tube BB"}, 0},
        // Three words: the third must be related to a full word of two characters or more.
        {"Space Designer Hall", {"Space Designer (Hall)"}, 0},
        {"Space Designer Hall", {"Space Designer Room"}, none},
        // The set test: every significant word present, in any order.
        {"Designer Space", {"Space Designer"}, 0},
        // The subset test: the candidate's words all among the name's.
        {"Tube EQ Vintage", {"Vintage Tube"}, 0},
        {"(Stereo)", {"Stereo"}, none},
        {"Delay", {""}, none},
    };
    for (const auto& c : cases)
        EXPECT_EQ(bestWordMatchIndex(c.name, c.candidates), c.found) << c.name;
}

TEST(LogicNames, LooseMatchesAndSmallRules) {
    // The order of the arguments matters: the first may abbreviate the second, but not the
    // reverse. "CVrb" passes because its letters occur in that order in "ChromaVerb"; "VrbC" has
    // them out of order. "CE" also occurs in order in "Channel EQ" and is refused, whereas "EQ"
    // passes as a whole word of it. An empty second name matches nothing here.
    const struct {
        const char* first;
        const char* second;
        bool matches;
    } loose[] = {
        {"ChrVrb", "ChromaVerb", true}, {"ChromaVerb", "ChrVrb", false}, {"EQ", "Channel EQ", true},
        {"CE", "Channel EQ", false},    {"C", "Channel EQ", false},      {"Chan", "", false},
        {"Channel EQ", "EQ", true},     {"CVrb", "ChromaVerb", true},    {"VrbC", "ChromaVerb", false},
    };
    for (const auto& c : loose)
        EXPECT_EQ(namesLooselyMatch(c.first, c.second), c.matches) << c.first << " / " << c.second;

    // Among the readable pairs it is the number after the arrow that decides: 3 or more is
    // surround, 2 is not, whatever stands before it. A sign is accepted but a leading space is
    // not. The twenty-digit number exceeds 64 bits and makes the text unreadable, while the
    // smallest signed 64-bit value is still read.
    const struct {
        const char* text;
        bool surround;
    } configs[] = {
        {"5->6", true},
        {"+2->3", true},
        {"6->6", true},
        {"1->3", true},
        {"2->2", false},
        {"1->2", false},
        {"m->s", false},
        {"5.1", false},
        {"5->", false},
        {"3", false},
        {" 5->6", false},
        {"99999999999999999999->3", false},
        {"-9223372036854775808->3", true},
    };
    for (const auto& c : configs)
        EXPECT_EQ(isSurroundChannelConfig(c.text), c.surround) << c.text;

    // The external instrument is recognised in English and French and when shortened, down to
    // "Exte"; "Ext" alone is too short. "Gain" has to be the whole name, so "Gains" fails.
    const struct {
        const char* name;
        bool utility;
    } utilities[] = {
        {"Gain", true},
        {"External Instrument (Stereo)", true},
        {"Instrument externe", true},
        {"Exte", true},
        {"Ext. Inst", true},
        {"Ext", false},
        {"Gains", false},
        {"", false},
        {"Channel EQ", false},
    };
    for (const auto& c : utilities)
        EXPECT_EQ(isStereoUtilityName(QString::fromUtf8(c.name)), c.utility) << c.name;

    // hasKey must answer as if the full key had been built and compared. The 32 pairs include
    // empty text, accents, a text that stops early and one that runs past the key. For "ß" the
    // test fixes no folding, just that both ways agree.
    for (const char* text : {"Channel EQ", "channel-eq!", "Channel EQ 2", "Chan", "", "Égaliseur", "EGALISEUR", "ß"})
        for (const char* key : {"channeleq", "egaliseur", "", "ss"})
            EXPECT_EQ(hasKey(QString::fromUtf8(text), QString::fromUtf8(key)),
                      alphanumericKey(QString::fromUtf8(text)) == QString::fromUtf8(key))
                << text << " / " << key;

    // The first list is the later state and the second the earlier one. Order and repeats are
    // kept: "A" is returned twice.
    EXPECT_EQ(addedNames({"A", "B", "A", "C"}, {"C"}), QStringList({"A", "B", "A"}));
    EXPECT_TRUE(sameTrackName("Inst 3", "Instrument 3"));
    EXPECT_TRUE(sameTrackName("Basse", "Basse"));
    EXPECT_FALSE(sameTrackName("Inst 3", "Audio 3"));
}

TEST(LogicNames, TablesHoldEveryLanguageAndAlias) {
    // The tables hold normalised keys, so a title has to go through alphanumericKey before it is
    // looked up; accents and spaces would otherwise miss.
    for (const char* title : {"Audio Units", "Instruments AU", "AU-Generatoren", "Effets MIDI AU contrôlés"})
        EXPECT_TRUE(auSubmenuTitleKeys().contains(alphanumericKey(QString::fromUtf8(title)))) << title;
    EXPECT_EQ(auSubmenuTitleKeys().first(), "audiounits");
    const QStringList& names = nativePluginNamesWithAliases();
    // An alias directly follows the name it belongs to, so two entries read from the index of "ES
    // P" give the pair.
    EXPECT_EQ(names.mid(names.indexOf("ES P"), 2), QStringList({"ES P", "ES P (Polyphonic Synth)"}));
    EXPECT_EQ(names.first(), "Amp Designer");
    for (const char* title : {"EQ", "Égaliseur", "Réverbération", "Hall", "Utilità"})
        EXPECT_TRUE(categoryTitleKeys().contains(alphanumericKey(QString::fromUtf8(title)))) << title;
    // An empty key in this table would make a title without letters or digits pass for a category.
    EXPECT_FALSE(categoryTitleKeys().contains(QString()));

    // The quick test agrees with the match itself.
    for (const char* title : {"Channel EQ", "ES P (Polyphonic Synth)", "Studio", "Vintage EQ Collection", "Chroma",
                              "ChromaVerb Pro", "Acme Verb", "Space Designer (Hall)", "", "Maker 001", "M1 Effect 2",
                              "Collection d'égaliseurs vintage", "Égaliseur", "ES"})
        EXPECT_EQ(isNativePluginName(QString::fromUtf8(title)),
                  bestNameMatchIndex(QString::fromUtf8(title), nativePluginNamesWithAliases()).has_value())
            << title;
    // Every catalogue name lengthened, shortened and changed in its last letter, so that native keys
    // that begin the title sort just below it, among others that do not.
    for (const QString& name : names) {
        // For "ES P" this gives "ES P Pro", "ES Ps", "ES ", "ES ~", "ES a", "ES z" and "Ez". The
        // expected answer is computed by bestNameMatchIndex each time, so the loop needs no list
        // of which variants are native.
        for (const QString& title : {name + " Pro", name + "s", name.chopped(1), name.chopped(1) + u'~',
                                     name.chopped(1) + u'a', name.chopped(1) + u'z', name.left(1) + u'z'})
            EXPECT_EQ(isNativePluginName(title), bestNameMatchIndex(title, names).has_value()) << title.toStdString();
    }
}

} // namespace
