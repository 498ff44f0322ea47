// The extras over the title and the chapter select, from a fresh game and
// from a finished one (a common record with every ending, picture and track):
// the gallery's locked and open tiles and a picture shown whole, the music
// room playing and stopping and the screen's own music given back, the
// endings with their chapter, and the back key. Each screen is drawn to
// <build>/story-shots/ for a person to look at.

#include "SceneFlowFixture.h"
#include "story/StoryScreen.h"
#include "support/LogCapture.h"
#include "support/ScreenTexts.h"

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "foundation/GameLanguage.h"
#include "persistence/ExtrasRecord.h"
#include "scenes/ChapterScene.h"
#include "scenes/ExtrasCatalog.h"
#include "scenes/ExtrasLayer.h"
#include "scenes/TitleScene.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace {

using scenetest::SceneFlow;

// Opens the endings 191, 291, 292, 391, 392 and 491, which is where the "6 / 6" of the endings
// page comes from.
const std::map<int, int> kFinished = {{101, 9}, {102, 9}, {103, 9}, {191, 9}, {201, 9}, {202, 9}, {203, 9},
                                      {221, 9}, {222, 9}, {223, 9}, {291, 9}, {292, 9}, {301, 9}, {302, 9},
                                      {303, 9}, {391, 9}, {392, 9}, {401, 9}, {491, 9}};

// Runs the extras on real scenes with a screen that can take pictures. A test opens the layer with
// its button, walks through the tabs by node name, and reads what is shown through the static
// helpers.
class ExtrasFlow : public SceneFlow {
protected:
    void SetUp() override {
        SceneFlow::SetUp();
        // Has to be in place before a scene starts its music, or that track would not be noted as
        // heard.
        ExtrasRecord::listen();
        // After the fixture's reset of the director, which would let go of it.
        screen.emplace();
    }
    void TearDown() override {
        // The listener is static and would outlive this test, so it is taken off before the
        // fixture is torn down.
        AudioManager::setMusicStartedListener(nullptr);
        // Released before the fixture's own TearDown, the reverse of the order in SetUp.
        screen.reset();
        SceneFlow::TearDown();
    }
    // Null once the extras are closed, which is how the tests check for closing.
    static vq::Node* extras(vq::Node* scene) { return scene->getChildByName(ExtrasLayer::LAYER_NAME); }
    static vq::Node* named(vq::Node* under, const std::string& name) { return vq::ui::seekNodeByName(under, name); }
    static std::string text(vq::Node* under, const std::string& name) {
        auto* label = vq::ui::seekByName<vq::ui::Text>(under, name);
        // A text no label has, so a missing label is not mistaken for an empty one.
        return label ? label->getString() : "(none)";
    }
    static bool enabled(vq::Node* under, const std::string& name) {
        auto* widget = vq::ui::seekByName<vq::ui::Widget>(under, name);
        // Also false when the widget does not exist. A locked tile is therefore checked together
        // with its text, which does tell the two apart.
        return widget && widget->isEnabled();
    }
    void shoot(const std::string& name) {
        // Draws one frame first, so the picture shows the result of the last tap.
        frame();
        screen->shoot(name);
    }
    // The chapter select of a game with every ending, picture and track.
    ChapterScene* finishedChapterSelect() {
        prepareSaves([&](SaveCommonData& common, SaveData& slot) {
            common.ChapterUnlockedList = kFinished;
            // Takes the ids from the catalog itself, so the record follows the asset file. The
            // totals written out in the tests do not.
            for (const ExtrasCatalog::Entry& picture : catalog.pictures) {
                common.SeenPictureList.insert(picture.id);
            }
            for (const ExtrasCatalog::Entry& track : catalog.tracks) {
                common.HeardTrackList.insert(track.id);
            }
            slot.setEndSceneType(SaveData::SCENE_CHAPTER);
        });
        launch();
        run(ChapterScene::createScene());
        frames(0.5f);
        return runningLayer<ChapterScene>(ChapterScene::LAYER_NAME);
    }

    // Optional because it can only be made during SetUp, once the fixture has reset the director.
    std::optional<storytest::StoryScreen> screen;
    // Read from the assets folder when the fixture is constructed, before any game is launched, so
    // the tests can fill a save from it.
    const ExtrasCatalog catalog = ExtrasCatalog::load(std::string(VELQUOR_ASSETS_DIR) + "/" + ExtrasCatalog::FILE);
};

