// The gallery learns of an event picture when the story shows it: picset
// notes the picture in the common record, and a picture that cannot be shown
// is not noted.

#include "TypewriterFixture.h"

namespace {

using typewritertest::StoryTest;

class PictureRecordTest : public StoryTest {};

TEST_F(PictureRecordTest, AShownPictureIsSeenAndAMissingOneIsNot) {
    start({{"picset", {"promise", "ev_promise.png", "0", "0,160,1"}},
           {"picset", {"lost", "no_such_picture.png", "0", "0,160,1"}},
           {"talk", {"", "見えた？", "-", "0"}}});
    frames(5);
    ASSERT_EQ(shownText(), "見えた？");
    const SaveCommonData* common = SaveManager::getInstance()->getSaveCommonData();
    EXPECT_EQ(common->SeenPictureList, (std::set<std::string>{"ev_promise.png"}));
}

} // namespace
