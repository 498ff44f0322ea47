/*
 * Tests how sprite sheets are loaded, looked up by frame name, drawn, refused and removed. Sheets
 * come from the fixtures or are put together as property lists by two helpers and written to a
 * temporary folder. Drawing tests make a sprite from a frame name, draw it on the 64 x 64
 * offscreen frame and check single pixels. The frame and texture caches are shared by the whole
 * program, so the tests rely on the inherited teardown to empty them.
 */
#include "RenderTestSupport.h"

#include "engine/render/Texture2D.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scheduler.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <thread>

using namespace vq;
using vqtest::colorNear;
using vqtest::renderFixture;

namespace {

class SpriteFrameTest : public vqtest::OffscreenTest {};

const Color4B kRed(255, 0, 0, 255), kBlue(0, 0, 255, 255);

// The text goes in as it stands, without escaping, so callers pass finished XML. An empty
// framesBody gives a sheet with no frames key at all.
std::string sheetDocument(const std::string& framesBody, const std::string& metadata = "") {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>" + framesBody + metadata +
           "</dict></plist>";
}

// The frame's name is fixed, and the accepted sheet at the end of the malformed cases is looked up
// by it.
std::string oneFrame(const std::string& entry) {
    return "<key>frames</key><dict><key>a.png</key><dict>" + entry + "</dict></dict>";
}

} // namespace

TEST_F(SpriteFrameTest, SheetFrameDrawsItsOwnPartOfThePicture) {
    SpriteFrameCache* frames = SpriteFrameCache::getInstance();
    ASSERT_TRUE(frames->addSpriteFramesWithFile(renderFixture("sheet.plist")));
    EXPECT_TRUE(frames->isSpriteFramesWithFileLoaded(renderFixture("sheet.plist")));
    SpriteFrame* right = frames->getSpriteFrameByName("sheet/right.png");
    ASSERT_NE(right, nullptr);
    EXPECT_EQ(right->getRect(), Rect(4, 0, 4, 4));

    struct Case {
        std::string frame;
        Color4B expected;
    };
    for (const Case& c : {Case{"sheet/left.png", kRed}, Case{"sheet/right.png", kBlue}}) {
        RefPtr<Node> root = Node::create();
        Sprite* sprite = Sprite::createWithSpriteFrameName(c.frame);
        sprite->setAnchorPoint(Vec2::ZERO);
        // 4 x 4 at 16 times fills the whole 64 x 64 frame.
        sprite->setScale(16);
        root->addChild(sprite);
        const Image frame = draw(root);
        // Every pixel of the 64 x 64 frame shows the one colour: no bleeding from the neighbour frame.
        EXPECT_TRUE(colorNear(at(frame, 1, 1), c.expected, 0)) << c.frame;
        // Points 1 and 63 lie beside the picture's edges, where filtering would mix in the
        // neighbour's colour; a tolerance of 0 fails on the slightest trace of it.
        EXPECT_TRUE(colorNear(at(frame, 63, 63), c.expected, 0)) << c.frame;
        EXPECT_TRUE(colorNear(at(frame, 32, 32), c.expected, 0)) << c.frame;
    }
    // The sheet and its picture share one texture.
    EXPECT_EQ(frames->getSpriteFrameByName("sheet/left.png")->getTexture(), right->getTexture());
}

TEST_F(SpriteFrameTest, TrimmedFrameSitsAtItsOffsetInsideTheUntrimmedSize) {
    ASSERT_TRUE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile(renderFixture("sheet.plist")));
    RefPtr<Node> root = Node::create();
    Sprite* sprite = Sprite::createWithSpriteFrameName("sheet/right_trimmed.png");
    EXPECT_EQ(sprite->getContentSize(), Size(10, 4));
    sprite->setAnchorPoint(Vec2::ZERO);
    sprite->setScale(4); // 40 x 16; the 4 x 4 piece covers x 5..9 of 10, i.e. 20..36 drawn
    root->addChild(sprite);
    Image frame = draw(root);
    // In untrimmed units the three points are x 2.5, 7.5 and 9.5: before the piece, inside it and
    // past its end, all at half height.
    EXPECT_TRUE(colorNear(at(frame, 10, 8), Color4B::BLACK));
    EXPECT_TRUE(colorNear(at(frame, 30, 8), kBlue));
    EXPECT_TRUE(colorNear(at(frame, 38, 8), Color4B::BLACK));
    // Flipped, the piece mirrors inside the untrimmed size: 4..20.
    sprite->setFlippedX(true);
    frame = draw(root);
    // Mirrored in a width of 10, the piece at 5..9 moves to 1..5, so the first two points swap
    // colours.
    EXPECT_TRUE(colorNear(at(frame, 10, 8), kBlue));
    EXPECT_TRUE(colorNear(at(frame, 30, 8), Color4B::BLACK));
}

