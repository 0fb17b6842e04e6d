/*
 * Reads a common subset of XML and binary property lists straight into Qt variants, and answers
 * none for everything else. XmlReader moves a cursor through the text, while BinaryReader follows
 * object numbers through an offset table; both want a dictionary as the root, recurse no deeper
 * than maxDepth and end at the first failure. None therefore does not mean a malformed list: dates
 * and data, for example, are refused in both forms. Several forms that libplist reads in its own
 * way are declined rather than read differently.
 */
#include "platform/PlainPropertyList.h"

#include <QString>
#include <QVariantList>

#include <cstdlib>
#include <cstring>
#include <limits>

namespace orvane::platform {

namespace {

// libplist's white space; it keeps every other byte of a text as it is.
bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// yes and no are the tags "true" and "false"; other is any name missing from the table below,
// which value() refuses.
enum class Tag { dict, array, key, string, integer, real, yes, no, other };

Tag tagNamed(QByteArrayView name) {
    static const struct {
        QByteArrayView name;
        Tag tag;
    } tags[] = {
        {"dict", Tag::dict},       {"array", Tag::array}, {"key", Tag::key},  {"string", Tag::string},
        {"integer", Tag::integer}, {"real", Tag::real},   {"true", Tag::yes}, {"false", Tag::no},
    };
    for (const auto& known : tags) {
        if (known.name == name)
            return known.tag;
    }
    return Tag::other;
}

// Keys that nearly every Info.plist repeats, shared instead of made again for each file.
QString keyText(QByteArrayView bytes) {
    static const QString keys[] = {
        QStringLiteral("AudioComponents"),
        QStringLiteral("CFBundleDevelopmentRegion"),
        QStringLiteral("CFBundleExecutable"),
        QStringLiteral("CFBundleIdentifier"),
        QStringLiteral("CFBundleInfoDictionaryVersion"),
        QStringLiteral("CFBundleName"),
        QStringLiteral("CFBundlePackageType"),
        QStringLiteral("CFBundleShortVersionString"),
        QStringLiteral("CFBundleSignature"),
        QStringLiteral("CFBundleVersion"),
        QStringLiteral("description"),
        QStringLiteral("factoryFunction"),
        QStringLiteral("manufacturer"),
        QStringLiteral("name"),
        QStringLiteral("sandboxSafe"),
        QStringLiteral("subtype"),
        QStringLiteral("tags"),
        QStringLiteral("type"),
        QStringLiteral("version"),
    };
    // These keys are ASCII, so their length in UTF-16 units equals that in bytes, and unequal
    // lengths rule out a match before any text is compared. The QString returned shares the
    // characters of the static one.
    for (const QString& key : keys) {
        if (key.size() == bytes.size() && QLatin1StringView(bytes.data(), bytes.size()) == key)
            return key;
    }
    return QString::fromUtf8(bytes);
}

// A recursive reader over bytes it does not own. On success a reading method leaves at_ past what
// it read; after a failure the position means nothing, as the whole reading ends.
class XmlReader {
public:
    XmlReader(QByteArrayView bytes, int maxDepth)
        : at_(bytes.data()), end_(bytes.data() + bytes.size()), maxDepth_(maxDepth) {}

    std::optional<QVariantMap> document() {
        // Set once "<plist" was opened: only then must its closing tag follow the root. A "<dict>"
        // standing alone is accepted too.
        bool inPlist = false;
        for (;;) {
            skipSpace();
            if (has("<?")) {
                if (!skipMarkup(at_ + 1, "?>"))
                    return std::nullopt;
            } else if (has("<!--")) {
                if (!skipMarkup(at_ + 4, "-->"))
                    return std::nullopt;
            } else if (has("<!DOCTYPE")) {
                if (!skipMarkup(at_ + 9, ">"))
                    return std::nullopt;
            } else if (has("<plist") && at_ + 6 < end_ && (isSpace(at_[6]) || at_[6] == '>')) {
                if (!skipPlistTag())
                    return std::nullopt;
                inPlist = true;
                break;
            } else {
                break;
            }
        }
        // Tests the prefix only: "<dictx>" gets past here and is refused by value() as an unknown
        // tag.
        if (!skipSpaceAndComments() || !has("<dict"))
            return std::nullopt;
        QVariant root;
        if (!value(root, 0) || !skipSpaceAndComments())
            return std::nullopt;
        if (inPlist && (!closingTag("plist") || !skipSpaceAndComments()))
            return std::nullopt;
        if (at_ != end_ || root.typeId() != QMetaType::QVariantMap)
            return std::nullopt;
        return root.toMap();
    }

private:
    // Compares without moving the cursor, and is false when fewer bytes are left than `text` has.
    bool has(const char* text) const {
        const auto length = qsizetype(std::strlen(text));
        return end_ - at_ >= length && std::memcmp(at_, text, size_t(length)) == 0;
    }

