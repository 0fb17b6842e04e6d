#pragma once
// A plug-in library on an insertion centre's harness: its variant, format and type choices are
// the ones the centre reads; its hidden items, favourites and groups are its own, in the
// harness's settings.

#include "OrvaneCore/favorites/FavoriteGroupsStore.h"
#include "OrvaneCore/favorites/FavoritesStore.h"
#include "OrvaneCore/library/HiddenItemsStore.h"
#include "OrvaneCore/library/PluginLibrary.h"
#include "tests/support/core/InsertionCenterHarness.h"

namespace orvane::testing {

struct HarnessLibrary {
    explicit HarnessLibrary(InsertionCenterHarness& h)
        : hidden(h.defaults), favorites(h.defaults), groups(h.defaults, favorites, {}, h.prompter, h.queue),
          library({.defaults = &h.defaults,
                   .hiddenItems = &hidden,
                   .typeOverrides = &h.typeOverrides,
                   .variants = &h.variants,
                   .formats = &h.formats,
                   .favorites = &favorites,
                   .groups = &groups}) {}

    HiddenItemsStore hidden;
    FavoritesStore favorites;
    FavoriteGroupsStore groups;
    PluginLibrary library;
};

} // namespace orvane::testing
