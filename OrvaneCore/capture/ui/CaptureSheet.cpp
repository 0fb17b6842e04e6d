/*
 * Shows the capture dialog: options and an optional section for capture through the DAW while
 * idle, progress and results while a batch runs. The constructor builds all the widgets once, and
 * refresh() then fills, shows and hides them from the service's state and from content_, which it
 * makes from the library, thumbnails, service and driver. Controls write straight to the service,
 * whose signals come back through scheduleRefresh() as one queued refresh, so the service and not
 * the widgets holds the settings. start() hands the visible candidates to the service, and
 * reject() stops a running batch instead of closing.
 */
#include "OrvaneCore/capture/ui/CaptureSheet.h"

#include "OrvaneCore/capture/VisualCaptureService.h"
#include "OrvaneCore/library/PluginLibrary.h"
#include "OrvaneCore/looks/Palette.h"
#include "OrvaneCore/model/DAWDriver.h"
#include "OrvaneCore/model/DAWVisualCapture.h"
#include "OrvaneCore/model/Orvane.h"
#include "OrvaneCore/visuals/ThumbnailStore.h"
#include "platform/ui/DarkPalette.h"
#include "platform/ui/LayoutItems.h"
#include "platform/ui/SymbolIcons.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSlider>
#include <QVBoxLayout>

#include <algorithm>

namespace orvane {

namespace {

// Shared by the icons and texts: orange for notices, green for successes, red for failures.
const QColor orange(255, 149, 0);
const QColor green(48, 209, 88);
const QColor red(255, 69, 58);
// The sliders move by half seconds.
constexpr int stepsPerSecond = 2;
// The widest a result's plug-in name gets before it is elided, a third of the results list.
constexpr int resultNameWidth = 210;

// The base font must have its size in points: for one set in pixels Qt's pointSizeF() gives -1,
// which no factor makes usable.
QFont scaled(const QFont& base, qreal factor, QFont::Weight weight = QFont::Normal) {
    QFont font = base;
    font.setPointSizeF(base.pointSizeF() * factor);
    font.setWeight(weight);
    return font;
}

QFont callout(const QFont& base) {
    return scaled(base, 0.95);
}

QFont caption(const QFont& base) {
    return scaled(base, 0.85);
}

// Changes a copy of the widget's own palette, so its other colour roles stay as they were.
void tint(QWidget* widget, const QColor& colour) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, colour);
    widget->setPalette(palette);
}

// Plain text is forced so that a plug-in name or message containing angle brackets is shown as
// written. An invalid colour, the default, leaves the inherited one.
QLabel* plainLabel(const QString& text = {}, const QColor& colour = {}) {
    auto* label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    if (colour.isValid())
        tint(label, colour);
    return label;
}

// The pixmap is requested for the screen's pixel ratio, while the label is fixed at the size in
// logical points.
QLabel* symbol(const QString& name, int size, const QColor& colour, qreal ratio) {
    auto* icon = new QLabel;
    icon->setPixmap(platform::SymbolIcons::pixmap(name, size, colour, ratio));
    icon->setFixedSize(size, size);
    return icon;
}

QPushButton* button(const QString& title, const char* name) {
    auto* pushed = new QPushButton(title);
    pushed->setObjectName(QString::fromLatin1(name));
    // Buttons in a QDialog are auto-default unless told otherwise, and Return would then press
    // whichever has the focus. Only the start button turns this back on.
    pushed->setAutoDefault(false);
    return pushed;
}

QSlider* delaySlider(double from, double to, const char* name) {
    auto* slider = new QSlider(Qt::Horizontal);
    slider->setObjectName(QString::fromLatin1(name));
    // Bounds are in seconds and the slider counts half seconds: 0.5 to 5.0 becomes 1 to 10. Bounds
    // must be multiples of a half, since the conversion to int drops the rest.
    slider->setRange(int(from * stepsPerSecond), int(to * stepsPerSecond));
    slider->setSingleStep(1);
    slider->setPageStep(1);
    slider->setFixedWidth(180);
    return slider;
}

QLabel* delayValue(const QFont& base) {
    auto* value = new QLabel;
    QFont digits = base;
    digits.setFamily(QStringLiteral("monospace"));
    digits.setStyleHint(QFont::TypeWriter);
    value->setFont(digits);
    // A fixed width and digits of equal width keep the row still while the slider moves.
    value->setFixedWidth(44);
    value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return value;
}

