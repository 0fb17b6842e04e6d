/*
 * Turns the counts and line lists of a finished matching run into French text, either one sentence
 * or a full report in sections. Both forms only read the report's fields, so they can be asked for
 * in any order and more than once. The full text collects its lines in a list, totals first, lets
 * one shared helper add each titled section, and joins everything with line feeds at the end.
 * Alias lines are composed here from their records, while the other sections print strings that
 * were already prepared.
 */
#include "OrvaneCore/matching/FormatMatchReport.h"

#include "OrvaneCore/model/Plural.h"

namespace orvane {

namespace {

// Plain decimal digits without grouping, whatever the locale: 1234 gives "1234". Taking qsizetype
// lets the int counters and the list sizes share one overload.
QString number(qsizetype value) {
    return QString::number(value);
}

} // namespace

// The counts of formats, Audio Units, lone plug-ins and doubtful cases are written even at zero;
// the clauses after them appear only when there is something to tell. Each optional clause brings
// its own leading comma, so any subset of them still reads as one sentence before the closing full
// stop.
QString FormatMatchReport::summary() const {
    const qsizetype alone = externalOnly.size();
    QString text = QStringLiteral("Formats : ") + number(externalCount(PluginFormat::vst3)) +
                   QStringLiteral(" VST3 et ") + number(externalCount(PluginFormat::vst2)) + QStringLiteral(" VST2 ; ");
    // The verb agrees with the number of Audio Units that have a VST3, not with the total written
    // just before it.
    text += number(auWithVST3) + QStringLiteral(" AU sur ") + number(auCount) + u' ' +
            Plural::word(auWithVST3, QStringLiteral("a"), QStringLiteral("ont")) + QStringLiteral(" un VST3, ") +
            number(auWithVST2) + QStringLiteral(" un VST2 ; ");
    text += number(alone) + u' ' + Plural::word(alone, QStringLiteral("plugin")) + QStringLiteral(" VST3/VST2 ") +
            Plural::word(alone, QStringLiteral("seul")) + QStringLiteral(", ") + number(doubtful.size()) +
            QStringLiteral(" cas douteux");
    if (!manual.isEmpty())
        text += QStringLiteral(", ") +
                Plural::counted(manual.size(), QStringLiteral("fusion manuelle"), QStringLiteral("fusions manuelles"));
    if (splitCount != 0)
        text += QStringLiteral(", ") + Plural::counted(splitCount, QString::fromUtf8("séparé"));
    if (!aliases.isEmpty())
        text += QStringLiteral(", ") + number(aliases.size()) + QStringLiteral(" alias de fabricant");
    // Either list opens this clause. With no attached variant and 2 unmatched ones, the count of 0
    // is still written, because the bracketed 2 needs a clause to follow.
    if (!monoFamilies.isEmpty() || !monoUnmatched.isEmpty()) {
        text += QStringLiteral(", ") + Plural::counted(monoFamilies.size(),
                                                       QString::fromUtf8("variante Mono VST2 rattachée"),
                                                       QString::fromUtf8("variantes Mono VST2 rattachées"));
        if (!monoUnmatched.isEmpty())
            text += QStringLiteral(" (") + Plural::counted(monoUnmatched.size(), QStringLiteral("seule")) + u')';
    }
    return text + u'.';
}

QString FormatMatchReport::text() const {
    const qsizetype mono = monoFamilies.size();
    // One entry per printed line and no line feeds inside, since the join at the end supplies
    // them.
    QStringList lines{
        QString::fromUtf8("Résumé"),
        QStringLiteral("  Audio Units (hors natifs) : ") + number(auCount),
        QStringLiteral("  Plugins VST3 : ") + number(externalCount(PluginFormat::vst3)) + QStringLiteral(" ; VST2 : ") +
            number(externalCount(PluginFormat::vst2)),
        QStringLiteral("  AU avec un VST3 : ") + number(auWithVST3) + QStringLiteral(" ; AU avec un VST2 : ") +
            number(auWithVST2),
        QStringLiteral("  Fusions : ") + number(merges.size()) + QStringLiteral(" (dont ") +
            Plural::counted(manual.size(), QStringLiteral("manuelle")) + QStringLiteral(") ; VST3/VST2 seuls : ") +
            number(externalOnly.size()) + QString::fromUtf8(" ; cas douteux (non fusionnés) : ") +
            number(doubtful.size()) + QString::fromUtf8(" ; formats séparés à la main : ") + number(splitCount),
        QStringLiteral("  Alias de fabricant : ") + number(aliases.size()) +
            QString::fromUtf8(" ; fusions ajoutées par les 0.4.1 et 0.4.2 : ") + number(newRuleMerges.size()) +
            QStringLiteral(" ; VST2 seuls sans fabricant connu : ") + number(unknownManufacturerCount),
        QString::fromUtf8("  Variantes Mono VST2 « (m) » (UAD Mono) : ") +
            Plural::counted(mono, QString::fromUtf8("rattachée")) + QString::fromUtf8(" à ") +
            Plural::word(mono, QStringLiteral("sa carte"), QStringLiteral("leur carte")) +
            QString::fromUtf8(" (choix Stéréo / Mono) ; ") +
            Plural::counted(monoUnmatched.size(), QString::fromUtf8("non rattachée"),
                            QString::fromUtf8("non rattachées")),
    };

    QStringList aliasLines;
    for (const ManufacturerAlias& alias : aliases)
        aliasLines << aliasLine(alias);
    appendSection(lines,
                  QString::fromUtf8("Alias de fabricant (« Même fabricant que… » dans le menu d'un fabricant de la "
                                    "barre latérale)"),
                  aliasLines);
    // Left out when there is nothing to list, whereas the other sections stay and show their empty
    // mark.
    if (!refusedAliases.isEmpty())
        appendSection(lines, QString::fromUtf8("Alias automatiques refusés (« Séparer… »)"), refusedAliases);

    QStringList newerRules;
    QStringList olderRules;
    for (const QString& line : newRuleMerges) {
        // The rule behind a merge is recognised only by the wording of its report line. If the
        // phrase is reworded where the line is made, the merge moves to the older section without
        // any error, as does a line that contains neither phrase. Each line goes to exactly one of
        // the two lists, so their sizes add up to the total given in the summary.
        const bool newer =
            line.contains(QStringLiteral("équivalence Waves")) || line.contains(QStringLiteral("nom du fichier AU"));
        (newer ? newerRules : olderRules) << line;
    }
    appendSection(lines,
                  QString::fromUtf8("Fusions automatiques ajoutées par la 0.4.2 (équivalences Waves, nom du fichier "
                                    "AU) — à vérifier"),
                  newerRules);
    appendSection(lines,
                  QString::fromUtf8("Fusions automatiques ajoutées par la 0.4.1 (alias de fabricant, nom du bundle, "
                                    "préfixe de gamme, nom collé)"),
                  olderRules);
    appendSection(lines,
                  QString::fromUtf8("Familles Stéréo / Mono ajoutées par la 0.4.3 : variante Mono VST2 « (m) » "
                                    "rattachée (Mono : VST2 seulement)"),
                  monoFamilies);
    appendSection(lines,
                  QString::fromUtf8("Variantes Mono VST2 « (m) » non rattachées (carte séparée : « Fusionner "
                                    "avec… »)"),
                  monoUnmatched);
    appendSection(lines, QString::fromUtf8("Cas douteux (non fusionnés : « Fusionner avec… » dans le menu contextuel)"),
                  doubtful);
    appendSection(lines, QStringLiteral("Fusions manuelles"), manual);
    appendSection(lines, QStringLiteral("Fusions"), merges);
    appendSection(lines,
                  QStringLiteral("Plugins VST3 / VST2 seuls (nouvelles cartes, visuel par la capture via le DAW)"),
                  externalOnly);
    // The join leaves the last line open, so its line feed is added here.
    return lines.join(u'\n') + u'\n';
}

void FormatMatchReport::appendSection(QStringList& lines, const QString& title, const QStringList& sectionLines) {
    lines << QString() << title + QStringLiteral(" (") + number(sectionLines.size()) + u')';
    if (sectionLines.isEmpty()) {
        lines << QStringLiteral("  (aucun)");
        return;
    }
    // The bullets go in as one entry that already contains line feeds. This reads the same once
    // the caller joins with line feeds, but the number of entries in the list is then not the
    // number of printed lines.
    QStringList bulleted;
    bulleted.reserve(sectionLines.size());
    for (const QString& line : sectionLines)
        bulleted << QString::fromUtf8("  • ") + line;
    lines << bulleted.join(u'\n');
}

// A manual alias is shown with its two names alone, as the user's choice needs no proof. An
// automatic one also shows the names that justified it.
QString FormatMatchReport::aliasLine(const ManufacturerAlias& alias) {
    QString line =
        QString::fromUtf8("« ") + alias.from + QString::fromUtf8(" » = « ") + alias.to + QString::fromUtf8(" »");
    if (alias.isManual)
        return line + QStringLiteral(" (manuel)");
    // The count is the full one, while the names stop at eight: 11 names print "11", the first 8
    // and an ellipsis; exactly 8 print without the ellipsis. A shorter list is taken whole.
    constexpr qsizetype shown = 8;
    line += QStringLiteral(" (automatique : ") + number(alias.evidence.size()) +
            QString::fromUtf8(" plugins du même nom — ") + alias.evidence.mid(0, shown).join(QStringLiteral(", "));
    if (alias.evidence.size() > shown)
        line += QString::fromUtf8("…");
    return line + u')';
}

} // namespace orvane
