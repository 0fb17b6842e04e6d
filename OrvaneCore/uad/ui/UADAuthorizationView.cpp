/*
 * Builds the widgets once in the constructor, then copies the model's state into them in
 * refresh(), which runs again whenever the model emits changed. The controls call the model and
 * leave the redrawing to that signal. The rows are thrown away and built again by rebuildList()
 * when their texts no longer match those they were built for; ticks, badges, counts and folding
 * are updated in place. The row lists are parallel: boxes_ and badges_ go by entry index,
 * groupHeadings_ and groupContents_ by the position of the group.
 */
#include "OrvaneCore/uad/ui/UADAuthorizationView.h"

#include "OrvaneCore/looks/Palette.h"
#include "platform/ui/LayoutItems.h"
#include "platform/ui/SymbolIcons.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace orvane {

using platform::SymbolIcons;

namespace {

using Tint = UADAuthorizationModel::Tint;

// The pages of the body.
enum Page { placeholderPage, listPage, workingPage };

// The secondary tint leaves the switch and takes the palette's colour, so it follows the theme
// while the other tints are fixed. Without a default label, the compiler can warn about a tint
// added later.
QColor colorOf(Tint tint) {
    switch (tint) {
    case Tint::green:
        return QColor(52, 199, 89);
    case Tint::orange:
        return QColor(255, 149, 0);
    case Tint::yellow:
        return QColor(255, 204, 0);
    case Tint::red:
        return QColor(255, 69, 58);
    case Tint::secondary:
        break;
    }
    return Palette::secondaryText();
}

// Keeps the alpha in the text, as style sheets read "#AARRGGBB". The badge needs it: yellow (255,
// 204, 0) at a quarter opacity becomes "#40ffcc00", while the default format would drop the 40 and
// paint it solid.
QString colorName(const QColor& color) {
    return color.name(QColor::HexArgb);
}

// Outside text (names, statuses, paths, messages) is never read as rich text.
QLabel* plainLabel(const QString& text = {}, QWidget* parent = nullptr) {
    auto* label = new QLabel(text, parent);
    // A QLabel otherwise guesses the format from the text, and a name that holds tags would be
    // drawn as markup.
    label->setTextFormat(Qt::PlainText);
    return label;
}

QLabel* captionLabel(const QString& text = {}, const QColor& color = Palette::secondaryText()) {
    QLabel* label = plainLabel(text);
    QFont font = label->font();
    // Scaled from the label's own font, so captions follow the application's size: 13 points gives
    // 11.05.
    font.setPointSizeF(font.pointSizeF() * 0.85);
    label->setFont(font);
    label->setStyleSheet(QStringLiteral("color: %1;").arg(colorName(color)));
    return label;
}

// The pixmap is drawn for the screen's pixel ratio, while the label is fixed at the logical size.
QLabel* iconLabel(const QString& symbol, const QColor& color, int size = 14) {
    auto* label = new QLabel;
    label->setPixmap(SymbolIcons::pixmap(symbol, size, color, label->devicePixelRatioF()));
    label->setFixedSize(size, size);
    return label;
}

// Hiding the returned widget hides the icon and the text together, which is why refresh() shows or
// hides this line and not the label. The stretch gives the text the width left by the icon.
QWidget* labelled(const QString& symbol, const QColor& color, QLabel* text) {
    auto* line = new QWidget;
    auto* layout = new QHBoxLayout(line);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    layout->addWidget(iconLabel(symbol, color));
    layout->addWidget(text, 1);
    return line;
}

QFrame* divider() {
    auto* line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setStyleSheet(QStringLiteral("color: %1;").arg(colorName(Palette::border())));
    return line;
}

} // namespace

