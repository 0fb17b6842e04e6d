// The index of a profile, the explicit table of known name pairs and the choice of a licence.

#include "OrvaneCore/uad/UADLicenseMatcher.h"

#include <algorithm>

namespace orvane {

namespace {

using Verdict = UADLicenseMatcher::Verdict;

// One known pair in prepared form. The tokens are a set, so word order and repeats in a plug-in's
// name do not matter; licenseKey is built like Index::keys and can be compared with them directly.
struct ExplicitRow {
    UADLicenseMatcher::Signature signature;
    QSet<QString> tokens;
    QString licenseKey;
};

// The rows depend on no profile: prepared once for the life of the process.
const QList<ExplicitRow>& explicitRows() {
    // A function-local static is initialised once even when several threads arrive together, which
    // matching from any thread relies on.
    static const QList<ExplicitRow> rows = [] {
        QList<ExplicitRow> prepared;
        for (const auto& [pluginName, licenseName] : UADLicenseMatcher::explicitLicenses()) {
            const QStringList tokens = UADLicenseMatcher::tokens(pluginName);
            prepared.append({UADLicenseMatcher::signature(pluginName), QSet<QString>(tokens.begin(), tokens.end()),
                             UADLicenseMatcher::key(licenseName)});
        }
        return prepared;
    }();
    return rows;
}

using Posting = UADLicenseMatcher::Posting;

// Sorted by token then position, each pair once, without spare room.
void settle(QList<Posting>& postings) {
    // forEachPosition() searches by this order, and std::unique needs equal pairs side by side.
    // Repeats do occur: a name with tokens "a b a b" yields the join "ab" twice for one position.
    const auto order = [](const Posting& a, const Posting& b) {
        const int byToken = a.token.compare(b.token);
        return byToken < 0 || (byToken == 0 && a.position < b.position);
    };
    std::sort(postings.begin(), postings.end(), order);
    postings.erase(std::unique(postings.begin(), postings.end()), postings.end());
    postings.squeeze();
}

// Binary search for the first posting of the token, then a walk over its run. The list must have
// been through settle(), or postings would be missed.
template <typename Mark> void forEachPosition(const QList<Posting>& postings, const QString& token, Mark mark) {
    const auto first =
        std::lower_bound(postings.begin(), postings.end(), token,
                         [](const Posting& posting, const QString& wanted) { return posting.token < wanted; });
    for (auto it = first; it != postings.end() && it->token == token; ++it)
        mark(it->position);
}

// Demo counts as authorized here, and a status that was not recognised counts as notAuthorized,
// since classify() gives it that state.
Verdict verdictOf(const UADLicense& license) {
    return license.state() == UADLicense::State::notAuthorized ? Verdict::notAuthorized : Verdict::authorized;
}

} // namespace

// Both columns go through the same tokenising as real names, so case does not matter. A licence
// name must yield the same key as the profile's line, or its row never applies. Among rows with
// equally many tokens the earlier one is tried first.
const QList<std::pair<QString, QString>>& UADLicenseMatcher::explicitLicenses() {
    static const QList<std::pair<QString, QString>> table = {
        {"Teletronix LA-2", "Teletronix LA-2A Leveler Collection"},
        {"LA-2 Compressor", "Teletronix LA-2A Leveler Collection"},
        {"Precision Channel Strip", "Precision Mix Rack Collection"},
        {"Precision Delay Mod", "Precision Mix Rack Collection"},
        {"Precision Reflection Engine", "Precision Mix Rack Collection"},
        {"SSL G Bus Compressor", "SSL 4000 G Bus Compressor Collection"},
        {"SSL G Bus Compressor Legacy", "SSL 4000 G Legacy Bus Compressor"},
        {"SSL E Channel Strip", "SSL 4000 E Channel Strip Collection"},
        {"SSL E Channel Strip Legacy", "SSL 4000 E Legacy Channel Strip"},
        {"Hitsville EQ Mastering", "Hitsville EQ Collection"},
        {"Dangerous BAX EQ Master", "Dangerous BAX EQ Collection"},
        {"Dangerous BAX EQ Mix", "Dangerous BAX EQ Collection"},
        {"API 550A", "API 500 EQ Collection"},
        {"API 560", "API 500 EQ Collection"},
        {"Tube-Tech ME 1B", "Tube-Tech EQ Collection"},
        {"Tube-Tech PE 1C", "Tube-Tech EQ Collection"},
        {"Neve 2254", "Neve Dynamics Collection"},
        {"Fairchild 660", "Fairchild Tube Limiter Collection"},
        {"Fairchild 670", "Fairchild Tube Limiter Collection"},
        {"Pultec EQP-1A", "Pultec Passive EQ Collection"},
        {"Pultec HLF-3C", "Pultec Passive EQ Collection"},
        {"Pultec MEQ-5", "Pultec Passive EQ Collection"},
        {"Friedman BE100", "Friedman Amplifiers Collection"},
        {"Friedman DS40", "Friedman Amplifiers Collection"},
        {"Sphere Mic Collection 180", "Sphere Mic Collection"},
        {"Putnam Mic Collection 180", "Putnam Microphone Collection"},
        {"Ocean Way Mic Collection 180", "Ocean Way Microphone Collection"},
    };
    return table;
}

// Each pass appends one entry to signatures, keys and adjacentJoins, licences without usable
// tokens included, so that position i means the same licence in every list. Skipping a licence
// here would shift all later positions.
UADLicenseMatcher::Index UADLicenseMatcher::index(const QList<UADLicense>& licenses) {
    Index index;
    index.licenses = licenses;
    index.signatures.reserve(licenses.size());
    index.keys.reserve(licenses.size());
    index.adjacentJoins.reserve(licenses.size());
    for (const UADLicense& license : licenses) {
        const QStringList tokens = UADLicenseMatcher::tokens(license.name);
        Signature signature = signatureOfTokens(tokens);
        signature.squeeze();
        // Taken before the signature is appended, so it is the index this licence is about to get.
        const qsizetype position = index.signatures.size();
        for (const QString& token : signature.distinctive())
            index.byDistinctive.append({token, position});
        for (const QString& model : signature.models)
            index.models.append({model, position});
        QStringList joins = adjacentJoins(signature);
        for (const QString& join : joins)
            index.byJoin.append({join, position});
        index.keys.append(tokens.join(u' '));
        index.signatures.append(std::move(signature));
        index.adjacentJoins.append(std::move(joins));
    }
    // Sorted once after all licences are in. The models need no order, because candidates() walks
    // through all of them.
    settle(index.byDistinctive);
    settle(index.byJoin);
    index.models.squeeze();
    return index;
}

// A cheap filter ahead of score(). It may mark a licence that later gets no score, but must not
// leave out one that would, because match() does not look at the unmarked ones. A new way to score
// needs a matching lookup here.
QList<bool> UADLicenseMatcher::candidates(const Signature& plugin, const Index& index) {
    const QStringList pluginJoins = adjacentJoins(plugin);
    QList<bool> candidate(index.licenses.size(), false);
    const auto mark = [&candidate](qsizetype position) { candidate[position] = true; };
    // After the merges a score needs a common model, word or letter, or a near model: the common
    // token was on both sides already, or is a join of one side that the other holds.
    for (const QString& token : plugin.distinctive()) {
        forEachPosition(index.byDistinctive, token, mark);
        // Covers a word the licence writes in two parts: a plug-in token "ab" finds a licence with
        // the neighbours "a" and "b". The loop over pluginJoins covers the reverse. Two names
        // split alike already share the parts.
        forEachPosition(index.byJoin, token, mark);
    }
    for (const QString& join : pluginJoins)
        forEachPosition(index.byDistinctive, join, mark);
    for (const QString& model : plugin.models) {
        // Near models differ in text, so no lookup by token finds them and each pair is compared.
        // Licences already marked skip the comparison.
        for (const auto& [other, position] : index.models) {
            if (!candidate[position] && modelsCompatible(model, other))
                candidate[position] = true;
        }
    }
    return candidate;
}

// Tries the explicit rows first and returns at once if one of their licences is in the profile;
// only then are licences scored. The result is unrecognized when neither way finds one.
UADLicenseMatcher::Result UADLicenseMatcher::match(QStringView name, const Index& index) {
    const QStringList nameTokens = tokens(name);
    const Signature plugin = signatureOfTokens(nameTokens);
    const QSet<QString> tokenSet(nameTokens.begin(), nameTokens.end());

    // Rows whose name the plug-in's name contains, the longest first.
    QList<const ExplicitRow*> kept;
    for (const ExplicitRow& row : explicitRows()) {
        // The whole row must be contained, and the markers must be equal, not merely contained, so
        // a plug-in with an extra marker does not take the licence of the plain product.
        if (row.signature.markers == plugin.markers && tokenSet.contains(row.tokens))
            kept.append(&row);
    }
    // A row with four tokens is tried before one with three it includes, so the more specific
    // product decides.
    std::stable_sort(kept.begin(), kept.end(),
                     [](const ExplicitRow* a, const ExplicitRow* b) { return a->tokens.size() > b->tokens.size(); });
    for (const ExplicitRow* row : kept) {
        // A row whose licence is absent from the profile is passed over and the next shorter one
        // gets its chance. If two lines of the profile share a key, the first decides.
        const qsizetype found = index.keys.indexOf(row->licenseKey);
        if (found >= 0) {
            const UADLicense& license = index.licenses[found];
            return {verdictOf(license), license, true, {}};
        }
    }

    QList<Match> matches;
    const QStringList pluginJoins = adjacentJoins(plugin);
    const QList<bool> candidate = candidates(plugin, index);
    for (qsizetype i = 0; i < index.licenses.size(); ++i) {
        if (!candidate[i])
            continue;
        if (const std::optional<double> score =
                UADLicenseMatcher::score(plugin, pluginJoins, index.signatures[i], index.adjacentJoins[i]))
            matches.append({index.licenses[i], *score, false});
    }
    if (matches.isEmpty())
        return {};
    // Equal scores keep the order of the profile, which makes the choice repeatable.
    std::stable_sort(matches.begin(), matches.end(), [](const Match& a, const Match& b) { return a.score > b.score; });

    // Within 0.1 of the best, a licence that is authorised or in demo wins.
    const double windowFloor = matches.first().score + (-0.1);
    // With a best score of 3.0 the floor is 2.9: an unauthorised licence at 3.0 gives way to an
    // authorised one at 2.95, but not to one at 2.85. If none in the window is authorised, the
    // best stays chosen.
    const Match* chosen = &matches.first();
    for (const Match& candidate : matches) {
        if (!(candidate.score >= windowFloor))
            break;
        if (candidate.license.state() != UADLicense::State::notAuthorized) {
            chosen = &candidate;
            break;
        }
    }
    Result result{verdictOf(chosen->license), chosen->license, false, {}};
    for (const Match& other : matches) {
        if (result.alternatives.size() == 2)
            break;
        // Compared by content, so a repeated line with the same name and status as the chosen
        // licence is not offered as an alternative. The top scorer is listed first here when the
        // window passed it over.
        if (other.license != chosen->license)
            result.alternatives.append(other);
    }
    return result;
}

// Just the first word counts: "UADx Name" passes, "Name UADx" does not, and an empty name is
// false.
bool UADLicenseMatcher::isUADxName(QStringView name) {
    const QStringList nameWords = words(name.toString().toLower());
    return !nameWords.isEmpty() && nameWords.first() == QLatin1String("uadx");
}

} // namespace orvane
