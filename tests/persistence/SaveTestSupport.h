#pragma once

#include "engine/base/AutoreleasePool.h"
#include "engine/base/StringUtils.h"
#include "engine/base/Value.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Plist.h"
#include "engine/scene/Director.h"
#include "foundation/GameManager.h"
#include "foundation/GameSettings.h"
#include "persistence/SaveArchive.h"
#include "persistence/SaveManager.h"
#include "services/AudioManager.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace savetest {

// Registry members 1..6 with distinct play state, each value in its range
// (no more tasks than the level lets a member hold).
inline void addMembers() {
    GameManager* game = GameManager::getInstance();
    for (int no = 1; no <= 6; ++no) {
        CharacterData* member = CharacterData::create();
        member->setNo(no);
        member->setName("member" + std::to_string(no));
        member->setLv(no);
        member->setTask(no / 2 + 1);
        member->setCondition(CharacterData::CONDITION_TOP);
        game->_characterList[no] = member;
    }
}

// A writable folder of its own and fresh singletons for every test.
class SaveTest : public ::testing::Test {
protected:
    void SetUp() override {
        _previousWritable = vq::FileUtils::getInstance()->getWritablePath();
        vq::FileUtils::getInstance()->setWritablePath(_dir.path());
        SaveManager::deleteInstance();
        GameManager::deleteInstance();
    }

    void TearDown() override {
        SaveManager::deleteInstance();
        GameManager::deleteInstance();
        AudioManager::deleteInstance();
        vq::Director::getInstance()->reset(); // notices on screen
        vq::AutoreleasePool::current().clear();
        vq::FileUtils::getInstance()->setWritablePath(_previousWritable);
    }

    static const std::string& key() { return GameSettings::CRYPT_KEY; }
    static std::string entryName(int n) { return vq::StringUtils::format("save%03d.plist", n); }
    std::string saveFolder() const { return _dir.path() + "save/"; }
    std::string archivePath(int n) const { return saveFolder() + vq::StringUtils::format("save%03d.sav", n); }

    // The archive's entry parsed, or an empty map.
    vq::ValueMap readArchive(int n, const std::string& password = key()) const {
        std::string text;
        vq::ValueMap dict;
        if (SaveArchive::readEntry(archivePath(n), entryName(n), password, true, text)) {
            vq::Plist::readString(text, dict);
        }
        return dict;
    }

    void putArchive(int n, const vq::ValueMap& dict, const std::string& password = key()) const {
        vq::FileUtils::createDirectory(saveFolder());
        ASSERT_TRUE(SaveArchive::writeArchive({{entryName(n), vq::Plist::getStringFromValueMap(dict)}},
                                              archivePath(n), password));
    }

    void putBytes(int n, const std::string& bytes) const {
        vq::FileUtils::createDirectory(saveFolder());
        ASSERT_TRUE(vq::FileUtils::getInstance()->writeStringToFile(bytes, archivePath(n)));
    }

    std::string bytesOf(const std::string& path) const { return vq::FileUtils::getInstance()->getStringFromFile(path); }

    std::vector<std::string> saveFiles() const { return vq::FileUtils::listFiles(saveFolder()); }

    // Everything in the save folder goes, folders included.
    void clearSaveFolder() const {
        std::error_code ec;
        std::filesystem::remove_all(saveFolder(), ec);
        vq::FileUtils::createDirectory(saveFolder());
    }
    // As a new run finds it: an empty save folder, a new manager, no notice on screen.
    void startOver() const {
        SaveManager::deleteInstance();
        vq::Director::getInstance()->reset();
        clearSaveFolder();
    }

    // Runs the body in a child process that file permissions bind as they
    // bind a player (as "nobody", owning the test folder, when the tests run
    // as root, whom no permission stops). The test fails when the body does.
    void withoutPrivileges(const std::function<void()>& body) const {
        std::fflush(stdout);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            if (geteuid() == 0) {
                constexpr uid_t kNobody = 65534;
                std::error_code ec;
                for (const auto& entry : std::filesystem::recursive_directory_iterator(_dir.path(), ec)) {
                    (void)lchown(entry.path().c_str(), kNobody, kNobody);
                }
                if (lchown(_dir.path().c_str(), kNobody, kNobody) != 0 || setgroups(0, nullptr) != 0 ||
                    setgid(kNobody) != 0 ||
                    setuid(kNobody) != 0) {
                    std::printf("cannot drop privileges\n");
                    _exit(3);
                }
            }
            body();
            std::fflush(stdout);
            _exit(::testing::Test::HasFailure() ? 1 : 0);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the unprivileged part failed (see above)";
    }

    vqtest::TempDir _dir;

private:
    std::string _previousWritable;
};

// Starts this test program again, running only the disabled test `childTest`
// with `variables` added to its environment and the write end of a pipe named
// by readyVariable; once the child has written a byte there it runs for a
// random while (up to maxDelayMicros), is killed, and afterKill looks at what
// it left. `rounds` times; a child that never says it is ready, or ends by
// itself, fails the test.
inline void killAtRandomMoments(const std::string& childTest, const std::vector<std::string>& variables,
                                const char* readyVariable, int rounds, int maxDelayMicros,
                                const std::function<void()>& afterKill) {
    std::vector<std::string> environment;
    for (char** e = environ; *e; ++e) {
        environment.emplace_back(*e);
    }
    environment.insert(environment.end(), variables.begin(), variables.end());
    const unsigned seed = std::random_device{}();
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> delayMicros(0, maxDelayMicros);
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE("seed " + std::to_string(seed) + ", round " + std::to_string(round));
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        std::vector<std::string> childEnvironment = environment;
        childEnvironment.push_back(std::string(readyVariable) + "=" + std::to_string(fds[1]));
        std::vector<char*> envp;
        for (std::string& e : childEnvironment) {
            envp.push_back(e.data());
        }
        envp.push_back(nullptr);
        std::string exe = "/proc/self/exe";
        std::string filter = "--gtest_filter=" + childTest;
        std::string disabled = "--gtest_also_run_disabled_tests";
        char* argv[] = {exe.data(), filter.data(), disabled.data(), nullptr};

        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            const int null = open("/dev/null", O_WRONLY);
            dup2(null, 1);
            dup2(null, 2);
            execve(argv[0], argv, envp.data());
            _exit(127);
        }
        close(fds[1]);
        pollfd wait{fds[0], POLLIN, 0};
        char byte = 0;
        const bool started = poll(&wait, 1, 20000) == 1 && read(fds[0], &byte, 1) == 1;
        close(fds[0]);
        if (started) {
            std::this_thread::sleep_for(std::chrono::microseconds(delayMicros(random)));
        }
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_TRUE(started) << "the child did not start";
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child ended by itself";
        afterKill();
        if (::testing::Test::HasFatalFailure()) {
            return;
        }
    }
}

} // namespace savetest
