/*
 * Cuts matching characters from both ends of a text, with one shared loop and two tests that
 * differ over line breaks.
 */
#include "platform/text/TextTrimming.h"

#include <QChar>

namespace orvane::platform {

namespace {

// Every character trimmed here is in the Basic Multilingual Plane, so a surrogate is never one.
template <typename Trimmed> QString trim(QStringView text, Trimmed trimmed) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    // The bounds never cross: a text made only of trimmed characters ends with begin equal to end
    // and gives an empty string.
    while (begin < end && trimmed(text[begin].unicode()))
        ++begin;
    while (end > begin && trimmed(text[end - 1].unicode()))
        --end;
    return text.sliced(begin, end - begin).toString();
}

} // namespace

bool TextTrimming::isSpaceOrTab(char32_t scalar) {
    return scalar == u'\t' || QChar::category(scalar) == QChar::Separator_Space;
}

bool TextTrimming::isWhitespaceOrNewline(char32_t scalar) {
    // Unicode classes these as control characters, not separators, so the category test below
    // would miss them.
    if ((scalar >= 0x09 && scalar <= 0x0D) || scalar == 0x85)
        return true;
    switch (QChar::category(scalar)) {
    case QChar::Separator_Space:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return true;
    default:
        return false;
    }
}

QString TextTrimming::trimWhitespaceAndNewlines(QStringView text) {
    return trim(text, isWhitespaceOrNewline);
}

QString TextTrimming::trimSpacesAndTabs(QStringView text) {
    return trim(text, isSpaceOrTab);
}

} // namespace orvane::platform
