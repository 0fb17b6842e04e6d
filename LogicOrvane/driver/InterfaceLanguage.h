#pragma once
// Logic's interface language as a session sees it: detected once from the Edit menu's and the
// project window's titles, the labels' texts in it, and the two label diagnostics of the journal
// (each unlisted text reported once).

#include "LogicOrvane/driver/LogicContext.h"
#include "LogicOrvane/driver/LogicLabel.h"
#include "LogicOrvane/driver/LogicLanguageDetection.h"
#include "platform/AppPaths.h"
#include "platform/Workspace.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>

namespace orvane::logic {

class InterfaceLanguage {
public:
    InterfaceLanguage(const LogicContext& context, const platform::Workspace& workspace,
                      const platform::AppPaths& paths);

    // Detected once per session from the Edit menu's and the project window's titles.
    const LogicLanguageDetection& language();
    // The Edit menu of the menu bar: the item titled by the label `edit`, else the fourth item.
    std::optional<AXNode> languageMenuItem() const;
    // The label's first text in the detected language, else its first English text, else its name.
    QString localizedLabel(LogicLabel label);
    // Once per label and text: a control was recognised by its place under a text the label
    // table lacks.
    void reportUnlistedLabel(LogicLabel label, const std::optional<QString>& text);
    // A labelled item was not found among the elements seen.
    void reportLabelNotFound(const QString& labelText, const QStringList& elementsSeen);

private:
    const LogicContext& context_;
    const platform::Workspace& workspace_;
    const platform::AppPaths& paths_;
    std::optional<LogicLanguageDetection> language_;
    // The labels whose unlisted texts were reported, once each.
    QSet<QString> reportedLabels_;
};

} // namespace orvane::logic
