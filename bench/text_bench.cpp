#include "engine/base/AutoreleasePool.h"
#include "engine/base/StringUtils.h"
#include "engine/platform/desktop/HeadlessView.h"
#include "engine/render/sdl/SdlRenderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/text/FontCache.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

namespace {

constexpr const char* kGothic = "fonts/GenJyuuGothic-Regular.ttf";

// Letters of story text (no line feeds: the label wraps it), 120 unless asked.
std::string storyText(int variant, size_t letters = 120) {
    static const char* const parts[] = {
        "吾輩は猫である。名前はまだ無い。", "どこで生れたかとんと見当がつかぬ。",
        "何でも薄暗いじめじめした所でニャーニャー泣いていた事だけは記憶している。",
        "開発パートでは、チームのメンバーにタスクを渡してノルマを達成しよう！",
        "「おはようございます、先輩。今日も一日がんばりましょう」",
    };
    std::u16string text;
    for (int i = variant; text.size() < letters; ++i) {
        text += vq::StringUtils::utf8ToUtf16(parts[i % 5]);
    }
    text.resize(letters);
    return vq::StringUtils::utf16ToUtf8(text);
}

void BM_LabelBuild120Letters(benchmark::State& state) {
    const std::string text = storyText(0);
    vq::Label::createWithTTF(text, kGothic, 28, vq::Size(560, 0)); // warms the glyph cache
    for (auto _ : state) {
        // Releases each pass's label before the next, so labels don't pile up; that release is
        // part of the measured time.
        vq::AutoreleasePool::Scope pool;
        vq::Label* label = vq::Label::createWithTTF(text, kGothic, 28, vq::Size(560, 0));
        benchmark::DoNotOptimize(label->getLetter(119));
    }
}
BENCHMARK(BM_LabelBuild120Letters);

// A long message in the message window: wrapped over five lines between phrases.
void BM_LabelBuild200LetterMessage(benchmark::State& state) {
    const std::string text = storyText(0, 200);
    vq::Label::createWithTTF(text, kGothic, 28, vq::Size(560, 0));
    for (auto _ : state) {
        vq::AutoreleasePool::Scope pool;
        vq::Label* label = vq::Label::createWithTTF(text, kGothic, 28, vq::Size(560, 0));
        benchmark::DoNotOptimize(label->getStringNumLines());
    }
}
BENCHMARK(BM_LabelBuild200LetterMessage);

// The longest English message the window holds (four lines of the message
// font at the window's width, about twice the letters of the longest Japanese
// one, 127), with a name put in by the markup, laid out in the message window
// as the story lays it (570 points wide): wrapped at spaces.
void BM_LabelBuildLongestEnglishMessage(benchmark::State& state) {
    const std::string text =
        "\"Three days to the deadline, Kai. Tonight we finish every screen of the menu, and tomorrow morning the "
        "whole build goes to testing,\" Mio said, pinning the schedule to the wall. \"So, coffee first? "
        "Then we run all the way to the end, together!\"";
    vq::Label::createWithTTF(text, kGothic, 28, vq::Size(570, 0));
    for (auto _ : state) {
        vq::AutoreleasePool::Scope pool;
        vq::Label* label = vq::Label::createWithTTF(text, kGothic, 28, vq::Size(570, 0));
        benchmark::DoNotOptimize(label->getStringNumLines());
    }
    state.counters["letters"] = static_cast<double>(text.size());
}
BENCHMARK(BM_LabelBuildLongestEnglishMessage);

void BM_LabelSetString120Letters(benchmark::State& state) {
    // Keeps the label alive across all passes, while the inner scope drains only what one pass
    // creates.
    vq::AutoreleasePool::Scope outer;
    const std::string texts[2] = {storyText(1), storyText(2)};
    vq::Label* label = vq::Label::createWithTTF(texts[0], kGothic, 28, vq::Size(560, 0));
    label->setString(texts[1]);
    int i = 0;
    for (auto _ : state) {
        vq::AutoreleasePool::Scope pool;
        // The index runs 1, 0, 1, 0, so from the second pass on each call brings a different text.
        label->setString(texts[++i & 1]);
        benchmark::DoNotOptimize(label->getStringNumLines());
    }
}
BENCHMARK(BM_LabelSetString120Letters);

// Laying the same letters out again (alignment or width changes).
void BM_LabelRelayout120Letters(benchmark::State& state) {
    vq::AutoreleasePool::Scope outer;
    vq::Label* label = vq::Label::createWithTTF(storyText(3), kGothic, 28, vq::Size(560, 0));
    int i = 0;
    for (auto _ : state) {
        label->setDimensions((++i & 1) ? 560.0f : 480.0f, 0);
        benchmark::DoNotOptimize(label->getContentSize());
    }
}
BENCHMARK(BM_LabelRelayout120Letters);

// Reads the second field of statm, the resident page count, and takes a page as 4 kB: 2500 pages
// give 10000. Returns 0 if the file can't be opened or parsed.
long residentKilobytes() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) {
            resident = 0;
        }
        std::fclose(f);
    }
    return resident * 4;
}

// 10,000 headless frames, each showing a new text (a counter in a changing
// sentence), drawn offscreen: the glyph cache and the letters must keep the
// resident size flat. Reports the size before and after.
void BM_ChangingTextFrames(benchmark::State& state) {
    vq::Director* director = vq::Director::getInstance();
    vq::RefPtr<vq::HeadlessView> view = vq::HeadlessView::create("bench", vq::Size(640, 1136));
    view->setDesignResolutionSize(640, 1136, vq::ResolutionPolicy::SHOW_ALL);
    director->setView(view.get());
    auto renderer = vq::SdlRenderer::createOffscreen(640, 1136, view.get());
    director->setRenderer(renderer.get());
    vq::Scene* scene = vq::Scene::create();
    vq::Label* label = vq::Label::createWithTTF(storyText(0), kGothic, 28, vq::Size(560, 0));
    label->setPosition(320, 568);
    scene->addChild(label);
    director->runWithScene(scene);
    // Counting to 99 covers all ten digits, and i % 5 all five variants.
    for (int i = 0; i < 100; ++i) { // every glyph the texts use, and the pools, warmed once
        label->setString(storyText(i % 5) + vq::StringUtils::format("%d", i));
        director->mainLoop(1.0f / 60);
    }
    long before = 0, after = 0;
    for (auto _ : state) {
        before = residentKilobytes();
        for (int frame = 0; frame < 10000; ++frame) {
            label->setString(storyText(frame % 5) + vq::StringUtils::format("%d", frame));
            director->mainLoop(1.0f / 60);
        }
        after = residentKilobytes();
    }
    state.counters["rss_before_kB"] = static_cast<double>(before);
    state.counters["rss_after_kB"] = static_cast<double>(after);
    // The renderer goes last, after the director and the pool have let go of the scene.
    director->reset();
    vq::AutoreleasePool::current().clear();
    renderer.reset();
}
// One iteration is already 10,000 frames, and the two readings keep only the latest pass.
BENCHMARK(BM_ChangingTextFrames)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
