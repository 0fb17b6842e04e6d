/*
 * Indexes the VST2 bundles of the plug-in folders by normalised name, then answers lookups and
 * works out who made a bundle. load() fills byName once, filing a bundle under each distinct key
 * its file name and plist names give, and bundle() reads it with the same nameKey, using the
 * browser path only to settle a shared name. Maker detection needs no index: vendor() works on one
 * Bundle, takes candidates from noticeVendors() and identifierVendor(), and prefers a spelling
 * found among the given folders.
 */
#include "AbletonOrvane/driver/VST2BundleIndex.h"

#include "AbletonOrvane/driver/VSTBundleFolders.h"
#include "OrvaneCore/matching/FormatMatcher.h"
#include "platform/Bundle.h"
#include "platform/text/TextTrimming.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>

namespace orvane::live {

namespace {

// Entries are lower case; identifierVendor() lowers each piece before looking it up here.
const QSet<QString>& identifierStopWords() {
    static const QSet<QString> words{"com",   "net", "org", "de", "jp", "co", "fr", "uk", "io",
                                     "audio", "us",  "it",  "nl", "se", "ch", "at", "be", "ca",
                                     "au",    "ru",  "pl",  "es", "dk", "no", "fi", "cz", "www"};
    return words;
}

// The option makes \b, \d and \s follow Unicode properties, so an accented letter beside a year
// counts as a word character.
QRegularExpression unicodePattern(const QString& pattern) {
    return QRegularExpression(pattern, QRegularExpression::UseUnicodePropertiesOption);
}

// The folder whose key matches `key` by the shared rule.
std::optional<QString> folderMatching(const QString& key, const QStringList& folders) {
    // List order decides: the first folder that passes either test is returned.
    for (const QString& folder : folders) {
        const QString folderKey = FormatMatcher::manufacturerKey(folder);
        if (folderKey == key)
            return folder;
        // Short keys need equality, since a short prefix would fit unrelated makers: "novas" (5)
        // matches "novasound", "nova" (4) does not.
        if (key.size() >= 5 && folderKey.size() >= 5 && (key.startsWith(folderKey) || folderKey.startsWith(key)))
            return folder;
    }
    return std::nullopt;
}

bool isPieceEdge(char32_t scalar) {
    return platform::TextTrimming::isWhitespaceOrNewline(scalar) || scalar == U'.' || scalar == U',' ||
           scalar == U';' || scalar == U':' || scalar == U'-' || scalar == U'–';
}

// Works on whole code points, so a surrogate pair is never cut in two. A piece made only of edge
// characters comes back empty.
QString trimmedPiece(const QString& piece) {
    const QList<uint> scalars = piece.toUcs4();
    qsizetype start = 0;
    qsizetype end = scalars.size();
    while (start < end && isPieceEdge(scalars[start]))
        ++start;
    while (end > start && isPieceEdge(scalars[end - 1]))
        --end;
    const QList<uint> kept = scalars.mid(start, end - start);
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(kept.constData()), kept.size());
}

} // namespace

VST2BundleIndex VST2BundleIndex::load(const platform::AppPaths& paths) {
    VST2BundleIndex index;
    const auto roots = VSTBundleFolders::roots(paths, QStringLiteral("VST"));
    for (const auto& found : VSTBundleFolders::bundles(roots, QStringLiteral("vst"))) {
        const auto read = platform::Bundle::read(found.path);
        // A bundle whose metadata cannot be read is still indexed, by its file name.
        const platform::Bundle plist = read.value_or(platform::Bundle{found.path, {}});
        Bundle bundle{found.path,
                      found.folders,
                      plist.string(QStringLiteral("CFBundleIdentifier")),
                      plist.string(QStringLiteral("CFBundleShortVersionString")),
                      {}};
        for (const char* key : {"CFBundleGetInfoString", "NSHumanReadableCopyright"}) {
            if (const auto notice = plist.string(QLatin1String(key)))
                bundle.notices << *notice;
        }
        // Only the last extension goes: "Synth 1.5.vst" gives "Synth 1.5".
        QStringList names{QFileInfo(found.path).completeBaseName()};
        for (const char* key : {"CFBundleName", "CFBundleDisplayName", "CFBundleExecutable"}) {
            if (const auto name = plist.string(QLatin1String(key)))
                names << *name;
        }
        // The plist names often repeat the file name. Without this set one bundle would be listed
        // twice under a key, and bundle() would take it for two candidates.
        QSet<QString> keys;
        for (const QString& name : names) {
            const QString key = FormatMatcher::nameKey(name);
            if (key.isEmpty() || keys.contains(key))
                continue;
            keys.insert(key);
            index.byName[key].append(bundle);
        }
    }
    return index;
}

