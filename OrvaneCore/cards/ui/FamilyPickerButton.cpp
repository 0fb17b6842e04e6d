/*
 * Shows a family's variant, format or both on a capsule button and supplies the matching menu. The
 * kind given at construction picks both the text and the menu. Store and preference signals lead
 * to the same refresh as a new family, while the menu builder reads the fields for itself when it
 * is called.
 */
#include "OrvaneCore/cards/ui/FamilyPickerButton.h"

#include "OrvaneCore/cards/FamilyVariantMenuItems.h"
#include "OrvaneCore/cards/FormatMenuItems.h"
#include "OrvaneCore/cards/FormatPicker.h"
#include "OrvaneCore/cards/PickerChrome.h"
#include "OrvaneCore/cards/VariantFormatPicker.h"
#include "OrvaneCore/cards/VariantPicker.h"

namespace orvane {

FamilyPickerButton::FamilyPickerButton(Kind kind, const PluginFamily& family, const QColor& tint,
                                       PluginVariantStore& variants, PluginFormatPreference& formats,
                                       InsertionCenter& insertion, QWidget* parent)
    : CapsuleButton(parent), kind_(kind), family_(family), tint_(tint), variants_(variants), formats_(formats),
      insertion_(insertion) {
    connect(&variants_, &PluginVariantStore::explicitVariantsChanged, this, &FamilyPickerButton::refresh);
    connect(&variants_, &PluginVariantStore::lastUsedChanged, this, &FamilyPickerButton::refresh);
    connect(&formats_, &PluginFormatPreference::preferredChanged, this, &FamilyPickerButton::refresh);
    // The builder captures the widget, not a copy of the family, so after setFamily it lists the
    // new family without being set again. The variant and variantFormat kinds share one menu; the
    // format kind has its own.
    setMenu([this]() -> QList<platform::MenuItem> {
        if (kind_ == Kind::format)
            return FormatMenuItems::items(family_, variants_, formats_, insertion_);
        return FamilyVariantMenuItems::items(family_, variants_, formats_, insertion_);
    });
    refresh();
}

void FamilyPickerButton::setFamily(const PluginFamily& family) {
    family_ = family;
    refresh();
}

void FamilyPickerButton::refresh() {
    switch (kind_) {
    case Kind::variant:
        setLabel(PickerChrome::label(VariantPicker::text(family_), tint_));
        setToolTip(VariantPicker::help());
        break;
    case Kind::format:
        setLabel(PickerChrome::label(FormatPicker::text(family_), tint_, true));
        setToolTip(FormatPicker::help());
        break;
    case Kind::variantFormat:
        setLabel(PickerChrome::label(VariantFormatPicker::text(family_), tint_));
        setToolTip(VariantFormatPicker::help());
        break;
    }
    // The three texts differ in length, so the widget takes its size hint again after each new
    // label.
    resize(sizeHint());
}

} // namespace orvane
