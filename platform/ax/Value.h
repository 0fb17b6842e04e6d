#pragma once
// A raw accessibility value as a request hands it over: text, integer or real number, Boolean,
// an AXValue (point, size, rect, range or error code), an element, a list or a URL.
// Nodes store them, requests copy them out, AXNode converts them to what its callers read.

#include "platform/ax/Element.h"
#include "platform/ax/Error.h"

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QUrl>

#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace orvane::platform::ax {

class Value {
public:
    // The type of an AXValue, with the platform's numbers; Illegal for any other value.
    enum class AXType { Illegal = 0, Point = 1, Size = 2, Rect = 3, Range = 4, Error = 5 };
    struct Range {
        qint64 location = 0;
        qint64 length = 0;
        bool operator==(const Range&) const = default;
    };
    using List = std::vector<Value>;

    // Texts, elements and lists convert; other kinds are made by name, so that no number or
    // Boolean is taken for another.
    Value(const QString& text);
    Value(const char* utf8);
    Value(const Element& element);
    Value(List list);
    // The same list, shared by every copy instead of copied with it: for one handed out again
    // and again (a node's children).
    static Value sharedList(List list);
    // Empties `value` for a reply to fill again: the list it held, emptied with its room kept
    // (one shared with other copies is left to them), else an empty list.
    static List reused(std::optional<Value>& value);

    static Value integer(qint64 number);
    static Value real(double number);
    static Value boolean(bool flag);
    static Value point(QPointF point);
    static Value size(QSizeF size);
    static Value rect(QRectF rect);
    static Value range(Range range);
    static Value error(Error error);
    static Value url(const QUrl& url);

    AXType axType() const;

    // Each gives the value only when it is of that kind (no conversion between kinds).
    std::optional<QString> asString() const;
    std::optional<qint64> asInteger() const;
    std::optional<double> asReal() const;
    std::optional<bool> asBoolean() const;
    std::optional<QPointF> asPoint() const;
    std::optional<QSizeF> asSize() const;
    std::optional<QRectF> asRect() const;
    std::optional<Range> asRange() const;
    std::optional<Error> asError() const;
    std::optional<Element> asElement() const;
    const List* asList() const;
    std::optional<QUrl> asUrl() const;

    bool operator==(const Value& other) const;

    // Asks for the memory a copy counts a reference in (a text's, an element's), ahead of the copy.
    void prefetch() const;

    // Calls `visitor` with what the value holds, by const reference and without a copy: a
    // QString, qint64, double, bool, QPointF, QSizeF, QRectF, Range, Error, Element, List or QUrl.
    template <typename Visitor> decltype(auto) visit(Visitor&& visitor) const&;
    // The same for a value about to be dropped: what it holds is handed over as an rvalue, to be
    // moved out (a list shared between copies still comes by const reference).
    template <typename Visitor> decltype(auto) visit(Visitor&& visitor) &&;

private:
    using SharedList = std::shared_ptr<const List>;
    using Data = std::variant<QString, qint64, double, bool, QPointF, QSizeF, QRectF, Range, Error, Element, List, QUrl,
                              SharedList>;
    explicit Value(Data data);

    template <typename T> std::optional<T> get() const;

    Data data_;
};

inline void Value::prefetch() const {
    if (const QString* text = std::get_if<QString>(&data_))
        __builtin_prefetch(reinterpret_cast<const char*>(text->constData()) - sizeof(QArrayData), 1);
    else if (const Element* element = std::get_if<Element>(&data_))
        element->prefetch();
}

template <typename Visitor> decltype(auto) Value::visit(Visitor&& visitor) const& {
    return std::visit(
        [&](const auto& data) -> decltype(auto) {
            if constexpr (std::is_same_v<std::decay_t<decltype(data)>, SharedList>)
                return visitor(*data);
            else
                return visitor(data);
        },
        data_);
}

template <typename Visitor> decltype(auto) Value::visit(Visitor&& visitor) && {
    return std::visit(
        [&](auto&& data) -> decltype(auto) {
            if constexpr (std::is_same_v<std::decay_t<decltype(data)>, SharedList>)
                return visitor(std::as_const(*data));
            else
                return visitor(std::move(data));
        },
        std::move(data_));
}

// Inline: every value a walk reads goes through one or two of these.
inline Value::Value(Data data) : data_(std::move(data)) {}

inline Value Value::integer(qint64 number) {
    return Value(Data(std::in_place_type<qint64>, number));
}

inline Value Value::point(QPointF point) {
    return Value(Data(std::in_place_type<QPointF>, point));
}

inline Value Value::size(QSizeF size) {
    return Value(Data(std::in_place_type<QSizeF>, size));
}

inline Value Value::error(Error error) {
    return Value(Data(std::in_place_type<Error>, error));
}

template <typename T> std::optional<T> Value::get() const {
    if (const T* value = std::get_if<T>(&data_))
        return *value;
    return std::nullopt;
}

inline std::optional<QString> Value::asString() const {
    return get<QString>();
}

inline std::optional<qint64> Value::asInteger() const {
    return get<qint64>();
}

inline std::optional<double> Value::asReal() const {
    return get<double>();
}

inline std::optional<QPointF> Value::asPoint() const {
    return get<QPointF>();
}

inline std::optional<QSizeF> Value::asSize() const {
    return get<QSizeF>();
}

inline std::optional<Element> Value::asElement() const {
    return get<Element>();
}

inline const Value::List* Value::asList() const {
    if (const List* list = std::get_if<List>(&data_))
        return list;
    const SharedList* shared = std::get_if<SharedList>(&data_);
    return shared ? shared->get() : nullptr;
}

} // namespace orvane::platform::ax
