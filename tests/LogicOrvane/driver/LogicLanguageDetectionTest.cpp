/*
 * Follows the detection of Logic's language from the files on disk to the final verdict. First
 * comes the choice of a localisation from a bundle's list, then the reading of that list and of
 * the preferred languages from an installed bundle and a preferences file, then the language read
 * off a window title, and last the merging of setting, menu and window into one language with a
 * French summary. The tests that use files build them in a temporary folder; the others pass plain
 * values.
 */
#include "LogicOrvane/driver/LogicLanguageDetection.h"
#include "LogicOrvane/driver/BundleLocalizations.h"
#include "platform/AtomicFile.h"
#include "platform/fakes/BundleFixture.h"
#include "platform/fakes/FakeWorkspace.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace orvane::logic;
using orvane::platform::AppPaths;
using orvane::platform::BundleFixture;
using orvane::platform::FakeWorkspace;
using Setting = LogicLanguageDetection::Setting;

namespace {

// Key under which the fake workspace finds the bundle. The preferences file written in prefer()
// bears the same name, so the two must change together.
const QString logic10 = QStringLiteral("com.apple.logic10");

std::optional<LogicLanguage> lang(const char* code) {
    return LogicLanguage::fromRaw(QString::fromLatin1(code));
}

TEST(BundleLocalizations, TheFirstPreferenceServedWinsExactThenByLanguage) {
    // Preferences are tried in order, and each is tried exactly, then by language, before the next
    // one gets a turn. With {"fr", "en"} and {"en-GB", "fr"} the result is "en", although "fr"
    // would match exactly. Case and underscore don't matter, so "fr_ca" finds "fr-CA". The result
    // is the bundle's own spelling, such as "German" for "de-DE". The development region is the
    // last resort and counts only if the bundle has it.
    const struct {
        QStringList localizations;
        QStringList preferences;
        std::optional<QString> developmentRegion;
        std::optional<QString> expected;
    } cases[] = {
        {{"en", "fr", "fr-CA"}, {"fr_ca", "en"}, std::nullopt, "fr-CA"},
        {{"en", "fr"}, {"fr_CA", "en"}, std::nullopt, "fr"},
        {{"fr", "en"}, {"en-GB", "fr"}, std::nullopt, "en"},
        {{"English", "German"}, {"de-DE"}, std::nullopt, "German"},
        {{"en", "fr"}, {"ja", "pt"}, "en", "en"},
        {{"fr"}, {"ja"}, "en", std::nullopt},
        {{}, {"fr"}, "fr", std::nullopt},
        {{"en", "fr"}, {}, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BundleLocalizations::preferred(c.localizations, c.preferences, c.developmentRegion), c.expected)
            << c.localizations.join(",").toStdString() << " / " << c.preferences.join(",").toStdString();
    EXPECT_EQ(BundleLocalizations::canonicalIdentifier("pt_BR"), "pt-BR");
    EXPECT_EQ(BundleLocalizations::canonicalIdentifier("Dutch"), "nl");
}

// GoogleTest builds a new fixture for each test, so the folder, the paths and the registered
// bundles start empty every time.
class LogicLanguageSettingTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Both roots point into the temporary folder, so the preferences of the machine running
        // the tests play no part.
        paths.home = dir.filePath("home");
        paths.systemRoot = dir.filePath("root");
    }
    // Builds a minimal bundle, with an Info.plist and one .lproj folder per localisation,
    // registers it and returns its path so that a test can alter it afterwards.
    QString install(const QStringList& localizations, const QString& developmentRegion = "en") {
        const QString path = dir.filePath("Logic Pro.app");
        QVariantMap info = BundleFixture::info(logic10, "11.1");
        info.insert("CFBundleDevelopmentRegion", developmentRegion);
        EXPECT_TRUE(BundleFixture::write(path, info));
        // Created separately so that the folder exists even when the list of localisations is
        // empty.
        EXPECT_TRUE(QDir().mkpath(path + "/Contents/Resources"));
        for (const QString& localization : localizations)
            EXPECT_TRUE(QDir().mkpath(path + "/Contents/Resources/" + localization + ".lproj"));
        // Assignment replaces the earlier entry, so installing again leaves one registered bundle.
        workspace.registered[logic10] = {path};
        return path;
    }
    void prefer(const QVariant& languages, BundleFixture::Format format = BundleFixture::Format::binary) {
        const QString file = paths.inHome("Library/Preferences/com.apple.logic10.plist");
        ASSERT_TRUE(QDir().mkpath(QFileInfo(file).path()));
        QVariantMap preferences{{"NSWindow Frame", "0 0 100 100"}};
        // An invalid variant leaves the key out, yet the file is still written with its other
        // entry. "No preference" therefore means a readable file without the key, not a missing
        // file.
        if (languages.isValid())
            preferences.insert("AppleLanguages", languages);
        // write() returns an error if there is one, so an empty optional means success.
        ASSERT_FALSE(
            orvane::platform::AtomicFile::write(file, BundleFixture::propertyList(preferences, format)).has_value());
    }

