#pragma once
// The About panel of an edition: its icon, name, "Version x (build)" from the bundle, a credits
// line (small, secondary colour, centred) and a one-line notice. One panel, brought to the front
// when asked again.

#include <QDialog>
#include <QString>

class QLabel;

namespace orvane {

class AboutPanel : public QDialog {
    Q_OBJECT

public:
    explicit AboutPanel(QWidget* parent = nullptr);

    // "Version 1.0.0 (42)"; without a build, "Version 1.0.0"; nothing without a version.
    static QString versionLine(const QString& version, const QString& build);
    static QString credits();
    static QString notice();

    // Shows the panel and brings it to the front.
    void present();

    QString versionText() const;

private:
    QLabel* version_;
};

} // namespace orvane