    const char* find(const char* from, const char* text) const {
        const void* found = memmem(from, size_t(end_ - from), text, std::strlen(text));
        return static_cast<const char*>(found);
    }

    static bool holds(const char* from, const char* to, char c) {
        return std::memchr(from, c, size_t(to - from)) != nullptr;
    }

    static bool evenQuotes(const char* from, const char* to) {
        int quotes = 0;
        for (const char* p = from; p < to; ++p)
            quotes += *p == '"';
        return quotes % 2 == 0;
    }

    void skipSpace() {
        while (at_ < end_ && isSpace(*at_))
            ++at_;
    }

    // A processing instruction, comment or DOCTYPE ending at the first `close`. libplist skips
    // quoted text in some of them, so an odd number of quotes, which could hide the end, is
    // declined; so are '&' (the guard would look for character references) and, in a DOCTYPE,
    // an internal subset.
    bool skipMarkup(const char* body, const char* close) {
        const char* stop = find(body, close);
        if (!stop || holds(body, stop, '&') || !evenQuotes(body, stop))
            return false;
        // Only the DOCTYPE's close begins with '>'; those of comments and instructions begin with
        // '-' and '?', so they may hold these characters.
        if (*close == '>' && (holds(body, stop, '[') || holds(body, stop, '<')))
            return false;
        at_ = stop + std::strlen(close);
        return true;
    }

    bool skipSpaceAndComments() {
        for (;;) {
            skipSpace();
            if (!has("<!--"))
                return true;
            if (!skipMarkup(at_ + 4, "-->"))
                return false;
        }
    }

    // "<plist" and its attributes up to the first '>', which must not close it.
    bool skipPlistTag() {
        // Past the six bytes of "<plist". When '>' comes at once, stop[-1] is the 't' of the name,
        // so looking back stays within the tag.
        const char* body = at_ + 6;
        const char* stop = static_cast<const char*>(std::memchr(body, '>', size_t(end_ - body)));
        if (!stop || holds(body, stop, '<') || holds(body, stop, '&') || !evenQuotes(body, stop) || stop[-1] == '/')
            return false;
        at_ = stop + 1;
        return true;
    }

    // At '<': a tag without attributes, "<name>" or "<name/>", white space allowed before the end.
    bool openTag(Tag& tag, bool& empty) {
        // A name is made of lower-case letters only, so an attribute, a digit or a capital leaves
        // something other than the tag's end and fails. An unknown name succeeds as Tag::other and
        // is left to the caller to refuse.
        const char* name = ++at_;
        while (at_ < end_ && *at_ >= 'a' && *at_ <= 'z')
            ++at_;
        tag = tagNamed(QByteArrayView(name, at_ - name));
        skipSpace();
        if (at_ < end_ && *at_ == '>') {
            ++at_;
            empty = false;
            return true;
        }
        if (has("/>")) {
            at_ += 2;
            empty = true;
            return true;
        }
        return false;
    }

    // Matches the name as a prefix and then wants '>' after optional white space, so "</dictx>"
    // does not close a dictionary.
    bool closingTag(const char* name) {
        if (!has("</"))
            return false;
        at_ += 2;
        if (!has(name))
            return false;
        at_ += std::strlen(name);
        skipSpace();
        if (at_ == end_ || *at_ != '>')
            return false;
        ++at_;
        return true;
    }

