// Scene script reading and the message markup parser.
//
//   BM_SceneScriptReadAndIndex   20,000 events read from a file and indexed by label
//   BM_MarkupMessage             4,000 letters with 1,000 commands, the game's parser
//   BM_MarkupMessageAsAValue     the same as the story reads it: a value whose commands
//                                the typewriter hands back when the next message comes
//   BM_MarkupMessagePassByPass   the same text through the pass-per-command form

#include "../tests/story/MarkupTestSupport.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/base/StringUtils.h"
#include "engine/platform/FileUtils.h"
#include "story/CommandMap.h"
#include "story/SceneData.h"
#include "story/Typewriter.h"
#include "story/script/ScriptManager.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>

namespace {

// The comma goes before each event but the first, which keeps the array valid JSON for any count,
// zero included. The five kinds take turns: 20,000 events hold 4,000 of each, and the labels run
// point0, point5, point10 up to point19995, with no name used twice.
std::string sceneScript(int events) {
    std::string text = "{\"SceneNo\": 101, \"InitBg\": \"office_day.png\", \"Events\": [\n";
    for (int i = 0; i < events; ++i) {
        if (i > 0) {
            text += ",\n";
        }
        switch (i % 5) {
        case 0:
            text += vq::StringUtils::format(R"({"Command": "label", "Args": ["point%d"]})", i);
            break;
        case 1:
            text += R"({"Command": "talk", "Args": ["[c no=1]", "今日は締め切りの日だ。[w time=0.5]急ごう！", "0.05"]})";
            break;
        case 2:
            text += R"({"Command": "bgset", "Args": ["office_night.png", "1", "0.5"]})";
            break;
        case 3:
            text += R"({"Command": "playse", "Args": ["door"]})";
            break;
        default:
            text += R"({"Command": "charset", "Args": ["2", "chara02_smile.png", "", "320", "0"]})";
            break;
        }
    }
    return text + "\n]}\n";
}

// Letters and commands as a long message mixes them: one command after every four letters.
std::string longMessage() {
    const char* commands[] = {"[w time=0.1]", "[shake]", "[se name=\"door\"]", "[f color='0xffff0000' scale=1.2]",
                              "[c no=1]",     "[l]",     "[move x=10 y=-4 time=0.2]", "[us]", "[ue]", "[cf no=2]"};
    std::string text;
    // The ten commands come round in order, so each appears 100 times in the 1,000 rounds. Each
    // round adds four letters, which take three bytes apiece in UTF-8.
    for (int i = 0; i < 1000; ++i) {
        text += "あいうえ";
        text += commands[i % 10];
    }
    return text;
}

// The commands in longMessage refer to numbers 1 and 2, so both need an entry. Both markup
// benchmarks use this one table, which keeps their inputs alike.
const markup_oracle::Names kNames = {{1, {"ユウ", "星野ユウ"}}, {2, {"Ann", "Ann Lee"}}};

void BM_SceneScriptReadAndIndex(benchmark::State& state) {
    const bool echo = state.range(0) != 0;
    const std::string path = (std::filesystem::temp_directory_path() / "velquor_bench_scene.json").string();
    vq::FileUtils::getInstance()->writeStringToFile(sceneScript(20000), path);
    // The game's log goes nowhere on a phone; what is measured is the reading, not a terminal.
    const vq::LogSink previous = vq::setLogSink([](const std::string&) {});
    // The two runs differ only in this switch, 1 for on and 0 for off; whatever is logged goes to
    // the empty sink. The switch and the sink outlast the function, so both are set again after
    // the loop.
    SceneData::setIsEchoLog(echo);
    for (auto _ : state) {
        // The scope ends with each pass, so scenes of 20,000 events do not pile up; releasing them
        // is part of the measured time.
        vq::AutoreleasePool::Scope pool;
        SceneData* scene = SceneData::createWithFile(path);
        std::map<std::string, int> labels = getCommandMap("label", scene->getEvents());
        benchmark::DoNotOptimize(labels);
    }
    SceneData::setIsEchoLog(true);
    vq::setLogSink(previous);
    std::remove(path.c_str());
}
BENCHMARK(BM_SceneScriptReadAndIndex)->ArgName("echo")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_MarkupMessage(benchmark::State& state) {
    markup_oracle::installNames(kNames);
    const std::string text = longMessage();
    ScriptManager* manager = ScriptManager::getInstance();
    for (auto _ : state) {
        std::string processed = manager->setTextScript(text, true);
        benchmark::DoNotOptimize(processed);
    }
    // The manager is asked after the loop, so the count is what the last pass left, and it has to
    // be read before the instance is deleted.
    state.counters["kept"] = static_cast<double>(manager->getCommandIndex().size());
    ScriptManager::deleteInstance();
}
BENCHMARK(BM_MarkupMessage)->Unit(benchmark::kMicrosecond);

void BM_MarkupMessageAsAValue(benchmark::State& state) {
    markup_oracle::installNames(kNames);
    const std::string text = longMessage();
    ScriptManager* manager = ScriptManager::getInstance();
    Typewriter typewriter;
    for (auto _ : state) {
        ParsedText parsed = manager->parseText(text);
        typewriter.setCommands(std::move(parsed.commands));
        benchmark::DoNotOptimize(parsed.text);
    }
    state.counters["kept"] = static_cast<double>(typewriter.getCommands().size());
    typewriter.setCommands(CommandIndex());
    ScriptManager::deleteInstance();
}
BENCHMARK(BM_MarkupMessageAsAValue)->Unit(benchmark::kMicrosecond);

void BM_MarkupMessagePassByPass(benchmark::State& state) {
    const std::string text = longMessage();
    for (auto _ : state) {
        // The names are passed in on each call here, whereas BM_MarkupMessage installs them once
        // before its loop.
        markup_oracle::Result result = markup_oracle::run(text, kNames);
        benchmark::DoNotOptimize(result);
    }
}
BENCHMARK(BM_MarkupMessagePassByPass)->Unit(benchmark::kMicrosecond);

} // namespace
