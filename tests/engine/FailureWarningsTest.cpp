// The engine's failures that an author or a player should know of (a missing
// sprite sheet, a broken layout, a file that cannot be read) reach the
// console as warnings, not only the log file, so that whoever runs the game
// sees them where the game shows warnings.

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/platform/Plist.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/ParticleSystemQuad.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/ui/LayoutParser.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class FailureWarnings : public testing::Test {
protected:
    void SetUp() override { vq::setConsoleLogLevel(vq::LogLevel::WARNING); }
    void TearDown() override { vq::setConsoleLogLevel(vq::LogLevel::DEBUG); }
};

TEST_F(FailureWarnings, AnAuthorsBrokenFileIsAWarningOnTheConsole) {
    const struct {
        const char* what;
        void (*fail)();
        const char* line;
    } cases[] = {
        {"a missing sprite sheet", [] { vq::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("none/sheet.plist"); },
         "sprite sheet none/sheet.plist is not found."},
        {"a missing sprite frame", [] { vq::SpriteFrameCache::getInstance()->getSpriteFrameByName("none/frame.png"); },
         "sprite frame none/frame.png is not found."},
        {"a missing particle file", [] { vq::ParticleSystemQuad::create("none/particle.plist"); },
         "particle file none/particle.plist is not found."},
        {"a missing property list",
         [] {
             vq::ValueMap map;
             vq::Plist::readFile("none/list.plist", map);
         },
         "Plist: file not found none/list.plist."},
        {"a layout that is no JSON",
         [] {
             vq::ui::LayoutData data;
             vq::ui::LayoutParser::parse("{ not json", "broken.csb", data);
         },
         "broken.csb: not a layout file"},
    };
    for (const auto& c : cases) {
        vq::AutoreleasePool::Scope pool;
        testing::internal::CaptureStderr();
        c.fail();
        const std::string console = testing::internal::GetCapturedStderr();
        EXPECT_NE(console.find(c.line), std::string::npos) << c.what << ": " << console;
    }
}

} // namespace
