#pragma once
// French wording around a name known only at run time: the preposition "de" with its contractions
// and elision ("Plugins natifs " + de("Ableton Live") reads "Plugins natifs d'Ableton Live"), and
// the name between guillemets. Shared by all three programs; the core calls it orvane::French.

#include <QString>

namespace orvane::family {

class French {
public:
    French() = delete;

    // "les x" gives "des x", "le x" gives "du x" (exact, case-sensitive prefixes); a phrase whose
    // first character folds to a, e, i, o or u gives "d'" + phrase; anything else, the empty phrase
    // included, "de " + phrase. h and y are not vowels here.
    static QString de(const QString& phrase);
    // "« text »", with the spaces inside the guillemets.
    static QString quoted(const QString& text);
    // The text as it is laid out on screen: the spaces inside its guillemets made no-break
    // spaces, so that a line never ends on "«" nor starts with "»". Stored, logged and exported
    // texts keep their plain spaces.
    static QString tied(QString text);
};

} // namespace orvane::family

namespace orvane {
using family::French;
} // namespace orvane
