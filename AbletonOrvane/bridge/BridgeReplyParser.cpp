#include "AbletonOrvane/bridge/BridgeReplyParser.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <algorithm>
#include <cstring>
#include <future>
#include <system_error>
#include <thread>
#include <vector>

namespace orvane::live {

namespace {

constexpr unsigned maxThreads = 12;

std::optional<QJsonObject> plainParse(const QByteArray& text) {
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(text, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return document.object();
}

// The index after the closing quote of the string opening at `open`, or -1.
qsizetype stringEnd(const char* data, qsizetype size, qsizetype open) {
    for (qsizetype from = open + 1; from < size;) {
        const auto* quote = static_cast<const char*>(std::memchr(data + from, '"', size_t(size - from)));
        if (quote == nullptr)
            return -1;
        const qsizetype at = quote - data;
        qsizetype slashes = 0;
        while (at - slashes - 1 > open && data[at - slashes - 1] == '\\')
            ++slashes;
        if (slashes % 2 == 0)
            return at + 1;
        from = at + 1;
    }
    return -1;
}

// The opening quote of the string whose closing quote is at `close`, or -1.
qsizetype stringStart(const char* data, qsizetype close) {
    for (qsizetype at = close - 1; at >= 0; --at) {
        if (data[at] != '"')
            continue;
        qsizetype slashes = 0;
        while (at - slashes - 1 >= 0 && data[at - slashes - 1] == '\\')
            ++slashes;
        if (slashes % 2 == 0)
            return at;
    }
    return -1;
}

// Where the array member is: its key's text (quotes included), its '[' and its ']'.
struct ArrayMember {
    qsizetype keyStart = -1, keyEnd = -1, open = -1, close = -1;
};

// The first array member of the top-level object, walking forwards, and the last array member,
// walking backwards; they are the same one when the line is as it looks, which the parse checks.
std::optional<ArrayMember> locateArray(const char* data, qsizetype size) {
    ArrayMember member;
    int depth = 0;
    qsizetype lastKeyStart = -1, lastKeyEnd = -1;
    for (qsizetype i = 0; i < size && member.open < 0; ++i) {
        switch (data[i]) {
        case '"': {
            const qsizetype end = stringEnd(data, size, i);
            if (end < 0)
                return std::nullopt;
            if (depth == 1)
                lastKeyStart = i, lastKeyEnd = end;
            i = end - 1;
            break;
        }
        case '{':
            ++depth;
            break;
        case '[':
            if (depth == 1)
                member.open = i;
            ++depth;
            break;
        case '}':
        case ']':
            if (--depth <= 0)
                return std::nullopt;
            break;
        default:
            break;
        }
    }
    if (member.open < 0 || lastKeyStart < 0)
        return std::nullopt;
    member.keyStart = lastKeyStart;
    member.keyEnd = lastKeyEnd;

    depth = 0;
    for (qsizetype i = size - 1; i > member.open && member.close < 0; --i) {
        switch (data[i]) {
        case '"':
            i = stringStart(data, i);
            if (i < 0)
                return std::nullopt;
            break;
        case '}':
            ++depth;
            break;
        case ']':
            if (depth == 1)
                member.close = i;
            ++depth;
            break;
        case '{':
        case '[':
            if (--depth <= 0)
                return std::nullopt;
            break;
        default:
            break;
        }
    }
    if (member.close < 0)
        return std::nullopt;
    return member;
}

// Slice ends between `from` and `to`: each a comma that looks like one between two objects of the
// array. A comma inside a text or a deeper list makes a slice fail to parse, which the caller sees.
std::vector<qsizetype> sliceEnds(const char* data, qsizetype from, qsizetype to, qsizetype count) {
    std::vector<qsizetype> ends;
    const qsizetype step = (to - from) / count;
    for (qsizetype s = 1; s < count; ++s) {
        const qsizetype target = std::max(from + s * step, ends.empty() ? from : ends.back() + 1);
        for (qsizetype i = target; i + 2 < to; ++i) {
            const auto* brace = static_cast<const char*>(std::memchr(data + i, '}', size_t(to - 2 - i)));
            if (brace == nullptr)
                break;
            i = brace - data;
            if (data[i + 1] == ',' && data[i + 2] == '{') {
                ends.push_back(i + 1);
                break;
            }
        }
    }
    ends.push_back(to);
    return ends;
}

// The slice's elements, parsed inside two lists so that they sit as deep as in the whole line
// (the parser's nesting limit then applies to them alike).
std::optional<QJsonArray> parseSlice(const char* data, qsizetype from, qsizetype to) {
    QByteArray text;
    text.reserve(to - from + 4);
    text.append("[[").append(data + from, to - from).append("]]");
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(text, &error);
    if (error.error != QJsonParseError::NoError || !document.isArray() || document.array().size() != 1)
        return std::nullopt;
    return document.array().at(0).toArray();
}

} // namespace

std::optional<QJsonObject> BridgeReplyParser::parse(const QByteArray& line, qsizetype sliceBytes, unsigned threads) {
    const char* data = line.constData();
    const qsizetype size = line.size();
    if (size < 2 * sliceBytes)
        return plainParse(line);
    const auto member = locateArray(data, size);
    if (!member)
        return plainParse(line);
    const qsizetype from = member->open + 1;
    const qsizetype to = member->close;
    if (threads == 0)
        threads = std::clamp(std::thread::hardware_concurrency(), 1u, maxThreads);
    const qsizetype count = std::min<qsizetype>(threads, (to - from) / sliceBytes);
    if (count < 2)
        return plainParse(line);

    // The rest of the line with a marker in place of the elements: the marker read back under the
    // key shows the line's only value for it is this array (a repeated key would show otherwise).
    const QByteArray rest = line.left(from) + '0' + line.mid(to);
    const std::vector<qsizetype> ends = sliceEnds(data, from, to, count);
    std::vector<std::future<std::optional<QJsonArray>>> others;
    try {
        for (size_t s = 1; s < ends.size(); ++s)
            others.push_back(std::async(std::launch::async, parseSlice, data, ends[s - 1] + 1, ends[s]));
    } catch (const std::system_error&) {
        return plainParse(line); // no thread to be had: the started slices are awaited and dropped
    }
    std::optional<QJsonArray> merged = parseSlice(data, from, ends.front());
    bool sound = merged.has_value();
    for (auto& other : others) {
        const std::optional<QJsonArray> slice = other.get();
        if (!sound || !slice) {
            sound = false;
            continue;
        }
        for (const QJsonValue& element : *slice)
            merged->append(element);
    }
    std::optional<QJsonObject> object = sound ? plainParse(rest) : std::nullopt;
    const auto key = plainParse("{" + line.mid(member->keyStart, member->keyEnd - member->keyStart) + ":0}");
    if (!object || !key || key->size() != 1 || object->value(key->begin().key()) != QJsonArray{QJsonValue(0)})
        return plainParse(line);
    object->insert(key->begin().key(), *merged);
    return object;
}

} // namespace orvane::live
