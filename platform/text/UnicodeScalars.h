#pragma once
// The Unicode scalars of a text, in order, for the rules that work on scalars rather than on
// UTF-16 units (an emoji is one scalar, not two). A lone surrogate reads as U+FFFD, as it does
// once any text is taken in by the platform.
//     for (char32_t scalar : UnicodeScalars(text)) ...

#include <QString>
#include <QStringView>
#include <iterator>

namespace orvane::platform {

class UnicodeScalars {
public:
    static constexpr char32_t replacementCharacter = 0xFFFD;

    explicit UnicodeScalars(QStringView text) : text_(text) {}

    class Iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = char32_t;
        using difference_type = std::ptrdiff_t;
        using pointer = const char32_t*;
        using reference = char32_t;

        Iterator() = default;
        Iterator(QStringView text, qsizetype position) : text_(text), position_(position) {}

        char32_t operator*() const;
        Iterator& operator++() {
            position_ += width();
            return *this;
        }
        Iterator operator++(int) {
            Iterator before = *this;
            ++*this;
            return before;
        }
        bool operator==(const Iterator& other) const { return position_ == other.position_; }

        // Index of the scalar's first UTF-16 unit in the text.
        qsizetype position() const { return position_; }

    private:
        qsizetype width() const;

        QStringView text_;
        qsizetype position_ = 0;
    };

    Iterator begin() const { return {text_, 0}; }
    Iterator end() const { return {text_, text_.size()}; }

    static void append(QString& text, char32_t scalar);

private:
    QStringView text_;
};

} // namespace orvane::platform
