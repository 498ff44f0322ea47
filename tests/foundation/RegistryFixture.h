/*
 * Shared ground for tests that load registry data: an application object for language and
 * platform, a guard for one environment variable, and a fixture with its own data folder. The
 * fixture points the process-wide file lookup at that folder, and on the way out it clears the
 * pool and singletons before putting the old root back. Derived fixtures that override SetUp must
 * call this one first, since it remembers the root to restore.
 */
#pragma once

#include "engine/base/AutoreleasePool.h"
#include "engine/platform/Application.h"
#include "engine/platform/FileUtils.h"
#include "foundation/GameManager.h"
#include "story/script/ScriptManager.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace foundationtest {

// The device language comes from the application object and the environment.
class DeviceApplication : public vq::Application {
public:
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
};

// Sets one environment variable for its lifetime.
class ScopedEnv {
public:
    // The name is kept as a pointer, so it must outlive this object; a string literal does.
    ScopedEnv(const char* name, const char* value) : _name(name) {
        if (const char* old = std::getenv(name)) {
            // Copied at once, because the pointer from getenv may become invalid when setenv
            // changes the variable.
            _old = old;
        }
        setenv(name, value, 1);
    }
    ~ScopedEnv() {
        // A variable that was unset is removed again, while one that was set to an empty string
        // gets its empty string back.
        if (_old) {
            setenv(_name, _old->c_str(), 1);
        } else {
            unsetenv(_name);
        }
    }
    // A copy would restore the variable a second time, at the wrong moment.
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* _name;
    std::optional<std::string> _old;
};

// A fresh registry whose data files are read from a folder of the test's own.
class RegistryTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameManager::deleteInstance();
        _previousRoot = vq::FileUtils::getInstance()->getDefaultResourceRootPath();
        useRoot(_dir.path());
    }
    void TearDown() override {
        // Closes the autorelease scope first, so objects waiting in it are let go before the
        // managers are deleted.
        _pool.reset();
        GameManager::deleteInstance();
        ScriptManager::deleteInstance();
        useRoot(_previousRoot);
    }
    static void useRoot(const std::string& root) {
        vq::FileUtils::getInstance()->setDefaultResourceRootPath(root);
        // Paths already looked up under the old root would otherwise still be used, because the
        // relative names are the same under each root.
        vq::FileUtils::getInstance()->purgeCachedEntries();
    }
    void writeData(const std::string& name, const std::string& text) { _dir.write("data/" + name, text); }
    // Fetched anew on each call, so it stays valid after a test deletes the instance.
    static GameManager* registry() { return GameManager::getInstance(); }

    vqtest::TempDir _dir;
    std::string _previousRoot;
    // Opened when the fixture is constructed, and optional so that TearDown can close it before
    // the members are destroyed.
    std::optional<vq::AutoreleasePool::Scope> _pool{std::in_place};
};

} // namespace foundationtest
