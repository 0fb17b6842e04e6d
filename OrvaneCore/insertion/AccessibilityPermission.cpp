/*
 * Caches whether the process is trusted for Accessibility, polls the system through the main queue
 * to keep that answer current, and leads the user to the matching pane of System Settings. Answers
 * after construction pass through setTrusted, so isTrustedChanged is emitted only on a change. To
 * open the pane, openSettings has resolveAnchor choose an anchor, checked where possible against
 * the search terms of the system's own settings extension. When no link opens, the general pane
 * and an alert take over.
 */
#include "OrvaneCore/insertion/AccessibilityPermission.h"

#include "OrvaneCore/model/Orvane.h"
#include "family/French.h"
#include "platform/Bundle.h"
#include "platform/LimitedFile.h"
#include "platform/MainThread.h"
#include "platform/SharedInstance.h"
#include "platform/text/UnicodeScalars.h"

#include <QPointer>
#include <QUrl>
#include <algorithm>

namespace orvane {

namespace {

const QString defaultSearchTermsFileName = QStringLiteral("PrivacySecurity");

// The type is checked first because toMap() gives an empty map for a string or a number, which
// would pass for a real but empty dictionary.
std::optional<QVariantMap> dictionary(const QVariant& value) {
    if (value.typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    return value.toMap();
}

// Strict about the type: toString() would turn the number 5 into "5", whereas here a number gives
// none.
std::optional<QString> text(const QVariant& value) {
    if (value.typeId() != QMetaType::QString)
        return std::nullopt;
    return value.toString();
}

// The name sits two dictionaries deep; a level that is absent or of another type, or a name that
// is not a string, gives the default.
QString searchTermsFileName(const platform::Bundle& extension) {
    const auto attributes = dictionary(extension.info.value(QStringLiteral("EXAppExtensionAttributes")));
    if (!attributes)
        return defaultSearchTermsFileName;
    const auto settings = dictionary(attributes->value(QStringLiteral("SettingsExtensionAttributes")));
    if (!settings)
        return defaultSearchTermsFileName;
    return text(settings->value(QStringLiteral("searchTermsFileName"))).value_or(defaultSearchTermsFileName);
}

// The titles and index words of one anchor's entry, joined with spaces; empty when the entry has
// no list of dictionaries under "localizableStrings".
QString searchWords(const QVariant& entry) {
    const auto anchor = dictionary(entry);
    if (!anchor)
        return {};
    const QVariant strings = anchor->value(QStringLiteral("localizableStrings"));
    if (strings.typeId() != QMetaType::QVariantList)
        return {};
    const QVariantList list = strings.toList();
    // A single item that is not a dictionary discards the whole entry, good items included; the
    // toMap() calls below therefore need no check of their own.
    if (!std::all_of(list.begin(), list.end(), [](const QVariant& item) { return dictionary(item).has_value(); }))
        return {};
    QStringList words;
    for (const QVariant& item : list) {
        const QVariantMap localizable = item.toMap();
        // Title comes before index for each item, and an absent or non-string one is skipped:
        // {title "A", index "b c"} then {title "D"} gives "A b c D".
        for (const QLatin1String key : {QLatin1String("title"), QLatin1String("index")})
            if (const auto word = text(localizable.value(key)))
                words.append(*word);
    }
    return words.join(QLatin1Char(' '));
}

// Differs from QString's operator<, which compares UTF-16 units: there U+1F600, stored as D83D
// DE00, sorts before U+FF01, while by code point it sorts after.
bool codePointLess(const QString& a, const QString& b) {
    const platform::UnicodeScalars left(a);
    const platform::UnicodeScalars right(b);
    return std::lexicographical_compare(left.begin(), left.end(), right.begin(), right.end());
}

// The search is case-sensitive, so callers lower the text first and pass lower-case words.
bool containsAny(const QString& text, std::initializer_list<QLatin1String> words) {
    return std::any_of(words.begin(), words.end(), [&text](QLatin1String word) { return text.contains(word); });
}

} // namespace

AccessibilityPermission::AccessibilityPermission(platform::ax::Accessibility& accessibility,
                                                 platform::Workspace& workspace, platform::Prompter& prompter,
                                                 const platform::SystemInfo& system, platform::MainQueue& queue,
                                                 QObject* parent)
    : QObject(parent), accessibility_(accessibility), workspace_(workspace), prompter_(prompter), system_(system),
      queue_(queue) {
    const auto version = system_.macOSVersion();
    atMostVersion26_ = !version || version->majorVersion() <= 26;
    location_ = SettingsLocation::forMajorVersion(version ? version->majorVersion() : 26);
    // Assigned directly rather than through setTrusted, since nothing can be connected to the
    // signal yet.
    trusted_ = accessibility_.isProcessTrusted();
}

void AccessibilityPermission::refresh() {
    Q_ASSERT(platform::MainThread::isCurrent());
    setTrusted(accessibility_.isProcessTrusted());
}

// The plain check comes first, so a trust granted since the last poll is noticed without the
// system's request being shown.
void AccessibilityPermission::requestPrompt() {
    refresh();
    if (!trusted_)
        setTrusted(accessibility_.isProcessTrustedWithOptions(promptOptions()));
}

void AccessibilityPermission::startMonitoring() {
    Q_ASSERT(platform::MainThread::isCurrent());
    if (monitoring_)
        return;
    // Stays set for good: each refresh schedules the next, so a second start would add a second
    // endless series of polls.
    monitoring_ = true;
    scheduleRefresh();
}

void AccessibilityPermission::scheduleRefresh() {
    // The QPointer turns null when the object is destroyed, which also ends the series because
    // nothing is scheduled again.
    queue_.postDelayed(monitorInterval, [self = QPointer(this)] {
        if (!self)
            return;
        self->refresh();
        self->scheduleRefresh();
    });
}

void AccessibilityPermission::openSettings() {
    requestPrompt();
    if (const auto anchor = resolveAnchor()) {
        for (const QString& prefix : anchorLinkPrefixes) {
            // Strict parsing rejects an anchor that does not form a valid URL instead of repairing
            // it; the loop then tries the next prefix, and finally the general pane.
            const QUrl link(prefix + *anchor, QUrl::StrictMode);
            if (link.isValid() && workspace_.open(link))
                return;
        }
    }
    workspace_.open(QUrl(privacySecurityPane));
    // The alert waits for the user's answer, so it is posted to let the caller continue first; the
    // QPointer covers destruction in between.
    queue_.post([self = QPointer(this)] {
        if (self)
            self->showGuidance();
    });
}

void AccessibilityPermission::showGuidance() {
    const QString setting = settingName();
    platform::AlertRequest request;
    request.style = platform::AlertRequest::Style::Warning;
    request.title = QStringLiteral("Autorisation %1").arg(French::quoted(setting));
    // The two-argument arg() fills both places in one pass, so a "%2" inside the setting's name
    // would stay as it is.
    request.text = QStringLiteral("Réglages Système s'est ouvert sur « Confidentialité et sécurité ». Choisissez %1 "
                                  "dans la liste, puis activez %2 (ajoutez-la avec + si elle n'apparaît pas).")
                       .arg(French::quoted(setting), Orvane::appName());
    request.buttons = {QStringLiteral("OK")};
    prompter_.alert(request);
}

std::optional<QMap<QString, QString>> AccessibilityPermission::searchTerms() const {
    const auto path = system_.privacySettingsExtensionPath();
    if (!path)
        return std::nullopt;
    const auto extension = platform::Bundle::read(*path);
    if (!extension)
        return std::nullopt;
    const QString fileName = searchTermsFileName(*extension);
    const QString type = QStringLiteral("searchTerms");
    // The English table is preferred because resolveAnchor looks for English words; the lookup
    // without a language is the fallback.
    auto resource = extension->resourcePath(fileName, type, QStringLiteral("en"));
    if (!resource)
        resource = extension->resourcePath(fileName, type);
    if (!resource)
        return std::nullopt;
    const auto bytes = platform::LimitedFile::read(*resource, platform::Bundle::maxInfoPlistBytes);
    if (!bytes)
        return std::nullopt;
    const auto entries = platform::Bundle::parsePropertyList(*bytes);
    if (!entries)
        return std::nullopt;
    QMap<QString, QString> terms;
    // An anchor whose entry yields no words is still inserted with an empty text, because
    // resolveAnchor may accept it on its key alone.
    for (auto it = entries->constBegin(); it != entries->constEnd(); ++it)
        terms.insert(it.key(), searchWords(it.value()));
    return terms;
}

// Goes from certain to approximate: a known anchor the extension lists, then a key or words that
// resemble the permission, then none, which sends openSettings to the general pane.
std::optional<QString> AccessibilityPermission::resolveAnchor() const {
    const auto terms = searchTerms();
    // Without the extension's list nothing can be confirmed; the known anchor is still used up to
    // version 26, but not on later systems.
    if (!terms) {
        if (atMostVersion26_ && !location_.anchors.isEmpty())
            return location_.anchors.first();
        return std::nullopt;
    }
    for (const QString& anchor : location_.anchors)
        if (terms->contains(anchor))
            return anchor;
    // Several keys may match below, so a fixed order makes the choice the same on each run.
    QStringList keys = terms->keys();
    std::sort(keys.begin(), keys.end(), codePointLess);
    for (const QString& key : keys) {
        // For example, "Privacy_DeviceControl" is lowered to "privacy_devicecontrol" and matches
        // "devicecontrol". Keys are matched without a space, descriptive words with one ("device
        // control").
        if (containsAny(key.toLower(),
                        {QLatin1String("accessibility"), QLatin1String("devicecontrol"), QLatin1String("assistive")}) ||
            containsAny(terms->value(key).toLower(),
                        {QLatin1String("assistive"), QLatin1String("accessibility"), QLatin1String("device control")}))
            return key;
    }
    return std::nullopt;
}

void AccessibilityPermission::setTrusted(bool trusted) {
    if (trusted_ == trusted)
        return;
    trusted_ = trusted;
    emit isTrustedChanged();
}

const QVariantMap& AccessibilityPermission::promptOptions() {
    static const QVariantMap options{{platform::ax::Accessibility::trustedCheckOptionPrompt, true}};
    return options;
}

AccessibilityPermission& AccessibilityPermission::shared() {
    return platform::SharedInstance<AccessibilityPermission>::get();
}

std::unique_ptr<AccessibilityPermission> AccessibilityPermission::makeShared() {
    return std::make_unique<AccessibilityPermission>(platform::ax::Accessibility::shared(),
                                                     platform::Workspace::shared(), platform::Prompter::shared(),
                                                     platform::SystemInfo::shared(), platform::MainQueue::shared());
}

} // namespace orvane
