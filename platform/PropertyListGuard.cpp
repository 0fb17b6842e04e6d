#include "platform/PropertyListGuard.h"

#include <plist/plist.h>

#include <cstring>
#include <vector>

namespace orvane::platform {

namespace {

bool startsWith(QByteArrayView bytes, qsizetype at, const char* text) {
    const auto length = qsizetype(std::strlen(text));
    return at + length <= bytes.size() && std::memcmp(bytes.data() + at, text, size_t(length)) == 0;
}

// Position just after `end` at or after `from`; none when missing.
qsizetype skipPast(QByteArrayView bytes, qsizetype from, const char* end) {
    const qsizetype found = bytes.indexOf(QByteArrayView(end), from);
    return found < 0 ? -1 : found + qsizetype(std::strlen(end));
}

bool isNameEnd(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '<' || c == '>' || c == '/';
}

// Whether a character reference stands for U+0000 ("&#0;", "&#x00;"): libplist would put it in
// the text, and a key holding one fails its assertions.
bool hasNulReference(QByteArrayView bytes) {
    for (qsizetype at = 0; (at = bytes.indexOf("&#", at)) >= 0;) {
        at += 2;
        const bool hex = at < bytes.size() && (bytes[at] == 'x' || bytes[at] == 'X');
        if (hex)
            ++at;
        const qsizetype digits = at;
        while (at < bytes.size() && bytes[at] == '0')
            ++at;
        const bool semicolon = at < bytes.size() && bytes[at] == ';';
        if (at > digits && semicolon)
            return true;
    }
    return false;
}

// Follows the tags as libplist reads them: processing instructions, comments, the DOCTYPE (with
// its internal subset) and CDATA sections hold no values; every other tag but <plist> is one.
bool xmlAllows(QByteArrayView bytes, int maxDepth) {
    if (bytes.contains('\0') || hasNulReference(bytes))
        return false;
    // The open containers; a closing tag counts only when it matches, so that stray ones cannot
    // hide levels that the parser keeps open.
    std::vector<QByteArrayView> open;
    qsizetype at = 0;
    while ((at = bytes.indexOf('<', at)) >= 0) {
        if (startsWith(bytes, at, "<?")) {
            at = skipPast(bytes, at, "?>");
        } else if (startsWith(bytes, at, "<!--")) {
            at = skipPast(bytes, at + 4, "-->");
        } else if (startsWith(bytes, at, "<![CDATA[")) {
            at = skipPast(bytes, at, "]]>");
        } else if (startsWith(bytes, at, "<!")) {
            qsizetype end = at;
            while (end < bytes.size() && bytes[end] != '>' && bytes[end] != '[')
                ++end;
            at = end < bytes.size() && bytes[end] == '[' ? skipPast(bytes, end, "]>") : end;
        } else {
            const bool closing = startsWith(bytes, at, "</");
            const qsizetype nameStart = at + (closing ? 2 : 1);
            qsizetype nameEnd = nameStart;
            while (nameEnd < bytes.size() && !isNameEnd(bytes[nameEnd]))
                ++nameEnd;
            const QByteArrayView name = bytes.sliced(nameStart, nameEnd - nameStart);
            qsizetype end = nameEnd;
            while (end < bytes.size() && bytes[end] != '>' && bytes[end] != '<')
                ++end;
            if (end >= bytes.size() || bytes[end] != '>')
                return false;
            const bool container = name == "dict" || name == "array";
            if (closing) {
                if (container && !open.empty() && open.back() == name)
                    open.pop_back();
            } else if (name != "plist") {
                if (qsizetype(open.size()) > maxDepth)
                    return false;
                if (container && bytes[end - 1] != '/')
                    open.push_back(name);
            }
            at = end;
        }
        if (at < 0)
            return false;
    }
    return true;
}

class BinaryList {
public:
    explicit BinaryList(QByteArrayView bytes) : data_(reinterpret_cast<const uchar*>(bytes.data())) {
        constexpr qsizetype headerSize = 8;
        constexpr qsizetype trailerSize = 32;
        if (bytes.size() < headerSize + trailerSize)
            return;
        end_ = quint64(bytes.size()) - trailerSize;
        const uchar* trailer = data_ + end_;
        offsetSize_ = trailer[6];
        refSize_ = trailer[7];
        count_ = number(trailer + 8, 8);
        top_ = number(trailer + 16, 8);
        table_ = number(trailer + 24, 8);
        valid_ = offsetSize_ >= 1 && offsetSize_ <= 8 && refSize_ >= 1 && refSize_ <= 8 && count_ > 0 &&
                 top_ < count_ && table_ >= headerSize && table_ <= end_ && count_ <= (end_ - table_) / offsetSize_;
    }

    bool valid() const { return valid_; }
    quint64 count() const { return count_; }
    quint64 top() const { return top_; }

    struct Object {
        std::vector<quint64> children; // a dictionary's keys, then its values
        quint64 bytes = 0;             // what its text or data takes once read (UTF-8 for strings)
        bool isString = false;
    };

