/*
 * Drives text input the way a player would and checks the stored string, the drawn string and the
 * reported events. A widget first gains the focus through a tap, attachWithIME or openKeyboard;
 * letters then go to the shared IMEDispatcher, which hands them to whichever widget has the focus.
 * Because that dispatcher is shared, the order of focus changes decides where text lands and when
 * editing ends.
 */
#include "UiTestSupport.h"

#include "engine/ui/EditBox.h"
#include "engine/ui/TextField.h"

using namespace vq;
using namespace vq::ui;

using TextFieldTest = vqtest::UiTest;

namespace {

// The tests that pass 0 expect no cut: the three letters of the password survive it. The position
// is also the point that the tap test hits.
TextField* makeField(Node* parent, int maxLength) {
    TextField* field = TextField::create("なまえ", "", 24);
    field->setContentSize(Size(300, 40));
    field->setPosition(Vec2(320, 500));
    field->setMaxLength(maxLength);
    parent->addChild(field);
    return field;
}

} // namespace

TEST_F(TextFieldTest, ATapAttachesAndTypedTextStopsAtTheMaximumLength) {
    TextField* field = makeField(scene, 8);
    std::vector<TextField::EventType> events;
    field->addEventListener([&events](Ref*, TextField::EventType type) { events.push_back(type); });
    auto* ime = IMEDispatcher::getInstance();
    EXPECT_FALSE(ime->dispatchInsertText("x")); // nobody has the focus yet
    tap(Vec2(320, 500));
    ASSERT_TRUE(field->isAttached());
    EXPECT_EQ(ime->getFocused(), field);

    // The steps build on each other, so their order matters. After "ab" and four kana the field
    // holds six letters, so two of the next four fit; "z" is then refused until a backspace makes
    // room.
    struct Step {
        const char* insert; // nullptr: one backspace
        const char* expected;
    } steps[] = {
        {"ab", "ab"},
        {"ゆうしゃ", "abゆうしゃ"},
        {"ですとも", "abゆうしゃです"}, // cut at eight letters
        {"z", "abゆうしゃです"},
        {nullptr, "abゆうしゃで"},
        {"😀", "abゆうしゃで😀"}, // one letter, two UTF-16 units
    };
    for (const auto& step : steps) {
        if (step.insert) {
            ime->dispatchInsertText(step.insert);
        } else {
            ime->dispatchDeleteBackward();
        }
        EXPECT_EQ(field->getString(), step.expected) << (step.insert ? step.insert : "<backspace>");
    }
    // Counts letters: the same text is nine UTF-16 units long.
    EXPECT_EQ(field->getStringLength(), 8);
    // The attach event comes first, so the insert refused before the tap reported nothing.
    EXPECT_EQ(events.front(), TextField::EventType::ATTACH_WITH_IME);
    EXPECT_EQ(events[1], TextField::EventType::INSERT_TEXT);
}

TEST_F(TextFieldTest, ACompositionShowsUntilItIsCommitted) {
    TextField* field = makeField(scene, 0);
    field->attachWithIME();
    auto* ime = IMEDispatcher::getInstance();
    ime->dispatchComposition("か", 1);
    // Composed text is drawn but stays out of the stored string until it is committed.
    EXPECT_EQ(field->getString(), "");
    EXPECT_EQ(field->getVirtualRenderer()->getString(), "か");
    ime->dispatchComposition("かん", 2);
    // The commit replaces the composition, so nothing of "かん" may remain.
    ime->dispatchInsertText("漢");
    EXPECT_EQ(field->getString(), "漢");
    EXPECT_EQ(field->getCompositionText(), "");
    EXPECT_EQ(field->getVirtualRenderer()->getString(), "漢");
    // Empty again: the placeholder shows.
    ime->dispatchDeleteBackward();
    EXPECT_EQ(field->getVirtualRenderer()->getString(), "なまえ");
}

TEST_F(TextFieldTest, PasswordStyleHidesTheLetters) {
    TextField* field = makeField(scene, 0);
    field->setPasswordEnabled(true);
    field->setString("ひみつ");
    EXPECT_EQ(field->getVirtualRenderer()->getString(), "●●●");
    EXPECT_EQ(field->getString(), "ひみつ");
}

TEST_F(TextFieldTest, EditBoxEndsEditingOnReturnAndWhenAnotherFieldTakesTheFocus) {
    EditBox* box = EditBox::create(Size(300, 50));
    box->setPosition(Vec2(320, 300));
    box->setMaxLength(4);
    box->setPlaceHolder("名前");
    scene->addChild(box);
    std::vector<EditBox::EventType> events;
    box->addEventListener([&events](EditBox*, EditBox::EventType type) { events.push_back(type); });
    tap(Vec2(320, 300));
    ASSERT_TRUE(box->isAttached());
    IMEDispatcher::getInstance()->dispatchInsertText("たろうさん");
    EXPECT_EQ(box->getText(), "たろうさ");
    IMEDispatcher::getInstance()->dispatchReturn();
    EXPECT_FALSE(box->isAttached());
    using E = EditBox::EventType;
    // The whole insert reports one change although its fifth letter was cut, and the return is
    // reported before editing ends.
    EXPECT_EQ(events, (std::vector<E>{E::EDITING_DID_BEGIN, E::TEXT_CHANGED, E::RETURN, E::EDITING_DID_END}));

    // A tap elsewhere ends editing too.
    events.clear();
    box->openKeyboard();
    tap(Vec2(50, 50));
    EXPECT_FALSE(box->isAttached());
    EXPECT_EQ(events, (std::vector<E>{E::EDITING_DID_BEGIN, E::EDITING_DID_END}));

    events.clear();
    box->openKeyboard();
    TextField* field = makeField(scene, 0);
    field->attachWithIME();
    EXPECT_EQ(events, (std::vector<E>{E::EDITING_DID_BEGIN, E::EDITING_DID_END}));
    // A field that goes away gives the focus up.
    field->removeFromParent();
    frame();
    frame();
    // A refused insert also shows that the focus did not fall back to the box, which is still in
    // the scene.
    EXPECT_FALSE(IMEDispatcher::getInstance()->dispatchInsertText("x"));
}