// The view keeps a reference to the model, so the model must outlive it. Widgets created without a
// parent are adopted once their layout is attached to the window, so none of them is deleted by
// hand.
UADAuthorizationView::UADAuthorizationView(UADAuthorizationModel& model, QWidget* parent)
    : QWidget(parent), model_(model) {
    setMinimumSize(640, 560);
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);

    // Header: introduction and file box.
    auto* header = new QWidget;
    auto* headerLayout = new QVBoxLayout(header);
    headerLayout->setContentsMargins(16, 16, 16, 16);
    headerLayout->setSpacing(14);
    auto* introduction = new QVBoxLayout;
    introduction->setSpacing(6);
    QLabel* title = plainLabel(UADAuthorizationModel::title());
    QFont titleFont = title->font();
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.3);
    titleFont.setWeight(QFont::DemiBold);
    title->setFont(titleFont);
    introduction->addWidget(title);
    QLabel* instructions = plainLabel(UADAuthorizationModel::instructions());
    instructions->setStyleSheet(QStringLiteral("color: %1;").arg(colorName(Palette::secondaryText())));
    introduction->addWidget(instructions);
    QLabel* caption = captionLabel(UADAuthorizationModel::caption());
    caption->setWordWrap(true);
    introduction->addWidget(caption);
    headerLayout->addLayout(introduction);

    auto* fileBox = new QFrame;
    // The name limits the style rule to the box itself; a rule without a selector would also reach
    // the labels and buttons inside.
    fileBox->setObjectName(QStringLiteral("fileBox"));
    fileBox->setStyleSheet(
        QStringLiteral("#fileBox { background: %1; border-radius: 8px; }").arg(colorName(Palette::surface())));
    auto* fileLayout = new QVBoxLayout(fileBox);
    fileLayout->setContentsMargins(10, 10, 10, 10);
    fileLayout->setSpacing(6);
    auto* fileRow = new QHBoxLayout;
    fileRow->setSpacing(8);
    fileIcon_ = new QLabel;
    fileIcon_->setFixedSize(18, 18);
    fileRow->addWidget(fileIcon_);
    auto* fileTexts = new QVBoxLayout;
    fileTexts->setSpacing(1);
    fileText_ = plainLabel();
    fileText_->setMinimumWidth(120);
    fileTexts->addWidget(fileText_);
    fileDate_ = captionLabel();
    fileTexts->addWidget(fileDate_);
    fileRow->addLayout(fileTexts, 1);
    auto* choose = new QPushButton(UADAuthorizationModel::chooseFileTitle());
    // In a QDialog a push button is auto-default, and would take Return from the default button
    // while it has the focus.
    choose->setAutoDefault(false);
    choose->setToolTip(QStringLiteral("Choisir le profil système UAD enregistré par « UAD Meter & Control Panel »"));
    connect(choose, &QPushButton::clicked, &model_, &UADAuthorizationModel::chooseFile);
    fileRow->addWidget(choose);
    reload_ = new QToolButton;
    reload_->setIcon(QIcon(SymbolIcons::pixmap(QStringLiteral("arrow.clockwise"), 16, palette().color(QPalette::Text),
                                               devicePixelRatioF())));
    reload_->setToolTip(UADAuthorizationModel::reloadHelp());
    // refresh() hides this button while no file is chosen; the test still guards the dereference
    // of the optional.
    connect(reload_, &QToolButton::clicked, this, [this] {
        if (model_.fileURL())
            model_.read(*model_.fileURL());
    });
    fileRow->addWidget(reload_);
    fileLayout->addLayout(fileRow);
    QLabel* ageText = captionLabel(model_.ageWarning(), colorOf(Tint::orange));
    // refresh() finds this label by its name, as no member points to it. The two strings must stay
    // the same, or the lookup returns null there.
    ageText->setObjectName(QStringLiteral("ageText"));
    ageText->setWordWrap(true);
    ageWarning_ = labelled(QStringLiteral("exclamationmark.triangle.fill"), colorOf(Tint::orange), ageText);
    fileLayout->addWidget(ageWarning_);
    summary_ = captionLabel();
    summary_->setWordWrap(true);
    fileLayout->addWidget(summary_);
    errorText_ = captionLabel({}, colorOf(Tint::red));
    errorText_->setWordWrap(true);
    // Two members for one line: errorText_ receives the message, errorLine_ is shown or hidden
    // with its icon.
    errorLine_ = labelled(QStringLiteral("xmark.octagon.fill"), colorOf(Tint::red), errorText_);
    fileLayout->addWidget(errorLine_);
    headerLayout->addWidget(fileBox);
    root->addWidget(header);
    root->addWidget(divider());

    // Body: the placeholder or the list.
    body_ = new QStackedWidget;
    // The pages must be added to body_ in the order of the Page enum, because refresh() uses its
    // values as indexes: placeholder 0, list 1, working 2.
    auto* placeholder = new QWidget;
    auto* placeholderLayout = new QVBoxLayout(placeholder);
    placeholderLayout->addStretch();
    QLabel* placeholderIcon = iconLabel(QStringLiteral("doc.text.magnifyingglass"), Palette::secondaryText(), 40);
    placeholderLayout->addWidget(placeholderIcon, 0, Qt::AlignHCenter);
    QLabel* placeholderTitle = plainLabel(UADAuthorizationModel::placeholderTitle());
    QFont placeholderFont = placeholderTitle->font();
    placeholderFont.setPointSizeF(placeholderFont.pointSizeF() * 1.2);
    placeholderFont.setWeight(QFont::DemiBold);
    placeholderTitle->setFont(placeholderFont);
    placeholderLayout->addWidget(placeholderTitle, 0, Qt::AlignHCenter);
    placeholderDescription_ = captionLabel();
    placeholderDescription_->setWordWrap(true);
    placeholderDescription_->setAlignment(Qt::AlignHCenter);
    placeholderLayout->addWidget(placeholderDescription_);
    placeholderLayout->addStretch();
    body_->addWidget(placeholder);

    auto* scroll = new QScrollArea;
    // Lets the list take the width of the viewport, so that captions wrap and explanations are cut
    // there instead of scrolling sideways.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* listWidget = new QWidget;
    list_ = new QVBoxLayout(listWidget);
    list_->setContentsMargins(16, 10, 16, 10);
    list_->setSpacing(6);
    scroll->setWidget(listWidget);
    body_->addWidget(scroll);

    // While the plug-ins are classified: a busy bar and what is being done.
    auto* working = new QWidget;
    auto* workingLayout = new QVBoxLayout(working);
    workingLayout->setContentsMargins(16, 16, 16, 16);
    workingLayout->setSpacing(10);
    workingLayout->addStretch();
    auto* busy = new QProgressBar;
    // An empty range turns the bar into a busy indicator with no percentage.
    busy->setRange(0, 0);
    busy->setTextVisible(false);
    busy->setFixedWidth(240);
    workingLayout->addWidget(busy, 0, Qt::AlignHCenter);
    workingText_ = captionLabel();
    workingText_->setWordWrap(true);
    workingText_->setAlignment(Qt::AlignHCenter);
    workingLayout->addWidget(workingText_);
    workingLayout->addStretch();
    body_->addWidget(working);
    root->addWidget(body_, 1);
    root->addWidget(divider());

    // Footer. The switch's title is too long to share a line with the buttons at 640 points.
    auto* footer = new QVBoxLayout;
    footer->setContentsMargins(12, 12, 12, 12);
    autoReapply_ = new QCheckBox(UADAuthorizationModel::autoReapplyTitle());
    autoReapply_->setToolTip(UADAuthorizationModel::autoReapplyHelp());
    // toggled also fires when code changes the box, so refresh() blocks the signal while it writes
    // the model's value.
    connect(autoReapply_, &QCheckBox::toggled, &model_, &UADAuthorizationModel::setAutoReapply);
    footer->addWidget(autoReapply_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    footerCount_ = captionLabel();
    buttons->addWidget(footerCount_);
    auto* cancel = new QPushButton(QStringLiteral("Annuler"));
    cancel->setAutoDefault(false);
    cancel->setToolTip(QStringLiteral("Fermer sans rien masquer ni mémoriser"));
    connect(cancel, &QPushButton::clicked, this, &QWidget::close);
    buttons->addWidget(cancel);
    apply_ = new QPushButton(QStringLiteral("Appliquer"));
    // Qt runs a default button from Return only inside a QDialog; in this plain widget
    // keyPressEvent() does that work.
    apply_->setDefault(true);
    apply_->setToolTip(QStringLiteral("Masquer les plugins décochés et mémoriser vos corrections"));
    connect(apply_, &QPushButton::clicked, &model_, &UADAuthorizationModel::apply);
    buttons->addWidget(apply_);
    footer->addLayout(buttons);
    root->addLayout(footer);

    cancel_ = cancel;
    // Connected once the widgets exist, since a signal from the model leads straight into
    // refresh().
    connect(&model_, &UADAuthorizationModel::changed, this, &UADAuthorizationView::refresh);
    connect(&model_, &UADAuthorizationModel::dismissRequested, this, &QWidget::close);
    // refresh() dereferences the widget pointers set above, which the header leaves without
    // initial values, so it can run only at the end of the construction.
    refresh();
}

