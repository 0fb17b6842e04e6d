#pragma once
// A set of tokens of the UAD licence matcher (the sets of `UADSignature`): a sorted list without
// duplicates. A name holds a handful of tokens, and an index holds a signature per licence, so a
// flat list is both smaller and faster here than a hash set, whose table alone outweighs a name.

#include <QString>
#include <QStringList>
#include <QStringView>
#include <initializer_list>

namespace orvane {

class UADTokenSet {
public:
    using value_type = QString;
    using const_iterator = QStringList::const_iterator;
    using iterator = const_iterator;

    UADTokenSet() = default;
    UADTokenSet(std::initializer_list<QString> tokens);
    template <typename Iterator> UADTokenSet(Iterator first, Iterator last) {
        for (; first != last; ++first)
            insert(*first);
    }

    qsizetype size() const { return tokens_.size(); }
    bool isEmpty() const { return tokens_.isEmpty(); }
    const_iterator begin() const { return tokens_.cbegin(); }
    const_iterator end() const { return tokens_.cend(); }

    bool contains(QStringView token) const;
    void insert(const QString& token);
    void remove(QStringView token);
    bool intersects(const UADTokenSet& other) const;
    UADTokenSet united(const UADTokenSet& other) const;
    // Gives back the room that growing left, for sets kept long (an index's signatures).
    void squeeze() { tokens_.squeeze(); }

    bool operator==(const UADTokenSet&) const = default;

private:
    const_iterator lowerBound(QStringView token) const;

    QStringList tokens_;
};

} // namespace orvane
