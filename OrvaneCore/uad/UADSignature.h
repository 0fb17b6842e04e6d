#pragma once
// A name reduced for the UAD licence matcher (`UADLicenseMatcher::Signature`): its tokens sorted
// into models, words, letters and generic product words, its edition markers, and the sorted
// tokens in the order of the name. A token's set depends on its text alone.

#include "OrvaneCore/uad/UADTokenSet.h"

#include <QString>
#include <QStringList>

namespace orvane {

struct UADSignature {
    UADTokenSet models;
    UADTokenSet words;
    UADTokenSet letters;
    UADTokenSet generics;
    // A subset of {"legacy", "classic"}; never in `ordered`.
    UADTokenSet markers;
    // Every token that went into the four sets, duplicates kept; merges leave it as it is.
    QStringList ordered;

    // Adds the token to the set its class selects: a generic word, else one character, else a
    // token holding a number (a model), else a word.
    void insert(const QString& token);
    // Removes the token from whichever of the four sets holds it.
    void remove(const QString& token);

    // models + words + letters.
    UADTokenSet distinctive() const;
    // distinctive() + generics.
    UADTokenSet vocabulary() const;
    bool inVocabulary(const QString& token) const;
    // Gives back the room that building left, for a signature kept in an index.
    void squeeze();

    bool operator==(const UADSignature&) const = default;
};

} // namespace orvane