// Side by side; with `fill` the first one takes the room left, else the room stays at the end.
QWidget* row(std::initializer_list<QWidget*> widgets, bool fill = false) {
    auto* line = new QWidget;
    auto* stack = new QHBoxLayout(line);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(8);
    // The first widget is recognised by its pointer and gets stretch 1. Without fill, the stretch
    // added after the loop takes the spare room instead.
    for (QWidget* widget : widgets)
        stack->addWidget(widget, fill && widget == *widgets.begin() ? 1 : 0);
    if (!fill)
        stack->addStretch(1);
    return line;
}

} // namespace

CaptureSheet::CaptureSheet(PluginLibrary& library, CaptureSheetRequest request, QWidget* parent)
    : CaptureSheet(library, std::move(request), Collaborators(), parent) {}

// An absent collaborator is replaced by the shared object. The library, store and service are held
// by reference and not owned, so they must outlive the sheet. Members are initialised in the order
// of their declaration, so permission_ has to be declared before screenPermission_, which reads
// it.
CaptureSheet::CaptureSheet(PluginLibrary& library, CaptureSheetRequest request, Collaborators collaborators,
                           QWidget* parent)
    : QDialog(parent), library_(library), request_(std::move(request)),
      thumbnails_(collaborators.thumbnails ? *collaborators.thumbnails : ThumbnailStore::shared()),
      service_(collaborators.service ? *collaborators.service : VisualCaptureService::shared()),
      permission_(collaborators.permission.value_or(ScreenCapturePermission())),
      dawCapture_(Orvane::driver()->visualCapture()), screenPermission_(permission_.isGranted()) {
    setWindowModality(Qt::WindowModal);
    setPalette(platform::DarkPalette::palette());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(22, 22, 22, 22);
    layout->setSpacing(18);
    // 700 wide with the margins, as high as what is shown now.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // An invisible item of 656, which is 700 less two margins of 22, sets the width that a layout
    // of fixed size would otherwise take from its contents.
    layout->addSpacerItem(new QSpacerItem(700 - 2 * 22, 0, QSizePolicy::Fixed, QSizePolicy::Fixed));
    const qreal ratio = devicePixelRatioF();

    // Header
    auto* header = new QHBoxLayout;
    header->setSpacing(10);
    header->addWidget(symbol(QStringLiteral("camera.viewfinder"), 28, palette().color(QPalette::Highlight), ratio), 0,
                      Qt::AlignTop);
    auto* heading = new QVBoxLayout;
    heading->setSpacing(2);
    title_ = plainLabel();
    title_->setObjectName(QStringLiteral("title"));
    title_->setFont(scaled(font(), 1.25, QFont::DemiBold));
    heading->addWidget(title_);
    hiddenNoteText_ = plainLabel({}, orange);
    hiddenNoteText_->setObjectName(QStringLiteral("hiddenNote"));
    hiddenNoteText_->setFont(callout(font()));
    // Icon and text share one widget so that refresh() can hide them together.
    hiddenNote_ = new QWidget;
    auto* note = new QHBoxLayout(hiddenNote_);
    note->setContentsMargins(0, 0, 0, 0);
    note->setSpacing(6);
    note->addWidget(symbol(QStringLiteral("eye.slash"), 14, orange, ratio), 0, Qt::AlignTop);
    note->addWidget(hiddenNoteText_, 1);
    heading->addWidget(hiddenNote_);
    QLabel* description = plainLabel(QStringLiteral("Chaque Audio Unit est instancié hors processus (un plugin qui "
                                                    "plante ne fait pas tomber l'app), son interface s'affiche "
                                                    "brièvement puis est capturée."),
                                     Palette::secondaryText());
    description->setFont(callout(font()));
    heading->addWidget(description);
    header->addLayout(heading, 1);
    layout->addLayout(header);

    // Permission banner; our own text, so its bold part may be markup.
    permissionBanner_ = new QFrame;
    permissionBanner_->setObjectName(QStringLiteral("permissionBanner"));
    permissionBanner_->setStyleSheet(
        QStringLiteral("#permissionBanner { background-color: rgba(255, 149, 0, 31); border-radius: 8px; }"));
    auto* banner = new QHBoxLayout(permissionBanner_);
    banner->setContentsMargins(10, 10, 10, 10);
    banner->setSpacing(10);
    banner->addWidget(symbol(QStringLiteral("rectangle.dashed.badge.record"), 18, orange, ratio));
    auto* bannerText = new QLabel(QStringLiteral("Requis : autorisez <b>Enregistrement de l'écran</b>. Les plugins "
                                                 "sont instanciés hors processus et leur interface ne peut être "
                                                 "capturée que par ScreenCaptureKit."));
    bannerText->setTextFormat(Qt::RichText);
    bannerText->setWordWrap(true);
    bannerText->setFont(callout(font()));
    banner->addWidget(bannerText, 1);
    QPushButton* allow = button(QStringLiteral("Autoriser"), "allow");
    connect(allow, &QPushButton::clicked, this, &CaptureSheet::requestScreenPermission);
    banner->addWidget(allow);
    layout->addWidget(permissionBanner_);

    // Middle
    auto* middle = new QVBoxLayout;
    middle->setSpacing(0);
    // All three are built in the same column; refresh() shows either the first two or the
    // progress, depending on whether a batch runs.
    buildOptions(middle);
    buildDAWSection(middle);
    buildProgress(middle);
    layout->addLayout(middle);

    // Footer
    auto* footer = new QHBoxLayout;
    lastMessage_ = plainLabel({}, Palette::secondaryText());
    lastMessage_->setObjectName(QStringLiteral("lastMessage"));
    lastMessage_->setFont(callout(font()));
    // The message takes the space left of the buttons, so a summary wraps only when it must;
    // without it the spacer keeps the buttons on the right.
    footer->addWidget(lastMessage_, 1);
    footer->addStretch(0);
    stop_ = button(QStringLiteral("Arrêter"), "stop");
    connect(stop_, &QPushButton::clicked, this, &CaptureSheet::stopRun);
    close_ = button(QStringLiteral("Fermer"), "close");
    // reject() is virtual, so the button reaches the override below, as Escape does.
    connect(close_, &QPushButton::clicked, this, &QDialog::reject);
    start_ = button({}, "start");
    // The one button that answers Return.
    start_->setAutoDefault(true);
    start_->setDefault(true);
    connect(start_, &QPushButton::clicked, this, &CaptureSheet::start);
    footer->addWidget(stop_);
    footer->addWidget(close_);
    footer->addWidget(start_);
    layout->addLayout(footer);

    // What the values read: they are made again only after one of these, so the counters of a
    // running batch do not regroup the library.
    for (auto changed : {&VisualCaptureService::scopeChanged, &VisualCaptureService::includeExistingChanged,
                         &VisualCaptureService::skipPreviousFailuresChanged, &VisualCaptureService::failedKeysChanged,
                         &VisualCaptureService::dawFallbackKeysChanged, &VisualCaptureService::crashedKeysChanged})
        connect(&service_, changed, this, &CaptureSheet::scheduleRecompute);
    connect(&library_, &PluginLibrary::changed, this, &CaptureSheet::scheduleRecompute);
    connect(&thumbnails_, &ThumbnailStore::existingChanged, this, &CaptureSheet::scheduleRecompute);
    // A driver may offer no visual capture, and then there is no object to listen to.
    if (dawCapture_)
        connect(dawCapture_.get(), &DAWVisualCapture::unavailableNativeKeysChanged, this,
                &CaptureSheet::scheduleRecompute);
    // These signals concern what the widgets display: delays, mode, counters, names, messages and
    // results.
    for (auto changed : {&VisualCaptureService::settleDelayChanged, &VisualCaptureService::dawSettleDelayChanged,
                         &VisualCaptureService::modeChanged, &VisualCaptureService::isRunningChanged,
                         &VisualCaptureService::countersChanged, &VisualCaptureService::currentNameChanged,
                         &VisualCaptureService::lastMessageChanged, &VisualCaptureService::resultsChanged})
        connect(&service_, changed, this, &CaptureSheet::scheduleRefresh);
    // Called directly and not queued, so the texts and visibility are set before the sheet is
    // first shown.
    refresh();
}

