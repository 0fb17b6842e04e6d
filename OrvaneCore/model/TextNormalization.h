#pragma once
// The two normal forms in which texts read from a DAW's interface, menu items and plug-in
// names are compared whatever their case, accents, spacing and punctuation.

#include <QString>
#include <QStringList>
#include <QStringView>

namespace orvane {

// Case and diacritics folded, without a locale, then lower-cased: "Égaliseur" gives "egaliseur".
QString foldedText(QStringView text);

// The letters, marks and digits (Unicode categories L, M, N) of the text, in order, as written.
QString keptAlphanumerics(QStringView text);

// foldedText() keeping only letters, marks and digits (Unicode categories L, M, N):
// "Écho Tape-2 (Stéréo)" gives "echotape2stereo".
QString alphanumericKey(QStringView text);

// foldedText() cut at every character outside those categories, empty pieces dropped:
// "Acme-Audio  Co." gives ("acme", "audio", "co").
QStringList alphanumericWords(QStringView text);

} // namespace orvane
