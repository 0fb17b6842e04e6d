#pragma once
// Answers the next modal dialog once it waits: `answer` runs on it from a timer that lives as
// long as this object. For tests of code that asks through the windowed prompter.

#include <QApplication>
#include <QDialog>
#include <QTimer>

#include <functional>

namespace orvane::platform {

class ModalAnswer {
public:
    explicit ModalAnswer(std::function<void(QDialog&)> answer) {
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, [this, answer = std::move(answer)] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible())
                return;
            timer_.stop();
            answer(*dialog);
        });
        timer_.start();
    }

private:
    QTimer timer_;
};

} // namespace orvane::platform
