#pragma once
// Every question put to the user goes through here: alerts (with buttons in order, an
// optional check box and text field), save panels and open panels. Logic code asks; the
// windowed programs install the Qt implementation, tests a scripted one.

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

namespace orvane::platform {

struct AlertRequest {
    // A question (a name to type, a choice to make) shows the question mark, not a warning.
    enum class Style { Informational, Warning, Critical, Question };

    Style style = Style::Warning;
    QString title;
    QString text;
    QStringList buttons;                  // empty means one "OK"
    std::optional<int> destructiveButton; // index of the button that destroys something, shown as such
    std::optional<QString> checkboxTitle;
    bool checkboxChecked = false;
    std::optional<QString> textField; // initial text of a one-line field
    QString textPlaceholder;
    std::optional<int> defaultButton{}; // index of the button Return presses; the first when unset

    bool operator==(const AlertRequest&) const = default;
};

struct AlertResponse {
    int button = -1; // index in AlertRequest::buttons; -1 when dismissed without a choice
    bool checkboxChecked = false;
    QString text;

    bool operator==(const AlertResponse&) const = default;
};

struct SavePanelRequest {
    QString title;
    QString message;
    QString prompt;
    QString directory;
    QString suggestedName;
    QStringList allowedSuffixes;
    bool canCreateDirectories = true;

    bool operator==(const SavePanelRequest&) const = default;
};

struct OpenPanelRequest {
    QString title;
    QString message;
    QString prompt;
    QString directory;
    QStringList allowedSuffixes;
    bool canChooseFiles = true;
    bool canChooseDirectories = false;
    bool allowsMultipleSelection = false;

    bool operator==(const OpenPanelRequest&) const = default;
};

class Prompter {
public:
    virtual ~Prompter() = default;

    virtual AlertResponse alert(const AlertRequest& request) = 0;
    // The chosen path, or none when cancelled.
    virtual std::optional<QString> savePanel(const SavePanelRequest& request) = 0;
    // The chosen paths, or none when cancelled.
    virtual std::optional<QStringList> openPanel(const OpenPanelRequest& request) = 0;

    static Prompter& shared();
    // Until a program installs its own, every question is declined.
    static std::unique_ptr<Prompter> makeShared();
};

} // namespace orvane::platform
