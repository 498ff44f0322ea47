// What the extras show, as the common save keeps it: the pictures seen, the
// music heard and the text size round-trip; a save from before them reads as
// nothing seen at the medium size; hostile names are left out; and the music
// that starts is noted once the record listens.
#include "SaveTestSupport.h"

#include "engine/audio/AudioSystem.h"
#include "persistence/ExtrasRecord.h"
#include "services/AudioManager.h"

#include <string>

using savetest::SaveTest;

namespace {

// Follows seen pictures, heard tracks and the text size through the common save: by a real file,
// by dictionaries altered by hand, and by music that is actually started. The altered dictionaries
// come from buildCommonDictionary, so they differ from a good save only in the keys under test,
// and applyCommonDictionary answers whether they went in without repair. ExtrasRecord notes into
// the common record that SaveManager holds, which is why each test sets one first. The managers
// are shared by the whole process, so tests drop or restore what they changed.
class ExtrasSave : public SaveTest {};

TEST_F(ExtrasSave, SeenAndHeardRoundTripAndAnOlderSaveHasNothing) {
    SaveManager* saves = SaveManager::getInstance();
    saves->setSaveCommonData(SaveCommonData::create());
    ExtrasRecord::notePicture("ev_promise.png");
    ExtrasRecord::notePicture("ev_release.png");
    // An empty name must leave no entry: two pictures are expected back, not three.
    ExtrasRecord::notePicture("");
    ExtrasRecord::noteTrack("story_night");
    saves->getSaveCommonData()->PlayOptionList.textSize = PlayOptions::TEXT_SIZE_LARGE;
    ASSERT_TRUE(saves->writeCommonData());

    // Drops the record in memory, so what is compared below can only come from the file.
    SaveManager::deleteInstance();
    ASSERT_TRUE(SaveManager::getInstance()->readCommonData());
    const SaveCommonData* back = SaveManager::getInstance()->getSaveCommonData();
    EXPECT_EQ(back->SeenPictureList, (std::set<std::string>{"ev_promise.png", "ev_release.png"}));
    EXPECT_EQ(back->HeardTrackList, (std::set<std::string>{"story_night"}));
    EXPECT_EQ(back->PlayOptionList.textSize, PlayOptions::TEXT_SIZE_LARGE);

    vq::ValueMap old = SaveManager::getInstance()->buildCommonDictionary(0);
    for (const char* key : {"SeenPictureList", "HeardTrackList", "ConfigTextSize"}) {
        old.erase(key);
    }
    // A fresh record is needed here: the one just read holds the pictures and the large size, and
    // missing keys might leave those standing.
    SaveManager::deleteInstance();
    SaveManager::getInstance()->setSaveCommonData(SaveCommonData::create());
    // Missing keys are no repair, so the answer is true.
    EXPECT_TRUE(SaveManager::getInstance()->applyCommonDictionary(old));
    const SaveCommonData* fresh = SaveManager::getInstance()->getSaveCommonData();
    EXPECT_TRUE(fresh->SeenPictureList.empty());
    EXPECT_TRUE(fresh->HeardTrackList.empty());
    EXPECT_EQ(fresh->PlayOptionList.textSize, PlayOptions::TEXT_SIZE_MEDIUM);
}

TEST_F(ExtrasSave, HostileNamesAndSizesAreLeftOutWithALogLine) {
    SaveManager* saves = SaveManager::getInstance();
    saves->setSaveCommonData(SaveCommonData::create());
    vq::ValueMap dict = saves->buildCommonDictionary(0);
    vq::ValueMap many;
    // Well past the 1024 names that the record is expected to keep.
    for (int i = 0; i < 3000; ++i) {
        many.emplace("track" + std::to_string(i), vq::Value(true));
    }
    // Only the first entry is valid. The others have a false value, a text in place of a bool, and
    // a name of 300 characters.
    dict["SeenPictureList"] = vq::Value(vq::ValueMap{{"ev_promise.png", vq::Value(true)},
                                                     {"ev_release.png", vq::Value(false)},
                                                     {"ev_demo_day.png", vq::Value("yes")},
                                                     {std::string(300, 'x'), vq::Value(true)}});
    dict["HeardTrackList"] = vq::Value(std::move(many));
    // Too large a size ends at the largest one, not at the medium size that a missing key gives.
    dict["ConfigTextSize"] = vq::Value(7);
    vqtest::LogCapture log;
    // False: the record needed repairs, so the file on disk is kept as it was.
    EXPECT_FALSE(saves->applyCommonDictionary(dict));
    const SaveCommonData* record = saves->getSaveCommonData();
    EXPECT_EQ(record->SeenPictureList, (std::set<std::string>{"ev_promise.png"}));
    EXPECT_EQ(record->HeardTrackList.size(), 1024u);
    EXPECT_EQ(record->PlayOptionList.textSize, PlayOptions::TEXT_SIZE_LARGE);
    EXPECT_TRUE(log.contains("is no picture or track name"));
    EXPECT_TRUE(log.contains("HeardTrackList"));

    // A list of the wrong kind is not read, and a later valid save still is.
    dict["SeenPictureList"] = vq::Value("ev_promise.png");
    EXPECT_FALSE(saves->applyCommonDictionary(dict));
    // The pointer was taken before both calls, so this relies on the record being filled in place.
    // The unreadable list leaves the earlier one standing instead of emptying it.
    EXPECT_EQ(record->SeenPictureList, (std::set<std::string>{"ev_promise.png"}));
}

TEST_F(ExtrasSave, MusicThatStartsIsHeardOnceTheRecordListens) {
    // The audio system is started before AudioManager is first asked for, and shut down only after
    // that manager is deleted.
    vq::AudioSystem::startNull();
    vq::FileUtils* files = vq::FileUtils::getInstance();
    // The resource root is shared by the process, so it is kept here and put back at the end.
    const std::string previousRoot = files->getDefaultResourceRootPath();
    files->setDefaultResourceRootPath(VELQUOR_ASSETS_DIR);
    SaveManager::getInstance()->setSaveCommonData(SaveCommonData::create());
    AudioManager* audio = AudioManager::getInstance();
    ASSERT_TRUE(audio->readAudioListFile("data/audio.json"));
    audio->playBgm("title", 0, true);
    const SaveCommonData* record = SaveManager::getInstance()->getSaveCommonData();
    EXPECT_TRUE(record->HeardTrackList.empty()) << "noted before anyone listened";

    ExtrasRecord::listen();
    audio->playBgm("story_warm", 0, true);
    // A name that is not in the audio list starts nothing, and so must not be noted as heard.
    audio->playBgm("no_such_music", 0, true);
    EXPECT_EQ(record->HeardTrackList, (std::set<std::string>{"story_warm"}));
    // Clearing the listener stops the noting at once, as the next track shows. It is set on the
    // class, not on the instance, so deleting the manager is not relied on to clear it.
    AudioManager::setMusicStartedListener(nullptr);
    audio->playBgm("story_night", 0, true);
    EXPECT_EQ(record->HeardTrackList.count("story_night"), 0u);
    AudioManager::deleteInstance();
    vq::AudioSystem::shutdown();
    files->setDefaultResourceRootPath(previousRoot);
}

} // namespace
