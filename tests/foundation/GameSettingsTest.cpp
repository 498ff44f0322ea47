/*
 * Checks two settings that depend on the surroundings: the archive password, which an environment
 * variable can replace, and the store links, which follow the target platform of the application
 * object.
 */
#include "RegistryFixture.h"

#include "foundation/GameSettings.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

TEST(GameSettings, ArchivePasswordComesFromTheBuildUnlessTheEnvironmentSetsOne) {
    const char* overridden = std::getenv("VELQUOR_CRYPT_KEY");
    // A variable that is set but empty counts as unset, so the build's default applies.
    const std::string expected = overridden && *overridden ? overridden : VELQUOR_CRYPT_KEY_DEFAULT;
    EXPECT_EQ(GameSettings::CRYPT_KEY, expected);
    EXPECT_FALSE(GameSettings::CRYPT_KEY.empty());
}

TEST(GameSettings, StoreLinksExistOnlyOnPlatformsWithAStore) {
    using Platform = vq::Application::Platform;
    // The link lookup takes no platform argument, so an application object has to exist, and its
    // target platform is switched for each case.
    foundationtest::DeviceApplication app;
    struct Case {
        Platform platform;
        bool hasLink;
    } cases[] = {{Platform::ANDROID, true}, {Platform::IPHONE, true}, {Platform::IPAD, true},
                 {Platform::LINUX, false}, {Platform::WINDOWS, false}, {Platform::MAC, false}};
    for (const Case& c : cases) {
        app.setTargetPlatform(c.platform);
        const std::string self = GameSettings::getOtherAppStoreURL(GameSettings::GAMEAPP_SELF);
        const std::string sibling = GameSettings::getOtherAppStoreURL(GameSettings::GAMEAPP_SIBLING);
        EXPECT_EQ(!self.empty(), c.hasLink) << static_cast<int>(c.platform);
        EXPECT_EQ(!sibling.empty(), c.hasLink) << static_cast<int>(c.platform);
        if (c.hasLink) {
            // Comparing is only meaningful where links exist; elsewhere both are empty and
            // therefore equal.
            EXPECT_NE(self, sibling);
        }
    }
}

} // namespace
