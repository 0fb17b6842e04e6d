/*
 * Compares the JSON of the requests BridgeRequest builds with the exact text expected for each
 * command. An optional argument that is not given must leave its key out, and a flag that is false
 * must still be written.
 */
#include "AbletonOrvane/bridge/BridgeRequest.h"

#include <QJsonDocument>
#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::live;

namespace {

// The keys are the protocol OrvaneBridge reads: a misspelt or extra key is a fault.
TEST(BridgeRequestTest, EachCommandCarriesExactlyItsKeys) {
    // Without a URI or a path the key disappears; it is not sent as null. The flags load and
    // reuse_track behave differently: they are written as false, so the script never has to assume
    // a value for them.
    const struct {
        QJsonObject request;
        const char* json;
    } cases[] = {
        {BridgeRequest::ping(), R"({"cmd":"ping"})"},
        {BridgeRequest::loadURI("Echo", "audio_effects", "query:Echo"),
         R"({"category":"audio_effects","cmd":"load_uri","name":"Echo","uri":"query:Echo"})"},
        {BridgeRequest::loadURI("Echo", "audio_effects", std::nullopt),
         R"({"category":"audio_effects","cmd":"load_uri","name":"Echo"})"},
        {BridgeRequest::loadPath({"VST3", "Acme", "Verb"}), R"({"cmd":"load_path","path":["VST3","Acme","Verb"]})"},
        {BridgeRequest::loadAU("Acme", "Verb"), R"({"cmd":"load_au","manufacturer":"Acme","name":"Verb"})"},
        {BridgeRequest::clearDevices(StripCleanup::audioFX), R"({"cmd":"clear_devices","what":"audioFX"})"},
        {BridgeRequest::clearDevices(StripCleanup::instrument), R"({"cmd":"clear_devices","what":"instrument"})"},
        {BridgeRequest::clearDevices(StripCleanup::all), R"({"cmd":"clear_devices","what":"all"})"},
        {BridgeRequest::pluginList(), R"({"cmd":"plugin_list"})"},
        {BridgeRequest::nativeList(), R"({"cmd":"native_list"})"},
        {BridgeRequest::browserStats(), R"({"cmd":"browser_stats"})"},
        {BridgeRequest::capturePrepare("Acme", "Verb", QStringList{"VST", "Verb"}),
         R"({"cmd":"capture_prepare","manufacturer":"Acme","name":"Verb","path":["VST","Verb"]})"},
        {BridgeRequest::capturePrepare("Acme", "Verb", std::nullopt),
         R"({"cmd":"capture_prepare","manufacturer":"Acme","name":"Verb"})"},
        {BridgeRequest::nativeCapturePrepare("Echo", "audio_effects", std::nullopt, false),
         R"({"category":"audio_effects","cmd":"native_capture_prepare","load":false,"name":"Echo","reuse_track":false})"},
        {BridgeRequest::nativeCapturePrepare("Echo", "audio_effects", "u", true),
         R"({"category":"audio_effects","cmd":"native_capture_prepare","load":true,"name":"Echo","reuse_track":true,"uri":"u"})"},
        {BridgeRequest::captureCleanup(), R"({"cmd":"capture_cleanup"})"},
        {BridgeRequest::removeCaptureTracks(), R"({"cmd":"remove_capture_tracks"})"},
    };
    // QJsonObject keeps its keys sorted, so the expected texts list them alphabetically whatever
    // the order in which the request was filled: "category" comes before "cmd". A new case must
    // follow that order, with no spaces, because the whole text is compared.
    for (const auto& c : cases)
        EXPECT_EQ(QJsonDocument(c.request).toJson(QJsonDocument::Compact).toStdString(), c.json);
}

} // namespace