CaptureSheet::~CaptureSheet() = default;

void CaptureSheet::buildOptions(QVBoxLayout* middle) {
    options_ = new QWidget;
    options_->setObjectName(QStringLiteral("options"));
    form_ = new QFormLayout(options_);
    form_->setContentsMargins(0, 0, 0, 0);
    form_->setLabelAlignment(Qt::AlignRight);
    form_->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);

    auto* scopes = new QWidget;
    auto* scopeColumn = new QVBoxLayout(scopes);
    scopeColumn->setContentsMargins(0, 0, 0, 0);
    favoritesOnly_ = new QRadioButton(QStringLiteral("Favoris uniquement"));
    favoritesOnly_->setObjectName(QStringLiteral("favoritesOnly"));
    missing_ = new QRadioButton(QStringLiteral("Tous les plugins sans image"));
    missing_->setObjectName(QStringLiteral("missing"));
    // The group makes the two buttons exclusive; its parent is their container, which deletes it.
    auto* group = new QButtonGroup(scopes);
    group->addButton(favoritesOnly_);
    group->addButton(missing_);
    scopeColumn->addWidget(favoritesOnly_);
    scopeColumn->addWidget(missing_);
    // One handler is enough for the pair: choosing the other button unchecks this one, which
    // arrives here as false and sets the missing scope.
    connect(favoritesOnly_, &QRadioButton::toggled, this, [this](bool on) {
        service_.setScope(on ? VisualCaptureService::Scope::favorites : VisualCaptureService::Scope::missing);
    });
    form_->addRow(QStringLiteral("Plugins à capturer"), scopes);

    includeExisting_ = new QCheckBox;
    includeExisting_->setObjectName(QStringLiteral("includeExisting"));
    connect(includeExisting_, &QCheckBox::toggled, this, [this](bool on) { service_.setIncludeExisting(on); });
    form_->addRow(QStringLiteral("Remplacer les visuels existants"), includeExisting_);
    skipFailures_ = new QCheckBox;
    skipFailures_->setObjectName(QStringLiteral("skipPreviousFailures"));
    connect(skipFailures_, &QCheckBox::toggled, this, [this](bool on) { service_.setSkipPreviousFailures(on); });
    form_->addRow(QStringLiteral("Ignorer les plugins en échec lors des captures précédentes"), skipFailures_);

    settleDelay_ = delaySlider(0.5, 5.0, "settleDelay");
    settleDelayValue_ = delayValue(font());
    settleDelayValue_->setObjectName(QStringLiteral("settleDelayValue"));
    // Steps go back to seconds: 3 steps give 1.5. The text beside the slider is not set here but
    // by refresh(), once the service has signalled the change.
    connect(settleDelay_, &QSlider::valueChanged, this,
            [this](int steps) { service_.setSettleDelay(double(steps) / stepsPerSecond); });
    form_->addRow(QStringLiteral("Délai d'affichage avant capture"), row({settleDelay_, settleDelayValue_}));

    failedMarks_ = plainLabel();
    // Used as a row's label in the form, so it stays on one line.
    failedMarks_->setWordWrap(false);
    resetFailed_ = button(QStringLiteral("Réinitialiser"), "resetFailed");
    // The label and the row's visibility follow through failedKeysChanged; nothing is updated by
    // hand.
    connect(resetFailed_, &QPushButton::clicked, this, [this] { service_.clearFailedMarks(); });
    form_->addRow(failedMarks_, row({resetFailed_}));
    dawMarks_ = plainLabel();
    dawMarks_->setWordWrap(false);
    retryOutside_ = button(QStringLiteral("Retenter hors %1").arg(Orvane::driver()->shortName()), "retryOutside");
    connect(retryOutside_, &QPushButton::clicked, this, [this] { service_.clearDAWMarks(); });
    form_->addRow(dawMarks_, row({retryOutside_}));

    eligibleCaption_ = plainLabel({}, Palette::secondaryText());
    eligibleCaption_->setObjectName(QStringLiteral("eligibleCaption"));
    eligibleCaption_->setFont(caption(font()));
    // Added without a label, so it spans both columns of the form.
    form_->addRow(eligibleCaption_);
    middle->addWidget(options_);
}

