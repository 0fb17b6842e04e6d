/*
 * Turns a failure's case and payload into its French message, encoded once at construction so that
 * what() can return a pointer that lasts as long as the object.
 */
#include "OrvaneCore/capture/AUHostFailure.h"

#include <cmath>

namespace orvane {

// text() reads the case and payload, so both members must stay declared before what_.
AUHostFailure::AUHostFailure(Case kind, QString payload)
    : kind_(kind), payload_(std::move(payload)), what_(text().toUtf8()) {}

AUHostFailure AUHostFailure::timedOut(const QString& step, double seconds) {
    // A time-out of 2.9 reads "2 s", one of 0.5 "0 s".
    return AUHostFailure(Case::timeout, QStringLiteral("%1, %2 s").arg(step).arg(qint64(std::trunc(seconds))));
}

QString AUHostFailure::text() const {
    switch (kind_) {
    case Case::instantiation:
        return QStringLiteral("refus de macOS ou du plugin (%1)").arg(payload_);
    case Case::timeout:
        return QStringLiteral("délai dépassé (%1)").arg(payload_);
    case Case::interrupted:
        return QStringLiteral("connexion XPC avec AUHostingService interrompue (le plugin a planté dans le service)");
    case Case::noView:
        return QStringLiteral("aucune interface fournie");
    }
    return {};
}

} // namespace orvane
