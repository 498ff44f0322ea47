// The save slots' files: a round trip, hostile files refused (and kept aside
// before a new slot takes the name), and a process killed at random moments
// while it writes slots, after which every slot reads whole.
#include "SaveTestSupport.h"

#include "engine/base/Log.h"
#include "engine/render/Image.h"
#include "persistence/SaveFolder.h"
#include "persistence/SaveSlots.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace {

using savetest::SaveTest;

// The fixture, the crafted archives and the child process all use this one password, because the
// child and the parent have to open each other's files.
const std::string kPassword = "slotpass0123456789ab";

// The pixels depend only on the position, so equal sizes give equal pictures. The crash test
// relies on that when it rebuilds a picture and compares the bytes. The casts wrap at 256 on wider
// images: x = 29 gives 261, stored as 5.
std::string smallJpeg(int w = 24, int h = 42) {
    vq::Image image;
    image.initWithRawData(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            image.setPixel(x, y, vq::Color4B(static_cast<uint8_t>(x * 9), static_cast<uint8_t>(y * 5), 120, 255));
        }
    }
    std::string jpeg;
    EXPECT_TRUE(image.encode(true, jpeg, 80));
    return jpeg;
}

// Every part is acceptable here, so a test can spoil just one of them and know what caused the
// result. The time 1800000000 still fits in a signed 32-bit integer, whose largest value is
// 2147483647.
SaveSlotInfo sampleInfo(const std::string& position = "scene=101;point=p1") {
    SaveSlotInfo info;
    info.position = position;
    info.picture = smallJpeg();
    info.savedAt = 1800000000;
    info.chapterNo = 3;
    info.route = 1;
    info.sceneType = 3;
    info.chapterLabel = "第3章 Bルート 後編";
    info.line = "ミカ「締め切りは明日の朝だよ」";
    return info;
}

class SaveSlotsTest : public SaveTest {
protected:
    // Each call makes a new object, so a slot read after a write comes from the file and not from
    // anything the writing object remembered.
    SaveSlots slots() const { return SaveSlots(saveFolder(), kPassword); }
    // Writes the raw bytes under the slot's real file name, going past the checks in
    // SaveSlots::write. The folder is created each time because a test may just have cleared it.
    // The function returns void because ASSERT_TRUE needs that, and a failure there leaves only
    // this function.
    void put(int slot, const std::string& bytes) const {
        vq::FileUtils::createDirectory(saveFolder());
        ASSERT_TRUE(vq::FileUtils::getInstance()->writeStringToFile(bytes, slots().pathOf(slot)));
    }
    // A slot archive with the given entries, as a hostile or broken writer would make it.
    static std::string archiveOf(const std::vector<SaveArchive::Entry>& entries, const std::string& password = kPassword) {
        std::string out;
        EXPECT_TRUE(SaveArchive::buildArchive(entries, password, out));
        return out;
    }
    static std::string infoText(const vq::ValueMap& dict) { return vq::Plist::getStringFromValueMap(dict); }
};

TEST_F(SaveSlotsTest, ASlotReadsBackAsItWasWritten) {
    vq::FileUtils::createDirectory(saveFolder());
    // The length is given because the text starts with a zero byte; without it the string would be
    // empty, and an empty position is refused. The visible characters come to 17 bytes, so 18 also
    // takes in the literal's closing zero, and the position both begins and ends with one.
    const SaveSlotInfo info = sampleInfo(std::string("\0binary\xff position", 18));
    // The quick slot and the two ends of the numbered range are tried. Slot 2 stays unwritten for
    // the check after the loop.
    for (int slot : {SaveSlots::QUICK_SLOT, 1, SaveSlots::SLOT_COUNT}) {
        ASSERT_TRUE(slots().write(slot, info));
        const SaveSlots::Slot read = slots().read(slot);
        ASSERT_EQ(read.state, SaveSlots::State::FILLED) << slot;
        EXPECT_EQ(read.info.position, info.position);
        EXPECT_EQ(read.info.picture, info.picture);
        EXPECT_EQ(read.info.savedAt, info.savedAt);
        EXPECT_EQ(read.info.chapterNo, 3);
        EXPECT_EQ(read.info.route, 1);
        EXPECT_EQ(read.info.sceneType, 3);
        EXPECT_EQ(read.info.chapterLabel, info.chapterLabel);
        EXPECT_EQ(read.info.line, info.line);
    }
    EXPECT_EQ(slots().read(2).state, SaveSlots::State::EMPTY);
    // The file is a standard archive under the password, one entry per part.
    std::string text;
    EXPECT_TRUE(SaveArchive::readEntry(slots().pathOf(1), SaveSlots::POSITION_ENTRY, kPassword, false, text));
    EXPECT_EQ(text, info.position);
    EXPECT_FALSE(SaveArchive::readEntry(slots().pathOf(1), SaveSlots::POSITION_ENTRY, "another", false, text));
}