// Qt passes a key up to this widget when the focused child has ignored it, so a control that uses
// Return or Escape itself comes first.
void UADAuthorizationView::keyPressEvent(QKeyEvent* event) {
    // As in a dialog: Escape cancels, Return runs the default button when it is enabled.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // Going through the button keeps one path for the key and the mouse.
        cancel_->click();
        return;
    }
    // The keypad's Enter carries KeypadModifier, which is masked out so that both keys work.
    // Return with Shift, Control or another modifier goes on to the base class.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        // While the button is disabled the key is still consumed and does nothing more.
        if (apply_->isEnabled())
            apply_->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

// Runs for each show event, including the one Qt sends when a minimised window is restored.
void UADAuthorizationView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    model_.loadInitialProfile();
}

// Writes the whole state each time instead of tracking what changed. The list is rebuilt before
// the headings and rows are filled, because rebuildList() leaves arrows, counts and badges blank
// for the loops below.
void UADAuthorizationView::refresh() {
    fileIcon_->setPixmap(SymbolIcons::pixmap(
        model_.fileSymbol(), 18, model_.fileURL() ? palette().color(QPalette::Highlight) : Palette::secondaryText(),
        devicePixelRatioF()));
    fileText_->setText(model_.fileText());
    // An empty style sheet takes the grey away again once a file is chosen.
    fileText_->setStyleSheet(model_.fileURL() ? QString()
                                              : QStringLiteral("color: %1;").arg(colorName(Palette::secondaryText())));
    fileText_->setToolTip(model_.fileURL().value_or(QString()));
    fileDate_->setText(model_.fileDateText());
    // A hidden label gives its space back to the layout, while an empty one would leave a blank
    // line. The same holds for the other optional texts.
    fileDate_->setVisible(!model_.fileDateText().isEmpty());
    reload_->setVisible(model_.fileURL().has_value());
    const QString age = model_.ageWarning();
    ageWarning_->findChild<QLabel*>(QStringLiteral("ageText"))->setText(age);
    ageWarning_->setVisible(!age.isEmpty());
    summary_->setText(model_.summary());
    summary_->setVisible(!model_.summary().isEmpty());
    errorText_->setText(model_.errorMessage().value_or(QString()));
    errorLine_->setVisible(model_.showsErrorLine());
    placeholderDescription_->setText(model_.placeholderDescription());
    workingText_->setText(model_.workingText());
    // Work in progress wins over a loaded profile, so a list being classified again gives way to
    // the busy page; the placeholder is left for the case with neither.
    body_->setCurrentIndex(model_.isWorking() ? workingPage : model_.profile() ? listPage : placeholderPage);

    // The second test catches what the row texts cannot show. No headings with a profile gives
    // true == true, and headings without a profile gives false == false; both call for a rebuild.
    // A first profile without entries is such a case, as both row lists are empty.
    if (listedRows() != listedRows_ || groupHeadings_.isEmpty() == model_.profile().has_value())
        rebuildList();
    const QList<UADAuthorizationModel::Group> groups = model_.groups();
    // Headings were appended in the order of groups(), so the position pairs them. The double
    // bound keeps the index inside both lists if their lengths differ.
    for (int g = 0; g < groups.size() && g < groupHeadings_.size(); ++g) {
        const auto& group = groups[g];
        const bool open = model_.expanded().contains(group.verdict);
        const GroupHeading& heading = groupHeadings_[g];
        heading.arrow->setArrowType(open ? Qt::DownArrow : Qt::RightArrow);
        heading.count->setText(group.countText);
        heading.corrected->setText(group.correctedText);
        heading.corrected->setVisible(!group.correctedText.isEmpty());
        // Folding only hides the rows; they stay alive, and the loop below goes on updating them.
        groupContents_[g]->setVisible(open);
    }
    for (int i = 0; i < boxes_.size() && i < model_.entries().size(); ++i) {
        // Without the blocker, writing the model's value into the box would fire toggled and call
        // setVisible() on the model from inside its own refresh.
        const QSignalBlocker blocker(boxes_[i]);
        boxes_[i]->setChecked(model_.entries()[i].visible);
        const QString badge = UADAuthorizationModel::badge(model_.entries()[i]);
        badges_[i]->setText(badge);
        badges_[i]->setVisible(!badge.isEmpty());
    }

    // Same reason as for the rows: setChecked() would otherwise send the value back through
    // setAutoReapply().
    const QSignalBlocker blocker(autoReapply_);
    autoReapply_->setChecked(model_.autoReapply());
    footerCount_->setText(model_.footerCount());
    footerCount_->setVisible(!model_.footerCount().isEmpty());
    // This state also decides whether Return applies, as keyPressEvent() tests it.
    apply_->setEnabled(model_.canApply());
}

