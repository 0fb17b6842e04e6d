#pragma once
// The content of the window "Plugins UAD autorisés": draws a UADAuthorizationModel (header,
// file box, the four verdict groups of check-box rows, footer) and sends its controls to it.
// Reads the profile again each time it is shown, and shows a busy page while the plug-ins are
// classified; Escape cancels, Return applies.

#include "OrvaneCore/uad/UADAuthorizationModel.h"

#include <QWidget>

class QBoxLayout;
class QCheckBox;
class QLabel;
class QPushButton;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;

namespace orvane {

class UADAuthorizationView : public QWidget {
    Q_OBJECT

public:
    explicit UADAuthorizationView(UADAuthorizationModel& model, QWidget* parent = nullptr);

    UADAuthorizationModel& model() { return model_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void refresh();
    void rebuildList();
    QWidget* makeRow(int index);
    // What a row shows besides its box: the list is built again when it changes.
    QStringList listedRows() const;

    UADAuthorizationModel& model_;
    QLabel* fileIcon_;
    QLabel* fileText_;
    QLabel* fileDate_;
    QToolButton* reload_;
    QWidget* ageWarning_;
    QLabel* summary_;
    QWidget* errorLine_;
    QLabel* errorText_;
    QStackedWidget* body_;
    QLabel* placeholderDescription_;
    QLabel* workingText_;
    QVBoxLayout* list_;
    QCheckBox* autoReapply_;
    QLabel* footerCount_;
    QPushButton* cancel_;
    QPushButton* apply_;
    // The rows the list was built for; their boxes and badges are updated in place.
    QStringList listedRows_;
    QList<QCheckBox*> boxes_;
    QList<QLabel*> badges_;
    struct GroupHeading {
        QToolButton* arrow;
        QLabel* count;
        QLabel* corrected;
    };
    QList<GroupHeading> groupHeadings_;
    QList<QWidget*> groupContents_;
};

} // namespace orvane
