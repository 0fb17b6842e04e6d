#pragma once
// The rack layout of the library window: the displayed families as a vertical stack of rack
// modules over two still rails, with a selection moved by clicks and the arrow keys, and Return,
// a double click (or a tap in touch mode) to insert. Modules have a fixed height, so the rows in
// view come from arithmetic; only those exist, taken from a pool as the user scrolls.

#include "OrvaneCore/cards/FavoriteReorderContext.h"
#include "OrvaneCore/layouts/RackModuleContent.h"
#include "OrvaneCore/layouts/RackSelection.h"
#include "OrvaneCore/layouts/ui/RackModuleView.h"

#include <QAbstractScrollArea>
#include <QHash>
#include <vector>

class QImage;
class QVariantAnimation;

namespace orvane {

class RackStudioView : public QAbstractScrollArea {
    Q_OBJECT

public:
    using Collaborators = RackModuleView::Collaborators;

    static constexpr qreal minimumWidth = 640;
    static constexpr qreal sideInset = 20;
    static constexpr qreal verticalInset = 12;
    static constexpr int scrollMilliseconds = 200;
    static constexpr int shadowSpread = 3;
    static constexpr int shadowDrop = 3;

    explicit RackStudioView(Collaborators collaborators, QWidget* parent = nullptr);
    ~RackStudioView() override;

    // The families in display order; a selection whose family left the list is dropped.
    void setFamilies(const QList<PluginFamily>& families);
    void setReorderContext(const std::optional<FavoriteReorderContext>& context);
    // Reads "touchMode" again: gaps, heights and gestures follow it.
    void refreshTouchMode();

    const RackSelection& selection() const { return selection_; }
    void moveSelection(int delta);
    void insertSelected();
    // The modules that exist now, top to bottom.
    QList<RackModuleView*> liveModules() const;
    RackModuleView* moduleOf(const QString& familyID) const;
    qreal moduleHeight() const;
    qreal gap() const;
    qreal rowTop(int index) const;
    // Where the scroll animation ends; the bar's value while none runs.
    int scrollTarget() const;
    void finishScrolling();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    static const QImage& rails(const QSize& size, qreal devicePixelRatio);
    static const QImage& shadow(const QSize& moduleSize, qreal devicePixelRatio);
    void relayout(bool refreshAll);
    void updateScrollRange();
    void scrollToShow(int index);
    void moduleClicked(const QString& familyID);
    void moduleDoubleClicked(const QString& familyID);
    void insert(const PluginFamily& family);

    Collaborators c_;
    RackSelection selection_;
    std::optional<FavoriteReorderContext> reorder_;
    RackModuleContent::GroupIndex groupIndex_;
    bool touchMode_ = false;
    std::vector<RackModuleView*> pool_;    // hidden, ready for another family
    QHash<QString, RackModuleView*> live_; // by family id
    QVariantAnimation* scrollAnimation_ = nullptr;
};

} // namespace orvane
