// The whole sample game played headless the way a player plays it: from the
// title through every part of every chapter, both routes of chapter 2, to
// every ending, answering from tests/fixtures/playthrough/answers.txt and
// skipping wherever the story lets the player skip. Each time the player is
// back at the chapter select, the saves are read back by a fresh process and
// must hold what the game holds; then the game is launched again from them
// and play goes on from what was read. Where the answers say so, the player
// quits in the middle of a part and resumes it from its save point.

#include "scenes/SceneFlowFixture.h"

#include "engine/base/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/ListView.h"
#include "engine/ui/SeekNode.h"
#include "engine/ui/Text.h"
#include "game/GameScene.h"
#include "scenes/ChapterScene.h"
#include "scenes/TitleScene.h"
#include "story/NovelScene.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr const char* kSavesVariable = "VELQUOR_PLAYTHROUGH_SAVES";
constexpr const char* kProgressPrefix = "progress: ";

struct Answer {
    std::string kind; // start, name, pick, locked
    std::string text; // the button, the name or the caption
    int chapter = 0;
};

std::deque<Answer> readAnswers(const std::string& path) {
    std::deque<Answer> answers;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') {
            continue;
        }
        std::istringstream words(line);
        Answer answer;
        words >> answer.kind;
        if (answer.kind == "start") {
            words >> answer.chapter;
        }
        words >> std::ws;
        std::getline(words, answer.text);
        answers.push_back(answer);
    }
    return answers;
}

// The progress the registry holds, one value a line, in a fixed order: what
// a launch must read back from the saves.
std::vector<std::string> describeProgress() {
    GameManager* gm = GameManager::getInstance();
    std::vector<std::string> lines;
    for (const auto& [part, state] : gm->_chapterUnlockedList) {
        lines.push_back("part " + std::to_string(part) + " " + std::to_string(static_cast<int>(state)));
    }
    for (const auto& [award, state] : gm->_awardStateList) {
        lines.push_back("award " + std::to_string(award) + " " + std::to_string(static_cast<int>(state)));
    }
    std::set<int> selected(gm->_novelSelectedList.begin(), gm->_novelSelectedList.end());
    for (int no : selected) {
        lines.push_back("selected " + std::to_string(no));
    }
    for (const auto& [name, value] : gm->_vertsList) {
        lines.push_back("variable " + name + " " + std::to_string(value));
    }
    if (CharacterData* hero = gm->getCharacter(1)) {
        lines.push_back("hero " + hero->getName());
    }
    lines.push_back("drinks " + std::to_string(gm->getDrinkCount()));
    return lines;
}

// The release state of a part or an ending; 0 when it is not opened.
int stateOf(int key) {
    const auto& released = GameManager::getInstance()->_chapterUnlockedList;
    const auto it = released.find(key);
    return it == released.end() ? 0 : static_cast<int>(it->second);
}

int awardStateOf(int no) {
    const auto& states = GameManager::getInstance()->_awardStateList;
    const auto it = states.find(no);
    return it == states.end() ? 0 : static_cast<int>(it->second);
}

// Lines of a healthy run that name a fault: a missing label, file, picture,
// sound or layout, a parse error, anything logged at the error level shows up
// as one of these words. The very first launch has no common save yet.
bool isFaultLine(const std::string& line) {
    if (line.find("save000.sav") != std::string::npos || line.find("save001.sav") != std::string::npos) {
        return false;
    }
    for (const char* word :
         {"not found", "faild", "error", "Error", "cannot", "could not", "missing", "is not", "JSON解析エラー"}) {
        if (line.find(word) != std::string::npos) {
            return true;
        }
    }
    return false;
}

// Centres of the member panels of the development screen.
vq::Vec2 panelCentre(int no) {
    switch (no) {
    case 3:
        return {110, 747};
    case 4:
        return {320, 747};
    case 5:
        return {530, 747};
    case 6:
        return {110, 547};
    default:
        return {320, 547};
    }
}

vq::Vec2 centreOf(vq::Node* node) {
    const vq::Size size = node->getContentSize();
    return node->convertToWorldSpace(vq::Vec2(size.width / 2, size.height / 2));
}

class Playthrough : public scenetest::SceneFlow {
protected:
    void SetUp() override {
        SceneFlow::SetUp();
        answers = readAnswers(VELQUOR_FIXTURES_DIR "/playthrough/answers.txt");
        errorsBefore = vq::errorLineCount();
    }

