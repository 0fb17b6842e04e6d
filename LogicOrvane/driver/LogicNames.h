#pragma once
// The text rules by which the Logic driver compares the names it has with the names Logic shows
// in its slots and slot menus (channel configurations in parentheses, other capitalisation,
// accents, punctuation, abbreviations), and the three constant tables of the menu search. Pure
// functions of their arguments and of constant tables; any thread.

#include "LogicOrvane/driver/NameKeys.h"
#include "LogicOrvane/driver/NameParentheses.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>

namespace orvane::logic {

// The folded words of the name, its parenthesised parts removed first unless already done.
QStringList nameWords(const QString& name, bool parenthesesRemoved = false);
// The first candidate of the same key, else the first whose key without parentheses is the name's
// (with or without its own), else the first whose key begins the name's or begins with it.
std::optional<qsizetype> bestNameMatchIndex(const QString& name, const QStringList& candidates);
std::optional<qsizetype> bestNameMatchIndex(const QString& name, const NameKeys& candidates);
// The same for a plug-in's name among menu titles, but the prefix pass passes over a title that is
// itself the name of one of Logic's own plug-ins: "Distortion" is no "Distortion II".
std::optional<qsizetype> bestPluginNameMatchIndex(const QString& name, const NameKeys& candidates);
// The word-by-word match: the accepted candidate sharing the most words with the name, the shorter
// text on equal scores, the earlier on equal lengths.
std::optional<qsizetype> bestWordMatchIndex(const QString& name, const QStringList& candidates);
// The same with the candidates' keys already computed.
std::optional<qsizetype> bestWordMatchIndex(const QString& name, const QStringList& candidates, const NameKeys& keys);
// The same with the name's words (nameWords) already made, for a name matched in many menus.
std::optional<qsizetype> bestWordMatchIndexOfWords(const QStringList& words, const QStringList& candidates,
                                                   const NameKeys& keys);
// `first` is a shortened form of `second` (containment, or an abbreviation keeping its first
// letter and the order of its letters). Not symmetric.
bool namesLooselyMatch(const QString& first, const QString& second);
// The texts of `first` missing from `second`, in order, repeats kept.
QStringList addedNames(const QStringList& first, const QStringList& second);
// Gain, or one of the names of the External Instrument.
bool isStereoUtilityName(const QString& name);
// "5->6", "1->3": two integers around "->", the first at least 3 or the second above 2.
bool isSurroundChannelConfig(const QString& text);
// alphanumericKey(text) == key, without making the key of an ASCII text.
bool hasKey(QStringView text, QStringView key);
// The key under which two track names are the same default numbered name ("Inst 3", "Strum. 3"
// give "inst#3"); any other name trimmed.
QString defaultTrackNameKey(const QString& trackName);
// Two track names designate one track: equal, or the same default numbered name ("Inst 3",
// "Instrument 3").
bool sameTrackName(const QString& first, const QString& second);
// How many of `names` designate the track `name` (sameTrackName).
qsizetype trackNamesCount(const QStringList& names, const QString& name);

// The keys of the titles of the Audio Units submenus, in every language.
const QStringList& auSubmenuTitleKeys();
// Every built-in plug-in name of the catalogue followed by its other names.
const QStringList& nativePluginNamesWithAliases();
// The titles a built-in plug-in goes by in Logic's menus and slots: its catalogue name and other
// names, and for External Instrument, which Logic translates, its name in every language.
QStringList nativeMenuNames(const QString& name);
// bestNameMatchIndex finds the title among nativePluginNamesWithAliases().
bool isNativePluginName(const QString& title);
// The same, given the title's key.
bool isNativePluginName(const QString& title, const QString& key);
// The keys of every localized name of the effect categories.
const QSet<QString>& categoryTitleKeys();

} // namespace orvane::logic
