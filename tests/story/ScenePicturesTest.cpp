// The story's preparation names the pictures its script will show (the
// opening background, backgrounds, figures and event pictures), each once,
// and in a page decodes them before the story is on screen, within the
// preload budget.

#include "TypewriterFixture.h"

#include "engine/render/TextureCache.h"
#include "story/SceneData.h"
#include "story/ScenePictures.h"

namespace {

using typewritertest::StoryTest;

class ScenePicturesTest : public StoryTest {};

TEST_F(ScenePicturesTest, TheScriptsPicturesAreNamedOnceInTheirOrder) {
    vq::RefPtr<SceneData> script(SceneData::createWithText(
        R"({"SceneNo": 990, "InitBg": "office_day.png", "Events": [
            {"Command": "bgset", "Args": ["station_morning.png"]},
            {"Command": "charset", "Args": ["2", "12", "0.4", "true,0,0,1"]},
            {"Command": "bgset", "Args": ["office_day.png"]},
            {"Command": "charset", "Args": ["2", "12", "", "true,0,0,1"]},
            {"Command": "charset", "Args": ["77", "1", "", ""]},
            {"Command": "picset", "Args": ["memo", "ev_demo_day.png", "0", "0,0,1"]},
            {"Command": "bgset", "Args": []}]})",
        "fixture"));
    ASSERT_TRUE(script);
    EXPECT_EQ(ScenePictures::namedPictures(script->getInitBg(), script->getEvents()),
              (std::vector<std::string>{"bg/office_day.png", "bg/station_morning.png",
                                        "characters/char02/char02_12.png", "pictures/ev_demo_day.png"}));
}

TEST_F(ScenePicturesTest, PreloadStopsAtTheBudgetAndSkipsWhatItCannotSize) {
    const std::vector<std::string> pictures{"bg/office_day.png", "bg/no_such.png", "bg/station_morning.png"};
    const size_t one = ScenePictures::decodedBytes("bg/office_day.png");
    ASSERT_EQ(one, size_t{640} * 1136 * 4);
    EXPECT_EQ(ScenePictures::decodedBytes("bg/no_such.png"), 0u);
    EXPECT_EQ(ScenePictures::preload(pictures, one + 1), (std::vector<std::string>{"bg/office_day.png"}));
    EXPECT_NE(vq::TextureCache::getInstance()->getTextureForKey("bg/office_day.png"), nullptr);
    EXPECT_EQ(vq::TextureCache::getInstance()->getTextureForKey("bg/station_morning.png"), nullptr);
}

TEST_F(ScenePicturesTest, TheDesktopsPreparationLeavesThePicturesToTheirFirstShow) {
    // A test's preparation runs on the main thread outside background work,
    // as a desktop's frame-counted run sees it: nothing is decoded ahead.
    EXPECT_FALSE(ScenePictures::preloadsHere());
    start({{"talkwin", {"true", "0", "0", "false"}},
           {"talk", {"", "まだ", "-", "0"}},
           {"bgset", {"station_morning.png"}}});
    EXPECT_EQ(vq::TextureCache::getInstance()->getTextureForKey("bg/station_morning.png"), nullptr);
}

} // namespace