    // Plays on until the chapter select stands on screen after at least one
    // part was played since the call; false when that takes longer than the
    // limit of game time.
    bool playToChapterSelect(float limitSeconds = 1800) {
        bool playedPart = false;
        float onChapter = 0;
        float gameTime = 0;
        while (gameTime < limitSeconds && !HasFatalFailure()) {
            const std::string name = runningName();
            if (name == "NovelScene" || name == "GameScene") {
                playedPart = true;
            }
            if (name == "ChapterScene" && playedPart) {
                onChapter += kFrame;
                if (onChapter > 1.0f) {
                    return true;
                }
            } else {
                onChapter = 0;
            }
            if (quitRequested) {
                // The player quits at a choice and comes back: the title takes
                // him to the story part again, which replays to its last save
                // point and asks the same question.
                quitRequested = false;
                relaunch();
                continue;
            }
            if (name == "TitleScene") {
                driveTitle();
            } else if (name == "LoadingScene") {
                driveLoading();
            } else if (name == "NovelScene") {
                driveNovel(runningLayer<NovelScene>(NovelScene::LAYER_NAME));
            } else if (name == "GameScene") {
                gameTime += driveGame(runningLayer<GameScene>(GameScene::LAYER_NAME));
            }
            frame();
            gameTime += kFrame;
        }
        return false;
    }

    // Where the game stands, for a failure's message.
    static std::string whereAmI() {
        std::string where = "on " + runningName();
        if (vq::Scene* running = vq::Director::getInstance()->getRunningScene()) {
            where += " (scene \"" + running->getName() + "\" of " + std::to_string(running->getChildrenCount()) +
                     (dynamic_cast<vq::TransitionScene*>(running) ? ", a transition)" : ")");
            for (vq::Node* child : running->getChildren()) {
                where += " [" + child->getName() + "]";
            }
        }
        if (auto* novel = runningLayer<NovelScene>(NovelScene::LAYER_NAME)) {
            where += " scene " + std::to_string(novel->getSceneNo()) + " event " +
                     std::to_string(novel->getEventNum()) + " text state " +
                     std::to_string(static_cast<int>(novel->getTextProcess())) +
                     (novel->getIsSkip() ? " skipping" : "") + (novel->getIsTouchEnable() ? "" : " taps off") +
                     (novel->getIsSelectView() ? " at a choice" : "");
            if (vq::Node* dialog = novel->getChildByName(DialogManager::DIALOG_LAYER)) {
                auto* message = vq::ui::seekByName<vq::ui::Text>(dialog, "TextMessage");
                where += " with the dialog \"" + (message ? message->getString() : std::string()) + "\"";
            }
        }
        if (auto* game = runningLayer<GameScene>(GameScene::LAYER_NAME)) {
            where += " tutorial " + std::to_string(game->getIsTutorial()) + " step " +
                     std::to_string(game->getTutorialProcess()) + " balloon " +
                     std::to_string(game->getIsTutorialBalloon()) + " clear " +
                     std::to_string(game->getNormaClearProcess()) +
                     (game->getChildByName(DialogManager::DIALOG_LAYER) ? " with a dialog" : "");
        }
        return where;
    }

    // At the chapter select: the part the next answer names.
    void startPart() {
        ASSERT_FALSE(answers.empty()) << "the answers end before the game does";
        const Answer answer = answers.front();
        answers.pop_front();
        ASSERT_EQ(answer.kind, "start") << "the chapter select asks which part to play, the answers say "
                                        << answer.text;
        auto* chapter = runningLayer<ChapterScene>(ChapterScene::LAYER_NAME);
        ASSERT_NE(chapter, nullptr);
        vq::Node* row = vq::ui::seekNodeByName(chapter->getMainNode(), "Chapter" + std::to_string(answer.chapter));
        ASSERT_NE(row, nullptr) << "chapter " << answer.chapter << " has no row at the chapter select";
        // The player scrolls the list until the row is in view.
        auto* list = vq::ui::seekByName<vq::ui::ListView>(chapter->getMainNode(), "ListViewChapter");
        ASSERT_NE(list, nullptr);
        list->jumpToItem(list->getIndex(dynamic_cast<vq::ui::Widget*>(row)), vq::Vec2(0.5f, 0.5f),
                         vq::Vec2(0.5f, 0.5f));
        frame();
        auto* button = vq::ui::seekByName<vq::ui::Button>(row, answer.text);
        ASSERT_NE(button, nullptr) << answer.text;
        ASSERT_TRUE(button->isVisible()) << "chapter " << answer.chapter << " " << answer.text << " is not open";
        tap(centreOf(button));
        frames(0.6f);
        vq::Node* dialog = chapter->getChildByName(DialogManager::DIALOG_LAYER);
        ASSERT_NE(dialog, nullptr) << "choosing a part asks first";
        tap(centreOf(vq::ui::seekNodeByName(dialog, "ButtonOK")));
        frame();
    }