    bool value(QVariant& out, int depth) {
        // The root has depth 0; refusing what lies deeper than maxDepth_ bounds the recursion
        // through dictionary() and array().
        if (depth > maxDepth_ || at_ == end_ || *at_ != '<')
            return false;
        Tag tag = Tag::other;
        bool empty = false;
        if (!openTag(tag, empty))
            return false;
        switch (tag) {
        case Tag::dict: {
            QVariantMap map;
            if (!empty && !dictionary(map, depth))
                return false;
            out = QVariant(std::move(map));
            return true;
        }
        case Tag::array: {
            QVariantList list;
            if (!empty && !array(list, depth))
                return false;
            out = QVariant(std::move(list));
            return true;
        }
        case Tag::string: {
            // Zero bytes converted from a valid pointer give an empty string, not a null one, so
            // "<string/>" yields the same value as "<string></string>".
            QString string = QString::fromUtf8(at_, 0);
            if (!empty && !text("string", string, false))
                return false;
            out = QVariant(std::move(string));
            return true;
        }
        case Tag::integer: {
            qint64 number = 0;
            if (empty || !integer(number))
                return false;
            out = QVariant(number);
            return true;
        }
        case Tag::real: {
            double number = 0;
            if (empty || !real(number))
                return false;
            out = QVariant(number);
            return true;
        }
        case Tag::yes:
        case Tag::no:
            if (!empty)
                return false;
            out = QVariant(tag == Tag::yes);
            return true;
        default:
            return false;
        }
    }

    bool dictionary(QVariantMap& map, int depth) {
        for (;;) {
            if (!skipSpaceAndComments())
                return false;
            // Any closing tag found here must be the dictionary's own; otherwise only a key may
            // follow.
            if (has("</"))
                return closingTag("dict");
            Tag tag = Tag::other;
            bool empty = false;
            // libplist takes "<key/>" for no key at all.
            if (!has("<key") || !openTag(tag, empty) || tag != Tag::key || empty)
                return false;
            QString key;
            if (!text("key", key, true))
                return false;
            // libplist turns such a dictionary into another kind of value.
            if (key == QLatin1StringView("CF$UID"))
                return false;
            QVariant item;
            if (!skipSpaceAndComments() || !value(item, depth + 1))
                return false;
            // An insert that does not make the map larger met a key already there; such a
            // dictionary is refused, not merged.
            const qsizetype before = map.size();
            map.insert(key, std::move(item));
            if (map.size() == before)
                return false;
        }
    }

    bool array(QVariantList& list, int depth) {
        for (;;) {
            if (!skipSpaceAndComments())
                return false;
            if (has("</"))
                return closingTag("array");
            QVariant item;
            if (!value(item, depth + 1))
                return false;
            list.append(std::move(item));
        }
    }