TEST_F(ExtrasFlow, FromTheTitleOfAFreshGameOnlyTheTitleMusicIsThere) {
    ASSERT_TRUE(screen->ready());
    launch();
    run(TitleScene::createScene());
    frames(0.5f);
    auto* title = runningLayer<TitleScene>(TitleScene::LAYER_NAME);
    ASSERT_NE(title, nullptr);
    shoot("extras_title.png");
    tap(named(title->getMainNode(), "ButtonExtras"));
    frame();
    vq::Node* layer = extras(title);
    ASSERT_NE(layer, nullptr);
    EXPECT_FALSE(title->getIsStarted()) << "the tap on the extras started the game";

    // The texts "0 / 6" and "6 / 6" and the picture indexes in these tests rest on this number.
    ASSERT_EQ(catalog.pictures.size(), 6u);
    for (size_t i = 0; i < catalog.pictures.size(); ++i) {
        EXPECT_FALSE(enabled(layer, "TilePicture" + std::to_string(i))) << i;
        EXPECT_EQ(text(layer, "TextPicture" + std::to_string(i)), "？？？");
    }
    EXPECT_EQ(text(layer, "TextGalleryCount"), "0 / 6");
    shoot("extras_gallery_fresh.png");
    // A tap on the cover or a locked tile reaches neither the title nor a picture.
    tap(vq::Vec2(320, 40));
    tap(named(layer, "TilePicture0"));
    frame();
    EXPECT_FALSE(title->getIsStarted());
    EXPECT_EQ(named(layer, ExtrasLayer::PICTURE_VIEW), nullptr);

    tap(named(layer, "ButtonTabMusic"));
    frame();
    // The title's music has been playing since the scene came up, so the first track counts as
    // heard even in a fresh game. The loop below starts at 1 for that reason.
    EXPECT_TRUE(enabled(layer, "ButtonTrack0"));
    EXPECT_EQ(catalog.tracks[0].id, "title");
    for (size_t i = 1; i < catalog.tracks.size(); ++i) {
        EXPECT_FALSE(enabled(layer, "ButtonTrack" + std::to_string(i))) << catalog.tracks[i].id;
    }
    shoot("extras_music_fresh.png");

    tap(named(layer, "ButtonTabEndings"));
    frame();
    EXPECT_EQ(text(layer, "TextEnding0"), "？？？");
    EXPECT_EQ(text(layer, "TextEndingCount"), "0 / 6");
    shoot("extras_endings_fresh.png");

    pressBack();
    frame();
    // One press closes the extras, and the next check makes sure the same press did not reach the
    // title.
    EXPECT_EQ(extras(title), nullptr);
    EXPECT_EQ(title->getChildByName(DialogManager::DIALOG_LAYER), nullptr) << "the back key asked to quit too";
    EXPECT_EQ(AudioManager::getInstance()->getBgmName(), "title");
}

TEST_F(ExtrasFlow, FromTheChapterSelectOfAFinishedGameEverythingIsThere) {
    ASSERT_TRUE(screen->ready());
    ChapterScene* chapter = finishedChapterSelect();
    ASSERT_NE(chapter, nullptr);
    screen->shoot("extras_chapter_menu.png");
    tap(named(chapter->getMainNode(), "ButtonExtras"));
    frame();
    vq::Node* layer = extras(chapter);
    ASSERT_NE(layer, nullptr);

    EXPECT_EQ(text(layer, "TextGalleryCount"), "6 / 6");
    EXPECT_EQ(text(layer, "TextPicture3"), catalog.pictures[3].name);
    shoot("extras_gallery_finished.png");
    tap(named(layer, "TilePicture3"));
    frame();
    vq::Node* view = named(layer, ExtrasLayer::PICTURE_VIEW);
    ASSERT_NE(view, nullptr);
    // Looked up under the picture view and not under the layer, so the tile's own label cannot
    // answer for it.
    EXPECT_EQ(text(view, "TextPictureName"), catalog.pictures[3].name);
    shoot("extras_picture_whole.png");
    tap(vq::Vec2(320, 568));
    frame();
    EXPECT_EQ(named(layer, ExtrasLayer::PICTURE_VIEW), nullptr) << "a tap does not close the picture";
    // The back key closes the picture first, and only the picture.
    tap(named(layer, "TilePicture0"));
    frame();
    ASSERT_NE(named(layer, ExtrasLayer::PICTURE_VIEW), nullptr);
    pressBack();
    frame();
    EXPECT_EQ(named(layer, ExtrasLayer::PICTURE_VIEW), nullptr);
    // The very same layer, so the press closed the picture without closing or rebuilding the
    // extras.
    ASSERT_EQ(extras(chapter), layer);

    tap(named(layer, "ButtonTabMusic"));
    frame();
    tap(named(layer, "ButtonTrack4"));
    frame();
    AudioManager* audio = AudioManager::getInstance();
    EXPECT_EQ(audio->getBgmName(), catalog.tracks[4].id);
    EXPECT_TRUE(audio->isPlayingBgm());
    EXPECT_EQ(text(layer, "TextNowPlaying"), catalog.tracks[4].name);
    shoot("extras_music_finished.png");
    tap(named(layer, "ButtonStop"));
    frame();
    EXPECT_FALSE(audio->isPlayingBgm());
    EXPECT_EQ(text(layer, "TextNowPlaying"), "停止中");
    // Starts another track after the stop, so the extras are closed with foreign music playing and
    // the check for chapter_select below means something.
    tap(named(layer, "ButtonTrack8"));
    frame();
    EXPECT_EQ(audio->getBgmName(), catalog.tracks[8].id);

    tap(named(layer, "ButtonTabEndings"));
    frame();
    EXPECT_EQ(text(layer, "TextEndingCount"), "6 / 6");
    EXPECT_EQ(text(layer, "TextEnding0"), "END1-1");
    EXPECT_EQ(text(layer, "TextEndingChapter0"), "第1章　はじめての締め切り");
    // The last of the six: chapters 1 to 3 give 191, 291, 292, 391 and 392 at positions 0 to 4,
    // and 491 follows at 5.
    EXPECT_EQ(text(layer, "TextEnding5"), "END4-1");
    shoot("extras_endings_finished.png");

    tap(named(layer, "ButtonClose"));
    frame();
    EXPECT_EQ(extras(chapter), nullptr);
    EXPECT_EQ(audio->getBgmName(), "chapter_select");
    // The name alone could be right with the music stopped, so it is also checked to be playing.
    EXPECT_TRUE(audio->isPlayingBgm());
}