    // Back at the chapter select after a chapter: a fresh process reads the
    // saves, which must hold the game's progress; then the game is launched
    // again from them, as after quitting.
    void crossChapterBoundary(const std::vector<int>& endings) {
        for (int ending : endings) {
            EXPECT_EQ(stateOf(ending), 9) << "ending " << ending << " was not reached";
        }
        const std::vector<std::string> held = describeProgress();
        EXPECT_EQ(readInFreshProcess(), held);
        relaunch();
        EXPECT_EQ(describeProgress(), held) << "the launch read back other progress";
        // From the title of the new launch to the chapter select, where the
        // slot says the player left.
        float onChapter = 0;
        ASSERT_TRUE(runUntil(
            [&] {
                const std::string name = runningName();
                if (name == "TitleScene") {
                    driveTitle();
                } else if (name == "LoadingScene") {
                    driveLoading();
                }
                onChapter = name == "ChapterScene" ? onChapter + kFrame : 0;
                return onChapter > 1.0f;
            },
            30))
            << "the new launch did not reach the chapter select, " << whereAmI();
    }

    std::vector<std::string> readInFreshProcess() {
        char exe[4096] = {};
        const ssize_t length = readlink("/proc/self/exe", exe, sizeof exe - 1);
        EXPECT_GT(length, 0);
        const std::string command = std::string(kSavesVariable) + "='" + _data.path() + "' '" + exe +
                                    "' --gtest_filter=PlaythroughSaveReader.DISABLED_PrintsTheSavedProgress"
                                    " --gtest_also_run_disabled_tests 2>/dev/null";
        std::vector<std::string> lines;
        FILE* pipe = popen(command.c_str(), "r");
        EXPECT_NE(pipe, nullptr);
        if (!pipe) {
            return lines;
        }
        char buffer[4096];
        while (std::fgets(buffer, sizeof buffer, pipe)) {
            std::string line = buffer;
            if (line.rfind(kProgressPrefix, 0) == 0) {
                line = line.substr(std::string(kProgressPrefix).size());
                if (!line.empty() && line.back() == '\n') {
                    line.pop_back();
                }
                lines.push_back(line);
            }
        }
        EXPECT_EQ(pclose(pipe), 0) << "the reading process failed";
        return lines;
    }

    void relaunch() {
        vq::Director::getInstance()->reset();
        DialogManager::deleteInstance();
        SaveManager::deleteInstance();
        AudioManager::deleteInstance();
        GameManager::deleteInstance();
        ScriptManager::deleteInstance();
        vq::AudioSystem::shutdown();
        vq::ui::LayoutLoader::purgeCache();
        vq::SpriteFrameCache::getInstance()->removeSpriteFrames();
        vq::AudioSystem::startNull();
        launch();
        run(TitleScene::createScene());
        frame();
    }

    std::vector<std::string> faultLines() const {
        std::set<std::string> known;
        std::ifstream list(VELQUOR_FIXTURES_DIR "/playthrough/known-gaps.txt");
        for (std::string line; std::getline(list, line);) {
            if (!line.empty() && line[0] != '#') {
                known.insert(line);
            }
        }
        std::vector<std::string> faults;
        for (const std::string& line : capture.lines()) {
            if (isFaultLine(line) && known.count(line) == 0) {
                faults.push_back(line);
            }
        }
        return faults;
    }

    std::deque<Answer> answers;
    vqtest::LogCapture capture;
    unsigned long errorsBefore = 0;

private:
    void driveTitle() {
        onTitle += kFrame;
        if (onTitle > 0.6f) {
            onTitle = 0;
            tap(vq::Vec2(320, 568));
        }
    }

