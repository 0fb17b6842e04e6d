#pragma once
// The texts by which the driver describes Logic's elements and track headers in the journal and
// in its refusals. Pure functions; any thread.

#include "LogicOrvane/driver/TrackHeader.h"
#include "OrvaneCore/insertion/AXNode.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace orvane::logic {

// The first of two texts that is present and not empty, else the empty text.
QString firstText(const std::optional<QString>& first, const std::optional<QString>& second);
// "« name » (position 2 sur 3)"; the index must be valid.
QString headerLabel(qsizetype index, const QList<TrackHeader>& headers);
// The selected headers' labels, else "aucun en-tête sélectionné (3 en-têtes)".
QString selectedHeadersText(const QList<TrackHeader>& headers);
// Role « description », with a group's first five children in brackets.
QString describeElement(const AXNode& element);
// The element and at most two ancestors below the window, joined with " ← ".
QString ancestryText(const AXNode& element);
// describeElement of the first 40 children.
QStringList childDescriptions(const AXNode& element);
// The first `limit` texts joined, then "… et N autres" when there are more.
QString joinedWithOverflow(const QStringList& texts, const QString& separator, qsizetype limit);

} // namespace orvane::logic
