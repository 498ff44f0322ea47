// Frame cost of the engine core: stepping many running actions, and
// delivering a touch through a large scene.

#include "engine/action/ActionInstant.h"
#include "engine/action/ActionInterval.h"
#include "engine/action/ActionManager.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerTouch.h"
#include "engine/event/Touch.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

#include <benchmark/benchmark.h>

using namespace vq;

namespace {

// 10,000 nodes, each running a sequence of a move, a fade and a call; one
// iteration is one frame (no renderer). The steps are long so that every
// iteration steps all of them; the repeating variant has them finish,
// call and restart all the time.
void BM_FrameStepTenThousandSequences(benchmark::State& state) {
    const bool repeating = state.range(0) != 0;
    Director* director = Director::getInstance();
    director->reset();
    Scene* scene = Scene::create();
    director->runWithScene(scene);
    long calls = 0;
    for (int i = 0; i < 10000; ++i) {
        Node* node = Node::create();
        node->setPosition(static_cast<float>(i % 640), static_cast<float>(i / 640));
        scene->addChild(node);
        const float step = repeating ? 0.25f : 1e6f;
        auto* sequence = Sequence::create(MoveBy::create(step, Vec2(10, 5)), FadeTo::create(step, 40),
                                          CallFunc::create([&calls] { ++calls; }));
        node->runAction(repeating ? static_cast<Action*>(RepeatForever::create(sequence)) : sequence);
    }
    director->mainLoop(1.0f / 60);
    for (auto _ : state) {
        director->mainLoop(1.0f / 60);
    }
    benchmark::DoNotOptimize(calls);
    director->reset();
}
BENCHMARK(BM_FrameStepTenThousandSequences)->Arg(0)->Arg(1)->ArgName("repeating")->Unit(benchmark::kMillisecond);

// What a tap on a long message costs the action manager: every letter's
// actions stopped one target after the other, outside a frame step. One
// iteration starts an action on range(0) nodes and stops them node by node.
void BM_StopActionsTargetByTarget(benchmark::State& state) {
    const auto count = static_cast<size_t>(state.range(0));
    ActionManager* manager = new ActionManager();
    std::vector<RefPtr<Node>> nodes;
    for (size_t i = 0; i < count; ++i) {
        nodes.emplace_back(Node::create());
    }
    for (auto _ : state) {
        AutoreleasePool::Scope pool;
        for (const RefPtr<Node>& node : nodes) {
            manager->addAction(DelayTime::create(1), node.get(), false);
        }
        for (const RefPtr<Node>& node : nodes) {
            manager->removeAllActionsFromTarget(node.get());
        }
    }
    state.SetComplexityN(state.range(0));
    manager->release();
}
BENCHMARK(BM_StopActionsTargetByTarget)->RangeMultiplier(4)->Range(1000, 64000)->Complexity()->Unit(benchmark::kMillisecond);

// A 5,000-node scene (50 panels of 100 nodes); range(0) of the nodes carry a
// touch listener that hit-tests its own rectangle. One iteration is one touch
// going down where only the bottom-most node is, so every listener is asked
// (a touch going down again on the same finger cancels the previous one).
void BM_TouchDispatchFiveThousandNodes(benchmark::State& state) {
    const int listeners = static_cast<int>(state.range(0));
    Director* director = Director::getInstance();
    director->reset();
    Scene* scene = Scene::create();
    director->runWithScene(scene);
    EventDispatcher* events = director->getEventDispatcher();
    int made = 0;
    for (int p = 0; p < 50; ++p) {
        Node* panel = Node::create();
        panel->setPosition(static_cast<float>(p % 5) * 120, static_cast<float>(p / 5) * 110);
        scene->addChild(panel);
        for (int i = 0; i < 100; ++i) {
            Node* node = Node::create();
            node->setContentSize(Size(40, 40));
            node->setPosition(static_cast<float>(i % 10) * 11 + 2000, static_cast<float>(i / 10) * 11);
            if (p == 0 && i == 0) {
                node->setPosition(0, 0); // the one under the finger
            }
            panel->addChild(node);
            if (made < listeners) {
                ++made;
                auto* listener = EventListenerTouchOneByOne::create();
                listener->setSwallowTouches(true);
                listener->onTouchBegan = [node](Touch* touch, Event*) {
                    const Vec2 local = node->convertToNodeSpace(touch->getLocation());
                    return Rect(Vec2::ZERO, node->getContentSize()).containsPoint(local);
                };
                listener->onTouchEnded = [](Touch*, Event*) {};
                events->addEventListenerWithSceneGraphPriority(listener, node);
            }
        }
    }
    director->mainLoop(1.0f / 60);
    events->dispatchTouch(TouchPhase::BEGAN, 1, Vec2(5, 5)); // sorts once
    events->dispatchTouch(TouchPhase::ENDED, 1, Vec2(5, 5));
    for (auto _ : state) {
        events->dispatchTouch(TouchPhase::BEGAN, 1, Vec2(5, 5));
    }
    events->dispatchTouch(TouchPhase::ENDED, 1, Vec2(5, 5));
    director->reset();
}
BENCHMARK(BM_TouchDispatchFiveThousandNodes)->Arg(500)->Arg(5000)->ArgName("listeners")->Unit(benchmark::kMicrosecond);

} // namespace