// The pointer lists are emptied together with the layout, so they do not keep pointers to rows of
// the former list.
void UADAuthorizationView::rebuildList() {
    platform::LayoutItems::clear(*list_);
    boxes_.clear();
    badges_.clear();
    groupHeadings_.clear();
    groupContents_.clear();
    // Stored before the early return, so that after a profile has gone the next refresh() finds
    // equal rows and does not rebuild again.
    listedRows_ = listedRows();
    if (!model_.profile())
        return;

    QLabel* introduction = captionLabel(UADAuthorizationModel::listIntroduction());
    introduction->setWordWrap(true);
    list_->addWidget(introduction);
    // Gives both lists one slot per entry, because makeRow() writes by entry index while the rows
    // are created group by group. With entries 0 to 2 and a first group holding 2, slot 2 is
    // filled first. refresh() dereferences the slots, so groups() must list every entry.
    for (int i = 0; i < model_.entries().size(); ++i) {
        boxes_.append(nullptr);
        badges_.append(nullptr);
    }
    for (const auto& group : model_.groups()) {
        auto* heading = new QWidget;
        auto* headingLayout = new QHBoxLayout(heading);
        headingLayout->setContentsMargins(0, 4, 0, 0);
        headingLayout->setSpacing(8);
        auto* arrow = new QToolButton;
        arrow->setAutoRaise(true);
        auto* title = new QToolButton;
        title->setAutoRaise(true);
        title->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        title->setIcon(QIcon(SymbolIcons::pixmap(group.symbol, 16, colorOf(group.tint), devicePixelRatioF())));
        title->setText(group.title);
        QFont font = title->font();
        font.setWeight(QFont::DemiBold);
        title->setFont(font);
        // Copied because the lambda outlives the loop: a reference to the group would dangle once
        // the list returned by groups() is gone.
        const auto verdict = group.verdict;
        for (QToolButton* button : {arrow, title}) {
            button->setToolTip(QStringLiteral("Afficher ou replier ce groupe"));
            // The arrow and the title do the same thing. The current state is read at the click,
            // not captured here, so a group folded in the meantime toggles the right way.
            connect(button, &QToolButton::clicked, this,
                    [this, verdict] { model_.setExpanded(verdict, !model_.expanded().contains(verdict)); });
        }
        QLabel* count = captionLabel();
        QFont digits = count->font();
        // Digits of one width keep the text beside the count from shifting when it goes from 11 to
        // 18.
        digits.setFamily(QStringLiteral("monospace"));
        count->setFont(digits);
        QLabel* corrected = captionLabel({}, colorOf(Tint::yellow));
        headingLayout->addWidget(arrow);
        headingLayout->addWidget(title);
        headingLayout->addWidget(count);
        headingLayout->addWidget(corrected);
        headingLayout->addStretch();
        list_->addWidget(heading);
        // Appended once per group, like groupContents_ below, so one position serves both lists in
        // refresh().
        groupHeadings_.append({arrow, count, corrected});

        auto* content = new QWidget;
        auto* rows = new QVBoxLayout(content);
        rows->setContentsMargins(22, 0, 0, 6);
        rows->setSpacing(6);
        for (const int index : group.indices)
            rows->addWidget(makeRow(index));
        list_->addWidget(content);
        groupContents_.append(content);
    }
    QLabel* conclusion = captionLabel(UADAuthorizationModel::listConclusion());
    conclusion->setWordWrap(true);
    list_->addWidget(conclusion);
    // Takes up the spare height, so a short list stays at the top.
    list_->addStretch();
    // Widgets added to a shown window would otherwise appear only at the next turn of the event loop.
    for (int i = 0; i < list_->count(); ++i) {
        // The closing stretch has no widget, hence the test. Folded groups are made visible here
        // too; refresh() hides them again right after the rebuild.
        if (QWidget* widget = list_->itemAt(i)->widget())
            widget->setVisible(true);
    }
}