    void driveLoading() {
        auto* loading = runningLayer<LoadingScene>(LoadingScene::LAYER_NAME);
        auto* ok = loading ? vq::ui::seekByName<vq::ui::Button>(loading->getMainNode(), "ButtonOK") : nullptr;
        if (ok && ok->isVisible() && ok->isEnabled()) {
            tap(centreOf(ok));
        }
    }

    // What tells one message box from the next: the layer and its panel are
    // used again, so the pieces and the message are compared.
    static std::string signatureOf(vq::Node* dialog) {
        std::string signature;
        if (vq::Node* panel = vq::ui::seekNodeByName(dialog, DialogManager::PANEL_DIALOG)) {
            for (vq::Node* child : panel->getChildren()) {
                signature += child->getName() + ";";
            }
        }
        if (auto* message = vq::ui::seekByName<vq::ui::Text>(dialog, "TextMessage")) {
            signature += message->getString();
        }
        return signature;
    }

    // True once a message box has come in and has not been answered yet
    // (an answered one may take a moment to fade out).
    bool settleDialog(vq::Node* dialog) {
        const std::string signature = signatureOf(dialog);
        if (signature == answeredSignature) {
            return false;
        }
        if (signature != lastSignature) {
            lastSignature = signature;
            dialogAge = 0;
        }
        dialogAge += kFrame;
        return dialogAge > 1.2f; // the name input fades in over a second
    }

    // Before the tap: the answer may open the next box in the same layer at once.
    void markAnswered(vq::Node* dialog) {
        answeredSignature = signatureOf(dialog);
        lastSignature.clear();
    }

    // No box on screen: the next one is new whatever it looks like.
    void noDialog() {
        answeredSignature.clear();
        lastSignature.clear();
    }

    static vq::Node* visibleNamed(vq::Node* under, const std::string& name) {
        vq::Node* node = vq::ui::seekNodeByName(under, name);
        return node && node->isVisible() ? node : nullptr;
    }

    void answerNovelDialog(vq::Node* dialog) {
        if (auto* box = vq::ui::seekByName<vq::ui::EditBox>(dialog, "InputNameBox")) {
            ASSERT_FALSE(answers.empty());
            const Answer answer = answers.front();
            answers.pop_front();
            ASSERT_EQ(answer.kind, "name") << "the story asks for the hero's name, the answers say " << answer.text;
            box->setText(answer.text);
            markAnswered(dialog);
            tap(centreOf(vq::ui::seekNodeByName(dialog, "ButtonOK")));
            return;
        }
        auto* message = vq::ui::seekByName<vq::ui::Text>(dialog, "TextMessage");
        const std::string text = message ? message->getString() : "";
        vq::Node* cancel = visibleNamed(dialog, "ButtonCancel");
        // The review request is declined; the skip question and the bonus are taken.
        vq::Node* button =
            text.find("レビュー") != std::string::npos && cancel ? cancel : visibleNamed(dialog, "ButtonOK");
        ASSERT_NE(button, nullptr) << text;
        markAnswered(dialog);
        tap(centreOf(button));
    }

    void pickChoice(NovelScene* novel) {
        vq::Node* panel = vq::ui::seekNodeByName(novel->getMainNode(), "PanelCenter");
        if (!panel || !panel->isVisible()) {
            return;
        }
        ASSERT_FALSE(answers.empty()) << "the answers end at a choice";
        Answer answer = answers.front();
        answers.pop_front();
        if (answer.kind == "quit") {
            quitRequested = true;
            return;
        }
        std::string shown;
        auto captionNode = [&](const std::string& caption) -> vq::Node* {
            shown.clear();
            for (vq::Node* child : panel->getChildren()) {
                if (auto* label = dynamic_cast<vq::ui::Text*>(child)) {
                    shown += " 「" + label->getString() + "」";
                    if (label->getString() == caption) {
                        return label;
                    }
                }
            }
            return nullptr;
        };
        if (answer.kind == "locked") {
            vq::Node* locked = captionNode(answer.text);
            ASSERT_NE(locked, nullptr) << answer.text << " is not among" << shown;
            tap(locked->convertToWorldSpaceAR(vq::Vec2::ZERO));
            frames(0.5f);
            EXPECT_TRUE(novel->getIsSelectView()) << "the locked option " << answer.text << " was taken";
            ASSERT_FALSE(answers.empty());
            answer = answers.front();
            answers.pop_front();
        }
        ASSERT_EQ(answer.kind, "pick") << "the story offers a choice, the answers say " << answer.text;
        vq::Node* option = captionNode(answer.text);
        ASSERT_NE(option, nullptr) << answer.text << " is not among" << shown;
        tap(option->convertToWorldSpaceAR(vq::Vec2::ZERO));
        picked = true;
    }

