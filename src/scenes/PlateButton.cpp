/*
 * Builds a plate button from two fixed pictures, stretching the plate to the wanted size and
 * deriving the title's font size from its height, so one call fits differently sized buttons.
 */
#include "scenes/PlateButton.h"

#include "engine/ui/Button.h"
#include "scenes/ChapterScene.h"

namespace {
constexpr const char* kButtonPicture = "images/parts/common/common_dialog_btn1.png";
constexpr const char* kButtonPressed = "images/parts/common/common_dialog_frame1.png";
} // namespace

vq::ui::Button* makePlateButton(const vq::Size& size, float titleScale) {
    vq::ui::Button* button = vq::ui::Button::create(kButtonPicture, kButtonPressed);
    button->setScale9Enabled(true);
    // The stretchable middle starts 30 in from the left and top and is 36 by 36; the corners
    // outside it keep their shape at every size.
    button->setCapInsets(vq::Rect(30, 30, 36, 36));
    button->setContentSize(size);
    button->setTitleFontName(ChapterScene::FONT_NAME);
    // A height of 64 with a scale of 0.44 gives a font size of 28.16.
    button->setTitleFontSize(size.height * titleScale);
    return button;
}
