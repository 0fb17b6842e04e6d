/*
 * Reads the licence section of a profile's text into names and statuses, and counts licences by
 * state. parse() cuts the text into line views, finds the first line holding the heading, then
 * walks down until a line of hyphens or the end of the text. A broken limit or a missing part
 * leaves by a thrown ParseError, whose kind alone selects the French message.
 */
#include "OrvaneCore/uad/UADProfile.h"

#include "OrvaneCore/model/FrenchDate.h"
#include "family/French.h"
#include "platform/text/TextTrimming.h"

#include <algorithm>

namespace orvane {

namespace {

using platform::TextTrimming;

// Every one of these ends a line on its own, so CR LF leaves an empty line behind.
bool isLineBreak(QChar unit) {
    const char16_t code = unit.unicode();
    return (code >= 0x000A && code <= 0x000D) || code == 0x0085 || code == 0x2028 || code == 0x2029;
}

QList<QStringView> lines(QStringView text) {
    QList<QStringView> result;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (isLineBreak(text[i])) {
            result.append(text.sliced(start, i - start));
            start = i + 1;
        }
    }
    // The rest after the last break is added even when empty, so the list holds at least one line,
    // also for empty text.
    result.append(text.sliced(start));
    return result;
}

// Characters as code points, so a line of letters outside the basic plane is not cut at half the length.
qsizetype lengthOf(QStringView line) {
    // A line never has more characters than units, so one whose units fit needs no count. Beyond
    // that, low surrogates are left out: 5000 units made of surrogate pairs count as 2500
    // characters and pass.
    if (line.size() <= UADProfile::maxLineLength)
        return line.size();
    return std::count_if(line.begin(), line.end(), [](QChar unit) { return !unit.isLowSurrogate(); });
}

QString counted(qsizetype number) {
    return FrenchDate::locale().toString(number);
}

int countOf(const QList<UADLicense>& licenses, UADLicense::State state) {
    return int(std::count_if(licenses.begin(), licenses.end(),
                             [state](const UADLicense& license) { return license.state() == state; }));
}

} // namespace

QString UADProfile::ParseError::description() const {
    switch (kind) {
    case sectionNotFound:
        return QStringLiteral("Section %1 introuvable : est-ce bien un profil système UAD détaillé ?")
            .arg(French::quoted(sectionTitle));
    case empty:
        return QStringLiteral("Aucune licence lue dans la section %1.").arg(French::quoted(sectionTitle));
    case tooManyLicenses:
        return QStringLiteral("Plus de %1 licences dans la section %2 : est-ce bien un profil système UAD détaillé ?")
            .arg(counted(maxLicenses), French::quoted(sectionTitle));
    case lineTooLong:
        return QStringLiteral("Une ligne de la section %1 dépasse %2 caractères : est-ce bien un profil système UAD "
                              "détaillé ?")
            .arg(French::quoted(sectionTitle), counted(maxLineLength));
    }
    // The switch has no default, so a new Kind needs its own case; reaching this point is
    // undefined behaviour.
    Q_UNREACHABLE();
}

UADProfile UADProfile::parse(QStringView text) {
    // The lines are views into the caller's text, which must outlive the call; the profile itself
    // receives separate strings.
    const QList<QStringView> all = lines(text);
    // A locale-free comparison: no locale's case rules can hide the heading.
    const auto heading = std::find_if(
        all.begin(), all.end(), [](QStringView line) { return line.contains(sectionTitle, Qt::CaseInsensitive); });
    if (heading == all.end())
        throw ParseError{ParseError::sectionNotFound};

    UADProfile profile;
    for (auto it = std::next(heading); it != all.end(); ++it) {
        // Measured before trimming, so surrounding blanks count. Lines above the heading or past
        // the closing hyphens are not measured, and can't cause a refusal.
        if (lengthOf(*it) > maxLineLength)
            throw ParseError{ParseError::lineTooLong};
        const QString line = TextTrimming::trimSpacesAndTabs(*it);
        if (line.startsWith(QLatin1String("---")))
            break;
        // The last colon separates the status, so a name may hold colons itself: "A: B: Demo"
        // gives the name "A: B" and the status "Demo".
        const qsizetype colon = line.lastIndexOf(QLatin1Char(':'));
        if (colon < 0)
            continue;
        const QString name = TextTrimming::trimSpacesAndTabs(QStringView(line).first(colon));
        const QString status = TextTrimming::trimSpacesAndTabs(QStringView(line).sliced(colon + 1));
        // A line lacking either side is skipped without an error and doesn't count towards
        // maxLicenses.
        if (name.isEmpty() || status.isEmpty())
            continue;
        // Checked before adding, so a profile of exactly 20000 licences is accepted and the next
        // licence line throws.
        if (profile.licenses.size() == maxLicenses)
            throw ParseError{ParseError::tooManyLicenses};
        profile.licenses.append({name, status});
        // An unknown status doesn't reject the licence: it is already in the list, and is only
        // reported here as well.
        if (!UADLicense::classify(status).isRecognized)
            profile.unknownStatuses.append(name + QStringLiteral(" : ") + status);
    }
    if (profile.licenses.isEmpty())
        throw ParseError{ParseError::empty};
    return profile;
}

int UADProfile::authorizedCount(const QList<UADLicense>& licenses) {
    return countOf(licenses, UADLicense::State::authorized);
}

int UADProfile::demoCount(const QList<UADLicense>& licenses) {
    return countOf(licenses, UADLicense::State::demo);
}

int UADProfile::notAuthorizedCount(const QList<UADLicense>& licenses) {
    return countOf(licenses, UADLicense::State::notAuthorized);
}

} // namespace orvane
