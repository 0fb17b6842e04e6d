#pragma once
// Qt's own texts (the standard dialogs, the context menus of text fields, the command-line help)
// in French, from the translations Qt ships. Installed by every program whose texts are French,
// as soon as its application object exists.

class QCoreApplication;

namespace orvane::platform {

class QtTranslations {
public:
    QtTranslations() = delete;

    // False, and Qt's texts stay English, when Qt's French translations are not installed
    // (package qt6-translations-l10n).
    static bool install(QCoreApplication& application);
};

} // namespace orvane::platform
