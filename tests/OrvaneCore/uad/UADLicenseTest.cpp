/*
 * Tests how the status text of a licence is read as authorised, demo or not authorised, and how a
 * licence travels to JSON and back.
 */
#include "OrvaneCore/uad/UADLicense.h"

#include <QJsonArray>
#include <gtest/gtest.h>

using namespace orvane;
using State = UADLicense::State;

namespace {

TEST(UADLicenseTest, ClassifiesAStatusByTheFirstKnownPhraseItBeginsWith) {
    // Ignoring case and surrounding blanks, including the no-break space, the text has to begin
    // with a known phrase, so "Running demo" fails where "Demo running" passes. A demo that has
    // not started or has expired counts as not authorised, though its status is recognised.
    const struct {
        const char* status;
        State state;
        bool recognized;
    } cases[] = {
        {"Authorized", State::authorized, true},
        {"Authorized for all devices", State::authorized, true},
        {"authorised", State::notAuthorized, false},
        {"  DEMO RUNNING", State::demo, true},
        {"Demo active", State::demo, true},
        {"Demo in progress (12 days left)", State::demo, true},
        {"Demo not started", State::notAuthorized, true},
        {"Demo expired 12/2024", State::notAuthorized, true},
        {"Not Authorized", State::notAuthorized, true},
        {"Unauthorized", State::notAuthorized, true},
        {"\u00A0\tAuthorized\u00A0", State::authorized, true},
        {"Running demo", State::notAuthorized, false},
        {"Trial", State::notAuthorized, false},
        {"", State::notAuthorized, false},
        // A line break is not trimmed.
        {"\nAuthorized", State::notAuthorized, false},
    };
    for (const auto& c : cases) {
        const UADLicense::Classification classification = UADLicense::classify(QString::fromUtf8(c.status));
        EXPECT_EQ(classification.state, c.state) << c.status;
        // The flag sets a known refusal apart from an unknown text: "Unauthorized" and "Trial"
        // both give notAuthorized and differ just here.
        EXPECT_EQ(classification.isRecognized, c.recognized) << c.status;
    }
}

TEST(UADLicenseTest, EncodesAsNameAndStatusAndDecodesOnlyTwoTexts) {
    const UADLicense license{"Neve 1073 EQ", "Demo Running"};
    const QJsonObject json = license.json();
    EXPECT_EQ(json, (QJsonObject{{"name", "Neve 1073 EQ"}, {"status", "Demo Running"}}));
    EXPECT_EQ(UADLicense::fromJson(json), license);

    // A missing field, a number, a null and a value that is no object each yield no licence,
    // rather than one with an empty text.
    const QJsonValue refused[] = {
        QJsonObject{{"name", "A"}},
        QJsonObject{{"name", "A"}, {"status", 1}},
        QJsonObject{{"name", QJsonValue::Null}, {"status", "Authorized"}},
        QJsonArray{"A", "Authorized"},
        QJsonValue("A: Authorized"),
    };
    for (const QJsonValue& value : refused)
        EXPECT_EQ(UADLicense::fromJson(value), std::nullopt) << value.toVariant().toString().toStdString();
}

} // namespace
