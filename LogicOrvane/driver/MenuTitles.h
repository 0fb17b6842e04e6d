#pragma once
// The titles of menu items as the plug-in search of the slot menus reads and matches them: the
// path separator of its journal lines, a title or its key, channel variants, and the exact match
// and the words of the aliases.

#include "LogicOrvane/driver/KeyedMenuItems.h"
#include "OrvaneCore/insertion/AXNode.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace orvane::logic {

inline const QString pathSeparator = QStringLiteral(" › ");

// The element's title, none when untitled or empty.
std::optional<QString> nonEmptyTitle(const AXNode& element);
// The key of the element's title; empty when untitled.
QString keyOfTitle(const AXNode& element);
// A channel variant's title: Mono, Stereo, surround and the like, in any language.
bool isChannelVariantKey(const QString& key);
// The first alias that bestPluginNameMatchIndex finds among the items.
std::optional<AXNode> exactKeyedMatch(const QStringList& aliases, const KeyedMenuItems& items);
// The words of each name, which the approximate matches compare.
QList<QStringList> wordsOf(const QStringList& names);

} // namespace orvane::logic
