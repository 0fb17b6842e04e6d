/*
 * Puts questions to the user in modal Qt windows and returns the answers as plain values. Alerts
 * use a dialog built here, whose exec() result is the index of the pressed button, or -1 when none
 * was pressed; the file panels configure a QFileDialog through prepare() and return nullopt unless
 * it was accepted with a selection. Each window goes through runInFront(), which blocks in a
 * nested event loop. The dialogs live on the stack, so answers are read from their widgets after
 * exec() and before the function returns.
 */
#include "platform/ui/QtPrompter.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace orvane::platform {

namespace {

const QString cancelTitle = QStringLiteral("Annuler");

// Lays out one request and keeps pointers to the optional widgets, which stay null when the
// request doesn't ask for them. The widgets start without a parent and become children of the
// dialog, which deletes them, once their layout joins its own.
class AlertDialog : public QDialog {
public:
    explicit AlertDialog(const AlertRequest& request) {
        setWindowTitle(QApplication::applicationDisplayName());
        setObjectName(QStringLiteral("alert"));
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(20, 20, 20, 16);
        layout->setSpacing(16);

        auto* icon = new QLabel;
        icon->setObjectName(QStringLiteral("icon"));
        icon->setPixmap(style()->standardIcon(QtPrompter::iconOf(request.style)).pixmap(48, 48));
        icon->setAlignment(Qt::AlignTop);
        layout->addWidget(icon);

        auto* column = new QVBoxLayout;
        column->setSpacing(10);
        layout->addLayout(column, 1);

        auto* title = new QLabel(request.title);
        title->setObjectName(QStringLiteral("title"));
        // Without this QLabel guesses the format, and text that looks like markup would be
        // rendered instead of shown as written.
        title->setTextFormat(Qt::PlainText);
        title->setWordWrap(true);
        QFont bold = title->font();
        bold.setBold(true);
        title->setFont(bold);
        column->addWidget(title);
        if (!request.text.isEmpty()) {
            auto* text = new QLabel(request.text);
            text->setObjectName(QStringLiteral("text"));
            text->setTextFormat(Qt::PlainText);
            text->setWordWrap(true);
            text->setMinimumWidth(320);
            column->addWidget(text);
        }
        // A value that is set but empty still creates the field; only an unset one leaves it out.
        if (request.textField) {
            field_ = new QLineEdit(*request.textField);
            field_->setPlaceholderText(request.textPlaceholder);
            field_->setFixedSize(QtPrompter::fieldWidth, QtPrompter::fieldHeight);
            column->addWidget(field_);
        }
        if (request.checkboxTitle) {
            checkbox_ = new QCheckBox(*request.checkboxTitle);
            checkbox_->setChecked(request.checkboxChecked);
            column->addWidget(checkbox_);
        }

        auto* buttons = new QHBoxLayout;
        buttons->addStretch(1);
        // With no buttons listed, a single OK takes index 0, so the caller gets 0 for it.
        const QStringList titles = request.buttons.isEmpty() ? QStringList{QStringLiteral("OK")} : request.buttons;
        for (int index = 0; index < titles.size(); ++index) {
            auto* button = new QPushButton(titles[index]);
            // Push buttons in a dialog are auto-default, so the focused one would take over Return
            // from the button chosen on the next line.
            button->setAutoDefault(false);
            button->setDefault(index == request.defaultButton.value_or(0));
            connect(button, &QPushButton::clicked, this, [this, index] { done(index); });
            if (request.destructiveButton == index) {
                button->setObjectName(QStringLiteral("destructive"));
                QPalette palette = button->palette();
                palette.setColor(QPalette::ButtonText, palette.color(QPalette::BrightText));
                button->setPalette(palette);
            }
            // The cancel button is recognised by its exact title; with two of them, the first one
            // answers Escape.
            if (titles[index] == cancelTitle && !cancel_)
                cancel_ = button;
            buttons->addWidget(button);
        }
        column->addSpacing(6);
        column->addLayout(buttons);
        setResult(-1);
    }

    // Meant to be called once exec() has returned. The checkbox state and the text are filled in
    // for -1 too; without the widgets they are false and a null string.
    AlertResponse response(int button) const {
        return {.button = button,
                .checkboxChecked = checkbox_ && checkbox_->isChecked(),
                .text = field_ ? field_->text() : QString()};
    }

    QLineEdit* field() const { return field_; }

