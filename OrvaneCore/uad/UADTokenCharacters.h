#pragma once
// The user-perceived characters of a name or token, for the UAD licence matcher's rules on
// lengths, letters and numbers. A character is a letter or a number by the Unicode properties
// of its first scalar, so the superscript two and ½ are numbers. Views into the text it is given.

#include <QList>
#include <QStringView>

namespace orvane {

class UADTokenCharacters {
public:
    explicit UADTokenCharacters(QStringView text);

    qsizetype size() const { return ascii_ ? text_.size() : characters_.size(); }
    QStringView at(qsizetype i) const { return ascii_ ? text_.sliced(i, 1) : characters_.at(i); }

    bool isLetter(qsizetype i) const;
    bool isNumber(qsizetype i) const;
    // Every character of [from, to) is a number (letter); true for an empty range.
    bool allNumbers(qsizetype from, qsizetype to) const;
    bool allLetters(qsizetype from, qsizetype to) const;
    bool containsNumber() const;

    static bool isLetter(QStringView character);
    static bool isNumber(QStringView character);

private:
    QStringView text_;
    // ASCII text is one character per unit, and needs no boundary search.
    bool ascii_;
    QList<QStringView> characters_;
};

} // namespace orvane