    QTemporaryDir dir;
    AppPaths paths;
    FakeWorkspace workspace;
};

TEST_F(LogicLanguageSettingTest, LogicsPreferenceElseTheSystemsPicksTheBundlesLocalisation) {
    const QStringList system{"it-IT", "it"};
    // Logic's own list is used only when it is a list made of strings alone; {"fr", 3} is dropped
    // as a whole and the system's list takes over, giving "it". The setting keeps the preferences
    // as written but reduces the folder to a language code: "pt_BR" gives "pt" and "German" gives
    // "de". With "ja" unserved, the development region "en" from install() decides. "Base" does
    // not count as a localisation.
    const struct {
        const char* what;
        QStringList localizations;
        QVariant appleLanguages; // invalid: absent
        std::optional<Setting> expected;
    } cases[] = {
        {"French first", {"Base", "en", "fr"}, QVariantList{"fr-FR", "en"}, Setting{"fr", {"fr-FR", "en"}}},
        {"a regional preference", {"en", "fr"}, QVariantList{"fr_CA"}, Setting{"fr", {"fr_CA"}}},
        {"old folder names", {"English", "German"}, QVariantList{"de"}, Setting{"de", {"de"}}},
        {"a regional folder", {"en", "pt_BR"}, QVariantList{"pt-BR"}, Setting{"pt", {"pt-BR"}}},
        {"no preference", {"en", "it"}, QVariant(), Setting{"it", system}},
        {"a preference that is no list", {"en", "it"}, QVariant("fr"), Setting{"it", system}},
        {"a list holding a number", {"en", "fr", "it"}, QVariantList{"fr", 3}, Setting{"it", system}},
        {"nothing served: the development region", {"en", "fr"}, QVariantList{"ja"}, Setting{"en", {"ja"}}},
        {"no localisation", {}, QVariantList{"fr"}, std::nullopt},
        {"only Base", {"Base"}, QVariantList{"en"}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this the .lproj folders of the previous row would still be in the bundle and
        // could be chosen.
        QDir(dir.filePath("Logic Pro.app")).removeRecursively();
        install(c.localizations);
        prefer(c.appleLanguages);
        EXPECT_EQ(LogicLanguageDetection::languageSetting(workspace, paths, system), c.expected);
    }
}

TEST_F(LogicLanguageSettingTest, NoSettingWithoutLogicOrWithAnUnreadableBundle) {
    prefer(QVariantList{"fr"}, BundleFixture::Format::xml);
    // The preference is readable, but no bundle is registered yet, so there are no localisations
    // to choose from.
    EXPECT_EQ(LogicLanguageDetection::languageSetting(workspace, paths, {"fr"}), std::nullopt);
    const QString path = install({"fr"});
    // The system list is empty here, so "fr" can come only from the XML preferences file; the
    // other test covers the binary format.
    EXPECT_EQ(LogicLanguageDetection::languageSetting(workspace, paths, {}), (Setting{"fr", {"fr"}}));
    // The .lproj folders remain, which shows that they are not enough without a readable
    // Info.plist. The detect() call below relies on this state too.
    QFile::remove(path + "/Contents/Info.plist");
    EXPECT_EQ(LogicLanguageDetection::languageSetting(workspace, paths, {"fr"}), std::nullopt);
    EXPECT_EQ(LogicLanguageDetection::detect(std::nullopt, std::nullopt, workspace, paths).summary,
              "? — réglage illisible");
}

TEST(LogicLanguageDetection, TheWindowTitlesContentPart) {
    const struct {
        const char* part;
        const char* expected; // "" for none
    } cases[] = {
        {"Pistes", "fr"},
        {"Spuren", "de"},
        {"Mixer: Spuren", "de"},
        {"Mixer: All", "en"},
        {" Mixer :\tTutto\n", "it"},
        {"Mixer: Todo", ""},
        {"Mezclador: Todo", "es"},
        {"Table de mixage: Tout", "fr"},
        {"Mixer: Pistes", ""},
        {"Mixer", ""},
        {"Démo", ""},
        {"Mixer: Spuren: Alle", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LogicLanguageDetection::languageOfWindowTitle(QString::fromUtf8(c.part)),
                  *c.expected ? lang(c.expected) : std::nullopt)
            << c.part;
}

TEST(LogicLanguageDetection, TheInterfaceWinsOverTheSettingAndTheSummarySaysWhy) {
    const Setting french{"fr", {"fr-FR", "en"}};
    // The menu decides first, then the window, then the setting: "Modifica" beats "Pistes" and
    // gives Italian, while "Editar" tells nothing and leaves the choice to "Mixer: Spuren". From
    // the window title only the part after the last " - " is used, and "Sans titre", which has no
    // such part, is left out of the summary. The mismatch warning needs a readable setting to
    // compare with. The summary lists at most three preferred languages, so five are cut to "en,
    // fr, de".
    const struct {
        std::optional<Setting> setting;
        std::optional<QString> menu;
        std::optional<QString> window;
        const char* language; // "" for none
        const char* summary;
    } cases[] = {
        {french, "Édition", "Démo - Pistes", "fr",
         "fr — réglage : fr (langues préférées : fr-FR, en) ; menu « Édition » → fr ; fenêtre « … - Pistes » → fr"},
        {Setting{"de", {"de"}}, "Edit", std::nullopt, "en",
         "en — réglage : de (langues préférées : de) ; menu « Edit » → en ; ⚠ l'interface ne correspond pas au "
         "réglage"},
        {Setting{"pt", {"pt-PT"}}, std::nullopt, std::nullopt, "",
         "pt — réglage : pt (langues préférées : pt-PT) ; ⚠ langue absente de LogicLabels : seuls les repères "
         "structurels fonctionneront"},
        {std::nullopt, std::nullopt, std::nullopt, "", "? — réglage illisible"},
        {Setting{"en", {"en", "fr", "de", "es", "it"}}, std::nullopt, std::nullopt, "en",
         "en — réglage : en (langues préférées : en, fr, de)"},
        {french, "Editar", "Projet - Mixer: Spuren", "de",
         "de — réglage : fr (langues préférées : fr-FR, en) ; menu « Editar » → ? ; fenêtre « … - Mixer: Spuren » "
         "→ de ; ⚠ l'interface ne correspond pas au réglage"},
        {french, "Modifica", "Projet - Pistes", "it",
         "it — réglage : fr (langues préférées : fr-FR, en) ; menu « Modifica » → it ; fenêtre « … - Pistes » → fr "
         "; ⚠ l'interface ne correspond pas au réglage"},
        {std::nullopt, std::nullopt, "Démo - Projet - Tracce", "it",
         "it — réglage illisible ; fenêtre « … - Tracce » → it"},
        {Setting{"es", {"es"}}, std::nullopt, "Sans titre", "es", "es — réglage : es (langues préférées : es)"},
        {std::nullopt, "Bearbeiten", std::nullopt, "de", "de — réglage illisible ; menu « Bearbeiten » → de"},
    };
    for (const auto& c : cases) {
        const auto detection = LogicLanguageDetection::fromSetting(c.setting, c.menu, c.window);
        SCOPED_TRACE(detection.summary.toStdString());
        EXPECT_EQ(detection.language, *c.language ? lang(c.language) : std::nullopt);
        EXPECT_EQ(detection.summary, QString::fromUtf8(c.summary));
        // The code is set even when no supported language is found: "pt" stays "pt" while language
        // is empty, and "?" stands for no information at all.
        EXPECT_EQ(detection.code, detection.summary.section(" — ", 0, 0));
    }
}

} // namespace