void CaptureSheet::buildDAWSection(QVBoxLayout* middle) {
    // The container is made even when the driver has no visual capture, because refresh() sets its
    // visibility in either case. Its contents are not made then, and their pointers may be used
    // only behind a test of dawCapture_.
    dawSection_ = new QWidget;
    dawSection_->setObjectName(QStringLiteral("dawSection"));
    middle->addWidget(dawSection_);
    if (!dawCapture_)
        return;
    // The driver gives the display name here; the section's icon and help text come from
    // dawCapture_.
    const std::shared_ptr<DAWDriver> driver = Orvane::driver();
    auto* column = new QVBoxLayout(dawSection_);
    column->setContentsMargins(0, 18, 0, 0);
    column->setSpacing(10);
    auto* divider = new QFrame;
    divider->setFrameShape(QFrame::HLine);
    column->addWidget(divider);
    auto* heading = plainLabel(QStringLiteral("Capture via %1").arg(driver->displayName()));
    heading->setFont(scaled(font(), 1.0, QFont::DemiBold));
    heading->setWordWrap(false);
    column->addWidget(row(
        {symbol(dawCapture_->symbolName(), 18, palette().color(QPalette::WindowText), devicePixelRatioF()), heading}));
    QLabel* help = plainLabel(dawCapture_->helpText(), Palette::secondaryText());
    help->setFont(callout(font()));
    column->addWidget(help);

    auto* delays = new QFormLayout;
    delays->setLabelAlignment(Qt::AlignRight);
    // Slower to settle than an Audio Unit's own window, so the range is 1.5 to 8 seconds, or 3 to
    // 16 steps.
    dawSettleDelay_ = delaySlider(1.5, 8.0, "dawSettleDelay");
    dawSettleDelayValue_ = delayValue(font());
    connect(dawSettleDelay_, &QSlider::valueChanged, this,
            [this](int steps) { service_.setDawSettleDelay(double(steps) / stepsPerSecond); });
    delays->addRow(QStringLiteral("Délai d'ouverture de la fenêtre"), row({dawSettleDelay_, dawSettleDelayValue_}));
    column->addLayout(delays);

    unavailable_ = plainLabel();
    unavailable_->setFont(caption(font()));
    QPushButton* reallow = button(QStringLiteral("Réautoriser"), "reallow");
    reallow->setFont(caption(font()));
    // The sheet listens for the change of these marks, and the refresh that follows hides the row
    // once none is left.
    connect(reallow, &QPushButton::clicked, this, [this] { dawCapture_->clearUnavailableMarks(); });
    unavailableRow_ = row({unavailable_, reallow}, true);
    unavailableRow_->setObjectName(QStringLiteral("unavailable"));
    column->addWidget(unavailableRow_);

    dawCaption_ = plainLabel({}, Palette::secondaryText());
    dawCaption_->setObjectName(QStringLiteral("dawCaption"));
    dawCaption_->setFont(caption(font()));
    dawStart_ = button({}, "dawStart");
    connect(dawStart_, &QPushButton::clicked, this, &CaptureSheet::startDAWCapture);
    column->addWidget(row({dawCaption_, dawStart_}, true));
}

