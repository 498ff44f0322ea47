// Writing and reading the two save archives with a full-sized play state.
#include "engine/base/AutoreleasePool.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Plist.h"
#include "foundation/GameManager.h"
#include "persistence/SaveArchive.h"
#include "persistence/SaveManager.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// A writable folder of the benchmarks' own, removed at exit.
struct BenchFolder {
    std::string path;
    BenchFolder() {
        // mkdtemp writes the final name over the six X in the string's own buffer, so pattern
        // holds the name of the created folder once the call has succeeded.
        std::string pattern = (std::filesystem::temp_directory_path() / "velquor-bench-XXXXXX").string();
        path = mkdtemp(pattern.data()) ? pattern + "/" : "/tmp/";
    }
    ~BenchFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

// The first call fills the game and save managers and writes both archives; later calls, from
// whichever benchmark, return the same manager at once. The benchmarks call it ahead of their
// timed loops, so the filling is not measured. The folder is static so that the archives last from
// one benchmark to the next.
SaveManager* preparedManager() {
    static BenchFolder folder;
    static bool ready = false;
    SaveManager* saves = SaveManager::getInstance();
    if (ready) {
        return saves;
    }
    ready = true;
    vq::FileUtils::getInstance()->setWritablePath(folder.path);

    // A player well into the game.
    SaveCommonData* common = SaveCommonData::create();
    common->setHeroName("僕");
    common->setStartDateTime(1700000000);
    common->setLastDateTime(1700500000);
    common->setPlayTime(86400.5);
    for (int i = 0; i < 60; ++i) {
        common->NovelSelectedList.push_back(1000 + i);
    }
    // The unlock keys are chapter * 100 + part: chapter 7 gives 701, 702, 703, 711 and 712, and
    // the twelve chapters give 60 keys in all.
    for (int chapter = 1; chapter <= 12; ++chapter) {
        for (int part : {1, 2, 3, 11, 12}) {
            common->ChapterUnlockedList[chapter * 100 + part] = 9;
        }
        common->GameClearList[chapter] = {{"ChallengeCount", 3}, {"ClearCount", 1}};
        common->GameClearList[chapter * 10 + 1] = {{"ChallengeCount", 2}, {"ClearCount", 1}};
    }
    for (int award = 100; award < 140; ++award) {
        common->AwardStateList[award] = AwardData::AWARD_STATE_OBTAINED;
    }
    saves->setSaveCommonData(common);

    // Six members, a 49-message backlog and 200 story variables.
    GameManager* game = GameManager::getInstance();
    SaveData* slot = SaveData::create();
    for (int no = 1; no <= 6; ++no) {
        CharacterData* member = CharacterData::create();
        member->setNo(no);
        member->setLv(10 + no);
        member->setTask(no);
        member->setNowTaskProcess(12.5f * static_cast<float>(no));
        // The same CharacterData object goes into the game's list and the slot's, so a change made
        // through one is seen through the other.
        game->_characterList[no] = member;
        slot->CharacterList[no] = member;
    }
    for (int i = 0; i < 49; ++i) {
        slot->BackLogList.push_back("【先輩】「今日のノルマは" + std::to_string(i) +
                                    "件だ。終わるまで帰れないぞ。」<color=0xFFFF0000>急げ</color>");
    }
    for (int i = 0; i < 200; ++i) {
        slot->VertsList["flag_chapter_" + std::to_string(i)] = i * 7;
    }
    slot->SceneSelectedList = {"1", "2", "1"};
    slot->setPlayingChapter(7);
    slot->setPlayingNovelSceneNo(702);
    slot->setPlayingNovelPoint("label_after_meeting");
    saves->setSaveData(slot);
    // The pool is cleared only now that the managers and lists have been given the new objects.
    // Cleared earlier, it could free objects that nothing else holds yet.
    vq::AutoreleasePool::current().clear();
    // Both archives are written once here so that the read benchmarks have something to read, and
    // reportSize something to measure, even when a filter leaves the write benchmarks out.
    saves->writeCommonData();
    saves->writeSaveData();
    return saves;
}

// Slot 0 is the common data and slot 1 the play state, as the callers use them. The size is taken
// from the file on disk after the timed loop, so looking it up costs the result nothing.
void reportSize(benchmark::State& state, int slot) {
    state.counters["archive_bytes"] =
        static_cast<double>(vq::FileUtils::getFileSize(SaveManager::getInstance()->getCryptSavePath(slot)));
}

void BM_WriteCommonData(benchmark::State& state) {
    SaveManager* saves = preparedManager();
    for (auto _ : state) {
        benchmark::DoNotOptimize(saves->writeCommonData());
    }
    reportSize(state, 0);
}
BENCHMARK(BM_WriteCommonData)->Unit(benchmark::kMillisecond);

void BM_WriteSaveData(benchmark::State& state) {
    SaveManager* saves = preparedManager();
    for (auto _ : state) {
        benchmark::DoNotOptimize(saves->writeSaveData());
    }
    reportSize(state, 1);
}
BENCHMARK(BM_WriteSaveData)->Unit(benchmark::kMillisecond);

void BM_ReadCommonData(benchmark::State& state) {
    SaveManager* saves = preparedManager();
    for (auto _ : state) {
        benchmark::DoNotOptimize(saves->readCommonData());
    }
    reportSize(state, 0);
}
BENCHMARK(BM_ReadCommonData)->Unit(benchmark::kMillisecond);

void BM_ReadSaveData(benchmark::State& state) {
    SaveManager* saves = preparedManager();
    for (auto _ : state) {
        benchmark::DoNotOptimize(saves->readSaveData());
    }
    reportSize(state, 1);
}
BENCHMARK(BM_ReadSaveData)->Unit(benchmark::kMillisecond);

// The same slot save without the disk: dictionary, property list, deflate,
// cipher and ZIP container in memory. What is left of a write is the flush.
void BM_PackSaveDataInMemory(benchmark::State& state) {
    SaveManager* saves = preparedManager();
    // Kept outside the loop so that the last archive's size can be reported from memory;
    // reportSize would measure the file on disk instead.
    std::string archive;
    for (auto _ : state) {
        // The dictionary is built anew in each pass, so its cost counts along with the packing.
        const std::string text = vq::Plist::getStringFromValueMap(saves->buildSaveDictionary());
        SaveArchive::buildArchive({{"save001.plist", text}}, "Vq7mR2xK9pL4tN8wZ3bH", archive);
        benchmark::DoNotOptimize(archive.data());
    }
    state.counters["archive_bytes"] = static_cast<double>(archive.size());
}
BENCHMARK(BM_PackSaveDataInMemory)->Unit(benchmark::kMillisecond);

} // namespace