TEST_F(SaveSlotsTest, LongTextsAreCutAtALetterAndAnOversizedPictureIsLeftOut) {
    vq::FileUtils::createDirectory(saveFolder());
    SaveSlotInfo info = sampleInfo();
    info.line.clear();
    // The letter takes three bytes in UTF-8. The loop stops at least ten bytes over the limit, so
    // the writer has to cut the line.
    while (info.line.size() < SaveSlots::MAX_LINE_SIZE + 10) {
        info.line += "締";
    }
    info.picture = std::string(SaveSlots::MAX_PICTURE_SIZE + 1, 'x');
    // Too much text or too large a picture does not fail the write; the slot is stored with the
    // line shortened and the picture missing.
    ASSERT_TRUE(slots().write(1, info));
    const SaveSlots::Slot read = slots().read(1);
    ASSERT_EQ(read.state, SaveSlots::State::FILLED);
    EXPECT_LE(read.info.line.size(), SaveSlots::MAX_LINE_SIZE);
    // With only three-byte letters in the line, a size divisible by 3 means that the cut fell
    // between two letters.
    EXPECT_EQ(read.info.line.size() % 3, 0u) << "cut inside a letter";
    EXPECT_TRUE(read.info.picture.empty());
    // The position is the one part a slot cannot do without, so an empty one is refused with a
    // reason instead of being stored.
    SaveSlotInfo none = sampleInfo("");
    std::string why;
    EXPECT_FALSE(slots().write(2, none, &why));
    EXPECT_FALSE(why.empty());
    // One past the last slot and -1 both lie outside the range, so no file name is made for them.
    EXPECT_FALSE(slots().write(SaveSlots::SLOT_COUNT + 1, sampleInfo(), &why));
    EXPECT_FALSE(slots().write(-1, sampleInfo(), &why));
}

// Files no build of the game writes: refused with a warning naming the file,
// and kept aside (never deleted) when a new slot takes the name.
TEST_F(SaveSlotsTest, HostileSlotFilesAreRefusedAndKeptAside) {
    // This info is acceptable, so a case that uses it is refused because of its other parts or its
    // password.
    const std::string info = infoText({{"SavedAt", 1}, {"Chapter", 1}, {"SceneType", 2}});
    // At half of the archive's own entry limit, buildArchive still accepts this text, so it is the
    // reader of the slot that has to turn it down.
    const std::string zipBomb(SaveArchive::MAX_ENTRY_SIZE / 2, 'a');
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"not an archive", "PK\x03\x04 and then nothing"},
        {"empty file", ""},
        {"another password", archiveOf({{SaveSlots::INFO_ENTRY, info}, {SaveSlots::POSITION_ENTRY, "p"}}, "other")},
        {"no position", archiveOf({{SaveSlots::INFO_ENTRY, info}})},
        {"empty position", archiveOf({{SaveSlots::INFO_ENTRY, info}, {SaveSlots::POSITION_ENTRY, ""}})},
        {"no info", archiveOf({{SaveSlots::POSITION_ENTRY, "p"}})},
        {"info not a property list", archiveOf({{SaveSlots::INFO_ENTRY, "<html>"}, {SaveSlots::POSITION_ENTRY, "p"}})},
        {"scene type out of range",
         archiveOf({{SaveSlots::INFO_ENTRY, infoText({{"SceneType", 7}})}, {SaveSlots::POSITION_ENTRY, "p"}})},
        {"route of the wrong kind",
         archiveOf({{SaveSlots::INFO_ENTRY, infoText({{"Route", "B"}})}, {SaveSlots::POSITION_ENTRY, "p"}})},
        {"negative time",
         archiveOf({{SaveSlots::INFO_ENTRY, infoText({{"SavedAt", -5}})}, {SaveSlots::POSITION_ENTRY, "p"}})},
        {"position over its limit",
         archiveOf({{SaveSlots::INFO_ENTRY, info},
                    {SaveSlots::POSITION_ENTRY, std::string(SaveSlots::MAX_POSITION_SIZE + 1, 'p')}})},
        {"info over its limit",
         archiveOf({{SaveSlots::INFO_ENTRY, infoText({{"Line", std::string(SaveSlots::MAX_INFO_SIZE, 'l')}})},
                    {SaveSlots::POSITION_ENTRY, "p"}})},
        {"file over its limit", std::string(SaveSlots::MAX_FILE_SIZE + 1, 'z')},
        // Deflates to almost nothing, unpacks to megabytes: refused by its claimed size.
        {"entry that unpacks large",
         archiveOf({{SaveSlots::INFO_ENTRY, info}, {SaveSlots::POSITION_ENTRY, zipBomb}})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Files kept aside in an earlier case would match the same name prefix and spoil the count
        // of exactly one below.
        clearSaveFolder();
        put(5, c.bytes);
        vqtest::LogCapture log;
        EXPECT_EQ(slots().read(5).state, SaveSlots::State::DAMAGED);
        EXPECT_TRUE(log.contains("slot-05.sav is refused")) << (log.lines().empty() ? "" : log.lines()[0]);

        // A damaged file must not block the slot: the write succeeds, and the old bytes move to
        // another name first.
        ASSERT_TRUE(slots().write(5, sampleInfo()));
        EXPECT_EQ(slots().read(5).state, SaveSlots::State::FILLED);
        int kept = 0;
        for (const std::string& name : saveFiles()) {
            // rfind with position 0 can match only at the start of the name, so this tests for a
            // prefix.
            if (name.rfind("slot-05.sav.unreadable-", 0) == 0) {
                ++kept;
                EXPECT_EQ(bytesOf(saveFolder() + name), c.bytes);
            }
        }
        EXPECT_EQ(kept, 1);
    }
}