// One text per entry, in the model's order, so a changed order also counts as a change and the
// indexes held by the rows stay right. Line breaks part the fields, so that "ab" and "c" differ
// from "a" and "bc". Ticks and badges are left out on purpose: a click on a box must not rebuild
// the list.
QStringList UADAuthorizationView::listedRows() const {
    QStringList rows;
    for (const auto& entry : model_.entries())
        rows << entry.id() + u'\n' + entry.plugin.name + u'\n' + UADAuthorizationModel::explanation(entry);
    return rows;
}

// The index must be valid in entries(), and rebuildList() must have made the slots of boxes_ and
// badges_ beforehand.
QWidget* UADAuthorizationView::makeRow(int index) {
    const auto& entry = model_.entries()[index];
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    auto* box = new QCheckBox;
    // Set before the connection, so the first value is not sent back to the model.
    box->setChecked(entry.visible);
    box->setToolTip(QStringLiteral("Cochée : plugin affiché ; décochée : plugin masqué"));
    // Captures the index and not the entry, whose reference may not outlive this call.
    connect(box, &QCheckBox::toggled, this, [this, index](bool checked) { model_.setVisible(checked, index); });
    layout->addWidget(box, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(1);
    auto* nameLine = new QHBoxLayout;
    nameLine->setSpacing(6);
    nameLine->addWidget(plainLabel(entry.plugin.name));
    // Left empty here; refresh() fills it, or hides it when the entry has no badge.
    QLabel* badge = plainLabel();
    QFont badgeFont = badge->font();
    badgeFont.setPointSizeF(badgeFont.pointSizeF() * 0.8);
    badgeFont.setWeight(QFont::DemiBold);
    badge->setFont(badgeFont);
    QColor badgeColor = colorOf(Tint::yellow);
    badgeColor.setAlphaF(0.25f);
    badge->setStyleSheet(
        QStringLiteral("background: %1; border-radius: 7px; padding: 1px 5px;").arg(colorName(badgeColor)));
    nameLine->addWidget(badge);
    nameLine->addStretch();
    texts->addLayout(nameLine);
    QLabel* explanation = captionLabel(UADAuthorizationModel::explanation(entry));
    // Holds the whole text, since the label may show only its beginning.
    explanation->setToolTip(explanation->text());
    // One line, cut by the window's width.
    explanation->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    texts->addWidget(explanation);
    layout->addLayout(texts, 1);
    boxes_[index] = box;
    badges_[index] = badge;
    return row;
}

} // namespace orvane
