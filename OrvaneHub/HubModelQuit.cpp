/*
 * Decides what happens to the companion app once its DAW has quit. dawDidQuit filters out the
 * cases with nothing to do, then a stored preference leads to a question, a quit request or a
 * message that the app stays open. A capture in progress blocks the request in each case. Quitting
 * is only asked for, so a delayed check looks at whether the processes have really gone.
 */
#include "OrvaneHub/HubModel.h"

#include "family/French.h"

#include <QPointer>

namespace orvane::hub {

using family::FamilyMember;
using Level = HubMessage::Level;

QString HubModel::captureStillRunningText(const FamilyMember& member, const family::CaptureActivityRecord& record) {
    // The label is optional; without one, %3 becomes an empty string and the sentence still reads
    // correctly.
    const QString label = record.label ? QStringLiteral(" (%1)").arg(*record.label) : QString();
    return QStringLiteral("%1 s'est fermé, mais %2 est en train de capturer des visuels%3 : elle reste ouverte. "
                          "Quittez-la vous-même à la fin de la capture si vous le souhaitez.")
        .arg(member.dawName, member.appName, label);
}

void HubModel::dawDidQuit(const FamilyMember& member) {
    if (!member.isReleased)
        return;
    // The DAW may have several identifiers or running copies; the app is concerned only when the
    // last of them has gone.
    if (!scanner_.liveApplications(member.dawBundleIdentifiers).empty())
        return;
    if (scanner_.liveApplications({member.appBundleIdentifier}).empty())
        return;
    if (const auto record = activeCapture(member)) {
        post(Level::warning, captureStillRunningText(member, *record), true);
        return;
    }
    switch (dawQuitAction_) {
    case DAWQuitAction::ask:
        askToQuitApp(member);
        break;
    case DAWQuitAction::quit:
        quitApp(member);
        break;
    case DAWQuitAction::keep:
        post(Level::info,
             QStringLiteral("%1 s'est fermé : %2 reste ouverte (réglage « Quand un DAW se ferme »).")
                 .arg(member.dawName, member.appName),
             false);
        break;
    }
}

void HubModel::quitApp(const FamilyMember& member) {
    const auto copies = scanner_.liveApplications({member.appBundleIdentifier});
    if (copies.empty())
        return;
    // Checked again although dawDidQuit did so, because a capture may have started while the
    // question was on screen.
    if (const auto record = activeCapture(member)) {
        post(Level::warning, captureStillRunningText(member, *record), true);
        return;
    }
    // The process identifiers are noted so that the later check recognises these very processes.
    // If 410 was asked to quit and the app now runs as 500, it counts as closed.
    QSet<qint64> pids;
    for (const auto& copy : copies)
        pids.insert(copy->processIdentifier());
    // An orderly request only: the Hub never forces an application to quit.
    for (const auto& copy : copies)
        copy->terminate();
    post(Level::info,
         QStringLiteral("%1 s'est fermé : fermeture %2 demandée.")
             .arg(member.dawName, family::French::de(member.appName)),
         false);
    scheduleQuitCheck(member, pids);
}

void HubModel::scheduleQuitCheck(const FamilyMember& member, const QSet<qint64>& pids) {
    // The model may be destroyed during the delay, in which case the check does nothing.
    QPointer<HubModel> model(this);
    queue_.postDelayed(quitCheckDelay, [model, member, pids] {
        if (!model)
            return;
        bool remaining = false;
        for (const auto& copy : model->scanner_.liveApplications({member.appBundleIdentifier}))
            remaining = remaining || pids.contains(copy->processIdentifier());
        if (remaining)
            model->post(Level::warning,
                        QStringLiteral("%1 ne s'est pas fermée : elle attend peut-être une réponse de votre part. "
                                       "Le Hub ne force jamais la fermeture.")
                            .arg(member.appName),
                        false);
        model->refresh();
    });
}

void HubModel::askToQuitApp(const FamilyMember& member) {
    platform::AlertRequest question;
    question.title = QStringLiteral("%1 s'est fermé. Quitter %2 ?").arg(member.dawName, member.appName);
    question.text = QStringLiteral("« Ne plus demander » garde votre réponse ; vous pourrez la changer dans les "
                                   "réglages du Hub (« Quand un DAW se ferme »).");
    question.buttons = {QStringLiteral("Oui"), QStringLiteral("Non")};
    question.checkboxTitle = QStringLiteral("Ne plus demander");
    const platform::AlertResponse response = showAlert(question);
    // Buttons are numbered in the order given above, so 0 is "Oui"; any other answer leaves the
    // app open.
    const bool yes = response.button == 0;
    // The answer is stored before it is acted on, and a "Non" is remembered as well, as keep.
    if (response.checkboxChecked)
        setDAWQuitAction(yes ? DAWQuitAction::quit : DAWQuitAction::keep);
    if (!yes) {
        post(Level::info, QStringLiteral("%1 reste ouverte.").arg(member.appName), false);
        return;
    }
    // The DAW may have been reopened while the question was waiting; a "Oui" given for the earlier
    // state is then not carried out.
    if (!scanner_.liveApplications(member.dawBundleIdentifiers).empty()) {
        post(Level::info, QStringLiteral("%1 a été rouvert : %2 reste ouverte.").arg(member.dawName, member.appName),
             false);
        return;
    }
    quitApp(member);
}

} // namespace orvane::hub
