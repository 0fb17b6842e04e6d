/*
 * Turns command-line arguments into the settings of a simulated Logic. parse() first walks the
 * arguments, storing single values as raw strings and handing the repeatable options to small
 * readers that return nothing, or a reason, when the text is wrong. Once the walk is over it
 * settles the language, checks the stored strings and loads the project, in that order, since some
 * settings are written into the project and would be lost if it were loaded after them. The first
 * problem ends the parse with no options and, when the caller gave a place for it, a message.
 */
#include "sim/logic/LogicOptions.h"

#include "platform/Bundle.h"
#include "platform/LimitedFile.h"

#include <QRegularExpression>

#include <algorithm>

namespace orvane::sim::logic {

namespace {

using Language = LogicTexts::Language;

// "fr-FR", "fr_CA" and "fr" are all French.
std::optional<Language> languageOf(const QString& tag) {
    // The region is cut at a hyphen and then at an underscore, so "zh_Hant-TW" is looked up as
    // "zh". Lower case makes "FR" and "fr" the same.
    return LogicTexts::language(tag.section(u'-', 0, 0).section(u'_', 0, 0).toLower());
}

// The language set in Logic's own preferences under `home`. A file that is missing, too large or
// unreadable gives none rather than an error, so the caller can fall back to the system's locale.
std::optional<Language> preferredLanguage(const QString& home) {
    const QString path = home + QStringLiteral("/Library/Preferences/com.apple.logic10.plist");
    const auto bytes = platform::LimitedFile::read(path, platform::Bundle::maxInfoPlistBytes);
    if (!bytes)
        return std::nullopt;
    const auto preferences = platform::Bundle::parsePropertyList(*bytes);
    if (!preferences)
        return std::nullopt;
    // The list is in order of preference, and tags of unsupported languages are passed over: the
    // first supported one wins, even when it is not the first in the list.
    for (const QVariant& tag : preferences->value(QStringLiteral("AppleLanguages")).toList())
        if (const auto language = languageOf(tag.toString()))
            return language;
    return std::nullopt;
}

// "Channel EQ=delay:500,size:620x420,footer"; none for anything else.
std::optional<std::pair<QString, LogicPluginLook>> lookOf(const QString& text) {
    // The last equals sign splits the text, so a plug-in's name may contain one: "A=B=now" is the
    // look of "A=B". An equals sign at index 0 would leave an empty name and is refused.
    const qsizetype equals = text.lastIndexOf(u'=');
    if (equals <= 0)
        return std::nullopt;
    LogicPluginLook look;
    // Empty parts are skipped, so "Channel EQ=" is accepted and gives the default look. Items
    // apply from left to right, and a later one overrides an earlier one that sets the same field.
    for (const QString& item : text.mid(equals + 1).split(u',', Qt::SkipEmptyParts)) {
        const QString name = item.section(u':', 0, 0);
        const QString value = item.section(u':', 1);
        if (item == QLatin1String("now")) {
            look.opening = LogicPluginLook::Opening::atOnce;
        } else if (item == QLatin1String("button")) {
            look.opening = LogicPluginLook::Opening::onOpenButton;
        } else if (item == QLatin1String("footer")) {
            look.footer = true;
        } else if (name == QLatin1String("delay") && LogicOptions::wholeNumber(value)) {
            // "delay:500" sets both the way of opening and the time. Without a valid number the
            // item matches no branch and ends in the refusal at the bottom.
            look.opening = LogicPluginLook::Opening::afterDelay;
            look.delay = std::chrono::milliseconds(*LogicOptions::wholeNumber(value));
        } else if (item == QLatin1String("never")) {
            look.opening = LogicPluginLook::Opening::never;
        } else if (name == QLatin1String("black") && value == QLatin1String("always")) {
            // A fixed marker stands for a view that stays black, so the field needs no separate
            // flag.
            look.blackFor = LogicPluginLook::always;
        } else if (name == QLatin1String("black") && LogicOptions::wholeNumber(value)) {
            look.blackFor = std::chrono::milliseconds(*LogicOptions::wholeNumber(value));
        } else if (name == QLatin1String("size")) {
            const auto width = LogicOptions::wholeNumber(value.section(u'x', 0, 0));
            // Everything after the first "x" must be a number: "620x420" gives 620 by 420, while
            // "620" and "620x420x1" are refused.
            const auto height = LogicOptions::wholeNumber(value.section(u'x', 1));
            // Each side must be from 1 to 4000; a zero side or a larger one refuses the whole
            // look.
            if (!width || !height || *width < 1 || *height < 1 || *width > 4000 || *height > 4000)
                return std::nullopt;
            look.size = QSizeF(double(*width), double(*height));
        } else {
            return std::nullopt;
        }
    }
    return std::pair(text.left(equals), look);
}

// "Space Designer=delay:700,shown:Space Des" or "Space Designer=never"; none for anything else.
std::optional<std::pair<QString, SimulatedLogic::PluginLoad>> loadOf(const QString& text) {
    // The first equals sign splits here, unlike in lookOf(), so the shown name may contain one:
    // "X=shown:A=B" shows "A=B" for plug-in X. It cannot contain a comma, which separates the
    // items.
    const qsizetype equals = text.indexOf(u'=');
    if (equals <= 0)
        return std::nullopt;
    SimulatedLogic::PluginLoad load;
    for (const QString& item : text.mid(equals + 1).split(u',', Qt::SkipEmptyParts)) {
        const QString name = item.section(u':', 0, 0);
        const QString value = item.section(u':', 1);
        if (item == QLatin1String("never"))
            load.delay.reset();
        else if (name == QLatin1String("delay") && LogicOptions::wholeNumber(value))
            load.delay = std::chrono::milliseconds(*LogicOptions::wholeNumber(value));
        else if (name == QLatin1String("shown") && !value.isEmpty())
            load.shownName = value;
        else
            return std::nullopt;
    }
    return std::pair(text.left(equals), load);
}

std::optional<SimulatedLogic::ExtraWindow> windowOf(const QString& text) {
    using Window = SimulatedLogic::ExtraWindow;
    if (text == QLatin1String("second-project"))
        return Window::secondProject;
    if (text == QLatin1String("mixer"))
        return Window::mixer;
    if (text == QLatin1String("palette"))
        return Window::palette;
    if (text == QLatin1String("transparent"))
        return Window::transparent;
    return std::nullopt;
}

// The slot menus' options, each repeatable.
const QStringList slotOptionNames{
    QStringLiteral("--variants"),      QStringLiteral("--maker-title"),
    QStringLiteral("--filed-under"),   QStringLiteral("--generator-as-instrument"),
    QStringLiteral("--legacy-only"),   QStringLiteral("--stereo-only"),
    QStringLiteral("--legacy-menu"),   QStringLiteral("--slot-gesture"),
    QStringLiteral("--format-switch"), QStringLiteral("--effects-menu-on-instrument"),
    QStringLiteral("--absent"),
};

// "Channel EQ=mono,!stereo" as the variants it offers; none for anything else.
std::optional<std::vector<LogicSlotMenu::Offered>> variantsOf(const QString& items) {
    using Variant = LogicSlotMenu::Variant;
    static const std::pair<const char*, Variant> names[] = {{"mono", Variant::mono},
                                                            {"stereo", Variant::stereo},
                                                            {"m->s", Variant::monoToStereo},
                                                            {"5.1", Variant::surround51},
                                                            {"7.1", Variant::surround71}};
    // "none" returns this empty list, a valid answer meaning that no variant is offered; a missing
    // value means that the text was wrong.
    std::vector<LogicSlotMenu::Offered> offered;
    if (items == QLatin1String("none"))
        return offered;
    // Empty parts are kept here, so "mono,,stereo" is refused instead of being read as two
    // variants.
    for (QString item : items.split(u',')) {
        // A leading "!" keeps the variant in the list but disabled: "mono,!stereo" offers both,
        // with only mono enabled. One mark is removed, so "!!mono" is refused.
        const bool disabled = item.startsWith(u'!');
        if (disabled)
            item.remove(0, 1);
        const auto named = std::find_if(std::begin(names), std::end(names),
                                        [&](const auto& name) { return item == QLatin1String(name.first); });
        // One or two digits on each side, as in "2->6". Such a configuration has no value of its
        // own in the enumeration, so its text is kept with it.
        static const QRegularExpression configuration(QStringLiteral("^\\d{1,2}->\\d{1,2}$"));
        if (named != std::end(names))
            offered.push_back({named->second, !disabled, {}});
        else if (configuration.match(item).hasMatch())
            offered.push_back({Variant::configuration, !disabled, item});
        else
            return std::nullopt;
    }
    return offered;
}

std::optional<SimulatedLogic::GestureAnswer> answerOf(const QString& text) {
    using Does = SimulatedLogic::GestureAnswer::Does;
    // A bare "menu" is the default answer, whereas "menu:250" opens the menu after 250 ms.
    if (text == QLatin1String("menu"))
        return SimulatedLogic::GestureAnswer{};
    if (text == QLatin1String("window"))
        return SimulatedLogic::GestureAnswer{Does::openPluginWindow, {}};
    if (text == QLatin1String("nothing"))
        return SimulatedLogic::GestureAnswer{Does::nothing, {}};
    if (text == QLatin1String("absent"))
        return SimulatedLogic::GestureAnswer{Does::absent, {}};
    // Both the word and the number must fit, so "menu:" and "window:250" fall through to the
    // refusal.
    if (const auto ms = LogicOptions::wholeNumber(text.section(u':', 1));
        text.section(u':', 0, 0) == QLatin1String("menu") && ms)
        return SimulatedLogic::GestureAnswer{Does::openMenu, std::chrono::milliseconds(*ms)};
    return std::nullopt;
}

std::optional<SimulatedLogic::SlotGesture> gestureOf(const QString& text) {
    using Gesture = SimulatedLogic::SlotGesture;
    static const std::pair<const char*, Gesture> names[] = {
        {"empty-press", Gesture::emptyPress}, {"empty-show-menu", Gesture::emptyShowMenu},
        {"empty-click", Gesture::emptyClick}, {"loaded-show-menu", Gesture::loadedShowMenu},
        {"list-press", Gesture::listPress},   {"list-click", Gesture::listClick}};
    for (const auto& [name, gesture] : names)
        if (text == QLatin1String(name))
            return gesture;
    return std::nullopt;
}

// "instrument", "audio-fx" or "midi-fx" as a slot kind; none for anything else.
std::optional<std::optional<LogicSlotMenu::Kind>> slotKindOf(const QString& text) {
    using Kind = LogicSlotMenu::Kind;
    // The result is doubly optional: the outer level says whether the word was known, the inner
    // one which kind it is. readSlotOption() uses an inner level without a kind for a gesture
    // given with no prefix.
    static const std::pair<const char*, Kind> names[] = {
        {"instrument", Kind::instrument}, {"audio-fx", Kind::audioEffect}, {"midi-fx", Kind::midiEffect}};
    for (const auto& [name, kind] : names)
        if (text == QLatin1String(name))
            return std::optional(kind);
    return std::nullopt;
}

// Values are written as the items are read, so on a false result `out` and `refused` may already
// hold the earlier ones; parse() then discards the options altogether.
bool formatSwitchOf(const QString& items, SimulatedLogic::FormatSwitch& out,
                    std::optional<platform::ax::Error>& refused) {
    // "delay:200,ignored" sets a 200 ms delay and the ignored flag. "refused" goes to its own
    // variable, as it is an accessibility error and not part of the switch's behaviour.
    for (const QString& item : items.split(u',')) {
        if (item == QLatin1String("ignored"))
            out.ignored = true;
        else if (item == QLatin1String("unreadable"))
            out.unreadableAfter = true;
        else if (item == QLatin1String("refused"))
            refused = platform::ax::Error::Failure;
        else if (const auto ms = LogicOptions::wholeNumber(item.section(u':', 1));
                 item.section(u':', 0, 0) == QLatin1String("delay") && ms)
            out.delay = std::chrono::milliseconds(*ms);
        else
            return false;
    }
    return true;
}

// Reads one of the slot menus' options into `options`; the reason when its value is wrong.
std::optional<QString> readSlotOption(const QString& name, const QString& given, LogicOptions& options) {
    LogicSlotMenu::Look& look = options.slotMenuLook;
    // Without an equals sign the index is -1, and both left(-1) and mid(0) give the whole text.
    // `key` and `value` therefore mean something only when `pair` is true.
    const qsizetype equals = given.indexOf(u'=');
    const QString key = given.left(equals);
    const QString value = given.mid(equals + 1);
    // Both sides of the equals sign must be non-empty.
    const bool pair = equals > 0 && equals + 1 < given.size();
    // The options that take a bare name or word come before the check for a pair, so their text is
    // used whole and may contain an equals sign.
    if (name == QLatin1String("--generator-as-instrument")) {
        look.generatorsAsInstruments.insert(given);
    } else if (name == QLatin1String("--legacy-only")) {
        look.legacyOnly.append(given);
    } else if (name == QLatin1String("--stereo-only")) {
        look.stereoOnly.append(given);
    } else if (name == QLatin1String("--absent")) {
        look.absent.append(given);
    } else if (name == QLatin1String("--legacy-menu")) {
        if (given != QLatin1String("submenu") && given != QLatin1String("action"))
            return QStringLiteral("expected submenu or action");
        look.legacyMenu = given == QLatin1String("action");
    } else if (name == QLatin1String("--format-switch")) {
        if (!formatSwitchOf(given, options.formatSwitch, options.formatPressRefused))
            return QStringLiteral("expected delay:<ms>, ignored, unreadable or refused, not ") + given;
    } else if (name == QLatin1String("--effects-menu-on-instrument")) {
        // The limit of 1000 also keeps the conversion to int below from overflowing.
        const auto times = LogicOptions::wholeNumber(given);
        if (!times || *times > 1000)
            return QStringLiteral("expected a number of openings, not ") + given;
        options.effectsMenusOnInstrument = int(*times);
    } else if (!pair) {
        // The branches after this one rely on it: they use `key` and `value` without checking them
        // again.
        return QStringLiteral("expected <name>=<value>, not ") + given;
    } else if (name == QLatin1String("--maker-title")) {
        look.manufacturerTitles.insert(key, value);
    } else if (name == QLatin1String("--filed-under")) {
        look.filedUnder.insert(key, value);
    } else if (name == QLatin1String("--variants")) {
        const auto offered = variantsOf(value);
        if (!offered)
            return QStringLiteral("expected mono, stereo, m->s, 5.1, 7.1 or <in>-><out> (! to disable), or none, "
                                  "not ") +
                   value;
        look.variants.insert(key, *offered);
    } else {
        // "instrument:list-press" for the Instrument slot only.
        const qsizetype colon = key.indexOf(u':');
        const auto kind =
            colon < 0 ? std::make_optional(std::optional<LogicSlotMenu::Kind>()) : slotKindOf(key.left(colon));
        const auto gesture = gestureOf(key.mid(colon + 1));
        const auto answer = answerOf(value);
        // All three parts are read before this single check, so the message gives the full syntax
        // whichever part was wrong.
        if (!kind || !gesture || !answer)
            return QStringLiteral("expected [<kind>:]<gesture>=menu|menu:<ms>|window|nothing|absent, not ") + given;
        // The kind is part of the key, so a gesture set for one kind of slot and the same gesture
        // set without a kind are separate entries.
        options.slotGestures[{*gesture, *kind}] = *answer;
    }
    return std::nullopt;
}

} // namespace

// Zero or more, in decimal. Empty text, fractions, negative numbers and values too large for 64
// bits give none. Upper limits are left to the callers.
std::optional<qint64> LogicOptions::wholeNumber(const QString& text) {
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    return ok && value >= 0 ? std::optional<qint64>(value) : std::nullopt;
}

std::optional<LogicOptions> LogicOptions::parse(const QStringList& arguments, const QString& home,
                                                const QString& systemLocale, QString* error) {
    QString projectPath;
    QString languageCode;
    QString stateFile;
    QString arrows;
    QString paneFocus;
    QString behind;
    QString browser;
    QString noPlugin;
    QString removalDelay;
    QString returns;
    LogicOptions options;
    // Options are read strictly in order, and the index also moves inside the loop when an option
    // takes a value.
    for (qsizetype index = 0; index < arguments.size(); ++index) {
        const QString& name = arguments[index];
        // The two flags take no value, so they are handled before the check that one follows.
        if (name == QLatin1String("--reopen-browser")) {
            options.browserReopened = true;
            continue;
        }
        if (name == QLatin1String("--rename-to-instrument")) {
            options.renamedToInstrument = true;
            continue;
        }
        const bool slotOption = slotOptionNames.contains(name);
        const bool captureOption = isCaptureOption(name);
        // These options may be given several times and are stored as soon as they are read. The
        // others keep a single string each, where the last one given wins.
        const bool repeated = name == QLatin1String("--plugin-look") || name == QLatin1String("--window") ||
                              name == QLatin1String("--plugin-load") || slotOption || captureOption;
        // Points to the string that receives the value, or to nothing for a repeatable or unknown
        // name, which is why the message below has to test both.
        QString* value = name == QLatin1String("--project")             ? &projectPath
                         : name == QLatin1String("--language")          ? &languageCode
                         : name == QLatin1String("--state-file")        ? &stateFile
                         : name == QLatin1String("--arrows")            ? &arrows
                         : name == QLatin1String("--focus")             ? &options.focus
                         : name == QLatin1String("--tracks-pane-focus") ? &paneFocus
                         : name == QLatin1String("--behind")            ? &behind
                         : name == QLatin1String("--browser")           ? &browser
                         : name == QLatin1String("--no-plugin")         ? &noPlugin
                         : name == QLatin1String("--removal-delay")     ? &removalDelay
                         : name == QLatin1String("--new-track-returns") ? &returns
                                                                        : nullptr;
        // The test for the last argument precedes the access to the next one, which would
        // otherwise run past the end of the list. An empty value counts as missing.
        if ((!value && !repeated) || index + 1 == arguments.size() || arguments[index + 1].isEmpty()) {
            if (error)
                *error = value || repeated ? name + QStringLiteral(" needs a value")
                                           : QStringLiteral("unknown argument ") + name;
            return std::nullopt;
        }
        // The next argument is taken as it stands, even if it looks like an option: "--browser
        // --behind" makes "--behind" the value, and the check of --browser then refuses it.
        const QString& given = arguments[++index];
        if (value) {
            *value = given;
        } else if (slotOption || captureOption) {
            // The readers return a reason only when the value is wrong, so a result here means
            // failure. They leave out the option's name, which is put in front below.
            if (const auto wrong =
                    slotOption ? readSlotOption(name, given, options) : readCaptureOption(name, given, options)) {
                if (error)
                    *error = name + QStringLiteral(": ") + *wrong;
                return std::nullopt;
            }
        } else if (name == QLatin1String("--window")) {
            const auto window = windowOf(given);
            if (!window) {
                if (error)
                    *error = QStringLiteral("--window: expected second-project, mixer, palette or transparent");
                return std::nullopt;
            }
            // Giving the option twice adds two windows, in the order given.
            options.windows.append(*window);
        } else if (name == QLatin1String("--plugin-load")) {
            const auto load = loadOf(given);
            if (!load) {
                if (error)
                    *error = QStringLiteral("--plugin-load: expected <name>=<items>, not ") + given;
                return std::nullopt;
            }
            options.loads.insert(load->first, load->second);
        } else {
            // By elimination this is --plugin-look. A new repeatable option needs a branch of its
            // own above, or its value would be read as a look.
            auto look = lookOf(given);
            if (!look) {
                if (error)
                    *error = QStringLiteral("--plugin-look: expected <name>=<items>, not ") + given;
                return std::nullopt;
            }
            options.looks.insert(look->first, look->second);
        }
    }
    // An explicit language comes first, then Logic's preferences, then the system's locale, and
    // English if none of them is supported. Only a wrong explicit one is an error; the others just
    // pass to the next.
    std::optional<Language> language;
    if (!languageCode.isEmpty()) {
        language = LogicTexts::language(languageCode);
        if (!language) {
            if (error)
                *error = QStringLiteral("--language: expected en, fr, de, es or it");
            return std::nullopt;
        }
    }
    if (!language)
        language = preferredLanguage(home);
    if (!language)
        language = languageOf(systemLocale);
    if (arrows == QLatin1String("none")) {
        options.arrowEffect = SimulatedLogic::ArrowEffect::none;
    } else if (arrows == QLatin1String("regions")) {
        options.arrowEffect = SimulatedLogic::ArrowEffect::moveRegion;
    } else if (!arrows.isEmpty() && arrows != QLatin1String("select")) {
        if (error)
            *error = QStringLiteral("--arrows: expected select, none or regions");
        return std::nullopt;
    }
    // Reads a two-word option. When it was not given, or has the `no` word, `out` keeps its value;
    // the `yes` word sets it to true. "--behind yes" thus sets `behind`, and "--behind maybe"
    // fails with both words in the message.
    const auto choice = [error](const QString& given, const char* option, const char* yes, const char* no, bool& out) {
        if (given.isEmpty() || given == QLatin1String(no))
            return true;
        if (given == QLatin1String(yes)) {
            out = true;
            return true;
        }
        if (error)
            *error = QStringLiteral("%1: expected %2 or %3")
                         .arg(QLatin1String(option), QLatin1String(no), QLatin1String(yes));
        return false;
    };
    if (!choice(paneFocus, "--tracks-pane-focus", "refused", "taken", options.tracksPaneRefusesFocus) ||
        !choice(behind, "--behind", "yes", "no", options.behind))
        return std::nullopt;
    // Held in a local variable because the project it belongs to is not loaded yet.
    bool browserOpen = false;
    if (!choice(browser, "--browser", "open", "closed", browserOpen))
        return std::nullopt;
    // "worded" is accepted but changes nothing, as does leaving the option out: the field's
    // default stays.
    if (noPlugin == QLatin1String("position")) {
        options.noPluginItem = SimulatedLogic::NoPluginItem::byPosition;
    } else if (noPlugin == QLatin1String("absent")) {
        options.noPluginItem = SimulatedLogic::NoPluginItem::absent;
    } else if (!noPlugin.isEmpty() && noPlugin != QLatin1String("worded")) {
        if (error)
            *error = QStringLiteral("--no-plugin: expected worded, position or absent");
        return std::nullopt;
    }
    // An empty delay means that the removal never happens. Without the option the default delay
    // stays.
    if (removalDelay == QLatin1String("never")) {
        options.removalDelay.reset();
    } else if (!removalDelay.isEmpty()) {
        bool number = false;
        // Read as an int, so a number too large for one is refused along with negative values and
        // other text.
        const int milliseconds = removalDelay.toInt(&number);
        if (!number || milliseconds < 0) {
            if (error)
                *error = QStringLiteral("--removal-delay: expected milliseconds or never");
            return std::nullopt;
        }
        options.removalDelay = std::chrono::milliseconds(milliseconds);
    }
    // The string is empty when the option was not given, and the default count then stays.
    // Otherwise 0 and 10 are both accepted, and 11 is refused.
    if (!returns.isEmpty()) {
        const auto count = LogicOptions::wholeNumber(returns);
        if (!count || *count > 10) {
            if (error)
                *error = QStringLiteral("--new-track-returns: expected a number from 0 to 10");
            return std::nullopt;
        }
        options.newTrackReturns = int(*count);
    }
    // Logic's own plug-ins are looked for in the legacy menu too before they are found nowhere.
    if (!options.slotMenuLook.absent.isEmpty() && !arguments.contains(QStringLiteral("--legacy-menu")))
        options.slotMenuLook.legacyMenu = true;
    options.stateFile = stateFile;
    // The project replaces the whole field, so whatever the options change in it must be written
    // after this.
    if (projectPath.isEmpty()) {
        options.project = LogicProject::demo();
    } else {
        // The loader receives the same error pointer, so nothing is added to its message here.
        auto project = LogicProject::load(projectPath, error);
        if (!project)
            return std::nullopt;
        options.project = std::move(*project);
    }
    // Replaces any language the project came with, as the one settled above takes precedence.
    options.project.language = language.value_or(Language::en);
    // The raw string tells whether the option was given; without it the project keeps its own
    // browser state.
    if (!browser.isEmpty())
        options.project.browserShown = browserOpen;
    return options;
}

} // namespace orvane::sim::logic
