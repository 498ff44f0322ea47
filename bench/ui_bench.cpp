// Building interface trees: a list screen builds one row layout per entry
// (the backlog holds up to 49), so building from a parsed file must be cheap.

#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/LayoutParser.h"
#include "engine/ui/ListView.h"

#include <benchmark/benchmark.h>

namespace {

const std::string kFixtures = std::string(VELQUOR_SOURCE_DIR) + "/tests/fixtures/ui/";

void BM_ParseLayout(benchmark::State& state) {
    const std::string text = vq::FileUtils::getInstance()->getStringFromFile(kFixtures + "TestScene.csb");
    for (auto _ : state) {
        vq::ui::LayoutData data;
        benchmark::DoNotOptimize(vq::ui::LayoutParser::parse(text, "TestScene.csb", data));
    }
}
BENCHMARK(BM_ParseLayout);

// 49 rows from one cached file into a list, laid out once, as the backlog viewer does.
void BM_FillListWith49Rows(benchmark::State& state) {
    vq::FileUtils::getInstance()->addSearchPath(kFixtures, true);
    vq::Director::getInstance()->reset();
    for (auto _ : state) {
        vq::ui::ListView* list = vq::ui::ListView::create();
        list->setContentSize(vq::Size(600, 800));
        for (int i = 0; i < 49; ++i) {
            vq::Node* item = vq::ui::LayoutLoader::createNode("layers/ListItem.csb");
            vq::ui::Widget* row = vq::ui::Widget::create();
            row->setContentSize(item->getContentSize());
            row->addChild(item);
            list->pushBackCustomItem(row);
        }
        list->doLayout();
        list->jumpToBottom();
        benchmark::DoNotOptimize(list);
        vq::Director::getInstance()->mainLoop(1.0f / 60); // drains the autorelease pool
    }
    vq::Director::getInstance()->reset();
}
BENCHMARK(BM_FillListWith49Rows)->Unit(benchmark::kMicrosecond);

} // namespace
