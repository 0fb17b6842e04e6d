#pragma once
// The French preposition "de" before a name known only at run time, with its contractions and
// elision: "Plugins natifs " + de("Ableton Live") reads "Plugins natifs d'Ableton Live".
// Shared by all three programs; the core's French::de answers the same.

#include <QString>

namespace orvane::family {

class French {
public:
    French() = delete;

    // "les x" gives "des x", "le x" gives "du x" (exact, case-sensitive prefixes); a phrase whose
    // first character folds to a, e, i, o or u gives "d'" + phrase; anything else, the empty phrase
    // included, "de " + phrase. h and y are not vowels here.
    static QString de(const QString& phrase);
};

} // namespace orvane::family
