#pragma once
// The Logic edition's one failure type: what every step of an insertion, a strip clean-up or a
// capture throws, and what the driver hands to the core as a DAWInsertionError. A plain value
// (case and payload), copied freely; the capture keeps copies of it.

#include "OrvaneCore/model/DAWInsertionError.h"
#include "OrvaneCore/model/InsertionSlot.h"
#include "OrvaneCore/model/PluginType.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

namespace orvane::logic {

class InsertionError : public DAWInsertionError {
public:
    // In declaration order: the eighteen cases with a payload, then the five without.
    enum class Case {
        unsupportedType,         // type
        slotsNotFound,           // slot
        noFreeSlot,              // slot
        menuItemNotFound,        // text (the item), available
        pressFailed,             // code
        emptyInstrumentSlotMono, // text (plug-in name)
        stripCleanupStalled,     // text (plug-in name)
        trackIsStack,            // text (the plug-in that made the track a stack, "?" when unknown)
        notInLogicMenus,         // text (plug-in name)
        auPluginNotInMenu,       // text (plug-in name), path, note
        testTrackNotCreated,     // text (reason)
        captureTrackNotSelected, // text (test track name)
        instrumentTrackRequired, // text (the whole message)
        cancelledByUser,         // text (the whole message)
        stackNotReplaced,        // text (the whole message)
        noStripSelected,         // text (what is selected)
        stripWithoutSlots,       // text (strip name)
        mainWindowUnavailable,   // text (the whole message)
        noMainWindow,
        notInstrumentTrack,
        menuDidNotOpen,
        stereoSwitchFailed,
        placeholderNotFound,
    };

    // The payload; each case fills the fields its comment names.
    struct Details {
        PluginType type{};
        InsertionSlot slot{};
        QString text{};
        QStringList available{};
        qint32 code = 0; // an Accessibility error code
        QString path{};
        std::optional<QString> note{};

        bool operator==(const Details&) const = default;
    };

    // One of the five cases without payload.
    explicit InsertionError(Case kind);
    InsertionError(Case kind, Details details);

    static InsertionError unsupportedType(PluginType type);
    static InsertionError slotsNotFound(InsertionSlot slot);
    static InsertionError noFreeSlot(InsertionSlot slot);
    static InsertionError menuItemNotFound(const QString& item, const QStringList& available);
    static InsertionError pressFailed(qint32 code);
    static InsertionError emptyInstrumentSlotMono(const QString& pluginName);
    static InsertionError stripCleanupStalled(const QString& pluginName);
    static InsertionError trackIsStack(const QString& stackPluginName);
    static InsertionError notInLogicMenus(const QString& pluginName);
    static InsertionError auPluginNotInMenu(const QString& name, const QString& path,
                                            const std::optional<QString>& note = std::nullopt);
    static InsertionError testTrackNotCreated(const QString& reason);
    static InsertionError captureTrackNotSelected(const QString& testTrackName);
    static InsertionError instrumentTrackRequired(const QString& message);
    static InsertionError cancelledByUser(const QString& message);
    static InsertionError stackNotReplaced(const QString& message);
    static InsertionError noStripSelected(const QString& hint);
    static InsertionError stripWithoutSlots(const QString& stripName);
    static InsertionError mainWindowUnavailable(const QString& message);

    Case kind() const { return kind_; }
    const Details& details() const { return details_; }

    // The French sentence shown and logged.
    QString message() const override;
    QString description() const { return message(); }
    bool isPluginSpecific() const override;
    QStringList menuItems() const override;
    std::optional<QString> monoTrackPluginName() const override;
    bool suggestsInterfaceAnalysis() const override { return kind_ == Case::slotsNotFound; }
    bool isCancelledByUser() const override { return kind_ == Case::cancelledByUser; }
    const char* what() const noexcept override { return what_.constData(); }

    bool operator==(const InsertionError& other) const { return kind_ == other.kind_ && details_ == other.details_; }

private:
    Case kind_;
    Details details_;
    QByteArray what_;
};

} // namespace orvane::logic
