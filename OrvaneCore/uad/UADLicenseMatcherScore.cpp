// The score of a plug-in's signature against a licence's, and the model-number rules under it.

#include "OrvaneCore/uad/UADLicenseMatcher.h"

#include "OrvaneCore/uad/UADTokenCharacters.h"

#include <QRegularExpression>
#include <algorithm>

namespace orvane {

namespace {

// The signature itself when no join is contained, so that the common case copies nothing.
template <typename Contains>
const UADLicenseMatcher::Signature& mergeAdjacentWhere(const UADLicenseMatcher::Signature& signature,
                                                       const QStringList& joins, Contains contains,
                                                       std::optional<UADLicenseMatcher::Signature>& storage) {
    // The pairs are those of the name as it was: "a b c" can give both "ab" and "bc".
    for (qsizetype i = 0; i < joins.size(); ++i) {
        if (!contains(joins[i]))
            continue;
        // Copied at the first hit. The returned reference may point into `storage`, so the caller
        // has to keep it alive as long as it uses the result.
        if (!storage)
            storage = signature;
        storage->remove(signature.ordered[i]);
        storage->remove(signature.ordered[i + 1]);
        storage->insert(joins[i]);
    }
    return storage ? *storage : signature;
}

qsizetype countCommon(const UADTokenSet& a, const UADTokenSet& b) {
    return std::count_if(a.begin(), a.end(), [&b](const QString& token) { return b.contains(token); });
}

qsizetype countMissing(const UADTokenSet& a, const UADTokenSet& from) {
    return a.size() - countCommon(a, from);
}

// Callers ask in both directions because the length is tested on one side alone: "670" is too
// short to count, but "g670" against "670" has four characters and does.
bool hasLongCompatibleModel(const UADTokenSet& models, const UADLicenseMatcher::Signature& other) {
    return std::any_of(models.begin(), models.end(), [&other](const QString& model) {
        return UADTokenCharacters(model).size() >= 4 && UADLicenseMatcher::hasCompatibleModel(model, other);
    });
}

} // namespace

UADLicenseMatcher::Signature UADLicenseMatcher::mergeAdjacent(const Signature& signature,
                                                              const UADTokenSet& vocabulary) {
    if (vocabulary.isEmpty())
        return signature;
    std::optional<Signature> merged;
    return mergeAdjacentWhere(
        signature, adjacentJoins(signature), [&vocabulary](const QString& token) { return vocabulary.contains(token); },
        merged);
}

QStringList UADLicenseMatcher::adjacentJoins(const Signature& signature) {
    QStringList joins;
    // An empty name would give a size of -1, hence the lower bound of 0.
    joins.reserve(std::max<qsizetype>(signature.ordered.size() - 1, 0));
    for (qsizetype i = 0; i + 1 < signature.ordered.size(); ++i)
        joins.append(signature.ordered[i] + signature.ordered[i + 1]);
    return joins;
}

bool UADLicenseMatcher::modelsCompatible(QStringView a, QStringView b) {
    // Both rules need one token to begin or end the other; most pairs fail here, cheaply.
    if (!a.startsWith(b) && !b.startsWith(a) && !a.endsWith(b) && !b.endsWith(a))
        return false;
    const UADTokenCharacters first(a);
    const UADTokenCharacters second(b);
    const bool firstShorter = first.size() < second.size();
    const QStringView s = firstShorter ? a : b;
    const QStringView l = firstShorter ? b : a;
    const UADTokenCharacters& shorter = firstShorter ? first : second;
    const UADTokenCharacters& longer = firstShorter ? second : first;
    // Tokens of equal length are never near, which also rules out a token and itself. An empty
    // token must leave here, because the last rule reads the shorter one's last character.
    if (shorter.size() == 0 || shorter.size() == longer.size())
        return false;
    // "670" and "g670": a letter before at least three digits.
    if (shorter.size() >= 3 && shorter.allNumbers(0, shorter.size()) && longer.size() == shorter.size() + 1 &&
        longer.isLetter(0) && l.endsWith(s))
        return true;
    // "1176" and "1176ln", "a1" and "a1x": one to three letters after a number.
    const qsizetype rest = longer.size() - shorter.size();
    // For "1176" and "1176ln" the rest is 2 and all letters, so they are compatible. "1176" and
    // "11761" are not, as the addition is a digit.
    return l.startsWith(s) && shorter.isNumber(shorter.size() - 1) && rest <= 3 &&
           longer.allLetters(shorter.size(), longer.size());
}

bool UADLicenseMatcher::hasCompatibleModel(QStringView token, const Signature& signature) {
    return std::any_of(signature.models.begin(), signature.models.end(),
                       [token](const QString& model) { return modelsCompatible(token, model); });
}

UADTokenSet UADLicenseMatcher::nearModels(const UADTokenSet& pluginModels, const Signature& license) {
    UADTokenSet near;
    for (const QString& model : pluginModels) {
        // Models the licence holds exactly are left out; score() compares the number of near ones
        // with the number the licence lacks.
        if (!license.models.contains(model) && hasCompatibleModel(model, license))
            near.insert(model);
    }
    return near;
}

// The whole token must fit: "mk2" and "mkiv" do, while "v" alone and "mk2a" do not.
bool UADLicenseMatcher::isVersionToken(QStringView token) {
    static const QRegularExpression pattern(QStringLiteral("^(v|mk)(\\d+|i{1,3}|iv)$"),
                                            QRegularExpression::UseUnicodePropertiesOption);
    return pattern.match(token).hasMatch();
}

// Works out the joins for a single comparison; match() calls the other overload with joins it
// already has.
std::optional<double> UADLicenseMatcher::score(const Signature& plugin, const Signature& license) {
    return score(plugin, adjacentJoins(plugin), license, adjacentJoins(license));
}

std::optional<double> UADLicenseMatcher::score(const Signature& plugin, const QStringList& pluginJoins,
                                               const Signature& license, const QStringList& licenseJoins) {
    if (plugin.markers != license.markers)
        return std::nullopt;
    std::optional<Signature> mergedPlugin;
    std::optional<Signature> mergedLicense;
    // The plug-in is merged first, and the licence then against the merged plug-in. If one side
    // has "a b" and the other "ab", both end up holding "ab", whichever side was split.
    const Signature& p = mergeAdjacentWhere(
        plugin, pluginJoins, [&license](const QString& t) { return license.inVocabulary(t); }, mergedPlugin);
    const Signature& l = mergeAdjacentWhere(
        license, licenseJoins, [&p](const QString& t) { return p.inVocabulary(t); }, mergedLicense);

    // A token sits in the same set on both sides (its class depends on its text alone), so a
    // plug-in model absent from the licence's models is absent from all of the licence's tokens.
    UADTokenSet commonModels;
    qsizetype nearMatched = 0;
    for (const QString& model : p.models) {
        if (l.models.contains(model)) {
            commonModels.insert(model);
            continue;
        }
        const bool near = std::any_of(l.models.begin(), l.models.end(), [&](const QString& other) {
            // A licence model the plug-in also has exactly is no partner for a near match. With
            // "1176" and "1176ln" against a licence with "1176", the first is common and the
            // second is not counted as near.
            return !p.models.contains(other) && modelsCompatible(model, other);
        });
        if (near)
            ++nearMatched;
    }
    const bool modelMatch = !commonModels.isEmpty() || nearMatched > 0;
    // Models on both sides with none in common or near mean different products, however many words
    // agree. If one side names no model, the words may still decide; the same holds for letters
    // below.
    if (!p.models.isEmpty() && !l.models.isEmpty() && !modelMatch)
        return std::nullopt;
    const qsizetype commonLetters = countCommon(p.letters, l.letters);
    if (!p.letters.isEmpty() && !l.letters.isEmpty() && commonLetters == 0)
        return std::nullopt;
    const qsizetype commonWords = countCommon(p.words, l.words);
    const qsizetype commonGenerics = countCommon(p.generics, l.generics);

    // Still includes the near models; they are taken off again where the result is reduced.
    const qsizetype pluginOnlyModels = p.models.size() - commonModels.size();
    const qsizetype pluginOnlyWords = countMissing(p.words, l.words);
    const qsizetype pluginOnlyLetters = countMissing(p.letters, l.letters);
    const qsizetype licenseOtherTokens = countMissing(l.words, p.words) + countMissing(l.letters, p.letters);
    const qsizetype oneSidedGenerics = countMissing(p.generics, l.generics) + countMissing(l.generics, p.generics);

    // Evidence that can carry a match despite unexplained words: a compatible model of four or
    // more characters, a common one of three or more, or a model match of any length backed by a
    // common word.
    const bool strong = hasLongCompatibleModel(p.models, l) || hasLongCompatibleModel(l.models, p) ||
                        std::any_of(commonModels.begin(), commonModels.end(),
                                    [](const QString& model) { return UADTokenCharacters(model).size() >= 3; }) ||
                        (modelMatch && commonWords > 0);
    // Explained: every plug-in token the licence lacks is a model it nearly matches.
    // Every plug-in model the licence lacks is among the near models, and no word or letter lacks.
    const bool explained = (commonWords > 0 || modelMatch) && pluginOnlyWords == 0 && pluginOnlyLetters == 0 &&
                           nearModels(p.models, l).size() == pluginOnlyModels;
    // "collection" says nothing about the kind of product, so it must not make two names look as
    // if their generic words conflict. The set is passed by value, leaving the signatures as they
    // are for the sums below.
    const auto withoutCollection = [](UADTokenSet generics) {
        generics.remove(QStringLiteral("collection"));
        return generics;
    };
    const UADTokenSet pluginGenerics = withoutCollection(p.generics);
    const UADTokenSet licenseGenerics = withoutCollection(l.generics);

    // An unexplained plug-in token calls for strong evidence or two common words. With at most one
    // common word and disjoint generic words, only strong evidence will do. Otherwise one common
    // word is enough if the licence has no models beyond version tokens; all_of is also true for a
    // licence without models.
    bool scored;
    if (!explained)
        scored = strong || commonWords >= 2;
    else if (commonWords <= 1 && !pluginGenerics.isEmpty() && !licenseGenerics.isEmpty() &&
             !pluginGenerics.intersects(licenseGenerics))
        scored = strong;
    else
        scored = modelMatch || commonWords >= 2 ||
                 std::all_of(l.models.begin(), l.models.end(), [](const QString& m) { return isVersionToken(m); }) ||
                 strong;
    if (!scored)
        return std::nullopt;

    // Evaluated in this order and grouping, so that every platform gives the same bits.
    double versionPenalty = 0;
    // A further model in the licence suggests another product and costs 0.8, while a mere version
    // such as "mk2" costs 0.1. Summing in two passes keeps the order of additions independent of
    // how the kinds are mixed in the set.
    for (const QString& model : l.models) {
        if (!p.models.contains(model) && !isVersionToken(model))
            versionPenalty += 0.8;
    }
    for (const QString& model : l.models) {
        if (!p.models.contains(model) && isVersionToken(model))
            versionPenalty += 0.1;
    }
    // With one common word, "670" against "g670" gives 1.8 for the near model plus 1 for the word,
    // less 0.8 for the licence's own "g670": 2.0. An exact "670" gives 3.0 plus 1, so 4.0, and
    // ranks first.
    double result = 1.8 * double(nearMatched) + 3.0 * double(commonModels.size());
    result += (0.4 * double(commonLetters) + double(commonWords));
    result += 0.25 * double(commonGenerics);
    // Near models are among the plug-in's own, so this is never negative; each model without a
    // partner costs a full point.
    result -= double(pluginOnlyModels - nearMatched);
    result += -0.5 * double(pluginOnlyWords);
    result += -0.3 * double(pluginOnlyLetters);
    result -= versionPenalty;
    result += -0.3 * double(licenseOtherTokens);
    result += -0.15 * double(oneSidedGenerics);
    return result;
}

} // namespace orvane
