// A process that saves in a loop is killed at random moments; every time,
// both archives must read back whole, from one generation or a later one.
#include "SaveTestSupport.h"

#include <unistd.h>

#include <cstdlib>

using savetest::SaveTest;
using savetest::addMembers;

namespace {

// Restarts a saving loop in a child process, kills it at random moments, and reads both archives
// back in the parent after each kill. The values checked in a record are computed from one
// generation number, so a reader takes that number from one field, recomputes the rest and answers
// -1 for a mixed or cut record. The child gets the save folder and a descriptor for its ready byte
// through these two environment variables. It saves the common record before the slot, so the slot
// may lag behind but not lead.
constexpr const char* kDirVariable = "VELQUOR_SAVE_LOOP_DIR";
constexpr const char* kReadyVariable = "VELQUOR_SAVE_LOOP_READY_FD";

// Fills both records from a generation number so that a reader can tell a
// whole record from a mixed or cut one. Sizes vary with the generation.
void fillGeneration(int gen) {
    SaveManager* saves = SaveManager::getInstance();
    if (!saves->getSaveCommonData()) {
        saves->setSaveCommonData(SaveCommonData::create());
    }
    SaveCommonData* common = saves->getSaveCommonData();
    common->setKataCount(gen);
    common->setTanCount(gen * 3);
    common->setHeroName("gen" + std::to_string(gen));
    common->NovelSelectedList.clear();
    // Generation 7 gives 70 numbers, 7 to 76, and generation 50 gives none, so the list shrinks as
    // well as grows from save to save.
    for (int i = 0; i < (gen % 50) * 10; ++i) {
        common->NovelSelectedList.push_back(i + gen);
    }
    if (!saves->getSaveData()) {
        saves->setSaveData(SaveData::create());
    }
    SaveData* slot = saves->getSaveData();
    slot->setPlayingNovelSceneNo(gen);
    // Between 1 and 49 lines: generation 7 gives 8, generation 49 gives 1 again. The different
    // modulus keeps this size out of step with the list above.
    slot->BackLogList.assign(static_cast<size_t>(gen % 49 + 1), "line of generation " + std::to_string(gen));
    slot->VertsList.clear();
    for (int i = 0; i < 200; ++i) {
        slot->VertsList["v" + std::to_string(i)] = gen + i;
    }
    // The levels go into the game's own characters, not into the slot; slotGeneration looks for
    // them in the slot's CharacterList after a read. In generation 95, number 3 gets level 8.
    for (auto& [no, member] : GameManager::getInstance()->_characterList) {
        member->setLv(gen % 90 + no);
    }
}

// The generation of a whole common record, or -1 when it is not one.
int commonGeneration(const SaveCommonData* common) {
    const int gen = common->getKataCount();
    bool whole = common->getTanCount() == gen * 3 && common->getHeroName() == "gen" + std::to_string(gen) &&
                 common->NovelSelectedList.size() == static_cast<size_t>((gen % 50) * 10);
    // The size was compared first, so a short or long list ends the check here without a single
    // step.
    for (size_t i = 0; whole && i < common->NovelSelectedList.size(); ++i) {
        whole = common->NovelSelectedList[i] == static_cast<int>(i) + gen;
    }
    return whole ? gen : -1;
}

// Works as commonGeneration does, for the slot. The size checks matter because the loops over
// lines and characters would pass on empty lists.
int slotGeneration(const SaveData* slot) {
    const int gen = slot->getPlayingNovelSceneNo();
    bool whole = slot->BackLogList.size() == static_cast<size_t>(gen % 49 + 1) && slot->VertsList.size() == 200 &&
                 slot->CharacterList.size() == 6;
    for (const std::string& line : slot->BackLogList) {
        whole = whole && line == "line of generation " + std::to_string(gen);
    }
    for (int i = 0; whole && i < 200; ++i) {
        whole = slot->VertsList.at("v" + std::to_string(i)) == gen + i;
    }
    for (const auto& [no, member] : slot->CharacterList) {
        whole = whole && member->getLv() == gen % 90 + no;
    }
    return whole ? gen : -1;
}

} // namespace

// Run only as the child of the test below, which kills it.
TEST(SaveCrashSafetyChild, DISABLED_SavesInALoop) {
    const char* dir = std::getenv(kDirVariable);
    const char* ready = std::getenv(kReadyVariable);
    // Without this, a run that includes disabled tests would enter the endless loop below.
    if (!dir || !ready) {
        GTEST_SKIP() << "run by SaveTest.SavesSurviveBeingKilledAtAnyMoment";
    }
    vq::FileUtils::getInstance()->setWritablePath(dir);
    savetest::addMembers();
    SaveManager* saves = SaveManager::getInstance();
    saves->readCommonData();
    saves->readSaveData();
    // Going on from the stored number keeps generations rising across restarts; starting at 0
    // again would look like an older save to the parent.
    int gen = saves->getSaveCommonData() ? saves->getSaveCommonData()->getKataCount() : 0;
    const int readyFd = std::atoi(ready);
    // Sent only once the old saves are read, so the parent learns that the loop is about to start.
    ASSERT_EQ(write(readyFd, "r", 1), 1);
    close(readyFd);
    for (;;) {
        fillGeneration(++gen);
        saves->writeCommonData();
        saves->writeSaveData();
    }
}

TEST_F(SaveTest, SavesSurviveBeingKilledAtAnyMoment) {
    addMembers();
    // Generation 0 is saved here so that both archives exist even if the first child is killed
    // before it completes a save.
    fillGeneration(0);
    ASSERT_TRUE(SaveManager::getInstance()->writeCommonData());
    ASSERT_TRUE(SaveManager::getInstance()->writeSaveData());

    int last = 0;
    int lastSlot = 0;
    int kills = 0;
    savetest::killAtRandomMoments(
        "SaveCrashSafetyChild.DISABLED_SavesInALoop", {std::string(kDirVariable) + "=" + _dir.path()}, kReadyVariable,
        110, 12000, [&] {
        ++kills;
        // A kill in the middle of a write may leave a .tmp file behind, but no other name is
        // accepted.
        for (const std::string& name : saveFiles()) {
            EXPECT_TRUE(name == "save000.sav" || name == "save001.sav" || name == "save000.sav.tmp" ||
                        name == "save001.sav.tmp")
                << name;
        }
        // A new instance has to read from disk; the old one still holds records in memory.
        SaveManager::deleteInstance();
        SaveManager* saves = SaveManager::getInstance();
        vqtest::LogCapture log;
        // A failed ASSERT leaves only this lambda, not the whole test.
        ASSERT_TRUE(saves->readCommonData());
        ASSERT_TRUE(saves->readSaveData());
        const int common = commonGeneration(saves->getSaveCommonData());
        const int slot = slotGeneration(saves->getSaveData());
        // A -1 fails here too, since last starts at 0 and does not fall.
        ASSERT_GE(common, last) << "the common save is cut, mixed or older";
        // Each generation writes the common save first, then the slot.
        ASSERT_GE(slot, lastSlot) << "the slot save is cut, mixed or older";
        // A kill between the two writes leaves common 8 and slot 7. The next child goes on from 8,
        // and the same kill then leaves 9 and 7, so the gap itself has no limit here.
        ASSERT_LE(slot, common);
        EXPECT_TRUE(log.lines().empty()) << log.lines()[0];
        last = common;
        lastSlot = slot;
    });
    EXPECT_GE(kills, 100);
    EXPECT_GT(last, 0) << "the child never saved";
}
