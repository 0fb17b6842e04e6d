#pragma once
// The cover flow's state without its widget: which family is centred, how keys, clicks, taps and
// the mouse wheel move it, what Return and a double click insert, and the caption's and cards'
// texts. CoverFlowView animates the row whenever the centred family changes with the spring.

#include "OrvaneCore/model/AudioPlugin.h"
#include "OrvaneCore/model/PluginFamily.h"
#include "platform/Clock.h"

#include <QHash>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

namespace orvane {

class CoverFlowModel {
public:
    using Insert = std::function<void(const AudioPlugin&)>;
    // `animated`: the centring spring moves the row; else it jumps.
    using CenteredChanged = std::function<void(bool animated)>;
    enum class Wheel { passedOn, consumed };

    // A second click within this time of the one that centred a card does not insert it.
    static constexpr std::chrono::milliseconds doubleClickGuard{600};
    static constexpr qreal wheelThreshold = 0.1;

    CoverFlowModel(platform::Clock& clock, Insert insert, CenteredChanged centeredChanged = {});

    const QList<PluginFamily>& families() const { return families_; }
    // A list whose ids differ from the last keeps the centred family when still there, else
    // centres the first, without the spring.
    void setFamilies(const QList<PluginFamily>& families);

    const std::optional<QString>& centeredID() const { return centeredID_; }
    // The user's own scrolling came to rest on a card.
    void scrolledTo(const QString& familyID);
    bool isCentered(const PluginFamily& family) const { return centeredID_ && *centeredID_ == family.id; }
    // Of the centred family; 0 when none is.
    int centeredIndex() const;
    // The centred family, else the first; none for an empty list.
    std::optional<PluginFamily> centeredFamily() const;
    // The 0-based position of the first family with that id.
    std::optional<int> indexOf(const QString& familyID) const;

    void ensureCentered();
    // By `offset` cards, kept within the list; the spring.
    void move(int offset);
    // A single click or tap.
    void select(const PluginFamily& family, bool touchMode);
    // A double click (never in touch mode).
    void activate(const PluginFamily& family);
    // Return.
    void insertCentered();
    // A wheel event over the view (`hovering`) from a device with or without precise deltas;
    // a wheel mouse's step of more than `wheelThreshold` lines moves one card.
    Wheel wheel(qreal deltaX, qreal deltaY, bool precise, bool hovering);

    // "3 / 12"; none when the family is not in the list.
    std::optional<QString> positionText(const PluginFamily& family) const;
    static QString cardHelp(const PluginFamily& family, bool centered, const QString& dawDisplayName);

private:
    void setCentered(const std::optional<QString>& id, bool animated);

    platform::Clock& clock_;
    Insert insert_;
    CenteredChanged centeredChanged_;
    QList<PluginFamily> families_;
    QHash<QString, int> indexByID_; // the first position of each id
    std::optional<QString> centeredID_;
    struct JustCentered {
        QString id;
        platform::Clock::TimePoint at;
    };
    std::optional<JustCentered> justCentered_;
};

} // namespace orvane
