#pragma once
// What a UAD system profile did to the library, and the user's corrections of its verdicts
// ("uadCorrections": component key -> shown). One app-wide instance on the main thread; the
// hidden-items store records a correction here when the user shows a plug-in the profile hid.

#include "OrvaneCore/model/AudioPlugin.h"
#include "platform/UserDefaults.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <memory>

namespace orvane {

class UADAuthorizationStore : public QObject {
    Q_OBJECT

public:
    static inline const QString correctionsKey = QStringLiteral("uadCorrections");

    // Reads the stored corrections; a value of another shape gives none. Writes nothing.
    explicit UADAuthorizationStore(platform::UserDefaults& defaults, QObject* parent = nullptr);

    static UADAuthorizationStore& shared();
    static std::unique_ptr<UADAuthorizationStore> makeShared();

    // Per component key, the visibility the user chose against the profile's verdict (true = shown).
    const QHash<QString, bool>& corrections() const { return corrections_; }

    // Replaces any earlier correction of the key, then saves.
    void setCorrection(const QString& componentKey, bool visible);
    void save();

    // Called after every scan with the library's third-party plug-ins: classifies the Universal
    // Audio plug-ins not classified yet against the saved profile and hides the unauthorised ones.
    // Nothing happens without a saved profile, and none can be saved yet.
    void reapplyToNewPlugins(const QList<AudioPlugin>& plugins);

signals:
    void correctionsChanged();

private:
    platform::UserDefaults& defaults_;
    QHash<QString, bool> corrections_;
};

} // namespace orvane
