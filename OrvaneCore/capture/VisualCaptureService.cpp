#include "OrvaneCore/capture/VisualCaptureService.h"

#include "OrvaneCore/capture/CaptureCancelled.h"
#include "OrvaneCore/capture/CaptureError.h"
#include "OrvaneCore/model/DAWDriver.h"
#include "OrvaneCore/model/Orvane.h"
#include "family/French.h"
#include "platform/SharedInstance.h"

#include <QFileInfo>
#include <QStandardPaths>

namespace orvane {

VisualCaptureService::VisualCaptureService(platform::Prompter& prompter, ScreenCapturePermission permission,
                                           const platform::MainBundle& bundle, const platform::AppPaths& paths,
                                           QObject* parent)
    : QObject(parent), prompter_(prompter), permission_(permission), bundle_(bundle), paths_(paths) {}

VisualCaptureService& VisualCaptureService::shared() {
    return platform::SharedInstance<VisualCaptureService>::get();
}

std::unique_ptr<VisualCaptureService> VisualCaptureService::makeShared() {
    return std::make_unique<VisualCaptureService>();
}

bool VisualCaptureService::ensureScreenRecordingPermission() {
    if (permission_.isGranted() || permission_.request())
        return true;
    platform::AlertRequest request;
    request.style = platform::AlertRequest::Style::Warning;
    request.title = QStringLiteral("Autorisation « Enregistrement de l'écran » requise");
    request.text =
        QStringLiteral("Pour capturer les fenêtres des plugins %1, activez %2 dans Réglages Système › Confidentialité "
                       "et sécurité › Enregistrement de l'écran (« Enregistrement de l'écran et audio du système »)."
                       "\n\nmacOS n'applique cette autorisation qu'après avoir quitté et relancé l'application.")
            .arg(French::de(Orvane::driver()->displayName()), Orvane::appName());
    request.buttons = {QStringLiteral("Ouvrir les Réglages Système"), QStringLiteral("Annuler")};
    if (prompter_.alert(request).button == 0)
        permission_.openSettings();
    return false;
}

std::optional<QString> VisualCaptureService::blockedLaunchFolderLabel() const {
    QString downloads = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    if (downloads.isEmpty())
        downloads = paths_.home + QStringLiteral("/Downloads");
    return blockedLaunchFolderLabel(bundle_.bundle.path, paths_.desktop, downloads);
}

std::optional<QString> VisualCaptureService::blockedLaunchFolderLabel(const QString& bundlePath,
                                                                      const QString& desktopFolder,
                                                                      const QString& downloadsFolder) {
    const QString bundle = QFileInfo(bundlePath).canonicalFilePath();
    if (bundle.isEmpty())
        return std::nullopt;
    const std::pair<QString, QString> folders[] = {{desktopFolder, QStringLiteral("Bureau")},
                                                   {downloadsFolder, QStringLiteral("Téléchargements")}};
    for (const auto& [folder, label] : folders) {
        const QString resolved = QFileInfo(folder).canonicalFilePath();
        // A plain, case-sensitive prefix test on whole folder names.
        if (!resolved.isEmpty() && bundle.startsWith(resolved + QLatin1Char('/')))
            return label;
    }
    return std::nullopt;
}

bool VisualCaptureService::isRetryableFailure(std::exception_ptr error) {
    if (!error)
        return false;
    try {
        std::rethrow_exception(error);
    } catch (const CaptureCancelled&) {
        return false;
    } catch (const CaptureError& captureError) {
        return captureError.kind() != CaptureError::Case::invalidComponent &&
               captureError.kind() != CaptureError::Case::permissionDenied;
    } catch (...) {
        return true;
    }
}

} // namespace orvane