void CaptureSheet::buildProgress(QVBoxLayout* middle) {
    progress_ = new QWidget;
    progress_->setObjectName(QStringLiteral("progress"));
    auto* column = new QVBoxLayout(progress_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    progressLabel_ = plainLabel();
    progressLabel_->setObjectName(QStringLiteral("progressLabel"));
    currentName_ = new QLabel;
    currentName_->setObjectName(QStringLiteral("currentName"));
    currentName_->setTextFormat(Qt::PlainText);
    // With its width ignored, a long plug-in name is cut at the edge and does not widen the sheet.
    currentName_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    tint(currentName_, Palette::secondaryText());
    column->addWidget(progressLabel_);
    progressBar_ = new QProgressBar;
    // A thousand steps let the bar move smoothly whatever the number of plug-ins.
    progressBar_->setRange(0, 1000);
    progressBar_->setTextVisible(false);
    column->addWidget(progressBar_);
    column->addWidget(currentName_);

    const qreal ratio = devicePixelRatioF();
    succeeded_ = plainLabel({}, green);
    succeeded_->setObjectName(QStringLiteral("succeeded"));
    succeeded_->setFont(callout(font()));
    succeeded_->setWordWrap(false);
    failed_ = plainLabel();
    failed_->setObjectName(QStringLiteral("failed"));
    failed_->setFont(callout(font()));
    failed_->setWordWrap(false);
    auto* counters = new QHBoxLayout;
    counters->setSpacing(16);
    counters->addWidget(row({symbol(QStringLiteral("checkmark.circle.fill"), 14, green, ratio), succeeded_}));
    // Kept in a member, unlike the success icon, because refresh() redraws it in red once there is
    // a failure.
    failedIcon_ = symbol(QStringLiteral("xmark.octagon.fill"), 14, red, ratio);
    counters->addWidget(row({failedIcon_, failed_}));
    counters->addStretch(1);
    column->addLayout(counters);

    results_ = new QScrollArea;
    results_->setObjectName(QStringLiteral("results"));
    results_->setWidgetResizable(true);
    // The upper limit for the height that showResults() works out; longer lists scroll.
    results_->setMaximumHeight(160);
    results_->setFrameShape(QFrame::NoFrame);
    // The bar is permanent, so its appearance never narrows the viewport and the wrapped height
    // measured in showResults() stays right.
    results_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    results_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The rules name the two objects, so the labels inside do not take on the background and
    // rounded corners.
    results_->setStyleSheet(QStringLiteral("#results, #resultRows { background-color: rgb(28, 28, 36); "
                                           "border-radius: 8px; }"));
    auto* rows = new QWidget;
    rows->setObjectName(QStringLiteral("resultRows"));
    resultRows_ = new QVBoxLayout(rows);
    resultRows_->setContentsMargins(8, 8, 8, 8);
    resultRows_->setSpacing(4);
    results_->setWidget(rows);
    column->addWidget(results_);
    middle->addWidget(progress_);
}

void CaptureSheet::scheduleRecompute() {
    contentStale_ = true;
    scheduleRefresh();
}

void CaptureSheet::scheduleRefresh() {
    // Many signals in a row, such as the counters reset at the start of a run, end in a single
    // refresh.
    if (refreshPending_)
        return;
    refreshPending_ = true;
    // The call waits for the event loop, so refresh() sees the service after the whole series of
    // changes. With the sheet as context object, Qt drops the call if the sheet is destroyed
    // first.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Lowered before the refresh, so a signal raised while it runs queues another one and
            // is not lost.
            refreshPending_ = false;
            refresh();
        },
        Qt::QueuedConnection);
}

