/*
 * Holds one raw value in a variant and gives it back only as the kind it was made with. Lists come
 * in two forms, one copied with the value and one shared read-only between copies; asList and the
 * comparison treat them alike.
 */
#include "platform/ax/Value.h"

namespace orvane::platform::ax {

Value::Value(const QString& text) : data_(text) {}

Value::Value(const char* utf8) : data_(QString::fromUtf8(utf8)) {}

Value::Value(const Element& element) : data_(element) {}

Value::Value(List list) : data_(std::move(list)) {}

Value Value::sharedList(List list) {
    return Value(Data(std::in_place_type<SharedList>, std::make_shared<const List>(std::move(list))));
}

// Saves allocating again for each reply: if 200 entries were held, the list returned is empty with
// room for at least 200. Only a list of the value's own can be taken; a shared one, another kind
// or no value gives a new list. `value` is left empty in each case.
Value::List Value::reused(std::optional<Value>& value) {
    List list;
    if (value) {
        if (List* held = std::get_if<List>(&value->data_)) {
            list = std::move(*held);
            list.clear();
        }
        value.reset();
    }
    return list;
}

Value Value::real(double number) {
    return Value(Data(std::in_place_type<double>, number));
}

Value Value::boolean(bool flag) {
    return Value(Data(std::in_place_type<bool>, flag));
}

Value Value::rect(QRectF rect) {
    return Value(Data(std::in_place_type<QRectF>, rect));
}

Value Value::range(Range range) {
    return Value(Data(std::in_place_type<Range>, range));
}

Value Value::url(const QUrl& url) {
    return Value(Data(std::in_place_type<QUrl>, url));
}

Value::AXType Value::axType() const {
    if (std::holds_alternative<QPointF>(data_))
        return AXType::Point;
    if (std::holds_alternative<QSizeF>(data_))
        return AXType::Size;
    if (std::holds_alternative<QRectF>(data_))
        return AXType::Rect;
    if (std::holds_alternative<Range>(data_))
        return AXType::Range;
    if (std::holds_alternative<Error>(data_))
        return AXType::Error;
    return AXType::Illegal;
}

std::optional<bool> Value::asBoolean() const {
    return get<bool>();
}

std::optional<QRectF> Value::asRect() const {
    return get<QRectF>();
}

std::optional<Value::Range> Value::asRange() const {
    return get<Range>();
}

std::optional<Error> Value::asError() const {
    return get<Error>();
}

std::optional<QUrl> Value::asUrl() const {
    return get<QUrl>();
}

bool Value::operator==(const Value& other) const {
    // Lists by their entries, not by which copy they share.
    const List* list = asList();
    const List* otherList = other.asList();
    if (list || otherList)
        return list && otherList && *list == *otherList;
    // The kinds must match before the contents are compared: integer 1 equals neither real 1.0 nor
    // true.
    return data_ == other.data_;
}

} // namespace orvane::platform::ax
