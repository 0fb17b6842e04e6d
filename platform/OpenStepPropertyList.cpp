/*
 * Reads an old-style text property list in one forward pass into Qt variants, giving up at the
 * first malformed byte. read() checks that the input is UTF-8 and passes it to a Reader, whose
 * document() starts value(); that recurses through dictionary() and array() and ends in string()
 * and data(). These methods share the cursor at_: on success each leaves it just past what it
 * read, and white space and comments are skipped between tokens. Containers, strings, keys and
 * data all pass through count(), which holds running totals against the limits.
 */
#include "platform/OpenStepPropertyList.h"

#include <QString>
#include <QVariantList>

namespace orvane::platform {

namespace {

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

// The characters of a string written without quotes.
bool isBare(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '$' ||
           c == '/' || c == ':' || c == '.' || c == '-';
}

int hexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// An octal escape of 0200 and above stands for a character of the NeXTSTEP encoding; 0376 and
// 0377 stand for none.
constexpr char16_t nextStepCharacters[126] = {
    0x00A0, 0x00C0, 0x00C1, 0x00C2, 0x00C3, 0x00C4, 0x00C5, 0x00C7, 0x00C8, 0x00C9, 0x00CA, 0x00CB, 0x00CC, 0x00CD,
    0x00CE, 0x00CF, 0x00D0, 0x00D1, 0x00D2, 0x00D3, 0x00D4, 0x00D5, 0x00D6, 0x00D9, 0x00DA, 0x00DB, 0x00DC, 0x00DD,
    0x00DE, 0x00B5, 0x00D7, 0x00F7, 0x00A9, 0x00A1, 0x00A2, 0x00A3, 0x2044, 0x00A5, 0x0192, 0x00A7, 0x00A4, 0x0027,
    0x201C, 0x00AB, 0x2039, 0x203A, 0xFB01, 0xFB02, 0x00AE, 0x2013, 0x2020, 0x2021, 0x00B7, 0x00A6, 0x00B6, 0x2022,
    0x201A, 0x201E, 0x201D, 0x00BB, 0x2026, 0x2030, 0x00AC, 0x00BF, 0x00B9, 0x02CB, 0x00B4, 0x02C6, 0x02DC, 0x00AF,
    0x02D8, 0x02D9, 0x00A8, 0x00B2, 0x02DA, 0x00B8, 0x00B3, 0x02DD, 0x02DB, 0x02C7, 0x2014, 0x00B1, 0x00BC, 0x00BD,
    0x00BE, 0x00E0, 0x00E1, 0x00E2, 0x00E3, 0x00E4, 0x00E5, 0x00E7, 0x00E8, 0x00E9, 0x00EA, 0x00EB, 0x00EC, 0x00C6,
    0x00ED, 0x00AA, 0x00EE, 0x00EF, 0x00F0, 0x00F1, 0x0141, 0x00D8, 0x0152, 0x00BA, 0x00F2, 0x00F3, 0x00F4, 0x00F5,
    0x00F6, 0x00E6, 0x00F9, 0x00FA, 0x00FB, 0x0131, 0x00FC, 0x00FD, 0x0142, 0x00F8, 0x0153, 0x00DF, 0x00FE, 0x00FF,
};

// Keeps pointers into the caller's text and a reference to the caller's limits, so both must
// outlive it; read() uses it only as a temporary.
class Reader {
public:
    Reader(QByteArrayView text, const PropertyListGuard::Limits& limits)
        : at_(text.data()), end_(text.data() + text.size()), limits_(limits) {}

    // The root must stand in braces: bare `key = value;` pairs are refused, and so is anything but
    // white space and comments after the closing brace.
    std::optional<QVariantMap> document() {
        if (!skip() || at_ == end_ || *at_ != '{')
            return std::nullopt;
        QVariant root;
        if (!value(root, 0) || !skip() || at_ != end_)
            return std::nullopt;
        return root.toMap();
    }

private:
    // Past white space and comments; false for a comment never closed.
    bool skip() {
        // Loops because white space and comments can follow one another in any order. A line
        // comment stops before its line end, which the next round takes as white space.
        while (at_ < end_) {
            if (isSpace(*at_)) {
                ++at_;
            } else if (startsComment("//")) {
                while (at_ < end_ && *at_ != '\n' && *at_ != '\r')
                    ++at_;
            } else if (startsComment("/*")) {
                const QByteArrayView rest(at_ + 2, end_ - at_ - 2);
                const qsizetype close = rest.indexOf("*/");
                if (close < 0)
                    return false;
                at_ += 2 + close + 2;
            } else {
                break;
            }
        }
        return true;
    }