TEST_F(SpriteFrameTest, NameOfAPictureFileThatIsInNoSheetLoadsTheFile) {
    const std::string name = renderFixture("quad.png");
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->getRect(), Rect(0, 0, 4, 4));
    // The second lookup returns the same object, so the frame made from the file was kept under
    // the file's name.
    EXPECT_EQ(SpriteFrameCache::getInstance()->getSpriteFrameByName(name), frame);
    Sprite* sprite = Sprite::createWithSpriteFrameName(name);
    EXPECT_EQ(sprite->getContentSize(), Size(4, 4));
}

TEST_F(SpriteFrameTest, MalformedSheetsAreRefusedWhole) {
    vqtest::TempDir dir;
    // The sheets' picture sits beside them.
    {
        Image picture;
        ASSERT_TRUE(picture.initWithImageFile(renderFixture("sheet.png")));
        ASSERT_TRUE(picture.saveToFile(dir.path() + "sheet.png"));
    }
    const std::string meta = "<key>metadata</key><dict><key>textureFileName</key><string>sheet.png</string></dict>";
    const std::string good = "<key>frame</key><string>{{0,0},{4,4}}</string>";
    struct Case {
        std::string name;
        std::string document;
        std::string logged;
    };
    // Each sheet has one fault, paired with a piece of the message it must log. A value of the
    // wrong type is reported like a missing one: frames as an array, or a frame rectangle as a
    // number. In the outside case, x 6 plus width 4 ends at 10, past the picture's right edge; in
    // the smallsource case, 2 x 2 cannot hold the 4 x 4 piece.
    const Case cases[] = {
        {"notxml", "this is not a property list", "not a property list"},
        {"noframes", sheetDocument("", meta), "no \"frames\""},
        {"framesarray", sheetDocument("<key>frames</key><array/>", meta), "no \"frames\""},
        {"norect", sheetDocument(oneFrame("<key>offset</key><string>{0,0}</string>"), meta), "needs \"frame\""},
        {"badrect", sheetDocument(oneFrame("<key>frame</key><string>{{0,0},{4}}</string>"), meta), "needs \"frame\""},
        {"rectnumber", sheetDocument(oneFrame("<key>frame</key><integer>4</integer>"), meta), "needs \"frame\""},
        {"outside", sheetDocument(oneFrame("<key>frame</key><string>{{6,0},{4,4}}</string>"), meta), "outside"},
        {"rotated", sheetDocument(oneFrame(good + "<key>rotated</key><true/>"), meta), "rotated"},
        {"badoffset", sheetDocument(oneFrame(good + "<key>offset</key><string>{1,x}</string>"), meta), "offset"},
        {"smallsource", sheetDocument(oneFrame(good + "<key>sourceSize</key><string>{2,2}</string>"), meta),
         "sourceSize"},
        {"nopicture",
         sheetDocument(oneFrame(good),
                       "<key>metadata</key><dict><key>textureFileName</key><string>gone.png</string></dict>"),
         "is not found"},
    };
    SpriteFrameCache* frames = SpriteFrameCache::getInstance();
    for (const Case& c : cases) {
        // A new capture for each case, so a message logged by an earlier sheet cannot satisfy a
        // later check.
        vqtest::LogCapture logs;
        const std::string path = dir.write(c.name + ".plist", c.document);
        EXPECT_FALSE(frames->addSpriteFramesWithFile(path)) << c.name;
        EXPECT_FALSE(frames->isSpriteFramesWithFileLoaded(path)) << c.name;
        EXPECT_TRUE(logs.contains(c.logged)) << c.name << ": " << (logs.lines().empty() ? "" : logs.lines().back());
        // The count covers the whole cache, so it also shows that no earlier case left a frame
        // behind. This works because the accepted sheet is loaded only after the loop.
        EXPECT_EQ(frames->getSpriteFrameCount(), 0u) << c.name;
    }
    // The same frame, well formed, is accepted (so the cases above fail for their own reason).
    EXPECT_TRUE(frames->addSpriteFramesWithFile(dir.write("good.plist", sheetDocument(oneFrame(good), meta))));
    EXPECT_NE(frames->findSpriteFrame("a.png"), nullptr);

    vqtest::LogCapture logs;
    EXPECT_FALSE(frames->addSpriteFramesWithFile("images/none.plist"));
    EXPECT_TRUE(logs.contains("sprite sheet images/none.plist is not found."));
}

