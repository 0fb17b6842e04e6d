// One exchange with OrvaneBridge whose reply line is large, sent by the peer in 64 KiB pieces as a
// script writing a long plug-in list would: 2 MiB and 20 MiB, so the growth shows it is linear.
// The same sizes as one long text show what the transport costs without the parse of many objects,
// and the parse of the plug-in list alone what Qt's JSON reader costs in one piece. The time of
// freeing the reply, once read, is left out of the exchange and shown as "release_ms".

#include "AbletonOrvane/bridge/BridgeClient.h"
#include "tests/support/live/ScriptedBridgePeer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <benchmark/benchmark.h>
#include <chrono>

using namespace orvane::live;
using Peer = orvane::live::testing::ScriptedBridgePeer;

namespace {

// A "plugin_list" reply of about `bytes` bytes.
QByteArray pluginListReply(qsizetype bytes) {
    QJsonArray plugins;
    qsizetype size = 0;
    for (int i = 0; size < bytes; ++i) {
        const QString maker = QStringLiteral("Maker %1").arg(i % 300);
        const QString name = QStringLiteral("Plug-in numéro %1 (Stereo)").arg(i);
        const QJsonObject plugin{{"format", i % 3 == 0 ? "VST" : "VST3"},
                                 {"path", QJsonArray{"Plug-ins", "VST3", maker, name}},
                                 {"name", name}};
        size += QJsonDocument(plugin).toJson(QJsonDocument::Compact).size() + 1;
        plugins.append(plugin);
    }
    const QJsonObject reply{{"ok", true}, {"plugins", plugins}, {"live_version", "12.1.5"}};
    return QJsonDocument(reply).toJson(QJsonDocument::Compact) + '\n';
}

// A reply of about `bytes` bytes holding one long text.
QByteArray oneTextReply(qsizetype bytes) {
    const QJsonObject reply{{"ok", true}, {"plugins", QJsonArray()}, {"note", QString(bytes, QLatin1Char('n'))}};
    return QJsonDocument(reply).toJson(QJsonDocument::Compact) + '\n';
}

void exchange(benchmark::State& state, const QByteArray& reply) {
    Peer peer;
    peer.script("plugin_list", Peer::Answer::inPieces(reply, 64 * 1024, Peer::Milliseconds(0)));
    BridgeClient::Environment environment;
    environment.port = peer.port();
    environment.journal = [](orvane::LogLevel, const QString&) {};
    environment.liveIsRunning = [] { return true; };
    const BridgeClient client(environment);
    qsizetype plugins = 0;
    double releaseSeconds = 0;
    for (auto _ : state) {
        QJsonObject answer = client.send({{"cmd", "plugin_list"}}, 120);
        plugins = answer.value("plugins").toArray().size();
        benchmark::DoNotOptimize(plugins);
        // Freeing the reply is its reader's business, after the exchange: reported on its own.
        state.PauseTiming();
        const auto start = std::chrono::steady_clock::now();
        answer = QJsonObject();
        releaseSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.ResumeTiming();
    }
    state.counters["release_ms"] = 1000 * releaseSeconds / double(state.iterations());
    state.counters["reply_MiB"] = double(reply.size()) / (1024 * 1024);
    state.counters["plugins"] = double(plugins);
    state.SetBytesProcessed(qint64(state.iterations()) * reply.size());
}

void pluginList(benchmark::State& state) {
    exchange(state, pluginListReply(qsizetype(state.range(0)) * 1024 * 1024));
}

void oneText(benchmark::State& state) {
    exchange(state, oneTextReply(qsizetype(state.range(0)) * 1024 * 1024));
}

void parseOnly(benchmark::State& state) {
    const QByteArray reply = pluginListReply(qsizetype(state.range(0)) * 1024 * 1024);
    for (auto _ : state)
        benchmark::DoNotOptimize(QJsonDocument::fromJson(reply).object().size());
}

} // namespace

BENCHMARK(pluginList)->Arg(2)->Arg(20)->Unit(benchmark::kMillisecond);
BENCHMARK(oneText)->Arg(2)->Arg(20)->Unit(benchmark::kMillisecond);
BENCHMARK(parseOnly)->Arg(2)->Arg(20)->Unit(benchmark::kMillisecond);
