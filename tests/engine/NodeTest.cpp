/*
 * Exercises Node within a running Director: child order and lookup, coordinate conversion,
 * cascading colour, ownership, lifecycle calls, timers and the scene's dirty flag. The fixture
 * resets the Director and starts a new Scene, and tests advance time by calling mainLoop with a
 * step in seconds. That call runs the timers and actions and also lets go of autoreleased objects,
 * so a node that must outlive it needs a parent or a RefPtr. Nodes that record their lifecycle
 * write into the fixture's journal, whose order the tests compare.
 */
#include "engine/action/ActionInterval.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Scheduler.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <ostream>

#include <string>
#include <vector>

using namespace vq;

namespace {

class NodeTest : public ::testing::Test {
protected:
    // The reset clears whatever an earlier test left in the shared Director. The scene is already
    // running when a test body starts, so addChild on it makes the child enter at once.
    void SetUp() override {
        Director::getInstance()->reset();
        scene = Scene::create();
        Director::getInstance()->runWithScene(scene);
    }
    void TearDown() override { Director::getInstance()->reset(); }

    // Not an owning pointer: the Director keeps the scene alive until the reset.
    Scene* scene = nullptr;
    std::vector<std::string> journal; // outlives the nodes, which report into it up to the tear-down
};

// Records its lifecycle calls into a shared journal.
class Journaled : public Node {
public:
    // The journal is borrowed and must not be null, as note() writes through it unchecked. The
    // node is autoreleased, so the caller has to add it to a parent or hold it.
    static Journaled* create(const std::string& name, std::vector<std::string>* journal) {
        auto* node = new Journaled();
        node->setName(name);
        node->_journal = journal;
        node->autorelease();
        return node;
    }
    void onEnter() override {
        // The base call passes the event on to the children, so noting afterwards lists children
        // before their parent. The exit methods note first and therefore list the parent before
        // its children.
        Node::onEnter();
        note("enter");
    }
    void onEnterTransitionDidFinish() override {
        Node::onEnterTransitionDidFinish();
        note("finish");
    }
    void onExitTransitionDidStart() override {
        note("exitStart");
        Node::onExitTransitionDidStart();
    }
    void onExit() override {
        note("exit");
        Node::onExit();
    }
    void update(float) override { note("update"); }

private:
    void note(const char* what) { _journal->push_back(getName() + ":" + what); }
    std::vector<std::string>* _journal = nullptr;
};

// Lists the names in the order of getChildren, which is what the ordering test compares.
std::vector<std::string> childNames(const Node* parent) {
    std::vector<std::string> names;
    for (const Node* child : parent->getChildren()) {
        names.push_back(child->getName());
    }
    return names;
}

TEST_F(NodeTest, ChildrenAreOrderedByZThenInsertion) {
    Node* parent = Node::create();
    // Equal z values keep their order of adding: d at -1, then b and e at 0, then a and c at 1.
    const std::vector<std::pair<const char*, int>> adds = {{"a", 1}, {"b", 0}, {"c", 1}, {"d", -1}, {"e", 0}};
    for (const auto& [name, z] : adds) {
        parent->addChild(Node::create(), z, name);
    }
    EXPECT_EQ(childNames(parent), (std::vector<std::string>{"d", "b", "e", "a", "c"}));
    // A changed z counts as a new arrival: b lands behind a and c, which already had z 1.
    parent->getChildByName("b")->setLocalZOrder(1);
    EXPECT_EQ(childNames(parent), (std::vector<std::string>{"d", "e", "a", "c", "b"}));
    parent->reorderChild(parent->getChildByName("c"), -5);
    EXPECT_EQ(childNames(parent), (std::vector<std::string>{"c", "d", "e", "a", "b"}));
}

TEST_F(NodeTest, LookupByNameAndTag) {
    Node* parent = Node::create();
    // The type of the third argument decides its meaning: an int is a tag, a string a name.
    parent->addChild(Node::create(), 0, 42);
    parent->addChild(Node::create(), 0, "PanelMain");
    EXPECT_EQ(parent->getChildByTag(42), parent->getChildren()[0]);
    EXPECT_EQ(parent->getChildByName("PanelMain"), parent->getChildren()[1]);
    EXPECT_EQ(parent->getChildByName("Missing"), nullptr);
    // The first child was never given a name, yet an empty name does not find it. INVALID_TAG
    // likewise stands for no tag and matches nothing.
    EXPECT_EQ(parent->getChildByName(""), nullptr);
    EXPECT_EQ(parent->getChildByTag(Node::INVALID_TAG), nullptr);
    // The name matches but the node is not a Layer, so the typed lookup gives null instead of a
    // wrongly cast pointer.
    EXPECT_EQ(parent->getChildByName<Layer>("PanelMain"), nullptr);
}

// One row of the transform table: the node's settings and a pair of points that must map onto each
// other in both directions.
struct TransformCase {
    const char* name;
    Vec2 position, anchor;
    Size size;
    float scaleX, scaleY, rotation;
    bool ignoreAnchor;
    Vec2 nodePoint, worldPoint;
};
// GoogleTest finds this overload by argument type and prints a row by its name instead of its raw
// bytes.
void PrintTo(const TransformCase& c, std::ostream* os) { *os << c.name; }

class NodeTransformTest : public NodeTest, public ::testing::WithParamInterface<TransformCase> {};

TEST_P(NodeTransformTest, NodeAndWorldSpace) {
    // To follow the rotated row: (100, 25) lies (50, 0) from the anchor at (50, 25). A clockwise
    // quarter turn makes that (0, -50), and adding the position (200, 300) gives (200, 250). In
    // the scaled row the offset (50, 25) becomes (100, 75).
    const TransformCase& c = GetParam();
    Node* node = Node::create();
    node->setPosition(c.position);
    node->setAnchorPoint(c.anchor);
    node->setContentSize(c.size);
    node->setScale(c.scaleX, c.scaleY);
    node->setRotation(c.rotation);
    // This changes what the position refers to, the corner instead of the anchor, but not the
    // pivot. Turned by 180 degrees about (50, 50), the corner (0, 0) lands on (100, 100).
    node->setIgnoreAnchorPointForPosition(c.ignoreAnchor);
    // Compared with a tolerance because rotation brings in rounding.
    EXPECT_TRUE(node->convertToWorldSpace(c.nodePoint).fuzzyEquals(c.worldPoint, 1e-3f));
    EXPECT_TRUE(node->convertToNodeSpace(c.worldPoint).fuzzyEquals(c.nodePoint, 1e-3f));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NodeTransformTest,
    ::testing::Values(
        TransformCase{"anchor sits at the position", {200, 300}, {0.5f, 0.5f}, {100, 50}, 1, 1, 0, false, {50, 25},
                      {200, 300}},
        TransformCase{"bottom-left anchor", {10, 20}, {0, 0}, {100, 50}, 1, 1, 0, false, {0, 0}, {10, 20}},
        TransformCase{"clockwise rotation turns right into down", {200, 300}, {0.5f, 0.5f}, {100, 50}, 1, 1, 90, false,
                      {100, 25}, {200, 250}},
        TransformCase{"scale around the anchor", {0, 0}, {0.5f, 0.5f}, {100, 50}, 2, 3, 0, false, {100, 50},
                      {100, 75}},
        TransformCase{"ignored anchor places the corner", {10, 20}, {0.5f, 0.5f}, {100, 50}, 1, 1, 0, true, {0, 0},
                      {10, 20}},
        TransformCase{"ignored anchor still turns around it", {0, 0}, {0.5f, 0.5f}, {100, 100}, 1, 1, 180, true,
                      {0, 0}, {100, 100}}),
    [](const ::testing::TestParamInfo<TransformCase>& param) {
        // GoogleTest accepts only letters, digits and underscores in a parameter name, so the
        // other characters of the sentence are replaced. The names must stay distinct after that.
        std::string name = param.param.name;
        for (char& ch : name) {
            // The cast matters: isalnum is undefined for a negative char.
            if (!isalnum(static_cast<unsigned char>(ch))) {
                ch = '_';
            }
        }
        return name;
    });

TEST_F(NodeTest, NestedConversionsAndBoundingBox) {
    Node* parent = Node::create();
    parent->setPosition(100, 100);
    parent->setScale(2);
    Node* child = Node::create();
    child->setPosition(10, 10);
    child->setContentSize(Size(20, 10));
    child->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    parent->addChild(child);
    // The AR variants measure from the anchor: 100 + 2 * 10 = 120. The plain variant measures from
    // the bottom-left corner, which is at (0, 5) in the parent and so at (100, 110) in the world.
    EXPECT_EQ(child->convertToWorldSpaceAR(Vec2::ZERO), Vec2(120, 120));
    EXPECT_EQ(child->convertToWorldSpace(Vec2::ZERO), Vec2(100, 110));
    EXPECT_TRUE(child->convertToNodeSpaceAR(Vec2(120, 120)).fuzzyEquals(Vec2::ZERO, 1e-4f));
    // The box is in the parent's space, so the parent's scale does not show. Doubling the child's
    // own scale grows it around the anchor at (10, 10), hence the origin (-10, 0).
    EXPECT_EQ(child->getBoundingBox(), Rect(0, 5, 20, 10));
    child->setScale(2);
    EXPECT_EQ(child->getBoundingBox(), Rect(-10, 0, 40, 20));
}

TEST_F(NodeTest, WorldPositionsFollowAncestorsAndNewParents) {
    Node* grandParent = Node::create();
    Node* parent = Node::create();
    Node* child = Node::create();
    grandParent->addChild(parent);
    parent->addChild(child);
    child->setPosition(1, 1);
    // Converting once before anything moves fills the cached transforms, so the later checks prove
    // that they are refreshed.
    EXPECT_EQ(child->convertToWorldSpace(Vec2::ZERO), Vec2(1, 1));
    EXPECT_EQ(child->convertToNodeSpace(Vec2(1, 1)), Vec2::ZERO);
    grandParent->setPosition(10, 0); // an ancestor moves: cached world transforms are stale
    EXPECT_EQ(child->convertToWorldSpace(Vec2::ZERO), Vec2(11, 1));
    EXPECT_EQ(child->convertToNodeSpace(Vec2(11, 1)), Vec2::ZERO);
    grandParent->setRotation(90);
    // Clockwise by 90 degrees, (1, 1) becomes (1, -1); the grandparent's position adds (10, 0).
    EXPECT_TRUE(child->convertToWorldSpace(Vec2::ZERO).fuzzyEquals(Vec2(11, -1), 1e-4f));
    Node* elsewhere = Node::create();
    elsewhere->setPosition(100, 100);
    // The raw pointer survives between the two parents because no mainLoop has yet let go of the
    // autoreleased child.
    child->removeFromParent();
    elsewhere->addChild(child);
    EXPECT_EQ(child->convertToWorldSpace(Vec2::ZERO), Vec2(101, 101));
}

TEST_F(NodeTest, OpacityAndColourCascadeWhenEnabled) {
    Node* parent = Node::create();
    Node* child = Node::create();
    Node* grandChild = Node::create();
    parent->addChild(child);
    child->addChild(grandChild);
    parent->setOpacity(128);
    parent->setColor(Color3B(255, 0, 128));
    EXPECT_EQ(child->getDisplayedOpacity(), 255); // cascading is off by default
    parent->setCascadeOpacityEnabled(true);
    parent->setCascadeColorEnabled(true);
    EXPECT_EQ(child->getDisplayedOpacity(), 128);
    EXPECT_EQ(child->getDisplayedColor(), Color3B(255, 0, 128));
    EXPECT_EQ(grandChild->getDisplayedOpacity(), 255); // the child does not cascade
    child->setCascadeOpacityEnabled(true);
    child->setOpacity(128);
    EXPECT_EQ(child->getOpacity(), 128);
    // Displayed opacity is the product of the levels: 128 * 128 / 255 is about 64. getOpacity
    // keeps the node's own value.
    EXPECT_EQ(child->getDisplayedOpacity(), 64);
    EXPECT_EQ(grandChild->getDisplayedOpacity(), 64);
    parent->setOpacity(255);
    EXPECT_EQ(grandChild->getDisplayedOpacity(), 128);
    Node* late = Node::create();
    child->addChild(late);
    // Joining a cascading parent takes effect at once, without a frame in between, and leaving it
    // restores the node's own 255.
    EXPECT_EQ(late->getDisplayedOpacity(), 128);
    child->removeChild(late);
    EXPECT_EQ(late->getDisplayedOpacity(), 255);
    parent->setCascadeOpacityEnabled(false);
    // With the parent's cascade off, the child shows its own 128 again.
    EXPECT_EQ(child->getDisplayedOpacity(), 128);
}

TEST_F(NodeTest, RemovingTwiceOrAStrangerIsHarmless) {
    Node* parent = Node::create();
    scene->addChild(parent);
    // Our own reference keeps the child readable after it has left its parent and mainLoop has
    // run.
    RefPtr<Node> child = Node::create();
    parent->addChild(child);
    child->removeFromParent();
    child->removeFromParent();
    parent->removeChild(child);
    parent->removeChild(nullptr);
    scene->removeChild(child); // not its child
    // Releases the reference left over from create, so that the count below shows just the RefPtr.
    Director::getInstance()->mainLoop(0.1f);
    EXPECT_EQ(child->getParent(), nullptr);
    EXPECT_EQ(parent->getChildrenCount(), 0u);
    EXPECT_EQ(child->getReferenceCount(), 1u); // only ours is left
}

TEST_F(NodeTest, BadAdditionsAreRefusedAndLogged) {
    vqtest::LogCapture log;
    Node* parent = Node::create();
    Node* child = Node::create();
    parent->addChild(child);
    // Each of these four calls must be refused without changing the tree: a child with a parent,
    // null, the node itself, and an ancestor.
    scene->addChild(child); // already has a parent
    parent->addChild(nullptr);
    parent->addChild(parent);
    child->addChild(parent); // would make a loop
    EXPECT_EQ(child->getParent(), parent);
    EXPECT_EQ(parent->getParent(), nullptr);
    EXPECT_EQ(parent->getChildrenCount(), 1u);
    // One log line for each refused call.
    EXPECT_EQ(log.count("Node::addChild"), 4);
}

TEST_F(NodeTest, RemovalWithCleanupStopsTheSubtreeAndWithoutKeepsItPaused) {
    for (bool cleanup : {true, false}) {
        SCOPED_TRACE(cleanup);
        // Held here because the parent is out of the tree while a frame runs, and is then added
        // again.
        RefPtr<Node> parent = Node::create();
        Node* child = Node::create();
        parent->addChild(child);
        scene->addChild(parent);
        int ticks = 0;
        child->runAction(MoveBy::create(1, Vec2(10, 0)));
        child->schedule([&](float) { ++ticks; }, 0, "tick");
        Director::getInstance()->mainLoop(0.1f);
        // An interval of 0 fires on each frame.
        EXPECT_EQ(ticks, 1);
        parent->removeFromParentAndCleanup(cleanup);
        EXPECT_FALSE(child->isRunning());
        // Cleanup drops the action and the timer for good; without it both stay registered but
        // stand still while the node is outside the scene.
        EXPECT_EQ(child->getNumberOfRunningActions(), cleanup ? 0u : 1u);
        EXPECT_EQ(child->isScheduled("tick"), !cleanup);
        Director::getInstance()->mainLoop(0.1f);
        EXPECT_EQ(ticks, 1);
        scene->addChild(parent);
        Director::getInstance()->mainLoop(0.1f);
        EXPECT_EQ(ticks, cleanup ? 1 : 2);
        // The move covers 10 points in a second, so each 0.1 step adds 1. With cleanup just the
        // first frame counts; without it the frame after the return counts too, and the one spent
        // outside does not.
        EXPECT_NEAR(child->getPositionX(), cleanup ? 1 : 2, 1e-4);
        // Takes the node out before ticks goes out of scope, as the timer refers to it.
        parent->removeFromParent();
    }
}

TEST_F(NodeTest, LifecycleCallsArriveOnceInOrder) {
    Journaled* parent = Journaled::create("p", &journal);
    parent->addChild(Journaled::create("c", &journal));
    scene->addChild(parent);
    // The whole subtree enters before the first finish call arrives.
    EXPECT_EQ(journal, (std::vector<std::string>{"c:enter", "p:enter", "c:finish", "p:finish"}));
    journal.clear();
    parent->removeFromParent();
    EXPECT_EQ(journal, (std::vector<std::string>{"p:exitStart", "c:exitStart", "p:exit", "c:exit"}));
}

TEST_F(NodeTest, PerNodeUpdateRunsWhileTheNodeRuns) {
    RefPtr<Journaled> node = Journaled::create("n", &journal);
    // Scheduled before the node is in a scene, so the update waits and the first frame leaves the
    // journal empty.
    node->scheduleUpdate();
    Director::getInstance()->mainLoop(0.1f);
    EXPECT_TRUE(journal.empty());
    scene->addChild(node);
    // Drops the enter and finish entries so that the update stands alone.
    journal.clear();
    Director::getInstance()->mainLoop(0.1f);
    EXPECT_EQ(journal, (std::vector<std::string>{"n:update"}));
    node->unscheduleUpdate();
    Director::getInstance()->mainLoop(0.1f);
    EXPECT_EQ(journal.size(), 1u);
}

TEST_F(NodeTest, UpdateThatRemovesItsOwnNodeReturnsSafely) {
    class Leaver : public Node {
    public:
        int* after = nullptr;
        void update(float) override {
            removeFromParent(); // the scene held the last reference
            ++*after;           // still a live object here
            setPosition(1, 1);
        }
    };
    int after = 0;
    auto* leaver = new Leaver();
    leaver->after = &after;
    scene->addChild(leaver);
    // new gives one reference and addChild a second; releasing ours makes the removal inside
    // update drop the last one.
    leaver->release(); // the scene's reference is the only one
    leaver->scheduleUpdate();
    Node* timed = Node::create();
    scene->addChild(timed);
    timed->schedule([timed, &after](float) {
        // The timer's callback removes the node that owns it, and it still uses its captures on
        // the next line, so both must last until it returns.
        timed->removeFromParent();
        after += timed->getChildrenCount() == 0 ? 10 : 0;
    }, 0, "leave");
    Director::getInstance()->mainLoop(0.1f);
    // A second frame shows that neither callback runs again: 1 from the update and 10 from the
    // timer make 11.
    Director::getInstance()->mainLoop(0.1f);
    EXPECT_EQ(after, 11);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(NodeTest, ScheduleOnceAndKeyedTimers) {
    Node* node = Node::create();
    scene->addChild(node);
    int once = 0, every = 0;
    node->scheduleOnce([&](float) { ++once; }, 0.25f, "once");
    node->schedule([&](float) { ++every; }, 0.1f, "every");
    // Ten steps of 0.05 make half a second: the 0.1 timer fires five times and the 0.25 one once,
    // after which it unschedules itself.
    for (int i = 0; i < 10; ++i) {
        Director::getInstance()->mainLoop(0.05f);
    }
    EXPECT_EQ(once, 1);
    EXPECT_EQ(every, 5);
    EXPECT_FALSE(node->isScheduled("once"));
    node->unschedule("every");
    // Long enough for one more firing, had the key not been removed.
    Director::getInstance()->mainLoop(0.1f);
    EXPECT_EQ(every, 5);
}

TEST_F(NodeTest, UserObjectIsRetainedWhileSet) {
    Node* node = Node::create();
    RefPtr<Node> object = Node::create();
    // Measured rather than assumed, since create may leave a reference pending in the autorelease
    // pool.
    const uint32_t before = object->getReferenceCount();
    node->setUserObject(object);
    EXPECT_EQ(object->getReferenceCount(), before + 1);
    node->setUserObject(nullptr);
    EXPECT_EQ(object->getReferenceCount(), before);
    int payload = 5;
    node->setUserData(&payload);
    EXPECT_EQ(node->getUserData(), &payload);
}

TEST_F(NodeTest, ChangesMarkTheSceneDirty) {
    Director* director = Director::getInstance();
    Node* node = Node::create();
    scene->addChild(node);
    // The order counts: "removal" needs the child added by the entry before it, and the check
    // after the loop relies on the position set by the first.
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"position", [&] { node->setPosition(1, 2); }},
        {"scale", [&] { node->setScale(2); }},
        {"rotation", [&] { node->setRotation(30); }},
        {"opacity", [&] { node->setOpacity(3); }},
        {"colour", [&] { node->setColor(Color3B::RED); }},
        {"visibility", [&] { node->setVisible(false); }},
        {"child", [&] { node->addChild(Node::create()); }},
        {"removal", [&] { node->removeAllChildren(); }},
        {"z-order", [&] { node->setLocalZOrder(4); }},
    };
    for (const auto& [name, change] : changes) {
        // Cleared before each change, so a flag raised by the previous one cannot hide a setter
        // that fails to raise it.
        director->clearSceneDirty();
        change();
        EXPECT_TRUE(director->isSceneDirty()) << name;
    }
    director->clearSceneDirty();
    node->setPosition(1, 2); // unchanged
    EXPECT_FALSE(director->isSceneDirty());
}

TEST_F(NodeTest, RemoveAllChildrenWhileAChildLeavesOnItsOwn) {
    // A child that removes a sibling as it exits must not upset the removal of all.
    class Grabby : public Node {
    public:
        Node* sibling = nullptr;
        void onExit() override {
            // The base exit runs first; the sibling then goes while the parent is still in the
            // middle of removeAllChildren.
            Node::onExit();
            if (sibling) {
                sibling->removeFromParent();
            }
        }
    };
    Node* parent = Node::create();
    scene->addChild(parent);
    auto* first = new Grabby();
    first->autorelease();
    Node* second = Node::create();
    // A plain pointer that is not retained: the sibling has to be alive when first exits.
    first->sibling = second;
    parent->addChild(first);
    parent->addChild(second);
    // A third child, so that removal has to carry on correctly past the one that vanished.
    parent->addChild(Node::create());
    parent->removeAllChildren();
    EXPECT_EQ(parent->getChildrenCount(), 0u);
}

} // namespace
