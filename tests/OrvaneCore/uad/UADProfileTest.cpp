/*
 * Exercises the parser that turns the text of a UAD system profile into licences plus the statuses
 * it did not recognise, or throws a ParseError. Accepted texts are compared with the expected
 * licences in the order of their lines. The tables of cases go through parseError, which makes
 * success and failure fit in one optional column. The limits on the number of licences and on line
 * length are tried at the last accepted value and at the first refused one, with texts built by
 * licenceLines and lineOf.
 */
#include "OrvaneCore/uad/UADProfile.h"

#include <gtest/gtest.h>

using namespace orvane;

namespace {

// Gives nullopt when the text is accepted, and drops the parsed profile. An exception of another
// type is not caught here, so it still fails the test.
std::optional<UADProfile::ParseError> parseError(const QString& text) {
    try {
        UADProfile::parse(text);
    } catch (const UADProfile::ParseError& error) {
        return error;
    }
    return std::nullopt;
}

TEST(UADProfileTest, ReadsTheLicenceLinesOfTheSectionUntilItsEnd) {
    // The name ends at the last colon, so "A: B: Demo Running" gives "A: B", and the no-break
    // space after a status is trimmed like the others. Dashes end the section just at the start of
    // a line, even an indented one: "Fairchild 670 --- Legacy" is still a licence. Once inside the
    // section, a line that repeats the heading is read as a licence too.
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
    // Kept as "name : status", with a space on both sides of the colon whatever the source line
    // had.
    EXPECT_EQ(profile.unknownStatuses, QStringList{"Fairchild 670 --- Legacy : Trial"});
}

TEST(UADProfileTest, EveryLineBreakCharacterEndsALine) {
    const QString lf = "UAD-2 Plug-in Authorizations\nNeve 1073 EQ: Demo Running\nNeve 1084: Authorized\n";
    const UADProfile expected = UADProfile::parse(lf);
    // Without this check, the comparisons below could pass on profiles that are equally wrong.
    ASSERT_EQ(expected.licenses.size(), 2);
    for (const QString& lineBreak : {QString("\r\n"), QString("\r"), QString(QChar(0x2028)), QString(QChar(0x2029)),
                                     QString(QChar(0x0085)), QString("\v"), QString("\f")}) {
        QString text = lf;
        text.replace("\n", lineBreak);
        EXPECT_EQ(UADProfile::parse(text), expected) << lineBreak.toStdString();
    }
}

TEST(UADProfileTest, FailsWithoutTheHeadingOrWithoutALicenceAfterIt) {
    // A null error means that the text must parse. The heading has to stand whole on one line, but
    // other text may surround it and its case is free. A licence above the heading, or below a
    // line of dashes, leaves the section empty.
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
        // A case that went the wrong way has already failed above, so the kinds are compared just
        // when both sides hold one.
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

// A section of `count` lines "Product i: Authorized".
QString licenceLines(qsizetype count) {
    // A count of 2 gives "Product 0: Authorized" and "Product 1: Authorized", each with its line
    // break.
    QString lines;
    for (qsizetype i = 0; i < count; ++i)
        lines += QStringLiteral("Product %1: Authorized\n").arg(i);
    return lines;
}

// A licence line of exactly `length` characters, each `character`.
QString lineOf(qsizetype length, const QString& character = "a") {
    // The status takes 12 characters, so a length of 4096 repeats the character 4084 times. A
    // character of two UTF-16 units still counts as one here, which makes the result longer than
    // `length` in QString's own units.
    const QString status = ": Authorized";
    return character.repeated(length - status.size()) + status;
}

TEST(UADProfileTest, RefusesMoreLicencesOrLongerLinesThanAProfileHolds) {
    using Kind = UADProfile::ParseError::Kind;
    const QString heading = "UAD System Profile\nUAD-2 Plug-in Authorizations\n";
    const QString astral = QString::fromUtf8("\U0001D11E"); // two UTF-16 units, one character
    // Lines that give no licence do not count towards the 20,000, and neither limit applies
    // outside the section. A line of blanks is measured before trimming. In the two-unit cases,
    // 4084 - 12 = 4072 symbols, the 12 characters of the status and 12 more letters make 4096
    // characters but 8168 units, so a limit counted in units would refuse them.
    const struct {
        const char* what;
        QString text;
        std::optional<Kind> error;
    } cases[] = {
        {"20,000 licences", heading + licenceLines(20000), std::nullopt},
        {"20,001 licences", heading + licenceLines(20001), Kind::tooManyLicenses},
        {"20,000 licences among other lines", heading + "no colon\n\n : x\n" + licenceLines(20000), std::nullopt},
        {"20,001 lines, the last after the section", heading + licenceLines(20000) + "---\nLast: Authorized\n",
         std::nullopt},
        {"a line of 4,096 characters", heading + lineOf(4096) + "\n", std::nullopt},
        {"a line of 4,097 characters", heading + "Neve: Authorized\n" + lineOf(4097) + "\n", Kind::lineTooLong},
        {"a line of 4,097 blanks", heading + "Neve: Authorized\n" + QString(4097, u' ') + "\n", Kind::lineTooLong},
        {"4,096 characters of two units", heading + lineOf(4096 - 12, astral) + "aaaaaaaaaaaa\n", std::nullopt},
        {"4,097 characters of two units", heading + lineOf(4097 - 12, astral) + "aaaaaaaaaaaa\n", Kind::lineTooLong},
        {"a long line before the heading", lineOf(10000) + "\n" + heading + "Neve: Authorized", std::nullopt},
        {"a long line after the section", heading + "Neve: Authorized\n---\n" + lineOf(10000), std::nullopt},
    };
    for (const auto& c : cases) {
        const auto error = parseError(c.text);
        EXPECT_EQ(error ? std::optional<Kind>(error->kind) : std::nullopt, c.error) << c.what;
    }
    // Accepting the text is not enough: the whole list must come back, not a shortened one.
    EXPECT_EQ(UADProfile::parse(heading + licenceLines(20000)).licenses.size(), 20000);
    EXPECT_EQ(
        UADProfile::ParseError{Kind::tooManyLicenses}.description(),
        QString::fromUtf8("Plus de 20\u202F000 licences dans la section « UAD-2 Plug-in Authorizations » : est-ce "
                          "bien un profil système UAD détaillé ?"));
    EXPECT_EQ(UADProfile::ParseError{Kind::lineTooLong}.description(),
              QString::fromUtf8("Une ligne de la section « UAD-2 Plug-in Authorizations » dépasse 4\u202F096 "
                                "caractères : est-ce bien un profil système UAD détaillé ?"));
}

TEST(UADProfileTest, CountsUnrecognisedStatusesAsNotAuthorised) {
    // Both demo statuses are recognised, as "Trial" is the one status reported as unknown, yet
    // just one of them counts as a demo. The other joins "Trial" in the not authorised total, so
    // the three counts add up to the four lines.
    const UADProfile profile = UADProfile::parse(
        QString("UAD-2 Plug-in Authorizations\nA: Authorized\nB: Demo active\nC: Demo not started\nD: Trial\n"));
    EXPECT_EQ(profile.authorizedCount(), 1);
    EXPECT_EQ(profile.demoCount(), 1);
    EXPECT_EQ(profile.notAuthorizedCount(), 2);
    EXPECT_EQ(profile.unknownStatuses, QStringList{"D : Trial"});
}

} // namespace