// A part that only the screens show is dropped rather than the slot refused:
// the position is what matters, and it is whole.
// A damaged slot is read on every view of its page; the console hears why
// once, and again only when the reason changes.
TEST_F(SaveSlotsTest, ADamagedSlotIsWarnedOfOnceAndAgainWhenItChanges) {
    // The log lies beside the save folder and not in it, so it does not mix with the slot files.
    const std::string logPath = saveFolder() + "../slots-warnings.log";
    std::remove(logPath.c_str());
    vq::setLogQuiet(true);
    ASSERT_TRUE(vq::setLogFile(logPath));
    put(5, "not an archive");
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(slots().read(5).state, SaveSlots::State::DAMAGED);
    }
    // The file is still damaged but for a different reason, now its size, so one more warning is
    // due.
    put(5, std::string(SaveSlots::MAX_FILE_SIZE + 1, 'z'));
    slots().read(5);
    slots().read(5);
    // Read whole once in between, the same damage is news again.
    ASSERT_TRUE(slots().write(5, sampleInfo()));
    EXPECT_EQ(slots().read(5).state, SaveSlots::State::FILLED);
    put(5, "not an archive");
    slots().read(5);
    // Logging to the file ends before the file is read back. Both log settings outlive the test,
    // so they are reset here for the tests that follow.
    vq::setLogFile("");
    vq::setLogQuiet(false);

    std::ifstream in(logPath);
    int warnings = 0;
    int quiet = 0;
    for (std::string line; std::getline(in, line);) {
        // The log may hold other lines, so only those that name this file and its refusal are
        // counted. The tag then separates warnings from the quieter repeats.
        if (line.find("slot-05.sav") == std::string::npos || line.find("refused") == std::string::npos) {
            continue;
        }
        warnings += line.find("[warning]") != std::string::npos ? 1 : 0;
        quiet += line.find("[warning]") == std::string::npos ? 1 : 0;
    }
    // The first three reads give one warning and two quiet lines, the two oversized reads one of
    // each, and the read after the good slot one more warning. That makes 3 and 3.
    EXPECT_EQ(warnings, 3);
    EXPECT_EQ(quiet, 3);
    std::remove(logPath.c_str());
}