std::optional<VST2BundleIndex::Bundle> VST2BundleIndex::bundle(const QString& name, const QStringList& path) const {
    const QList<Bundle> candidates = byName.value(FormatMatcher::nameKey(name));
    if (candidates.isEmpty())
        return std::nullopt;
    // A unique name is accepted without looking at the path.
    if (candidates.size() == 1)
        return candidates.first();
    // The first and last path elements are dropped, then a leading "Local" or "User" in either
    // case. A path VST, Local, Synths, Foo leaves Synths; two elements or fewer leave an empty
    // list, which equals the folders of a bundle lying directly in a root.
    QStringList inner = path.size() > 2 ? path.mid(1, path.size() - 2) : QStringList();
    if (!inner.isEmpty() &&
        (inner.first().toLower() == QLatin1String("local") || inner.first().toLower() == QLatin1String("user")))
        inner.removeFirst();
    std::optional<Bundle> kept;
    for (const Bundle& candidate : candidates) {
        if (candidate.folders != inner)
            continue;
        // Two bundles in equal folders, such as a system and a user copy, cannot be told apart, so
        // neither is returned.
        if (kept)
            return std::nullopt;
        kept = candidate;
    }
    return kept;
}

std::optional<QString> VST2BundleIndex::matchingFolder(const QString& vendor, const QStringList& folders) {
    const QString key = FormatMatcher::manufacturerKey(vendor);
    if (key.size() < 3)
        return std::nullopt;
    return folderMatching(key, folders);
}

std::optional<QString> VST2BundleIndex::vendor(const Bundle& bundle, const QStringList& folders) {
    QStringList candidates;
    for (const QString& notice : bundle.notices)
        candidates << noticeVendors(notice);
    const std::optional<QString> fromIdentifier =
        bundle.identifier ? identifierVendor(*bundle.identifier) : std::nullopt;
    // Every notice candidate is tried against the folders before the identifier is.
    for (const QString& candidate : candidates) {
        if (const auto folder = matchingFolder(candidate, folders))
            return folder;
    }
    if (fromIdentifier) {
        if (const auto folder = matchingFolder(*fromIdentifier, folders))
            return folder;
    }
    // No folder matched, so the name is returned as the bundle spells it.
    if (!candidates.isEmpty())
        return candidates.first();
    return fromIdentifier;
}

QStringList VST2BundleIndex::noticeVendors(const QString& notice) {
    static const QRegularExpression mark = unicodePattern(QStringLiteral("(?i)(copyright|©|\\(c\\))"));
    static const QRegularExpression words =
        unicodePattern(QStringLiteral("(?i)(copyright|©|\\(c\\)|all rights reserved\\.?)"));
    static const QRegularExpression years =
        unicodePattern(QStringLiteral("\\b(19|20)\\d\\d\\b(\\s*[-–]\\s*\\b(19|20)\\d\\d\\b)?"));

    QString text = notice;
    text.replace(QLatin1Char(';'), QLatin1Char(' '));
    // Text ahead of the first mark, often a version, is dropped. A notice without a mark is kept
    // whole.
    if (const QRegularExpressionMatch found = mark.match(text); found.hasMatch())
        text = text.mid(found.capturedEnd());
    text.replace(words, QStringLiteral(" "));
    text.replace(years, QStringLiteral(" "));

    QStringList vendors;
    // A slash separates several makers, so each side becomes its own candidate.
    for (const QString& piece : text.split(QLatin1Char('/'))) {
        const QString trimmed = trimmedPiece(piece);
        const QList<uint> scalars = trimmed.toUcs4();
        const bool hasLetter =
            std::any_of(scalars.begin(), scalars.end(), [](uint scalar) { return QChar::isLetter(char32_t(scalar)); });
        // Leftover numbers, punctuation and single characters are not names.
        if (hasLetter && scalars.size() > 1)
            vendors << trimmed;
    }
    return vendors;
}

std::optional<QString> VST2BundleIndex::identifierVendor(const QString& identifier) {
    const QStringList pieces = identifier.split(QLatin1Char('.'), Qt::SkipEmptyParts);
    // The last piece is never considered, as it normally names the product: "com.novasound.Synth"
    // gives "novasound", while "com.Synth" and "Synth" give none.
    for (qsizetype i = 0; i + 1 < pieces.size(); ++i) {
        if (!identifierStopWords().contains(pieces[i].toLower()))
            return pieces[i];
    }
    return std::nullopt;
}

} // namespace orvane::live
