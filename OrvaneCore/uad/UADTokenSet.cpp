/*
 * Keeps the tokens in one list, sorted and free of duplicates. Searches, comparisons and merges
 * all rely on that order, so every change must preserve it. lowerBound() finds a token's place for
 * lookup, insertion and removal alike.
 */
#include "OrvaneCore/uad/UADTokenSet.h"

#include <algorithm>

namespace orvane {

// The range constructor inserts one token at a time, so the list may be unsorted or hold repeats.
UADTokenSet::UADTokenSet(std::initializer_list<QString> tokens) : UADTokenSet(tokens.begin(), tokens.end()) {}

UADTokenSet::const_iterator UADTokenSet::lowerBound(QStringView token) const {
    return std::lower_bound(tokens_.cbegin(), tokens_.cend(), token,
                            [](const QString& member, QStringView wanted) { return QStringView(member) < wanted; });
}

bool UADTokenSet::contains(QStringView token) const {
    const const_iterator found = lowerBound(token);
    return found != tokens_.cend() && QStringView(*found) == token;
}

void UADTokenSet::insert(const QString& token) {
    // The position found is either the token itself, the first larger one or the end, hence both
    // tests before it counts as present.
    const const_iterator found = lowerBound(token);
    if (found != tokens_.cend() && *found == token)
        return;
    // Inserting at the lower bound keeps the list sorted without another sort.
    tokens_.insert(found - tokens_.cbegin(), token);
}

void UADTokenSet::remove(QStringView token) {
    const const_iterator found = lowerBound(token);
    if (found != tokens_.cend() && QStringView(*found) == token)
        tokens_.removeAt(found - tokens_.cbegin());
}

bool UADTokenSet::intersects(const UADTokenSet& other) const {
    // Both sorted: one walk through the two.
    auto a = tokens_.cbegin();
    auto b = other.tokens_.cbegin();
    while (a != tokens_.cend() && b != other.tokens_.cend()) {
        // The smaller side advances, as its token can't occur further on in the other list: for
        // {a, c} and {b, c}, a is passed, then b, and c matches.
        if (*a < *b)
            ++a;
        else if (*b < *a)
            ++b;
        else
            return true;
    }
    return false;
}

UADTokenSet UADTokenSet::united(const UADTokenSet& other) const {
    UADTokenSet result;
    result.tokens_.reserve(tokens_.size() + other.tokens_.size());
    // The union of two sorted lists comes out sorted, with shared tokens once, so it can fill the
    // result directly without insert().
    std::set_union(tokens_.cbegin(), tokens_.cend(), other.tokens_.cbegin(), other.tokens_.cend(),
                   std::back_inserter(result.tokens_));
    return result;
}

} // namespace orvane
