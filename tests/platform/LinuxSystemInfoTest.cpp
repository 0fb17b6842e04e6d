/*
 * Checks how the distribution's name and version are drawn from os-release text: first the parsing
 * of single lines, then the choice among several candidate files. The second test writes its own
 * files, so the machine's distribution does not matter.
 */
#include "platform/LinuxSystemInfo.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace orvane::platform;

namespace {

TEST(LinuxSystemInfoTest, OsReleaseValuesAreReadAsTheShellWould) {
    const auto variables = LinuxSystemInfo::parseOsRelease("# a comment\n"
                                                           "\n"
                                                           "PRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n"
                                                           "VERSION_ID='12'\n"
                                                           "ID=debian\n"
                                                           "QUOTED=\"say \\\"hi\\\" \\\\ \\$HOME\"\n"
                                                           "  SPACED=\"x\"  \n"
                                                           "no equals sign\n"
                                                           "=nameless\n"
                                                           "EMPTY=\n");
    // Quotes and outer spaces go, and backslash escapes are undone, but $HOME stays as text since
    // nothing is expanded. The comment, the line without an equals sign and the one without a name
    // give no entry; EMPTY keeps one with an empty value.
    const QHash<QString, QString> expected = {
        {"PRETTY_NAME", "Debian GNU/Linux 12 (bookworm)"},
        {"VERSION_ID", "12"},
        {"ID", "debian"},
        {"QUOTED", "say \"hi\" \\ $HOME"},
        {"SPACED", "x"},
        {"EMPTY", ""},
    };
    EXPECT_EQ(variables, expected);
}

TEST(LinuxSystemInfoTest, TheDistributionComesFromTheFirstReadableFile) {
    QTemporaryDir dir;
    // Returns the path, so it uses EXPECT: an ASSERT needs a function returning void.
    const auto write = [&dir](const QString& name, const QByteArray& text) {
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        return file.fileName();
    };
    const QString named = write("named", "NAME=\"Arch Linux\"\nID=arch\n");
    const QString pretty = write("pretty", "NAME=Ubuntu\nPRETTY_NAME=\"Ubuntu 22.04.3 LTS\"\nVERSION_ID=\"22.04\"\n");
    const QString missing = dir.filePath("missing");

    // The missing file is skipped and the next one wins. It has both names, and PRETTY_NAME goes
    // before NAME.
    const LinuxSystemInfo ubuntu({missing, pretty, named});
    EXPECT_EQ(ubuntu.distributionName(), "Ubuntu 22.04.3 LTS");
    EXPECT_EQ(ubuntu.distributionVersion(), "22.04");
    // Files are not merged: the first has no VERSION_ID, so the version stays empty although the
    // second file has 22.04. Without PRETTY_NAME the name falls back to NAME.
    const LinuxSystemInfo arch({named, pretty});
    EXPECT_EQ(arch.distributionName(), "Arch Linux");
    EXPECT_EQ(arch.distributionVersion(), "");
    const LinuxSystemInfo unknown({missing});
    EXPECT_EQ(unknown.distributionName(), "");

    // Nothing of macOS exists here.
    EXPECT_EQ(ubuntu.macOSVersion(), std::nullopt);
    EXPECT_EQ(ubuntu.privacySettingsExtensionPath(), std::nullopt);
}

} // namespace