    void driveNovel(NovelScene* novel) {
        if (!novel) {
            return;
        }
        if (vq::Node* dialog = novel->getChildByName(DialogManager::DIALOG_LAYER)) {
            if (settleDialog(dialog)) {
                answerNovelDialog(dialog);
            }
            return;
        }
        noDialog();
        if (novel->getIsSelectView()) {
            // One answer a choice: the options stay a moment while they close.
            if (!picked) {
                pickChoice(novel);
            }
            return;
        }
        picked = false;
        if (novel->getIsSkip() || !novel->getIsTouchEnable()) {
            return;
        }
        const NovelScene::TextProcessType state = novel->getTextProcess();
        // Skip is asked for once a message stands complete: started while a
        // message types, the skip steps past the message twice (its own step
        // and the typewriter's), which would run over the event after it.
        auto* skip = vq::ui::seekByName<vq::ui::Button>(novel->getMainNode(), "ButtonSkip");
        if (skip && skip->isVisible() && skip->isEnabled() && state == NovelScene::TEXT_DONE) {
            tap(centreOf(skip));
            return;
        }
        if (state == NovelScene::TEXT_DONE || state == NovelScene::TEXT_TAP_WAIT || state == NovelScene::TEXT_NONE) {
            tap(vq::Vec2(320, 600));
        }
    }

    // Drags the task on the hero's desk to a member, one frame a move.
    void dragTo(int member) {
        vq::EventDispatcher* events = vq::Director::getInstance()->getEventDispatcher();
        const vq::Vec2 from(320, 330), to = panelCentre(member);
        events->dispatchTouch(vq::TouchPhase::BEGAN, 0, from);
        frame();
        for (int i = 1; i <= 4; ++i) {
            events->dispatchTouch(vq::TouchPhase::MOVED, 0, from + (to - from) * (static_cast<float>(i) / 4));
            frame();
        }
        events->dispatchTouch(vq::TouchPhase::ENDED, 0, to);
        frame();
    }

    static void typeKey(vq::KeyCode code) {
        vq::EventDispatcher* events = vq::Director::getInstance()->getEventDispatcher();
        events->dispatchKey(code, true);
        events->dispatchKey(code, false);
    }

    // One move of the development part; returns the game time it took
    // beyond the caller's frame.
    float driveGame(GameScene* game) {
        if (!game) {
            return 0;
        }
        if (vq::Node* dialog = game->getChildByName(DialogManager::DIALOG_LAYER)) {
            if (settleDialog(dialog)) {
                // The clear asks for a yes; a rewarded video on offer is declined.
                vq::Node* cancel = visibleNamed(dialog, "ButtonCancel");
                vq::Node* button = clearAsked || !cancel ? visibleNamed(dialog, "ButtonOK") : cancel;
                markAnswered(dialog);
                if (button) {
                    tap(centreOf(button));
                }
                clearAsked = false;
            }
            return 0;
        }
        noDialog();
        GameManager* gm = GameManager::getInstance();
        if (game->getIsTutorial()) {
            if (game->getIsTutorialBalloon()) {
                tutorialWait += kFrame;
                if (tutorialWait > 0.6f) {
                    tutorialWait = 0;
                    tap(vq::Vec2(380, 840));
                }
            } else if (gm->getChapterNo() == 1 && game->getTutorialProcess() == 4) {
                dragTo(3); // the tutorial's first hand-off
            }
            return 0;
        }
        if (game->getNormaClearProcess() == 2) {
            vq::Node* next = visibleNamed(game->getMainNode(), "ButtonClearNext");
            if (next && !clearTapped) {
                tap(next->getParent()->convertToWorldSpace(next->getPosition()));
                clearAsked = true;
                clearTapped = true;
            }
            return 0;
        }
        clearTapped = false;
        // Hand each member what he still needs, then type a full combo and let the team work.
        int joined = 0;
        for (int no = 2; no <= 6; ++no) {
            CharacterData* member = gm->getCharacter(no);
            joined += member && !member->getIsNotJoin() ? 1 : 0;
        }
        const int quota = joined > 0 ? game->getChapterNormaCnt() / joined : 0;
        for (int no = 2; no <= 6; ++no) {
            CharacterData* member = gm->getCharacter(no);
            CharacterData* hero = gm->getCharacter(1);
            if (member && hero && !member->getIsNotJoin() && hero->getTask() > 0 &&
                member->getTask() < member->getMaxReserveTask() &&
                member->getClearedTask() + member->getTask() < quota) {
                dragTo(no);
            }
        }
        for (int i = 0; i < 10; ++i) {
            typeKey(vq::KeyCode::KEY_A);
        }
        typeKey(vq::KeyCode::KEY_ENTER);
        for (int i = 0; i < 10; ++i) {
            vq::Director::getInstance()->mainLoop(1.0f);
        }
        return 10.0f;
    }

