#include "AbletonOrvane/capture/LiveCaptureTexts.h"

#include "AbletonOrvane/capture/LiveCaptureBridge.h"
#include "OrvaneCore/model/Plural.h"

#include <QStringList>
#include <cmath>

namespace orvane::live {

QString LiveCaptureTexts::helpText() {
    return QStringLiteral("Appareils natifs de Live, plugins tiers en échec hors Live, et plugins VST3 / VST2 sans "
                          "Audio Unit : chargés un par un sur une piste MIDI temporaire « ") +
           LiveCaptureBridge::captureTrackName() +
           QStringLiteral(" » créée à la fin du Set, puis capturés ; la piste est supprimée et la piste sélectionnée "
                          "avant restaurée. Appareils natifs : navigateur de Live masqué le temps de la capture, "
                          "appareil découpé dans la fenêtre de Live (autorisation Accessibilité). Plugins : requiert "
                          "dans Live Réglages (Settings) › Plug-Ins › « Auto-ouverture Fenêtre de Plug-in » "
                          "(Auto-Open Plug-In Windows).");
}

QString LiveCaptureTexts::confirmationText(int nativeCount, int pluginCount, const std::optional<QString>& hiddenNote,
                                           double settleDelay, const QString& accessibilitySetting) {
    QStringList counts;
    QStringList paragraphs;
    if (nativeCount >= 1) {
        counts << Plural::counted(nativeCount, QStringLiteral("appareil natif"), QStringLiteral("appareils natifs"));
        paragraphs << QStringLiteral("Appareils natifs : le navigateur de Live est masqué le temps de la capture (puis "
                                     "remis comme avant), l'appareil est affiché dans la chaîne d'appareils et découpé "
                                     "dans la fenêtre de Live (~5 s chacun). Agrandissez la fenêtre de Live : un "
                                     "appareil coupé par le bord droit n'est pas enregistré. L'autorisation « ") +
                          accessibilitySetting + QStringLiteral(" » est nécessaire.");
    }
    if (pluginCount >= 1) {
        counts << Plural::counted(pluginCount, QStringLiteral("plugin"));
        // std::round takes halves away from zero.
        paragraphs << QStringLiteral("Plugins : la fenêtre de chaque plugin s'ouvre ~%1 s puis est capturée. Dans "
                                     "Live, activez Réglages (Settings) › Plug-Ins › « Auto-ouverture Fenêtre de "
                                     "Plug-in » (Auto-Open Plug-In Windows) : l'API de Live ne permet pas d'ouvrir la "
                                     "fenêtre d'un plugin.")
                          .arg(qint64(std::round(settleDelay)));
    }

    QString text =
        counts.join(QStringLiteral(" et ")) + QLatin1Char(' ') +
        (nativeCount + pluginCount > 1 ? QStringLiteral("vont être chargés") : QStringLiteral("va être chargé")) +
        QStringLiteral(" tour à tour sur une piste MIDI temporaire « ") + LiveCaptureBridge::captureTrackName() +
        QStringLiteral(" », créée à la fin du Set puis supprimée après chaque capture ; la piste "
                       "sélectionnée est ensuite resélectionnée.");
    if (hiddenNote)
        text += QStringLiteral(" Plugins visibles uniquement : ") + *hiddenNote + QLatin1Char('.');
    text += QStringLiteral("\n\n") + paragraphs.join(QStringLiteral("\n\n"));
    text += QStringLiteral("\n\nNe touchez ni à la souris ni au clavier pendant la capture. Pour l'interrompre : "
                           "« Arrêter la capture » dans le menu 🧩 de la barre des menus, ou dans la fenêtre "
                           "Bibliothèque.");
    return text;
}

bool LiveCaptureTexts::confirmLiveCapture(int nativeCount, int pluginCount, const std::optional<QString>& hiddenNote,
                                          double settleDelay, const QString& accessibilitySetting,
                                          platform::Prompter& prompter) {
    platform::AlertRequest request;
    request.style = platform::AlertRequest::Style::Warning;
    request.title = QStringLiteral("Capture des visuels via Ableton Live");
    request.text = confirmationText(nativeCount, pluginCount, hiddenNote, settleDelay, accessibilitySetting);
    request.buttons = {QStringLiteral("Démarrer la capture"), QStringLiteral("Annuler")};
    return prompter.alert(request).button == 0;
}

QString LiveCaptureTexts::captureEnvironmentLine(const platform::SystemInfo& system, const platform::MainBundle& bundle,
                                                 const QString& appName) {
    const auto version = [&](const QString& key) { return bundle.bundle.string(key).value_or(QStringLiteral("?")); };
    return QStringLiteral("%1 — %2 %3 (%4)")
        .arg(system.description(), appName, version(QStringLiteral("CFBundleShortVersionString")),
             version(QStringLiteral("CFBundleVersion")));
}

} // namespace orvane::live
