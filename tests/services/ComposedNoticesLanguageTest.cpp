// Notices put together from pieces (a share kept, a folder that is a link, a
// save that failed or was turned off) in the player's language: each piece
// goes through the catalog, so the English game says them in English.

#include "support/ScreenTexts.h"

#include "engine/text/Translation.h"
#include "persistence/SaveNotices.h"
#include "services/desktop/DesktopNotice.h"
#include "services/desktop/DesktopShare.h"

#include <gtest/gtest.h>

#include <cerrno>

#include <functional>
#include <string>

namespace {

class ComposedNoticesLanguageTest : public testing::Test {
protected:
    void TearDown() override { vq::Translation::install(vq::Translation::kOriginalLanguage, vq::TranslationCatalog()); }
};

TEST_F(ComposedNoticesLanguageTest, EachNoticeIsInTheLanguageInForce) {
    const PlatformEx::KeptShare withPicture{"/data/shares/20270104-101500.jpg", "/data/shares/20270104-101500.txt", false};
    const PlatformEx::KeptShare textOnly{"", "/data/shares/20270104-101500.txt", false};
    const struct {
        const char* name;
        std::function<std::string()> notice;
        const char* english; // a piece the English notice holds
    } cases[] = {
        {"picture and text, on the clipboard", [&] { return PlatformEx::describeKeptShare(withPicture, true); },
         "clipboard"},
        {"text alone", [&] { return PlatformEx::describeKeptShare(textOnly, false); }, "Saved the share text"},
        {"a linked folder", [] { return PlatformEx::linkedFolderNotice("/data/log"); }, "\"log/\" is a link"},
        {"a full disk", [] { return SaveNotices::writeFailed(ENOSPC); }, "Couldn't save."},
        {"a failed save", [] { return SaveNotices::writeFailed(EIO); }, "Couldn't save."},
        {"saving off", [] { return SaveNotices::savingOff(EACCES, false); }, "No permission"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        vq::Translation::install(vq::Translation::kOriginalLanguage, vq::TranslationCatalog());
        EXPECT_TRUE(vqtest::hasJapanese(c.notice())) << c.notice();
        vq::TranslationCatalog catalog;
        catalog.addFolder(std::string(VELQUOR_ASSETS_DIR) + "/lang/en");
        vq::Translation::install("en", std::move(catalog));
        const std::string english = c.notice();
        EXPECT_FALSE(vqtest::hasJapanese(english)) << english;
        EXPECT_NE(english.find(c.english), std::string::npos) << english;
    }
}

} // namespace
