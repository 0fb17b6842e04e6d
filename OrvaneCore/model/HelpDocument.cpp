/*
 * Looks up the bundled PDF guides and hands them to the user's viewer. The title doubles as the
 * resource's base name: open() gets a path from url(), which searches for that name, and turns to
 * the alert when no readable file comes back. Nothing is cached, so the bundle is searched again
 * at each call.
 */
#include "OrvaneCore/model/HelpDocument.h"

#include "OrvaneCore/model/Orvane.h"
#include "family/French.h"
#include "platform/MainBundle.h"
#include "platform/Prompter.h"
#include "platform/Workspace.h"

#include <QFileInfo>

namespace orvane {

QString HelpDocument::title() const {
    switch (value_) {
    case userGuide:
        return QStringLiteral("Guide d'utilisation");
    case installGuide:
        return QStringLiteral("Guide d'installation");
    }
    // Reached only when value_ holds no enumerator; with no default in the switch, the compiler
    // can warn about a guide without a case.
    return {};
}

QString HelpDocument::fileName() const {
    switch (value_) {
    case userGuide:
        return QStringLiteral("Guide d'utilisation.pdf");
    case installGuide:
        return QStringLiteral("Lisez-moi - Installation.pdf");
    }
    return {};
}

std::optional<QUrl> HelpDocument::url() const {
    const platform::MainBundle& bundle = platform::MainBundle::shared();
    // The title is the lookup key here, so rewording it without renaming the PDF makes the guide
    // unfindable.
    auto path = bundle.resourcePath(title(), QStringLiteral("pdf"), QStringLiteral("Aide"));
    if (!path)
        path = bundle.resourcePath(title(), QStringLiteral("pdf"));
    if (!path)
        return std::nullopt;
    return QUrl::fromLocalFile(*path);
}

void HelpDocument::open() const {
    const auto guide = url();
    // A path alone is not enough: a file that exists but cannot be read leads to the alert as
    // well.
    if (guide && QFileInfo(guide->toLocalFile()).isReadable()) {
        platform::Workspace::shared().open(*guide);
        return;
    }
    showMissingAlert();
}

void HelpDocument::showMissingAlert() const {
    // The prompter brings the program to the front with its alert.
    platform::AlertRequest request;
    request.style = platform::AlertRequest::Style::Warning;
    request.title = QStringLiteral("%1 est introuvable").arg(French::quoted(title() + QStringLiteral(".pdf")));
    request.text = QStringLiteral("Ce guide devrait être inclus dans l'app, mais il est absent. Réinstallez %1 depuis "
                                  "l'image disque (.dmg) : le fichier %2 s'y trouve aussi, à côté de l'app.")
                       .arg(Orvane::appName(), French::quoted(fileName()));
    request.buttons = {QStringLiteral("OK")};
    platform::Prompter::shared().alert(request);
}

} // namespace orvane
