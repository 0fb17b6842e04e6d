#pragma once
// The Hub's settings, shown in the tiles window's popover: the automatic mode, opening the DAW on
// a click, what to do when a DAW quits and opening at login, each bound to the shared model so the
// menu-bar menu always agrees.

#include "OrvaneHub/HubModel.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QWidget;

namespace orvane::hub {

class SettingsForm : public QWidget {
    Q_OBJECT

public:
    explicit SettingsForm(HubModel& model, QWidget* parent = nullptr);

    static constexpr int formWidth = 440;

private:
    void refresh();

    HubModel& model_;
    QCheckBox* autoMode_;
    QCheckBox* openDAWOnClick_;
    QComboBox* quitAction_;
    QCheckBox* login_;
    QWidget* approvalRow_;
};

} // namespace orvane::hub