    // The object's references and size; false when it cannot be read or holds a U+0000, which
    // libplist takes for the end of a key, then fails an assertion on.
    bool read(quint64 object, Object& out) const {
        out.children.clear();
        out.bytes = 0;
        out.isString = false;
        const quint64 offset = number(data_ + table_ + object * offsetSize_, offsetSize_);
        if (offset < 8 || offset >= table_)
            return false;
        const uchar marker = data_[offset];
        const int kind = marker >> 4;
        if (kind != 0x4 && kind != 0x5 && kind != 0x6 && kind != 0xA && kind != 0xC && kind != 0xD)
            return true;
        quint64 length = marker & 0x0F;
        quint64 at = offset + 1;
        if (length == 0x0F) {
            if (at >= table_ || (data_[at] >> 4) != 0x1 || (data_[at] & 0x0F) > 3)
                return false;
            const int size = 1 << (data_[at] & 0x0F);
            if (at + 1 + size > table_)
                return false;
            length = number(data_ + at + 1, size);
            at += 1 + size;
        }
        const quint64 left = table_ - at;
        switch (kind) {
        case 0x4:
            out.bytes = length;
            return length <= left;
        case 0x5:
            out.isString = true;
            out.bytes = length;
            return length <= left && std::memchr(data_ + at, 0, length) == nullptr;
        case 0x6:
            out.isString = true;
            out.bytes = length * 3; // at most three UTF-8 bytes per UTF-16 unit
            if (length > left / 2)
                return false;
            for (quint64 i = 0; i < length; ++i) {
                if (data_[at + 2 * i] == 0 && data_[at + 2 * i + 1] == 0)
                    return false;
            }
            return true;
        default:
            break;
        }
        if (kind == 0xD && length > left / 2)
            return false;
        const quint64 refs = kind == 0xD ? length * 2 : length;
        if (refs > left / refSize_)
            return false;
        out.children.reserve(refs);
        for (quint64 i = 0; i < refs; ++i) {
            const quint64 target = number(data_ + at + i * refSize_, refSize_);
            if (target >= count_)
                return false;
            out.children.push_back(target);
        }
        return true;
    }

    bool isDictionary(quint64 object) const {
        const quint64 offset = number(data_ + table_ + object * offsetSize_, offsetSize_);
        return (data_[offset] >> 4) == 0xD;
    }

private:
    static quint64 number(const uchar* at, int size) {
        quint64 value = 0;
        for (int i = 0; i < size; ++i)
            value = (value << 8) | at[i];
        return value;
    }

    const uchar* data_;
    quint64 end_ = 0;
    int offsetSize_ = 0;
    int refSize_ = 0;
    quint64 count_ = 0;
    quint64 top_ = 0;
    quint64 table_ = 0;
    bool valid_ = false;
};

// A depth-first walk from the top object that measures each object once: the values and bytes it
// expands to and the levels below it.
bool binaryAllows(QByteArrayView bytes, const PropertyListGuard::Limits& limits) {
    const BinaryList list(bytes);
    // An object is at least one byte, so this also bounds the memory of the walk.
    if (!list.valid() || list.count() > limits.maxValues)
        return false;
    enum State : uchar { unseen, open, measured };
    struct Measure {
        quint64 values = 1;
        quint64 bytes = 0;
        int height = 0;
    };
    std::vector<uchar> state(list.count(), unseen);
    std::vector<uchar> isString(list.count(), 0);
    std::vector<Measure> measures(list.count());
    struct Frame {
        quint64 object;
        std::vector<quint64> children;
        bool isDictionary;
        std::size_t next = 0;
        Measure measure;
    };
    const auto exceeds = [&](const Measure& m, int depth) {
        return m.values > limits.maxValues || m.bytes > limits.maxExpandedBytes || depth + m.height > limits.maxDepth;
    };
    std::vector<Frame> stack;
    BinaryList::Object object;
    const auto enter = [&](quint64 id) {
        if (!list.read(id, object))
            return false;
        state[id] = open;
        isString[id] = object.isString;
        stack.push_back(Frame{id, std::move(object.children), list.isDictionary(id), 0, Measure{1, object.bytes, 0}});
        return !exceeds(stack.back().measure, int(stack.size()) - 1);
    };
    // Adds a measured child to the frame on top; false past a limit, or for a key that is no string.
    const auto add = [&](quint64 child) {
        Frame& frame = stack.back();
        if (frame.isDictionary && frame.next <= frame.children.size() / 2 && !isString[child])
            return false;
        const Measure& m = measures[child];
        frame.measure.values += m.values;
        frame.measure.bytes += m.bytes;
        frame.measure.height = std::max(frame.measure.height, m.height + 1);
        return !exceeds(frame.measure, int(stack.size()) - 1);
    };
    if (!enter(list.top()))
        return false;
    while (!stack.empty()) {
        Frame& frame = stack.back();
        if (frame.next == frame.children.size()) {
            const quint64 id = frame.object;
            state[id] = measured;
            measures[id] = frame.measure;
            stack.pop_back();
            if (!stack.empty() && !add(id))
                return false;
            continue;
        }
        const quint64 child = frame.children[frame.next++];
        if (int(stack.size()) > limits.maxDepth || state[child] == open)
            return false;
        if (state[child] == measured) {
            if (!add(child))
                return false;
            continue;
        }
        if (!enter(child))
            return false;
    }
    return true;
}

} // namespace

bool PropertyListGuard::allows(QByteArrayView bytes, const Limits& limits) {
    if (plist_is_binary(bytes.data(), uint32_t(bytes.size())))
        return binaryAllows(bytes, limits);
    return xmlAllows(bytes, limits.maxDepth);
}

} // namespace orvane::platform
