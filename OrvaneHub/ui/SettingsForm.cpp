/*
 * Builds the settings form and keeps it in step with the shared model. A user's action goes
 * straight to a setter of the model, and the model's change signals call one refresh that reads
 * every value back into the controls. The form stores no setting itself, so a change made
 * elsewhere, such as in a menu, shows here too.
 */
#include "OrvaneHub/ui/SettingsForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace orvane::hub {

namespace {

QLabel* explanation(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    QFont font = label->font();
    // Relative to the label's own font, so it follows the desktop's text size: 10 points become
    // 8.5.
    font.setPointSizeF(font.pointSizeF() * 0.85);
    label->setFont(font);
    label->setForegroundRole(QPalette::PlaceholderText);
    return label;
}

// Adds an empty framed box to the form and returns it for the caller to fill. Its layout is a
// QVBoxLayout, which the cast in the constructor relies on.
QFrame* section(QVBoxLayout* form, QWidget* parent) {
    auto* frame = new QFrame(parent);
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setLayout(new QVBoxLayout);
    frame->layout()->setContentsMargins(12, 8, 12, 8);
    frame->layout()->setSpacing(4);
    form->addWidget(frame);
    return frame;
}

// A login item that waits for approval counts as on, because it has been asked for; the approval
// row tells the two cases apart.
bool loginShownOn(platform::LoginItemStatus status) {
    return status == platform::LoginItemStatus::enabled || status == platform::LoginItemStatus::requiresApproval;
}

} // namespace

SettingsForm::SettingsForm(HubModel& model, QWidget* parent) : QWidget(parent), model_(model) {
    setFixedWidth(formWidth);
    auto* form = new QVBoxLayout(this);
    form->setContentsMargins(12, 12, 12, 12);
    form->setSpacing(10);

    QFrame* first = section(form, this);
    autoMode_ = new QCheckBox(QStringLiteral("Mode automatique"), first);
    first->layout()->addWidget(autoMode_);
    first->layout()->addWidget(explanation(
        QStringLiteral("Quand un DAW s'ouvre, son app Orvane se lance sans passer au premier plan. Elle n'est pas "
                       "relancée si vous la fermez pendant que le DAW reste ouvert."),
        first));
    // Uses clicked and not toggled: refresh calls setChecked, which emits toggled but not clicked,
    // so reading the model back never writes to it again. The other check boxes follow the same
    // rule.
    connect(autoMode_, &QCheckBox::clicked, this, [this](bool on) { model_.setAutoMode(on); });

    QFrame* second = section(form, this);
    openDAWOnClick_ = new QCheckBox(QStringLiteral("Ouvrir aussi le DAW au clic"), second);
    second->layout()->addWidget(openDAWOnClick_);
    second->layout()->addWidget(
        explanation(QStringLiteral("Un clic sur une tuile ouvre le DAW s'il est fermé, puis son app Orvane."), second));
    connect(openDAWOnClick_, &QCheckBox::clicked, this, [this](bool on) { model_.setOpenDAWOnClick(on); });

    QFrame* third = section(form, this);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Quand un DAW se ferme"), third));
    quitAction_ = new QComboBox(third);
    // Each item carries its enum value as data, so reading and writing the choice do not depend on
    // the order of the items.
    for (const DAWQuitAction::Value value : DAWQuitAction::allCases)
        quitAction_->addItem(DAWQuitAction(value).title(), int(value));
    row->addStretch();
    row->addWidget(quitAction_);
    // QLayout has no addLayout, hence the cast to the type that section created.
    static_cast<QVBoxLayout*>(third->layout())->addLayout(row);
    third->layout()->addWidget(explanation(
        QStringLiteral("Vaut pour les deux modes. Jamais pendant une capture de visuels : l'app reste alors ouverte."),
        third));
    // The signal activated comes only from a user's choice, not from setCurrentIndex in refresh.
    connect(quitAction_, &QComboBox::activated, this,
            [this](int index) { model_.setDAWQuitAction(DAWQuitAction::Value(quitAction_->itemData(index).toInt())); });

    QFrame* fourth = section(form, this);
    login_ = new QCheckBox(QStringLiteral("Ouvrir OrvaneHub avec le Mac"), fourth);
    fourth->layout()->addWidget(login_);
    connect(login_, &QCheckBox::clicked, this, [this](bool on) { model_.setLoginItem(on); });
    approvalRow_ = new QWidget(fourth);
    auto* approval = new QHBoxLayout(approvalRow_);
    approval->setContentsMargins(0, 0, 0, 0);
    auto* waiting = explanation(QStringLiteral("En attente de votre accord dans Réglages Système."), approvalRow_);
    // The style sheet's colour wins over the placeholder role set by explanation, so this line
    // stands out in orange.
    waiting->setStyleSheet(QStringLiteral("color: rgb(255, 159, 10);"));
    approval->addWidget(waiting);
    approval->addStretch();
    auto* openSettings = new QPushButton(QStringLiteral("Ouvrir Réglages Système"), approvalRow_);
    connect(openSettings, &QPushButton::clicked, this, [this] { model_.openLoginItemSettings(); });
    approval->addWidget(openSettings);
    fourth->layout()->addWidget(approvalRow_);

    // One loop can connect the four signals because they share one pointer type; a signal with
    // other parameters needs its own connect.
    for (auto signal : {&HubModel::autoModeChanged, &HubModel::openDAWOnClickChanged, &HubModel::dawQuitActionChanged,
                        &HubModel::loginItemStatusChanged})
        connect(&model_, signal, this, &SettingsForm::refresh);
    refresh();
}

// Reads everything again whichever signal came, which is cheap and leaves no control behind. The
// final adjustSize is needed because the approval row appears and disappears, which changes the
// height the form needs.
void SettingsForm::refresh() {
    autoMode_->setChecked(model_.autoMode());
    openDAWOnClick_->setChecked(model_.openDAWOnClick());
    quitAction_->setCurrentIndex(quitAction_->findData(int(DAWQuitAction::Value(model_.dawQuitAction()))));
    login_->setChecked(loginShownOn(model_.loginItemStatus()));
    approvalRow_->setVisible(model_.loginItemStatus() == platform::LoginItemStatus::requiresApproval);
    adjustSize();
}

} // namespace orvane::hub
