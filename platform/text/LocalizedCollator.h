#pragma once
// The "localized standard" order and containment of names, as the Finder sorts file names:
// ICU collation in the user's locale (ICU's root rules under the C or POSIX locale),
// case-insensitive, digit runs compared by value ("Plug 2" before "Plug 10"). Two different
// texts never compare equal: a case-sensitive comparison, then the code units, break the tie, so
// every sort comes out the same on every run. Used by every list of plug-ins, families and
// entries the programs sort by name, and by the library search.
//
// An instance belongs to one thread at a time; current() gives each thread its own.

#include <QCollator>
#include <QCollatorSortKey>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <utility>
#include <vector>

namespace orvane::platform {

class LocalizedCollator {
public:
    // A precomputed form of one text for sorting many: comparing two keys orders their texts
    // exactly as compare() does, without collating again.
    class SortKey {
    public:
        int compare(const SortKey& other) const;
        bool operator<(const SortKey& other) const { return compare(other) < 0; }
        bool operator==(const SortKey& other) const { return text_ == other.text_; }

        const QString& text() const { return text_; }

    private:
        friend class LocalizedCollator;
        SortKey(QCollatorSortKey primary, QCollatorSortKey tieBreak, QString text);

        QCollatorSortKey primary_;
        QCollatorSortKey tieBreak_;
        QString text_;
    };

    explicit LocalizedCollator(const QLocale& locale = QLocale());

    // The collator of the program's current locale (QLocale()), one per thread, made again when
    // the locale changes.
    static const LocalizedCollator& current();

    // The locale the collator was made for.
    QLocale locale() const { return locale_; }

    // Negative, zero or positive as a sorts before, with or after b; zero only for equal texts.
    int compare(QStringView a, QStringView b) const;
    bool lessThan(QStringView a, QStringView b) const { return compare(a, b) < 0; }
    // The collator as a sort predicate.
    bool operator()(QStringView a, QStringView b) const { return lessThan(a, b); }

    SortKey sortKey(const QString& text) const;
    // The caseless order alone, with no tie-break: texts it finds equal ("Reverb", "reverb") keep
    // their places in a stable sort.
    QCollatorSortKey primaryKey(const QString& text) const { return primary_.sortKey(text); }
    // Ascending, stable, one sort key per text.
    QStringList sorted(QStringList texts) const;
    // The positions of the texts in that order.
    std::vector<qsizetype> sortedOrder(const QStringList& texts) const;

    // Texts in that order with the key each was sorted by: runs sorted apart (on threads of their
    // own, say) merge into the order sorted() gives all their texts, without collating again.
    struct SortedRun {
        QStringList texts;
        std::vector<QCollatorSortKey> keys;
    };
    SortedRun sortedRun(QStringList texts) const;
    QStringList merged(std::vector<SortedRun> runs) const;

    // Whether `text` contains `term`, ignoring case and diacritics. An empty term is contained
    // nowhere.
    static bool contains(QStringView text, QStringView term);

private:
    // The primary key of each text and its position, in sorted() order.
    std::vector<std::pair<QCollatorSortKey, qsizetype>> sortedKeys(const QStringList& texts) const;

    QLocale locale_;
    QCollator primary_;  // case-insensitive, numeric
    QCollator tieBreak_; // case-sensitive, numeric
};

} // namespace orvane::platform