    // The text up to the closing tag, the five predefined entities replaced.
    bool text(const char* name, QString& out, bool isKey) {
        const char* start = at_;
        // The text ends at the first '<', so a comment or a CDATA section inside it fails at
        // closingTag(), which wants "</" there.
        const char* stop = static_cast<const char*>(std::memchr(start, '<', size_t(end_ - start)));
        if (!stop)
            return false;
        at_ = stop;
        // Without '&' the bytes convert directly, white space included; only this path looks for a
        // shared key.
        if (!holds(start, stop, '&')) {
            out = isKey ? keyText(QByteArrayView(start, stop - start)) : QString::fromUtf8(start, stop - start);
            return closingTag(name);
        }
        static const struct {
            QByteArrayView entity;
            char replacement;
        } entities[] = {{"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
        QByteArray decoded;
        decoded.reserve(stop - start);
        // Goes over the source once, so a replacement is never read again: `&amp;lt;` becomes
        // `&lt;`, not '<'.
        for (const char* p = start; p < stop;) {
            if (*p != '&') {
                decoded.append(*p++);
                continue;
            }
            const QByteArrayView rest(p, stop - p);
            bool known = false;
            for (const auto& e : entities) {
                if (rest.startsWith(e.entity)) {
                    decoded.append(e.replacement);
                    p += e.entity.size();
                    known = true;
                    break;
                }
            }
            // A character reference such as `&#65;` or a lone '&' refuses the whole text.
            if (!known)
                return false;
        }
        out = QString::fromUtf8(decoded);
        return closingTag(name);
    }

    // Plain decimal digits with an optional sign, within 64 bits.
    bool integer(qint64& number) {
        skipSpace();
        bool negative = false;
        if (at_ < end_ && (*at_ == '-' || *at_ == '+')) {
            negative = *at_ == '-';
            ++at_;
        }
        const char* digits = at_;
        quint64 magnitude = 0;
        for (; at_ < end_ && isDigit(*at_); ++at_) {
            // Refuses a twentieth digit. The largest number of nineteen digits,
            // 9999999999999999999, still fits 64 unsigned bits, so magnitude cannot wrap before
            // the range check below.
            if (at_ - digits == 19)
                return false;
            magnitude = magnitude * 10 + quint64(*at_ - '0');
        }
        const qsizetype count = at_ - digits;
        // libplist reads a leading zero as octal.
        if (count == 0 || (count > 1 && *digits == '0'))
            return false;
        // The negative range reaches one further: 9223372036854775808 passes only with a minus
        // sign.
        const quint64 limit = quint64(std::numeric_limits<qint64>::max()) + (negative ? 1 : 0);
        if (magnitude > limit)
            return false;
        // Subtracting while unsigned also works for the lowest value, whose magnitude of 2^63 has
        // no positive qint64 to negate.
        number = negative ? qint64(0 - magnitude) : qint64(magnitude);
        skipSpace();
        return closingTag("integer");
    }

    // Decimal digits with an optional sign, fraction and exponent, converted as libplist does.
    bool real(double& number) {
        skipSpace();
        const char* start = at_;
        if (at_ < end_ && (*at_ == '-' || *at_ == '+'))
            ++at_;
        const char* whole = at_;
        while (at_ < end_ && isDigit(*at_))
            ++at_;
        // Digits on one side of the point are enough: `5.` and `.5` pass, `.` does not. Forms such
        // as `inf` or hexadecimal, which strtod() would take, are refused before it is called.
        bool hasDigits = at_ > whole;
        if (at_ < end_ && *at_ == '.') {
            const char* fraction = ++at_;
            while (at_ < end_ && isDigit(*at_))
                ++at_;
            hasDigits = hasDigits || at_ > fraction;
        }
        if (!hasDigits)
            return false;
        if (at_ < end_ && (*at_ == 'e' || *at_ == 'E')) {
            ++at_;
            if (at_ < end_ && (*at_ == '-' || *at_ == '+'))
                ++at_;
            const char* exponent = at_;
            while (at_ < end_ && isDigit(*at_))
                ++at_;
            if (at_ == exponent)
                return false;
        }
        skipSpace();
        if (!closingTag("real"))
            return false;
        // The text ends at '<', so the conversion stops within it.
        number = std::strtod(start, nullptr);
        return true;
    }

    const char* at_;
    const char* end_;
    int maxDepth_;
};

// Reads objects by number: offset() finds an object's first byte through the table, object()
// decodes it and reaches its members through ref(). document() fills in the widths, count_ and
// table_ first; after that nothing changes them, and the objects' bytes are read only before
// table_.
class BinaryReader {
public:
    BinaryReader(QByteArrayView bytes, int maxDepth)
        : data_(reinterpret_cast<const uchar*>(bytes.data())), size_(quint64(bytes.size())), maxDepth_(maxDepth) {}

    std::optional<QVariantMap> document() {
        constexpr quint64 headerSize = 8;
        constexpr quint64 trailerSize = 32;
        if (size_ < headerSize + trailerSize || std::memcmp(data_, "bplist00", headerSize) != 0)
            return std::nullopt;
        // The last 32 bytes hold the two widths at 6 and 7, then three big-endian 64-bit numbers:
        // the object count, the root's number and the start of the offset table.
        const uchar* trailer = data_ + size_ - trailerSize;
        offsetSize_ = trailer[6];
        refSize_ = trailer[7];
        count_ = number(trailer + 8, 8);
        const quint64 top = number(trailer + 16, 8);
        table_ = number(trailer + 24, 8);
        // offset() and ref() rely on these checks when they index data_. Dividing the room by the
        // width, instead of multiplying the count, cannot overflow: in 100 bytes with the table at
        // 60 and offsets of one byte, 100 - 32 - 60 = 8 objects fit.
        if (!isWidth(offsetSize_) || !isWidth(refSize_) || count_ == 0 || top >= count_ || table_ < headerSize ||
            table_ > size_ - trailerSize || count_ > (size_ - trailerSize - table_) / offsetSize_)
            return std::nullopt;
        QVariant root;
        if (!object(top, root, 0) || root.typeId() != QMetaType::QVariantMap)
            return std::nullopt;
        return root.toMap();
    }

private:
    static bool isWidth(int size) { return size == 1 || size == 2 || size == 4 || size == 8; }

    // Reads big-endian: 0x01 0x02 gives 258. The caller makes sure that `size` bytes are there.
    static quint64 number(const uchar* at, int size) {
        quint64 value = 0;
        for (int i = 0; i < size; ++i)
            value = (value << 8) | at[i];
        return value;
    }

    // Where object `index` begins, past the header and before the offset table; 0 otherwise.
    quint64 offset(quint64 index) const {
        if (index >= count_)
            return 0;
        const quint64 at = number(data_ + table_ + index * quint64(offsetSize_), offsetSize_);
        // 0 can stand for failure because the first eight bytes are the header, where no object
        // begins. A position below table_ has at least its marker byte to read.
        return at >= 8 && at < table_ ? at : 0;
    }

    // The count that follows a marker at `at`: its low four bits, or the integer after it. `at`
    // then points past both.
    bool count(quint64& at, quint64& n) const {
        // Low bits of 0x0F mean that an integer object holds the count: 0x5F 0x10 0x14 is a text
        // of 20 characters, and `at` moves three bytes in all.
        n = data_[at] & 0x0F;
        ++at;
        if (n != 0x0F)
            return true;
        if (at >= table_ || (data_[at] >> 4) != 0x1 || (data_[at] & 0x0F) > 3)
            return false;
        const quint64 width = quint64(1) << (data_[at] & 0x0F);
        if (table_ - at - 1 < width)
            return false;
        n = number(data_ + at + 1, int(width));
        // `at` cannot pass table_ here, so callers may subtract it from table_ without wrapping.
        at += 1 + width;
        return true;
    }

    // ASCII without U+0000, or UTF-16 without surrogates nor U+0000, U+FFFE and U+FFFF: texts
    // that libplist's conversion and Qt read back alike.
    bool string(quint64 index, QString& out, bool isKey) const {
        quint64 at = offset(index);
        if (!at)
            return false;
        const int kind = data_[at] >> 4;
        quint64 n = 0;
        if ((kind != 0x5 && kind != 0x6) || !count(at, n))
            return false;
        if (kind == 0x5) {
            if (n > table_ - at)
                return false;
            const auto* text = reinterpret_cast<const char*>(data_ + at);
            for (quint64 i = 0; i < n; ++i) {
                if (uchar(text[i]) == 0 || uchar(text[i]) >= 0x80)
                    return false;
            }
            const QByteArrayView view(text, qsizetype(n));
            out = isKey ? keyText(view) : QString::fromLatin1(view);
            return true;
        }
        // libplist reads no empty UTF-16 text.
        if (n == 0 || n > (table_ - at) / 2)
            return false;
        QString text(qsizetype(n), Qt::Uninitialized);
        char16_t* units = reinterpret_cast<char16_t*>(text.data());
        for (quint64 i = 0; i < n; ++i) {
            // Units are stored high byte first: 0x00 0xE9 gives U+00E9. n counts units, hence the
            // room for two bytes each checked above.
            const char16_t unit = char16_t((data_[at + 2 * i] << 8) | data_[at + 2 * i + 1]);
            if (unit == 0 || (unit >= 0xD800 && unit <= 0xDFFF) || unit >= 0xFFFE)
                return false;
            units[i] = unit;
        }
        out = std::move(text);
        return true;
    }

    bool object(quint64 index, QVariant& out, int depth) const {
        // The limit also ends the reading of a container that refers to itself, directly or
        // through others: the whole list is then refused.
        if (depth > maxDepth_)
            return false;
        quint64 at = offset(index);
        if (!at)
            return false;
        const uchar marker = data_[at];
        const quint64 left = table_ - at - 1;
        switch (marker >> 4) {
        case 0x0:
            // Takes only the markers of false and true; null and fill bytes are refused.
            if (marker != 0x08 && marker != 0x09)
                return false;
            out = QVariant(marker == 0x09);
            return true;
        case 0x1: {
            // Integers of up to 8 bytes; those of 8 bytes are signed.
            const quint64 width = quint64(1) << (marker & 0x03);
            if ((marker & 0x0F) > 3 || left < width)
                return false;
            // Shorter integers are extended with zeros: one byte of 0xFF is 255, while eight of
            // them are -1.
            out = QVariant(qint64(number(data_ + at + 1, int(width))));
            return true;
        }
        case 0x2: {
            if (marker == 0x22 && left >= 4) {
                // number() has assembled the value from its bytes, so the bits are copied as they
                // are: 0x3FC00000 is 1.5. Widening to double gives both sizes the same type.
                const auto bits = quint32(number(data_ + at + 1, 4));
                float value = 0;
                std::memcpy(&value, &bits, sizeof value);
                out = QVariant(double(value));
                return true;
            }
            if (marker == 0x23 && left >= 8) {
                const quint64 bits = number(data_ + at + 1, 8);
                double value = 0;
                std::memcpy(&value, &bits, sizeof value);
                out = QVariant(value);
                return true;
            }
            return false;
        }
        case 0x5:
        case 0x6: {
            QString text;
            if (!string(index, text, false))
                return false;
            out = QVariant(std::move(text));
            return true;
        }
        case 0xA: {
            quint64 n = 0;
            // The n references must fit before the table. Testing this ahead of reserve() keeps
            // the allocation in proportion to the input.
            if (!count(at, n) || n > (table_ - at) / quint64(refSize_))
                return false;
            QVariantList list;
            list.reserve(qsizetype(n));
            for (quint64 i = 0; i < n; ++i) {
                QVariant item;
                if (!object(ref(at, i), item, depth + 1))
                    return false;
                list.append(std::move(item));
            }
            out = QVariant(std::move(list));
            return true;
        }
        case 0xD: {
            quint64 n = 0;
            // The n key references come first and the n value references after them, hence the
            // division by 2 and the n + i below. Two pairs lie as key 0, key 1, value 0, value 1.
            if (!count(at, n) || n > (table_ - at) / quint64(refSize_) / 2)
                return false;
            QVariantMap map;
            for (quint64 i = 0; i < n; ++i) {
                QString key;
                QVariant item;
                if (!string(ref(at, i), key, true) || key == QLatin1StringView("CF$UID") ||
                    !object(ref(at, n + i), item, depth + 1))
                    return false;
                // As in XML, a key repeated refuses the dictionary.
                const qsizetype before = map.size();
                map.insert(key, std::move(item));
                if (map.size() == before)
                    return false;
            }
            out = QVariant(std::move(map));
            return true;
        }
        default:
            return false;
        }
    }

    // The `i`th reference after `at`; one past the objects when it refers to none.
    quint64 ref(quint64 at, quint64 i) const {
        const quint64 target = number(data_ + at + i * quint64(refSize_), refSize_);
        // count_ is no object's number, so offset() answers 0 for it and the member is refused.
        return target < count_ ? target : count_;
    }

    const uchar* data_;
    quint64 size_;
    int maxDepth_;
    int offsetSize_ = 0;
    int refSize_ = 0;
    quint64 count_ = 0;
    quint64 table_ = 0;
};

} // namespace

// A zero byte anywhere refuses the text before reading starts.
std::optional<QVariantMap> PlainPropertyList::readXml(QByteArrayView utf8, int maxDepth) {
    // libplist reads nothing from fewer than eight bytes.
    if (utf8.size() < 8 || std::memchr(utf8.data(), 0, size_t(utf8.size())))
        return std::nullopt;
    return XmlReader(utf8, maxDepth).document();
}

// Needs no check here: document() tests the size and the header before it reads the trailer.
std::optional<QVariantMap> PlainPropertyList::readBinary(QByteArrayView bytes, int maxDepth) {
    return BinaryReader(bytes, maxDepth).document();
}

} // namespace orvane::platform