    // QDialog's own reject() would end with 0, which here means the first button.
    void reject() override { done(-1); }

protected:
    void keyPressEvent(QKeyEvent* event) override {
        // Plain Escape stops here even without a cancel button, as the base class would close the
        // dialog on it. A click on the cancel button returns that button's index, not -1.
        if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
            if (cancel_)
                cancel_->click();
            return;
        }
        QDialog::keyPressEvent(event);
    }

private:
    QLineEdit* field_ = nullptr;
    QCheckBox* checkbox_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

// Joins all suffixes into one filter, so the user sees every allowed type at once: "wav" and "aif"
// give the single entry "*.wav *.aif".
QStringList nameFilters(const QStringList& suffixes) {
    if (suffixes.isEmpty())
        return {};
    QStringList patterns;
    for (const QString& suffix : suffixes)
        patterns.append(QStringLiteral("*.") + suffix);
    return {patterns.join(QLatin1Char(' '))};
}

void prepare(QFileDialog& dialog, const QString& title, const QString& message, const QString& prompt,
             const QString& directory, const QStringList& suffixes) {
    // Set before the other properties, since it decides which kind of dialog they are applied to.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setWindowTitle(title.isEmpty() ? message : title);
    if (!prompt.isEmpty())
        dialog.setLabelText(QFileDialog::Accept, prompt);
    dialog.setLabelText(QFileDialog::Reject, cancelTitle);
    if (!directory.isEmpty())
        dialog.setDirectory(directory);
    if (!suffixes.isEmpty())
        dialog.setNameFilters(nameFilters(suffixes));
}

} // namespace

QStyle::StandardPixmap QtPrompter::iconOf(AlertRequest::Style style) {
    switch (style) {
    case AlertRequest::Style::Informational:
        return QStyle::SP_MessageBoxInformation;
    case AlertRequest::Style::Warning:
        return QStyle::SP_MessageBoxWarning;
    case AlertRequest::Style::Critical:
        return QStyle::SP_MessageBoxCritical;
    case AlertRequest::Style::Question:
        return QStyle::SP_MessageBoxQuestion;
    }
    // Reached only by a value that matches none of the cases above.
    return QStyle::SP_MessageBoxWarning;
}

// Flags and modality are set while the dialog is still hidden: changing window flags hides a
// visible window, and a new modality takes effect only when the window is next shown.
int QtPrompter::runInFront(QDialog& dialog) {
    dialog.setWindowFlag(Qt::WindowStaysOnTopHint);
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.show();
    dialog.raise();
    dialog.activateWindow();
    return dialog.exec();
}

AlertResponse QtPrompter::alert(const AlertRequest& request) {
    AlertDialog dialog(request);
    if (dialog.field())
        dialog.field()->setFocus();
    const int button = runInFront(dialog);
    return dialog.response(button);
}

std::optional<QString> QtPrompter::savePanel(const SavePanelRequest& request) {
    QFileDialog dialog;
    prepare(dialog, request.title, request.message, request.prompt, request.directory, request.allowedSuffixes);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::ShowDirsOnly, false);
    // Follows prepare(), which has set the directory a bare name belongs to.
    if (!request.suggestedName.isEmpty())
        dialog.selectFile(request.suggestedName);
    if (runInFront(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return withSuffix(dialog.selectedFiles().constFirst(), request.allowedSuffixes);
}

std::optional<QStringList> QtPrompter::openPanel(const OpenPanelRequest& request) {
    QFileDialog dialog;
    prepare(dialog, request.title, request.message, request.prompt, request.directory, request.allowedSuffixes);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // Folder mode needs files to be excluded; a request that allows both gets the file dialog.
    // Multiple selection counts only in that second case.
    if (request.canChooseDirectories && !request.canChooseFiles) {
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly);
    } else {
        dialog.setFileMode(request.allowsMultipleSelection ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    }
    if (runInFront(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles();
}

QString QtPrompter::withSuffix(const QString& path, const QStringList& allowedSuffixes) {
    // Any suffix counts, allowed or not: with "wav" allowed, "take" becomes "take.wav", while
    // "take.mp3" and "take.2" stay as they are.
    if (allowedSuffixes.isEmpty() || path.isEmpty() || !QFileInfo(path).suffix().isEmpty())
        return path;
    return path + QLatin1Char('.') + allowedSuffixes.constFirst();
}

} // namespace orvane::platform
