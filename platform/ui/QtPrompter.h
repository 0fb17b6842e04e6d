#pragma once
// The windowed programs' Prompter: alerts as dialogs of our own and Qt's file dialogs, each
// brought to the front above the other windows before it waits for the answer. Installed by
// each program at start-up in place of the prompter that declines everything.

#include "platform/Prompter.h"

#include <QStyle>
#include <memory>

class QDialog;

namespace orvane::platform {

class QtPrompter : public Prompter {
public:
    // Buttons in the request's order; Return presses the request's default button (the first
    // unless it names another). Escape presses "Annuler" when there
    // is one; closing the window answers -1. The destructive button's title is drawn in the
    // palette's warning red (BrightText).
    AlertResponse alert(const AlertRequest& request) override;
    // A name typed without a suffix gets the first allowed one.
    std::optional<QString> savePanel(const SavePanelRequest& request) override;
    std::optional<QStringList> openPanel(const OpenPanelRequest& request) override;

    // `path` with ".<first suffix>" added when its file name has no suffix.
    static QString withSuffix(const QString& path, const QStringList& allowedSuffixes);

    // The standard icon an alert of the style shows beside its title.
    static QStyle::StandardPixmap iconOf(AlertRequest::Style style);

    static constexpr int fieldWidth = 260;
    static constexpr int fieldHeight = 24;

private:
    static int runInFront(QDialog& dialog);
};

} // namespace orvane::platform
