#pragma once
// The two trims the programs use on outside text: white space and line breaks (names, tags,
// type texts read from bundles), and white space alone, spaces and tabs but never a line break
// (names split around a colon, search texts, variant suffixes).

#include <QString>
#include <QStringView>

namespace orvane::platform {

class TextTrimming {
public:
    TextTrimming() = delete;

    // Unicode separators (spaces, U+2028, U+2029), the tab, line feed to carriage return, U+0085.
    static bool isWhitespaceOrNewline(char32_t scalar);
    // Unicode space separators and the tab.
    static bool isSpaceOrTab(char32_t scalar);

    static QString trimWhitespaceAndNewlines(QStringView text);
    static QString trimSpacesAndTabs(QStringView text);
};

} // namespace orvane::platform