TEST_F(SaveSlotsTest, ABrokenPictureOrTextLeavesTheSlotLoadable) {
    // Each case spoils one part that is only shown on screen and says what should remain. In the
    // UTF-8 case, the byte c3 opens a two-byte letter but 28 cannot continue it, so the whole line
    // is dropped. None of these infos has a time, chapter or route, so missing numbers do not get
    // a slot refused either.
    const struct {
        const char* name;
        std::string picture;
        vq::ValueMap info;
        bool pictureKept;
        const char* line;
    } cases[] = {
        {"picture not a JPEG", "GIF89a....", {{"Line", "ok"}}, false, "ok"},
        {"picture too large a side", smallJpeg(SaveSlots::MAX_PICTURE_SIDE + 1, 8), {{"Line", "ok"}}, false, "ok"},
        {"line not UTF-8", smallJpeg(), {{"Line", std::string("bad \xc3\x28 text")}}, true, ""},
        {"label not a text", smallJpeg(), {{"ChapterLabel", 12}, {"Line", "ok"}}, true, "ok"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        clearSaveFolder();
        put(2, archiveOf({{SaveSlots::INFO_ENTRY, infoText(c.info)},
                          {SaveSlots::POSITION_ENTRY, "the position"},
                          {SaveSlots::PICTURE_ENTRY, c.picture}}));
        vqtest::LogCapture log;
        const SaveSlots::Slot read = slots().read(2);
        ASSERT_EQ(read.state, SaveSlots::State::FILLED);
        EXPECT_EQ(read.info.position, "the position");
        EXPECT_TRUE(log.contains("SaveSlots:"));
        EXPECT_EQ(read.info.picture.empty(), !c.pictureKept);
        EXPECT_EQ(read.info.line, c.line);
        // Three cases have no label at all, and the fourth has the number 12 in its place, so the
        // label is empty in all of them.
        EXPECT_TRUE(read.info.chapterLabel.empty());
    }
}

TEST_F(SaveSlotsTest, DeletingRemovesAGoodSlotAndKeepsADamagedOneAside) {
    vq::FileUtils::createDirectory(saveFolder());
    ASSERT_TRUE(slots().write(1, sampleInfo()));
    EXPECT_TRUE(slots().remove(1));
    EXPECT_EQ(slots().read(1).state, SaveSlots::State::EMPTY);
    EXPECT_TRUE(slots().remove(1)) << "nothing there is nothing to delete";
    put(3, "damaged");
    // Removing a damaged slot succeeds and leaves the slot empty, but the file is renamed and not
    // erased, as the search below confirms.
    EXPECT_TRUE(slots().remove(3));
    EXPECT_EQ(slots().read(3).state, SaveSlots::State::EMPTY);
    bool kept = false;
    for (const std::string& name : saveFiles()) {
        kept = kept || name.rfind("slot-03.sav.unreadable-", 0) == 0;
    }
    EXPECT_TRUE(kept);
}

// A slot that cannot be opened may be the player's: it is neither replaced nor deleted.
TEST_F(SaveSlotsTest, ASlotThatCannotBeOpenedIsLeftAlone) {
    vq::FileUtils::createDirectory(saveFolder());
    ASSERT_TRUE(slots().write(4, sampleInfo()));
    const std::string before = bytesOf(slots().pathOf(4));
    // Taking away all permissions makes opening the file fail while its contents stay good.
    ASSERT_EQ(chmod(slots().pathOf(4).c_str(), 0), 0);
    // The superuser is not held back by permission bits, so the checks have to run without those
    // rights or the file would simply open.
    withoutPrivileges([this] {
        // BLOCKED is kept apart from DAMAGED because the two are treated differently: a damaged
        // file is moved aside to make room, while a blocked one makes both write and remove fail.
        EXPECT_EQ(slots().read(4).state, SaveSlots::State::BLOCKED);
        EXPECT_FALSE(slots().write(4, sampleInfo("new")));
        EXPECT_FALSE(slots().remove(4));
    });
    // The permissions have to come back before the bytes can be read and compared.
    ASSERT_EQ(chmod(slots().pathOf(4).c_str(), 0600), 0);
    EXPECT_EQ(bytesOf(slots().pathOf(4)), before);
}

constexpr const char* kDirVariable = "VELQUOR_SLOT_LOOP_DIR";
constexpr const char* kReadyVariable = "VELQUOR_SLOT_LOOP_READY_FD";

// A slot whose every part comes from one generation, sizes varying with it,
// so that a cut or mixed file cannot pass for a whole one.
SaveSlotInfo generation(int gen) {
    // The remainders make the part sizes change at different rates. Generation 100 has 3 * 301 =
    // 903 filler bytes in its position, a picture of 17 by 30 and a line of 180 letters. The same
    // number always gives the same slot, so a reader can rebuild it for comparison.
    SaveSlotInfo info;
    info.position = "gen " + std::to_string(gen) + " " + std::string(static_cast<size_t>(gen % 97) * 301, 'p');
    info.picture = smallJpeg(16 + gen % 11, 28 + gen % 7);
    info.savedAt = gen;
    info.chapterLabel = "gen " + std::to_string(gen);
    info.line = std::string(static_cast<size_t>(gen % 13) * 20, 'l');
    return info;
}

// Takes the number from the saved time, rebuilds that generation and compares the parts. Any
// difference gives -1, which is below every generation the crash test accepts, so a mixed slot
// fails there.
int generationOf(const SaveSlotInfo& info) {
    const int gen = info.savedAt;
    const SaveSlotInfo expected = generation(gen);
    const bool whole = info.position == expected.position && info.picture == expected.picture &&
                       info.chapterLabel == expected.chapterLabel && info.line == expected.line;
    return whole ? gen : -1;
}

} // namespace

