/*
 * Sorts tokens into the four sets of a signature and answers questions across them. The caller
 * passes tokens in their final form, since nothing is folded or replaced here.
 */
#include "OrvaneCore/uad/UADSignature.h"

#include "OrvaneCore/uad/UADLicenseMatcher.h"
#include "OrvaneCore/uad/UADTokenCharacters.h"

namespace orvane {

void UADSignature::insert(const QString& token) {
    if (UADLicenseMatcher::genericWords().contains(token)) {
        generics.insert(token);
        return;
    }
    const UADTokenCharacters characters(token);
    // Length is tested before numbers, so "2" goes to the letters, while "2a" is a model.
    if (characters.size() == 1)
        letters.insert(token);
    else if (characters.containsNumber())
        models.insert(token);
    else
        words.insert(token);
}

void UADSignature::remove(const QString& token) {
    models.remove(token);
    words.remove(token);
    letters.remove(token);
    generics.remove(token);
}

UADTokenSet UADSignature::distinctive() const {
    return models.united(words).united(letters);
}

UADTokenSet UADSignature::vocabulary() const {
    return distinctive().united(generics);
}

bool UADSignature::inVocabulary(const QString& token) const {
    return models.contains(token) || words.contains(token) || letters.contains(token) || generics.contains(token);
}

void UADSignature::squeeze() {
    // The loop goes over pointers so that the members themselves are squeezed, not copies.
    for (UADTokenSet* set : {&models, &words, &letters, &generics, &markers})
        set->squeeze();
    ordered.squeeze();
}

} // namespace orvane
