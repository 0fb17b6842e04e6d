#pragma once
// The library window's four display settings: the layout, the grid's card width, the number-pad
// bar and touch mode. Each is written at once and has its own change signal; the cards, layouts,
// the number-pad bar and the quick panel follow "touchMode" through it. Main thread.

#include "OrvaneCore/cards/TouchMode.h"
#include "OrvaneCore/shell/LibraryLayout.h"
#include "platform/UserDefaults.h"

#include <QObject>
#include <memory>

namespace orvane {

class LibraryDisplaySettings : public QObject {
    Q_OBJECT

public:
    static inline const QString layoutModeKey = LibraryLayout::defaultsKey;
    static inline const QString cardWidthKey = QStringLiteral("gridCardWidth");
    static inline const QString showNumpadBarKey = QStringLiteral("showNumpadBar");
    static inline const QString touchModeKey = TouchMode::defaultsKey;
    static constexpr double defaultCardWidth = 240;
    static constexpr double minimumCardWidth = 170;
    static constexpr double maximumCardWidth = 420;

    explicit LibraryDisplaySettings(platform::UserDefaults& defaults = platform::UserDefaults::standard(),
                                    QObject* parent = nullptr);

    static LibraryDisplaySettings& shared();
    static std::unique_ptr<LibraryDisplaySettings> makeShared();

    // An unknown stored text gives the grid.
    LibraryLayout layoutMode() const;
    void setLayoutMode(LibraryLayout mode);
    // Not a finite number: 240; outside 170–420: clamped, the stored value left as it is.
    double cardWidth() const;
    // Clamped, then written.
    void setCardWidth(double width);
    bool showNumpadBar() const;
    void setShowNumpadBar(bool shown);
    bool touchMode() const;
    void setTouchMode(bool on);

    // Where the settings are kept, for the views that read them directly.
    platform::UserDefaults& defaults() const { return defaults_; }

signals:
    void layoutModeChanged();
    void cardWidthChanged();
    void showNumpadBarChanged();
    void touchModeChanged();

private:
    platform::UserDefaults& defaults_;
};

} // namespace orvane