TEST_F(SpriteFrameTest, RemovingASheetRemovesOnlyItsFrames) {
    SpriteFrameCache* frames = SpriteFrameCache::getInstance();
    const std::string sheet = renderFixture("sheet.plist");
    ASSERT_TRUE(frames->addSpriteFramesWithFile(sheet));
    Texture2D* texture = frames->findSpriteFrame("sheet/left.png")->getTexture();
    // This frame uses the sheet's own texture but was added by hand, so removal has to go by where
    // a frame came from and not by its texture.
    frames->addSpriteFrame(SpriteFrame::createWithTexture(texture, Rect(0, 0, 1, 1)), "own.png");
    // Taken before the removal as a counted reference, so the frame outlives its entry in the
    // cache.
    RefPtr<SpriteFrame> held = frames->findSpriteFrame("sheet/right.png");

    frames->removeSpriteFramesFromFile(sheet);
    EXPECT_EQ(frames->findSpriteFrame("sheet/left.png"), nullptr);
    EXPECT_EQ(frames->findSpriteFrame("sheet/right.png"), nullptr);
    EXPECT_NE(frames->findSpriteFrame("own.png"), nullptr);
    EXPECT_FALSE(frames->isSpriteFramesWithFileLoaded(sheet));
    EXPECT_EQ(held->getRect(), Rect(4, 0, 4, 4)); // a holder keeps its frame

    // Added again, the sheet is read again.
    ASSERT_TRUE(frames->addSpriteFramesWithFile(sheet));
    // Shows that removal also cleared the record of the sheet being loaded, as the second call
    // brought the frames back.
    EXPECT_NE(frames->findSpriteFrame("sheet/left.png"), nullptr);
}

TEST_F(SpriteFrameTest, SheetPreloadedOnAnotherThreadIsReadyBeforeWhatTheThreadQueuesNext) {
    SpriteFrameCache* frames = SpriteFrameCache::getInstance();
    Scheduler* scheduler = Director::getInstance()->getScheduler();
    bool framesReadyAtCompletion = false;
    // Plain bools are enough: added is written by the loader and read after the join, and
    // framesReadyAtCompletion is written by the queued function, which runs on this thread.
    bool added = false;
    std::thread loader([&] {
        added = frames->addSpriteFramesWithFile(renderFixture("sheet.plist"));
        // What the loading scene does after its preparation: post the completion.
        scheduler->runOnMainThread([&] { framesReadyAtCompletion = frames->findSpriteFrame("sheet/right.png") != nullptr; });
    });
    loader.join();
    EXPECT_TRUE(added);
    // The call on the loader thread has returned true, yet its frames are not visible until this
    // thread runs the queue.
    EXPECT_EQ(frames->findSpriteFrame("sheet/right.png"), nullptr);
    scheduler->runMainThreadFunctions();
    // The frames were queued before the completion and the queue keeps the order of posting, so a
    // single drain is enough for the completion to find them.
    EXPECT_TRUE(framesReadyAtCompletion);
    SpriteFrame* right = frames->findSpriteFrame("sheet/right.png");
    ASSERT_NE(right, nullptr);
    // The sheet's picture is cached under its own path, and the frame uses that same texture, not
    // a second copy.
    EXPECT_EQ(right->getTexture(), TextureCache::getInstance()->getTextureForKey(renderFixture("sheet.png")));
}
