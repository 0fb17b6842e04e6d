#pragma once
// Finds the licence of a UAD profile that covers a Universal Audio plug-in, and whether it is
// authorised: known name pairs first, then weighted signatures. Pure, any thread; the UAD
// classification builds one Index per profile and matches one plug-in after another.

#include "OrvaneCore/uad/UADLicense.h"
#include "OrvaneCore/uad/UADSignature.h"

#include <QHash>
#include <QHashFunctions>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <optional>
#include <utility>

namespace orvane {

class UADLicenseMatcher {
public:
    UADLicenseMatcher() = delete;

    using Signature = UADSignature;

    enum class Verdict {
        authorized,      // a licence that is authorised or in demo
        notAuthorized,   // a licence whose status is not authorised, unrecognised statuses included
        unrecognized,    // no licence matches
        nativeUnverified // a UADx plug-in not found authorised; set by the classification, never by match()
    };

    struct Match {
        UADLicense license;
        double score = 0;
        bool isExplicit = false;

        bool operator==(const Match&) const = default;
    };

    struct Result {
        Verdict verdict = Verdict::unrecognized;
        // None exactly when no licence matched.
        std::optional<UADLicense> license;
        bool isExplicit = false;
        // At most two other scored licences, best first.
        QList<Match> alternatives;

        bool defaultVisible() const { return verdict != Verdict::notAuthorized; }
        bool operator==(const Result&) const = default;
    };

    // A token of the licence at `position` of an index.
    struct Posting {
        QString token;
        qsizetype position = 0;

        bool operator==(const Posting&) const = default;
    };

    // A profile prepared for matching: entry i of each list describes licence i.
    struct Index {
        QList<UADLicense> licenses;
        QList<Signature> signatures;
        QStringList keys;
        // Per signature, the joined texts of its neighbours, so that matching many plug-ins does
        // not join the licences' tokens again for each.
        QList<QStringList> adjacentJoins;
        // Licence positions by their models, words and letters, and by their neighbours' joins. A
        // licence that shares none of these with a plug-in, whose models the plug-in's joins do
        // not meet and that has no model near one of the plug-in's cannot score against it.
        // Sorted by token, then position: flat lists, as a hash would allocate for every token.
        QList<Posting> byDistinctive;
        QList<Posting> byJoin;
        // Every licence's models with the licence's position, for the search of near models.
        QList<std::pair<QString, qsizetype>> models;

        bool operator==(const Index&) const = default;
    };

    // Tables, all lower case.
    static const QSet<QString>& stopWords();
    static const QHash<QString, QString>& synonyms();
    static const QSet<QString>& genericWords();
    static const QSet<QString>& markerWords();
    // (plug-in name, licence name), in table order.
    static const QList<std::pair<QString, QString>>& explicitLicenses();

    // Folded, lower-cased, split into letters, numbers and hyphens, hyphens resolved, stop words
    // dropped; in the order of the name, duplicates kept.
    static QStringList tokens(QStringView name);
    // The tokens joined by one space: two licence names with one key are one product.
    static QString key(QStringView name);
    static Signature signature(QStringView name);
    // Maximal runs of letters and numbers, as written.
    static QStringList words(QStringView text);

    static Index index(const QList<UADLicense>& licenses);
    // Verdict authorized, notAuthorized or unrecognized.
    static Result match(QStringView name, const Index& index);
    // The first word of the lower-cased name is "uadx".
    static bool isUADxName(QStringView name);

    // Plug-in signature against a licence signature; none when the licence cannot cover the plug-in.
    static std::optional<double> score(const Signature& plugin, const Signature& license);
    // Neighbours of `ordered` whose joined text the vocabulary holds are replaced by that text
    // in the four sets; `ordered` and `markers` stay.
    static Signature mergeAdjacent(const Signature& signature, const UADTokenSet& vocabulary);
    // Near-equal model numbers ("670" and "g670", "1176" and "1176ln"); never a token and itself.
    static bool modelsCompatible(QStringView a, QStringView b);
    static bool hasCompatibleModel(QStringView token, const Signature& signature);
    // The plug-in models the licence lacks that are compatible with one of its models.
    static UADTokenSet nearModels(const UADTokenSet& pluginModels, const Signature& license);
    // "mk2", "v3", "mkii"…
    static bool isVersionToken(QStringView token);
    // Per licence of the index, whether it may score against the plug-in; the others certainly
    // do not, so match() scores only these.
    static QList<bool> candidates(const Signature& plugin, const Index& index);

private:
    static Signature signatureOfTokens(const QStringList& tokens);
    // ordered[i] + ordered[i + 1] for each i.
    static QStringList adjacentJoins(const Signature& signature);
    static std::optional<double> score(const Signature& plugin, const QStringList& pluginJoins,
                                       const Signature& license, const QStringList& licenseJoins);
};

inline size_t qHash(UADLicenseMatcher::Verdict verdict, size_t seed = 0) {
    return ::qHash(int(verdict), seed);
}

} // namespace orvane