    float onTitle = 0;
    std::string lastSignature;
    std::string answeredSignature;
    float dialogAge = 0;
    float tutorialWait = 0;
    bool clearAsked = false;
    bool picked = false;
    bool quitRequested = false;
    bool clearTapped = false;
};

TEST_F(Playthrough, EveryPartEveryRouteAndEveryEndingFromTheTitle) {
    launch();
    run(TitleScene::createScene());
    frame();

    // Chapter 1 straight from the title, as a new player starts.
    ASSERT_TRUE(playToChapterSelect()) << "chapter 1 did not come back to the chapter select, " << whereAmI();
    crossChapterBoundary({191});

    // Every further start the answers name, each played to the chapter select.
    std::map<int, std::vector<int>> endingsOf = {{2, {}}, {3, {}}, {4, {491}}};
    while (!answers.empty() && !HasFatalFailure()) {
        const int chapter = answers.front().chapter;
        startPart();
        ASSERT_TRUE(playToChapterSelect())
            << "chapter " << chapter << " did not come back to the chapter select, " << whereAmI();
        crossChapterBoundary(endingsOf[chapter]);
    }
    GameManager* gm = GameManager::getInstance();
    for (int ending : {191, 291, 292, 391, 392, 491}) {
        EXPECT_EQ(stateOf(ending), 9) << "ending " << ending;
    }
    for (int part : {101, 102, 103, 201, 202, 203, 221, 222, 223, 301, 302, 303, 401}) {
        EXPECT_EQ(stateOf(part), 9) << "part " << part;
    }
    for (int award : {101, 111, 121, 122, 123, 124, 125, 130, 131, 132, 141}) {
        EXPECT_GE(awardStateOf(award), AwardData::stored(AwardData::AWARD_STATE_UNLOCKED)) << "award " << award;
    }
    EXPECT_EQ(gm->getCharacter(1)->getName(), "ミナト");

    const std::vector<std::string> faults = faultLines();
    std::string listed;
    for (const std::string& fault : faults) {
        listed += "\n  " + fault;
    }
    EXPECT_TRUE(faults.empty()) << faults.size() << " fault lines:" << listed;
    EXPECT_EQ(vq::errorLineCount(), errorsBefore);
}

// Run only by the play-through above, in a process of its own: launches from
// the saves in the folder it is given and prints the progress it read.
TEST(PlaythroughSaveReader, DISABLED_PrintsTheSavedProgress) {
    const char* dir = std::getenv(kSavesVariable);
    if (!dir) {
        GTEST_SKIP() << "run by Playthrough.EveryPartEveryRouteAndEveryEndingFromTheTitle";
    }
    vq::FileUtils* files = vq::FileUtils::getInstance();
    files->setDefaultResourceRootPath(VELQUOR_ASSETS_DIR);
    files->setSearchPaths({"images/16-9", "images"});
    files->setWritablePath(dir);
    files->purgeCachedEntries();
    vq::AudioSystem::startNull();
    scenetest::LaunchSteps app;
    app.loadMasterData();
    app.loadSaveData();
    for (const std::string& line : describeProgress()) {
        std::printf("%s%s\n", kProgressPrefix, line.c_str());
    }
    std::fflush(stdout);
}

} // namespace
