#pragma once
// The shape the format merge and manufacturer alias panels share: a non-modal titled window with
// a help text, a search field, a single-selection list, the refusal of the chosen row, and
// "Annuler" (Escape) beside the confirming default button (Return). One panel of each kind is
// open at a time. The search text and the selection are its only state; the kinds compute the
// rest from the stores.

#include <QDialog>
#include <QPointer>
#include <QString>
#include <optional>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace orvane {

class MaintenancePanel : public QDialog {
    Q_OBJECT

public:
    const QString& query() const { return query_; }
    // The id of the row chosen last; it stays while a search hides the row.
    const std::optional<QString>& selection() const { return selection_; }

protected:
    struct Texts {
        QString title;
        QString help;
        QString searchPlaceholder;
        QString confirm;
    };
    struct Row {
        QString id;
        QString title;
        QString detail{};
        // Small and monospaced at the trailing edge.
        QString trailing{};
        bool medium = false;
    };

    MaintenancePanel(const Texts& texts, QSize size, QSize minimum, QWidget* parent);

    // Draws what the stores, the search and the selection give now.
    virtual void refresh() = 0;
    virtual void confirm() = 0;

    // The list is filled again only when its rows change; the selected id is shown selected.
    void showRows(const QList<Row>& rows);
    // Shown in orange under the list when there is one.
    void showRefusal(const std::optional<QString>& refusal, bool canConfirm);

    // Closes the panel `last` holds, then shows `panel` centred and in front and keeps it there.
    static void present(QPointer<MaintenancePanel>& last, MaintenancePanel* panel);

private:
    QString query_;
    std::optional<QString> selection_;
    QList<Row> rows_;
    QLineEdit* search_ = nullptr;
    QListWidget* list_ = nullptr;
    QLabel* refusal_ = nullptr;
    QPushButton* confirm_ = nullptr;
};

} // namespace orvane