    bool startsComment(const char opening[3]) const {
        return end_ - at_ >= 2 && at_[0] == opening[0] && at_[1] == opening[1];
    }

    // One more value of `bytes` bytes, within the limits.
    bool count(qsizetype bytes) {
        // The totals are never taken back, so a value later replaced by a repeated key still
        // counts.
        ++values_;
        bytes_ += quint64(bytes);
        return values_ <= limits_.maxValues && bytes_ <= limits_.maxExpandedBytes;
    }

    bool value(QVariant& out, int depth) {
        // The root has depth 0 and each container passes depth + 1, which bounds the recursion:
        // with a maxDepth of 2, a value inside three nested containers is refused.
        if (depth > limits_.maxDepth || at_ == end_)
            return false;
        switch (*at_) {
        case '{': {
            ++at_;
            QVariantMap map;
            // A container counts as one value of no bytes; its contents count themselves.
            if (!count(0) || !dictionary(map, depth))
                return false;
            out = QVariant(std::move(map));
            return true;
        }
        case '(': {
            ++at_;
            QVariantList list;
            if (!count(0) || !array(list, depth))
                return false;
            out = QVariant(std::move(list));
            return true;
        }
        case '<': {
            ++at_;
            QByteArray bytes;
            if (!data(bytes) || !count(bytes.size()))
                return false;
            out = QVariant(std::move(bytes));
            return true;
        }
        default: {
            QString text;
            if (!string(text))
                return false;
            out = QVariant(std::move(text));
            return true;
        }
        }
    }

    // Past '{': pairs of a string key, '=', a value and ';', up to '}'.
    bool dictionary(QVariantMap& map, int depth) {
        for (;;) {
            if (!skip() || at_ == end_)
                return false;
            if (*at_ == '}') {
                ++at_;
                return true;
            }
            QString key;
            if (!string(key) || !skip() || at_ == end_ || *at_ != '=')
                return false;
            ++at_;
            QVariant item;
            // The ';' is required after the last pair too, so `{ a = 1 }` is refused.
            if (!skip() || !value(item, depth + 1) || !skip() || at_ == end_ || *at_ != ';')
                return false;
            ++at_;
            map.insert(std::move(key), std::move(item));
        }
    }

    // Past '(': values separated by ',', a last ',' allowed, up to ')'.
    bool array(QVariantList& list, int depth) {
        for (;;) {
            if (!skip() || at_ == end_)
                return false;
            if (*at_ == ')') {
                ++at_;
                return true;
            }
            QVariant item;
            if (!value(item, depth + 1) || !skip() || at_ == end_)
                return false;
            list.append(std::move(item));
            // A ')' is left for the next round to take. `(a,)` thus gives one item, while `(a b)`
            // and `(,)` are refused.
            if (*at_ == ',')
                ++at_;
            else if (*at_ != ')')
                return false;
        }
    }

    // Past '<': pairs of hexadecimal digits, white space between them allowed, up to '>'.
    bool data(QByteArray& out) {
        // The first digit of a pair, waiting for its second, or -1. `<0a1b>` gives the bytes 0x0A
        // and 0x1B; `<0a1>` ends with a digit waiting and is refused.
        int high = -1;
        for (; at_ < end_; ++at_) {
            if (*at_ == '>') {
                ++at_;
                return high < 0;
            }
            if (isSpace(*at_))
                continue;
            const int digit = hexValue(*at_);
            if (digit < 0)
                return false;
            if (high < 0) {
                high = digit;
            } else {
                out.append(char(high << 4 | digit));
                high = -1;
            }
        }
        return false;
    }

