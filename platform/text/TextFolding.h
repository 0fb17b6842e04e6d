#pragma once
// Case- and diacritic-insensitive folding without a locale, so that "Stéréo", "STEREO" and
// "stereo" become one word. The basis of every comparison that ignores case and accents
// (search terms, tags, registry names, menu labels, the French "de").

#include <QString>
#include <QStringView>

namespace orvane::platform {

class TextFolding {
public:
    TextFolding() = delete;

    // Full Unicode case folding ("ß" gives "ss"), then every diacritic removed (marks left by
    // the canonical decomposition); letters without a decomposition ("ø", "œ") stay as they are.
    // The result is in composed form.
    static QString fold(QStringView text);
};

} // namespace orvane::platform