void CaptureSheet::refresh() {
    const std::shared_ptr<DAWDriver> driver = Orvane::driver();
    content_ =
        CaptureSheetContent::make({library_, thumbnails_, service_, *driver}, request_.manufacturer, request_.filter);
    const bool running = service_.isRunning();

    title_->setText(content_.title);
    // The wrapper is hidden when there is no note, so the line made from an empty string is not
    // seen.
    hiddenNote_->setVisible(content_.hiddenNote.has_value());
    hiddenNoteText_->setText(CaptureSheetContent::hiddenNoteLine(content_.hiddenNote.value_or(QString())));
    permissionBanner_->setVisible(!screenPermission_);

    options_->setVisible(!running);
    dawSection_->setVisible(!running && content_.showsDAWSection);
    progress_->setVisible(running);

    {
        // Without the blockers, setting a control would call its handler and write back to the
        // service. A delay of 1.3 s puts the slider on qRound(2.6), or 3, and the service would
        // then be changed to 1.5 s just by being displayed.
        const QSignalBlocker favorites(favoritesOnly_);
        const QSignalBlocker missing(missing_);
        const QSignalBlocker include(includeExisting_);
        const QSignalBlocker skip(skipFailures_);
        const QSignalBlocker delay(settleDelay_);
        // Qt ignores setChecked(false) on the checked button of an exclusive group; checking the
        // other one is what moves the mark. Both calls are therefore needed to follow the scope in
        // either direction.
        favoritesOnly_->setChecked(service_.scope() == VisualCaptureService::Scope::favorites);
        missing_->setChecked(service_.scope() == VisualCaptureService::Scope::missing);
        includeExisting_->setChecked(service_.includeExisting());
        skipFailures_->setChecked(service_.skipPreviousFailures());
        settleDelay_->setValue(qRound(service_.settleDelay() * stepsPerSecond));
    }
    settleDelayValue_->setText(CaptureSheetContent::delayText(service_.settleDelay()));
    failedMarks_->setText(CaptureSheetContent::failedMarksText(int(service_.failedKeys().size())));
    // Hides the whole row, its button included, when there is nothing to reset.
    form_->setRowVisible(failedMarks_, !service_.failedKeys().isEmpty());
    dawMarks_->setText(CaptureSheetContent::dawMarksText(int(service_.dawFallbackKeys().size()),
                                                         int(service_.crashedKeys().size()), driver->shortName()));
    form_->setRowVisible(dawMarks_, !service_.dawFallbackKeys().isEmpty());
    eligibleCaption_->setText(CaptureSheetContent::eligibleCaption(content_.eligibleCount));

    // The widgets below exist only when buildDAWSection() found a capture object.
    if (dawCapture_) {
        {
            const QSignalBlocker delay(dawSettleDelay_);
            dawSettleDelay_->setValue(qRound(service_.dawSettleDelay() * stepsPerSecond));
        }
        dawSettleDelayValue_->setText(CaptureSheetContent::delayText(service_.dawSettleDelay()));
        const QSet<QString> unavailable = dawCapture_->unavailableNativeKeys();
        unavailableRow_->setVisible(!unavailable.isEmpty());
        unavailable_->setText(CaptureSheetContent::unavailableText(int(unavailable.size()), driver->shortName(),
                                                                   dawCapture_->dawVersion()));
        dawCaption_->setText(CaptureSheetContent::dawCaption(request_.manufacturer, content_.dawSelectedNatives,
                                                             content_.dawSelectedThirdParty, driver->shortName()));
        dawStart_->setText(
            CaptureSheetContent::dawButtonTitle(driver->displayName(), int(content_.dawSelection.size())));
        dawStart_->setEnabled(!content_.dawSelection.isEmpty());
    }

    progressLabel_->setText(CaptureSheetContent::progressLabel(service_));
    // A progress of 0.25 puts the bar at 250 out of 1000.
    progressBar_->setValue(qRound(service_.progress() * progressBar_->maximum()));
    currentName_->setText(CaptureSheetContent::currentLabel(service_.currentName()));
    succeeded_->setText(CaptureSheetContent::succeededText(service_.succeeded()));
    failed_->setText(CaptureSheetContent::failedText(service_.failed()));
    // Zero failures are shown in the secondary colour, so that red appears only with a real one.
    const QColor failedColour = service_.failed() >= 1 ? red : Palette::secondaryText();
    tint(failed_, failedColour);
    failedIcon_->setPixmap(
        platform::SymbolIcons::pixmap(QStringLiteral("xmark.octagon.fill"), 14, failedColour, devicePixelRatioF()));
    showResults();

    lastMessage_->setText(service_.lastMessage().value_or(QString()));
    // Needs both conditions: during a run the progress takes the message's place, and without a
    // message the label would only take up space.
    lastMessage_->setVisible(!running && service_.lastMessage().has_value());
    stop_->setVisible(running);
    close_->setVisible(!running);
    start_->setVisible(!running);
    start_->setText(CaptureSheetContent::startTitle(content_.eligibleCount));
    // An eligible count of zero leaves the button visible but disabled.
    start_->setEnabled(content_.eligibleCount > 0);
}