// The English game's extras, every page with everything in it and a picture
// shown whole: no text is left in Japanese.
TEST_F(ExtrasFlow, InEnglishNoPageIsLeftInJapanese) {
    ChapterScene* chapter = finishedChapterSelect();
    ASSERT_NE(chapter, nullptr);
    // Switched after the chapter select is built and before the extras open, so the layer is made
    // in English. Only that layer is searched below, not the scene behind it.
    GameLanguage::apply("en");
    tap(named(chapter->getMainNode(), "ButtonExtras"));
    frame();
    vq::Node* layer = extras(chapter);
    ASSERT_NE(layer, nullptr);
    // The steps depend on their order, as each starts from the page the one before it left open.
    const std::vector<std::pair<const char*, std::function<void()>>> pages = {
        {"gallery", [] {}},
        {"picture", [&] { tap(named(layer, "TilePicture0")); }},
        {"music", [&] {
             // Closes the picture the previous step opened, which would otherwise lie over the
             // tabs.
             pressBack();
             tap(named(layer, "ButtonTabMusic"));
         }},
        {"music stopped", [&] { tap(named(layer, "ButtonStop")); }},
        {"endings", [&] { tap(named(layer, "ButtonTabEndings")); }},
    };
    for (const auto& [page, open] : pages) {
        SCOPED_TRACE(page);
        open();
        // The texts are collected after a frame, when the page just opened is in place.
        frame();
        for (const vqtest::ShownText& shown : vqtest::shownTexts(layer)) {
            EXPECT_FALSE(vqtest::hasJapanese(shown.text)) << shown.name << ": " << shown.text;
        }
    }
    shoot("extras_endings_english.png");
    // The language holds for the whole program, so it is put back for the tests that follow.
    GameLanguage::apply("ja");
}

// The extras catalog names only what the game has: every picture a file of
// the pictures, every track a music of the audio list.
TEST_F(ExtrasFlow, TheCatalogNamesPicturesAndMusicTheGameHas) {
    launch();
    // An empty catalog would let the loop below pass without looking at anything.
    ASSERT_FALSE(catalog.pictures.empty());
    for (const ExtrasCatalog::Entry& picture : catalog.pictures) {
        EXPECT_TRUE(std::filesystem::exists(std::string(VELQUOR_ASSETS_DIR) + "/images/pictures/" + picture.id))
            << picture.id;
    }
    const auto& music = AudioManager::getInstance()->getBgmTable();
    ASSERT_FALSE(catalog.tracks.empty());
    for (const ExtrasCatalog::Entry& track : catalog.tracks) {
        EXPECT_EQ(music.count(track.id), 1u) << track.id;
    }
}

// Of four picture entries two survive. The one without a file and the bare 7 are dropped, while
// the one without a name is kept under its file name, "b.png". A "Tracks" that is no list costs
// the tracks only.
TEST(ExtrasCatalog, LeavesOutWhatItCannotShowAndSaysSo) {
    vqtest::LogCapture log;
    const ExtrasCatalog catalog = ExtrasCatalog::parse(
        R"({"Pictures": [{"File": "a.png", "Name": "エー"}, {"Name": "no file"}, {"File": "b.png"}, 7],
            "Tracks": "not a list"})",
        "extras.json");
    ASSERT_EQ(catalog.pictures.size(), 2u);
    EXPECT_EQ(catalog.pictures[0].name, "エー");
    EXPECT_EQ(catalog.pictures[1].name, "b.png");
    EXPECT_TRUE(catalog.tracks.empty());
    EXPECT_TRUE(log.contains("extras.json Pictures[1] has no \"File\""));
    // The number is the place in the file's own list, so the entry that ends up second in the
    // result is reported as Pictures[2].
    EXPECT_TRUE(log.contains("extras.json Pictures[2] has no \"Name\""));
    // Text that is not valid JSON gives an empty catalog and a message, so a caller gets something
    // it can walk through.
    EXPECT_TRUE(ExtrasCatalog::parse("{", "broken.json").pictures.empty());
    EXPECT_TRUE(log.contains("broken.json cannot be read"));
}

} // namespace
