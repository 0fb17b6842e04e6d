#pragma once
// The whole content of the favourites wheel, 528 points square: a dark disc, the ring of slot
// segments and the centre, drawn from the wheel's model and redrawn when it changes. The hovered
// segment eases out in 0.1 s and the wheel grows from 92 % and fades in over 0.12 s once the
// model says it appeared, unless motion is reduced. Passive: the controller handles every event.

#include <QImage>
#include <QRegion>
#include <QWidget>
#include <memory>
#include <optional>

class QVariantAnimation;

namespace orvane {

class FavoritesWheelModel;
class PluginThumbnail;

class FavoritesWheelView : public QWidget {
    Q_OBJECT

public:
    explicit FavoritesWheelView(FavoritesWheelModel& model, QWidget* parent = nullptr);
    ~FavoritesWheelView() override;

    FavoritesWheelModel& model() const { return model_; }
    bool reduceMotion() const { return reduceMotion_; }
    // Read again at each showing.
    void setReduceMotion(bool reduce);

    // What is drawn now, for a window that cannot be transparent: the disc and the hovered
    // segment where it stands.
    QRegion shape() const;
    // The appearance now: scale from 0.92 to 1 and opacity from 0 to 1.
    double scale() const;
    double opacity() const;

signals:
    // The drawn outline changed (the hovered segment moved).
    void shapeChanged();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void hoverChanged();
    void appearedChanged();
    void refreshPreview();

    FavoritesWheelModel& model_;
    bool reduceMotion_ = false;
    // The slot the pointer left, easing back while the hover animation runs.
    std::optional<int> leftSlot_;
    std::optional<int> shownHover_;
    double hoverProgress_ = 1;
    double appearProgress_ = 0;
    QVariantAnimation* hoverAnimation_;
    QVariantAnimation* appearAnimation_;
    std::unique_ptr<PluginThumbnail> preview_;
};

} // namespace orvane
