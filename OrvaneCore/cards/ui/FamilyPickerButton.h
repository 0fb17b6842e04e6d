#pragma once
// The thin widget of the three family pickers: a capsule with the variant, the format or both,
// opening the matching menu. It shows the family's choice again whenever the variant store or
// the format preference changes.

#include "OrvaneCore/cards/ui/CapsuleButton.h"
#include "OrvaneCore/insertion/InsertionCenter.h"
#include "OrvaneCore/library/PluginVariantStore.h"
#include "OrvaneCore/model/PluginFamily.h"
#include "OrvaneCore/model/PluginFormatPreference.h"

namespace orvane {

class FamilyPickerButton : public CapsuleButton {
    Q_OBJECT

public:
    enum class Kind { variant, format, variantFormat };

    FamilyPickerButton(Kind kind, const PluginFamily& family, const QColor& tint,
                       PluginVariantStore& variants = PluginVariantStore::shared(),
                       PluginFormatPreference& formats = PluginFormatPreference::shared(),
                       InsertionCenter& insertion = InsertionCenter::shared(), QWidget* parent = nullptr);

    void setFamily(const PluginFamily& family);

private:
    void refresh();

    Kind kind_;
    PluginFamily family_;
    QColor tint_;
    PluginVariantStore& variants_;
    PluginFormatPreference& formats_;
    InsertionCenter& insertion_;
};

} // namespace orvane