// Run only as the child of the test below, which kills it.
TEST(SaveSlotsCrashChild, DISABLED_WritesSlotsInALoop) {
    const char* dir = std::getenv(kDirVariable);
    const char* ready = std::getenv(kReadyVariable);
    // Without both variables the test was started by hand and not by its parent. It has to skip,
    // because the loop below never ends by itself.
    if (!dir || !ready) {
        GTEST_SKIP() << "run by SaveSlotsTest.SlotsSurviveBeingKilledAtAnyMoment";
    }
    const SaveSlots slots(dir, kPassword);
    // A restarted child goes on from the highest number on disk. If it was killed with slot 1 at 5
    // and the quick slot at 4, both get 6 next, so neither slot ever goes back to an older
    // generation.
    int gen = std::max(slots.read(1).info.savedAt, slots.read(SaveSlots::QUICK_SLOT).info.savedAt);
    const int readyFd = std::atoi(ready);
    // The byte tells the parent that the child has finished starting up and is about to write.
    ASSERT_EQ(write(readyFd, "r", 1), 1);
    close(readyFd);
    for (;;) {
        ++gen;
        // The parent's check depends on this order: a kill between the two writes leaves slot 1
        // ahead of the quick slot, never behind it.
        slots.write(1, generation(gen));
        slots.write(SaveSlots::QUICK_SLOT, generation(gen));
    }
}

TEST_F(SaveSlotsTest, SlotsSurviveBeingKilledAtAnyMoment) {
    vq::FileUtils::createDirectory(saveFolder());
    // Both slots are filled before the first child starts. Even a child killed before its first
    // write therefore leaves two whole slots to check.
    ASSERT_TRUE(slots().write(1, generation(1)));
    ASSERT_TRUE(slots().write(SaveSlots::QUICK_SLOT, generation(1)));

    int last = 1;
    int lastQuick = 1;
    savetest::killAtRandomMoments(
        "SaveSlotsCrashChild.DISABLED_WritesSlotsInALoop", {std::string(kDirVariable) + "=" + saveFolder()},
        kReadyVariable, 60, 15000, [&] {
        // A kill in the middle of a write may leave a temporary file behind, so those names are
        // accepted. Any other name, such as one for a file kept aside, means that a slot was found
        // unreadable.
        for (const std::string& name : saveFiles()) {
            EXPECT_TRUE(name == "slot-01.sav" || name == "slot-quick.sav" || name == "slot-01.sav.tmp" ||
                        name == "slot-quick.sav.tmp")
                << name << ": a slot was found damaged and kept aside";
        }
        vqtest::LogCapture log;
        const SaveSlots::Slot one = slots().read(1);
        const SaveSlots::Slot quick = slots().read(SaveSlots::QUICK_SLOT);
        ASSERT_EQ(one.state, SaveSlots::State::FILLED);
        ASSERT_EQ(quick.state, SaveSlots::State::FILLED);
        const int gen = generationOf(one.info);
        const int genQuick = generationOf(quick.info);
        ASSERT_GE(gen, last) << "slot 1 is cut, mixed or older";
        ASSERT_GE(genQuick, lastQuick) << "the quick slot is cut, mixed or older";
        // Each generation writes slot 1 first, then the quick slot.
        ASSERT_LE(genQuick, gen);
        // Reading two whole slots should log nothing, even with a temporary file left next to
        // them.
        EXPECT_TRUE(log.lines().empty()) << log.lines()[0];
        // The next round compares against these numbers, so a slot that falls back to an earlier
        // generation is noticed even though it is whole.
        last = gen;
        lastQuick = genQuick;
    });
    // The slots filled at the start would pass every check by themselves, so this makes sure that
    // a child really replaced them at least once.
    EXPECT_GT(last, 1) << "the child never wrote";
}