    // A quoted string, or one of bare characters; a key too.
    bool string(QString& out) {
        if (at_ == end_)
            return false;
        if (*at_ == '"' || *at_ == '\'')
            return quoted(out);
        // '/' is a bare character, yet a comment ends the text: `a/b` is one string, while `a//b`
        // gives `a` and then a comment.
        const char* start = at_;
        while (at_ < end_ && isBare(*at_) && !startsComment("//") && !startsComment("/*"))
            ++at_;
        // An empty string is possible only in quotes.
        if (at_ == start)
            return false;
        out = QString::fromLatin1(start, at_ - start);
        return count(at_ - start);
    }

    bool quoted(QString& out) {
        const char quote = *at_++;
        // The start of the stretch not yet copied. Stretches end at a quote or a backslash, both
        // single ASCII bytes, so none cuts a UTF-8 character in two.
        const char* run = at_;
        const auto flush = [&] { out += QString::fromUtf8(run, at_ - run); };
        while (at_ < end_) {
            if (*at_ == quote) {
                flush();
                ++at_;
                // Counts the decoded text in UTF-8 bytes, not the escapes as written: `\n` counts
                // as one byte.
                return count(out.toUtf8().size());
            }
            if (*at_ != '\\') {
                ++at_;
                continue;
            }
            flush();
            ++at_;
            if (at_ == end_ || !escape(out))
                return false;
            run = at_;
        }
        return false;
    }

    // At the character after a backslash.
    bool escape(QString& out) {
        const char c = *at_++;
        switch (c) {
        case 'a':
            out += QChar(0x07);
            return true;
        case 'b':
            out += QChar(0x08);
            return true;
        case 'f':
            out += QChar(0x0C);
            return true;
        case 'n':
            out += QChar(0x0A);
            return true;
        case 'r':
            out += QChar(0x0D);
            return true;
        case 't':
            out += QChar(0x09);
            return true;
        case 'v':
            out += QChar(0x0B);
            return true;
        case 'U': {
            // One to four hexadecimal digits: a UTF-16 unit.
            int unit = 0;
            int digits = 0;
            // A character beyond U+FFFF takes two such escapes, one for each surrogate.
            for (; digits < 4 && at_ < end_ && hexValue(*at_) >= 0; ++digits)
                unit = unit << 4 | hexValue(*at_++);
            if (digits == 0)
                return false;
            out += QChar(char16_t(unit));
            return true;
        }
        default:
            break;
        }
        // Up to three octal digits: `\101` is 65, an 'A', and `\200` is 128, the table's first
        // entry, U+00A0. Values past the table, from `\376` to `\777`, are refused.
        if (c >= '0' && c <= '7') {
            int code = c - '0';
            for (int digits = 1; digits < 3 && at_ < end_ && *at_ >= '0' && *at_ <= '7'; ++digits)
                code = code << 3 | (*at_++ - '0');
            if (code < 0x80) {
                out += QChar(char16_t(code));
                return true;
            }
            if (code - 0x80 >= int(std::size(nextStepCharacters)))
                return false;
            out += QChar(nextStepCharacters[code - 0x80]);
            return true;
        }
        // Any other character stands for itself: \" \' \\ among them.
        if (uchar(c) >= 0x80)
            return false;
        out += QLatin1Char(c);
        return true;
    }

    const char* at_;
    const char* end_;
    const PropertyListGuard::Limits& limits_;
    quint64 values_ = 0;
    quint64 bytes_ = 0;
};

} // namespace

// Judges by one character and checks nothing after it; empty or blank text gives false.
bool OpenStepPropertyList::isOpenStep(QByteArrayView utf8) {
    for (const char c : utf8) {
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n')
            return c != '<';
    }
    return false;
}

std::optional<QVariantMap> OpenStepPropertyList::read(QByteArrayView utf8, const PropertyListGuard::Limits& limits) {
    // Checked once for the whole input, so the later conversions of its parts meet no invalid
    // sequence.
    if (!utf8.isValidUtf8())
        return std::nullopt;
    return Reader(utf8, limits).document();
}

} // namespace orvane::platform