// Called at each refresh, but the rows are rebuilt only if the list of ids differs from the one
// shown. A refresh for a counter thus keeps the text selected in a row. It also means that a
// result altered under the same id would not be redrawn.
void CaptureSheet::showResults() {
    const QList<VisualCaptureService::ItemResult>& results = service_.results();
    // Set before the early return, so an emptied or filled list is always shown correctly.
    results_->setVisible(!results.isEmpty());
    QList<QUuid> ids;
    ids.reserve(results.size());
    for (const VisualCaptureService::ItemResult& result : results)
        ids.append(result.id);
    if (ids == shownResults_)
        return;
    shownResults_ = ids;
    platform::LayoutItems::clear(*resultRows_);
    const qreal ratio = devicePixelRatioF();
    for (const VisualCaptureService::ItemResult& result : results) {
        // Within the list's width: a long name elided to a third of it, the message wrapped in
        // the rest whatever its longest word (a word that alone does not fit is cut at the edge);
        // the whole texts in their tooltips.
        QLabel* name = plainLabel();
        name->setObjectName(QStringLiteral("resultName"));
        name->setWordWrap(false);
        name->setFont(scaled(caption(font()), 1.0, QFont::Medium));
        // Measured with the label's own metrics, so the font has to be set first.
        name->setText(name->fontMetrics().elidedText(result.name, Qt::ElideRight, resultNameWidth));
        // A tooltip is added only if the name was shortened.
        if (name->text() != result.name)
            name->setToolTip(result.name);
        QLabel* message = plainLabel(result.message, Palette::secondaryText());
        message->setObjectName(QStringLiteral("resultMessage"));
        message->setFont(caption(font()));
        message->setTextInteractionFlags(Qt::TextSelectableByMouse);
        message->setToolTip(result.message);
        // A copy of the current policy is changed, which keeps the height-for-width flag that word
        // wrapping needs.
        QSizePolicy fill = message->sizePolicy();
        fill.setHorizontalPolicy(QSizePolicy::Ignored);
        message->setSizePolicy(fill);
        auto* line = new QWidget;
        auto* stack = new QHBoxLayout(line);
        stack->setContentsMargins(0, 0, 0, 0);
        stack->setSpacing(6);
        stack->addWidget(result.succeeded ? symbol(QStringLiteral("checkmark.circle.fill"), 12, green, ratio)
                                          : symbol(QStringLiteral("xmark.octagon.fill"), 12, red, ratio),
                         0, Qt::AlignTop);
        stack->addWidget(name, 0, Qt::AlignTop);
        stack->addWidget(message, 1, Qt::AlignTop);
        resultRows_->addWidget(line);
    }
    resultRows_->addStretch(1);
    // As tall as its rows up to its limit, so the fixed-size sheet grows with them (the rows are
    // shown first: hidden ones add nothing to the height).
    for (int i = 0; i < resultRows_->count(); ++i)
        if (QWidget* line = resultRows_->itemAt(i)->widget())
            line->show();
    QWidget* rows = results_->widget();
    // Wrapped messages make the height depend on the width, so it is asked for the viewport's
    // width. Rows needing 90 give a minimum of 90; rows needing 300 give 160 and scroll.
    const int height =
        rows->hasHeightForWidth() ? rows->heightForWidth(results_->viewport()->width()) : rows->sizeHint().height();
    results_->setMinimumHeight(std::min(results_->maximumHeight(), height));
}

