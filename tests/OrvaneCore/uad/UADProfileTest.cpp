#include "OrvaneCore/uad/UADProfile.h"

#include <gtest/gtest.h>

using namespace orvane;

namespace {

std::optional<UADProfile::ParseError> parseError(const QString& text) {
    try {
        UADProfile::parse(text);
    } catch (const UADProfile::ParseError& error) {
        return error;
    }
    return std::nullopt;
}

TEST(UADProfileTest, ReadsTheLicenceLinesOfTheSectionUntilItsEnd) {
    const QString text = QString::fromUtf8("UAD System Profile\n"
                                           "Neve 88RS: Authorized\n"
                                           "==== uad-2 plug-in authorizations ====\n"
                                           "\n"
                                           "  \tNeve 1073 Preamp  :  Authorized\u00A0 \n"
                                           "A: B: Demo Running\n"
                                           "a line without colon\n"
                                           "Empty status:   \n"
                                           " : Authorized\n"
                                           "Fairchild 670 --- Legacy: Trial\n"
                                           "UAD-2 Plug-in Authorizations: Authorized\n"
                                           "  --- end ---\n"
                                           "Pultec EQP-1A: Authorized\n");
    const UADProfile profile = UADProfile::parse(text);
    EXPECT_EQ(profile.licenses, (QList<UADLicense>{{"Neve 1073 Preamp", "Authorized"},
                                                   {"A: B", "Demo Running"},
                                                   {"Fairchild 670 --- Legacy", "Trial"},
                                                   {"UAD-2 Plug-in Authorizations", "Authorized"}}));
    EXPECT_EQ(profile.unknownStatuses, QStringList{"Fairchild 670 --- Legacy : Trial"});
}

TEST(UADProfileTest, EveryLineBreakCharacterEndsALine) {
    const QString lf = "UAD-2 Plug-in Authorizations\nNeve 1073 EQ: Demo Running\nNeve 1084: Authorized\n";
    const UADProfile expected = UADProfile::parse(lf);
    ASSERT_EQ(expected.licenses.size(), 2);
    for (const QString& lineBreak : {QString("\r\n"), QString("\r"), QString(QChar(0x2028)), QString(QChar(0x2029)),
                                     QString(QChar(0x0085)), QString("\v"), QString("\f")}) {
        QString text = lf;
        text.replace("\n", lineBreak);
        EXPECT_EQ(UADProfile::parse(text), expected) << lineBreak.toStdString();
    }
}

TEST(UADProfileTest, FailsWithoutTheHeadingOrWithoutALicenceAfterIt) {
    const struct {
        const char* text;
        std::optional<UADProfile::ParseError::Kind> error;
    } cases[] = {
        {"", UADProfile::ParseError::sectionNotFound},
        {"UAD-2 Plug-in\nAuthorizations\nNeve: Authorized", UADProfile::ParseError::sectionNotFound},
        {"Neve 1073: Authorized\nUAD-2 Plug-in Authorizations", UADProfile::ParseError::empty},
        {"UAD-2 Plug-in Authorizations\n\n   \nno colon here\n: Authorized\nNeve:\n", UADProfile::ParseError::empty},
        {"UAD-2 Plug-in Authorizations\n---\nNeve 1073: Authorized", UADProfile::ParseError::empty},
        {"xxUAD-2 PLUG-IN AUTHORIZATIONSxx\nNeve 1073: Authorized", std::nullopt},
    };
    for (const auto& c : cases) {
        const auto error = parseError(QString::fromUtf8(c.text));
        EXPECT_EQ(error.has_value(), c.error.has_value()) << c.text;
        if (error && c.error) {
            EXPECT_EQ(error->kind, *c.error) << c.text;
        }
    }
    EXPECT_EQ(UADProfile::ParseError{UADProfile::ParseError::sectionNotFound}.description(),
              QString::fromUtf8("Section « UAD-2 Plug-in Authorizations » introuvable : est-ce bien un profil système "
                                "UAD détaillé ?"));
    EXPECT_EQ(UADProfile::ParseError{UADProfile::ParseError::empty}.description(),
              QString::fromUtf8("Aucune licence lue dans la section « UAD-2 Plug-in Authorizations »."));
}

TEST(UADProfileTest, CountsUnrecognisedStatusesAsNotAuthorised) {
    const UADProfile profile = UADProfile::parse(
        QString("UAD-2 Plug-in Authorizations\nA: Authorized\nB: Demo active\nC: Demo not started\nD: Trial\n"));
    EXPECT_EQ(profile.authorizedCount(), 1);
    EXPECT_EQ(profile.demoCount(), 1);
    EXPECT_EQ(profile.notAuthorizedCount(), 2);
    EXPECT_EQ(profile.unknownStatuses, QStringList{"D : Trial"});
}

} // namespace
