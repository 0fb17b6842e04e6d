/*
 * Lets a test throw an insertion failure whose answers are plain data: each override returns the
 * member of `answers` with the same name, so code that catches the base class sees what the test
 * chose.
 */
#pragma once
// A DAW insertion failure for tests, each of its answers set at construction:
//     throw FakeDAWInsertionError({.message = "Plugin introuvable.", .isPluginSpecific = true});

#include "OrvaneCore/model/DAWInsertionError.h"

namespace orvane::testing {

class FakeDAWInsertionError : public DAWInsertionError {
public:
    // Being an aggregate with defaults, it lets a test name just the fields it cares about, in
    // declaration order: {.isCancelledByUser = true} keeps the default message and an empty menu
    // list.
    struct Answers {
        QString message = QString::fromUtf8("Échec simulé.");
        bool isPluginSpecific = false;
        QStringList menuItems{};
        std::optional<QString> monoTrackPluginName{};
        bool suggestsInterfaceAnalysis = false;
        bool isCancelledByUser = false;
    };

    FakeDAWInsertionError() = default;
    explicit FakeDAWInsertionError(Answers answers) : answers(std::move(answers)) {}

    QString message() const override { return answers.message; }
    bool isPluginSpecific() const override { return answers.isPluginSpecific; }
    QStringList menuItems() const override { return answers.menuItems; }
    std::optional<QString> monoTrackPluginName() const override { return answers.monoTrackPluginName; }
    bool suggestsInterfaceAnalysis() const override { return answers.suggestsInterfaceAnalysis; }
    bool isCancelledByUser() const override { return answers.isCancelledByUser; }

    Answers answers;
};

} // namespace orvane::testing