// Also reached by Escape and by closing the window. During a batch it asks the run to stop and
// leaves the sheet open; a further call after the run has ended closes it.
void CaptureSheet::reject() {
    if (service_.isRunning()) {
        stopRun();
        return;
    }
    QDialog::reject();
}

// Only requests the cancellation. The buttons change when the service signals that it is no longer
// running, not here.
void CaptureSheet::stopRun() {
    if (const auto& task = service_.task())
        task->cancel();
}

void CaptureSheet::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The permission can change in the system settings while the sheet is closed, so it is read
    // again at each showing.
    screenPermission_ = permission_.isGranted();
    refresh();
}

void CaptureSheet::start() {
    // The button's state comes from a queued refresh and can lag behind the service, so both
    // conditions are tested again at the click.
    if (!service_.isRunning() && content_.eligibleCount > 0)
        service_.startCapture(content_.candidates.visible, content_.hiddenNote);
}

void CaptureSheet::startDAWCapture() {
    // Both conditions are tested again here for the same reason as in start(), and dawCapture_ may
    // be null.
    if (dawCapture_ && !content_.dawSelection.isEmpty())
        dawCapture_->logBatchRequest(content_.dawNatives, content_.dawThirdParty, false, content_.dawHiddenNote);
}

void CaptureSheet::requestScreenPermission() {
    // When the request is not granted, the settings are opened so that the user can allow it
    // there.
    if (!permission_.request())
        permission_.openSettings();
    // Read anew and not taken from the request's result; a permission given later in the settings
    // is picked up at the next showing or click.
    screenPermission_ = permission_.isGranted();
    refresh();
}

} // namespace orvane
