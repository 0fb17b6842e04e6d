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

// Follows the tags as libplist reads them: processing instructions, comments, the DOCTYPE (with
// its internal subset) and CDATA sections hold no values; every other tag but <plist> is one.
bool xmlAllows(QByteArrayView bytes, int maxDepth) {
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

    // The objects that `object` refers to (keys and values of a dictionary); false when they
    // cannot be read.
    bool references(quint64 object, std::vector<quint64>& out) const {
        out.clear();
        const quint64 offset = number(data_ + table_ + object * offsetSize_, offsetSize_);
        if (offset < 8 || offset >= table_)
            return false;
        const uchar marker = data_[offset];
        const int kind = marker >> 4;
        if (kind != 0xA && kind != 0xC && kind != 0xD)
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
        if (kind == 0xD && length > (table_ - at) / 2)
            return false;
        const quint64 refs = kind == 0xD ? length * 2 : length;
        if (refs > (table_ - at) / refSize_)
            return false;
        out.reserve(refs);
        for (quint64 i = 0; i < refs; ++i) {
            const quint64 target = number(data_ + at + i * refSize_, refSize_);
            if (target >= count_)
                return false;
            out.push_back(target);
        }
        return true;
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

// A depth-first walk from the top object that measures each object once: the values it expands
// to and the levels below it.
bool binaryAllows(QByteArrayView bytes, int maxDepth, quint64 maxNodes) {
    const BinaryList list(bytes);
    // An object is at least one byte, so this also bounds the memory of the walk.
    if (!list.valid() || list.count() > maxNodes)
        return false;
    enum State : uchar { unseen, open, measured };
    std::vector<uchar> state(list.count(), unseen);
    std::vector<quint64> nodes(list.count(), 0);
    std::vector<int> height(list.count(), 0);
    struct Frame {
        quint64 object;
        std::vector<quint64> children;
        std::size_t next = 0;
        quint64 nodes = 1;
        int height = 0;
    };
    std::vector<Frame> stack;
    std::vector<quint64> children;
    if (!list.references(list.top(), children))
        return false;
    state[list.top()] = open;
    stack.push_back(Frame{list.top(), children});
    while (!stack.empty()) {
        Frame& frame = stack.back();
        const int depth = int(stack.size()) - 1;
        if (frame.next == frame.children.size()) {
            state[frame.object] = measured;
            nodes[frame.object] = frame.nodes;
            height[frame.object] = frame.height;
            const quint64 object = frame.object;
            stack.pop_back();
            if (!stack.empty()) {
                Frame& parent = stack.back();
                parent.nodes += nodes[object];
                parent.height = std::max(parent.height, height[object] + 1);
                if (parent.nodes > maxNodes)
                    return false;
            }
            continue;
        }
        const quint64 child = frame.children[frame.next++];
        if (depth + 1 > maxDepth || state[child] == open)
            return false;
        if (state[child] == measured) {
            frame.nodes += nodes[child];
            frame.height = std::max(frame.height, height[child] + 1);
            if (frame.nodes > maxNodes || depth + frame.height > maxDepth)
                return false;
            continue;
        }
        if (!list.references(child, children))
            return false;
        state[child] = open;
        stack.push_back(Frame{child, children});
    }
    return height[list.top()] <= maxDepth && nodes[list.top()] <= maxNodes;
}

} // namespace

bool PropertyListGuard::allows(QByteArrayView bytes, int maxDepth, quint64 maxNodes) {
    if (plist_is_binary(bytes.data(), uint32_t(bytes.size())))
        return binaryAllows(bytes, maxDepth, maxNodes);
    return xmlAllows(bytes, maxDepth);
}

} // namespace orvane::platform
