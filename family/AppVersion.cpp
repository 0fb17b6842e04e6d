/*
 * Orders two version texts by walking both at once, comparing digit runs by value and other
 * characters by code unit. Runs are never converted to integers, so long ones cannot overflow, and
 * two texts are equal only when they match character for character.
 */
#include "family/AppVersion.h"

namespace orvane::family {

namespace {

bool isDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

qsizetype digitRunEnd(QStringView s, qsizetype start) {
    qsizetype end = start;
    while (end < s.size() && isDigit(s[end]))
        ++end;
    return end;
}

// Leading zeros are skipped but the last digit stays, so "000" still leaves "0". Of what remains,
// the longer run is larger: 10 beats 9.
std::strong_ordering compareNumbers(QStringView a, QStringView b) {
    qsizetype za = 0;
    while (za + 1 < a.size() && a[za] == QLatin1Char('0'))
        ++za;
    qsizetype zb = 0;
    while (zb + 1 < b.size() && b[zb] == QLatin1Char('0'))
        ++zb;
    const QStringView va = a.mid(za);
    const QStringView vb = b.mid(zb);
    if (va.size() != vb.size())
        return va.size() <=> vb.size();
    for (qsizetype i = 0; i < va.size(); ++i)
        if (va[i] != vb[i])
            return va[i].unicode() <=> vb[i].unicode();
    return a.size() <=> b.size();
}

} // namespace

std::strong_ordering AppVersion::compare(const std::optional<QString>& a, const std::optional<QString>& b,
                                         QStringView absent) {
    const QStringView x = a ? QStringView(*a) : absent;
    const QStringView y = b ? QStringView(*b) : absent;
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < x.size() && j < y.size()) {
        if (isDigit(x[i]) && isDigit(y[j])) {
            const qsizetype ei = digitRunEnd(x, i);
            const qsizetype ej = digitRunEnd(y, j);
            const auto order = compareNumbers(x.sliced(i, ei - i), y.sliced(j, ej - j));
            if (order != std::strong_ordering::equal)
                return order;
            // Equal runs are identical texts, so both positions advance by the same amount.
            i = ei;
            j = ej;
        } else {
            if (x[i] != y[j])
                return x[i].unicode() <=> y[j].unicode();
            ++i;
            ++j;
        }
    }
    // At least one text is used up, so the one with characters left is greater: "1.2" comes before
    // "1.2.0".
    return (x.size() - i) <=> (y.size() - j);
}

} // namespace orvane::family
