#include "platform/ax/Value.h"

namespace orvane::platform::ax {

Value::Value(Data data) : data_(std::move(data)) {}

Value::Value(const QString& text) : data_(text) {}

Value::Value(const char* utf8) : data_(QString::fromUtf8(utf8)) {}

Value::Value(const Element& element) : data_(element) {}

Value::Value(List list) : data_(std::move(list)) {}

Value Value::integer(qint64 number) {
    return Value(Data(std::in_place_type<qint64>, number));
}

Value Value::real(double number) {
    return Value(Data(std::in_place_type<double>, number));
}

Value Value::boolean(bool flag) {
    return Value(Data(std::in_place_type<bool>, flag));
}

Value Value::point(QPointF point) {
    return Value(Data(std::in_place_type<QPointF>, point));
}

Value Value::size(QSizeF size) {
    return Value(Data(std::in_place_type<QSizeF>, size));
}

Value Value::rect(QRectF rect) {
    return Value(Data(std::in_place_type<QRectF>, rect));
}

Value Value::range(Range range) {
    return Value(Data(std::in_place_type<Range>, range));
}

Value Value::error(Error error) {
    return Value(Data(std::in_place_type<Error>, error));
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

template <typename T> std::optional<T> Value::get() const {
    if (const T* value = std::get_if<T>(&data_))
        return *value;
    return std::nullopt;
}

std::optional<QString> Value::asString() const {
    return get<QString>();
}

std::optional<qint64> Value::asInteger() const {
    return get<qint64>();
}

std::optional<double> Value::asReal() const {
    return get<double>();
}

std::optional<bool> Value::asBoolean() const {
    return get<bool>();
}

std::optional<QPointF> Value::asPoint() const {
    return get<QPointF>();
}

std::optional<QSizeF> Value::asSize() const {
    return get<QSizeF>();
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

std::optional<Element> Value::asElement() const {
    return get<Element>();
}

const Value::List* Value::asList() const {
    return std::get_if<List>(&data_);
}

std::optional<QUrl> Value::asUrl() const {
    return get<QUrl>();
}

bool Value::operator==(const Value& other) const {
    return data_ == other.data_;
}

} // namespace orvane::platform::ax
