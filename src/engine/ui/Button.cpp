/*
 * Draws a push button from up to three pictures and a title label, choosing the look at each draw
 * from the inherited _bright and _highlighted flags. The normal picture also sets the size while
 * _ignoreSize holds. The label is made on first need by getTitleRenderer, which the title setters
 * go through, while the title getters leave it unmade. A title given through setTitleSource is
 * remembered in _titleSource so that retranslate can look it up again; setTitleText forgets it.
 */
#include "engine/text/Translation.h"
#include "engine/ui/Button.h"

#include "engine/base/Ref.h"

namespace vq::ui {

namespace {
// The engine's usual interface font (the text module maps it to a shipped one).
constexpr const char* kDefaultFont = "fonts/GenJyuuGothic-Regular.ttf";
} // namespace

Button* Button::create() { return initAutoreleased(new Button()); }

Button* Button::create(const std::string& normal, const std::string& pressed, const std::string& disabled) {
    Button* button = create();
    if (button) {
        button->loadTextures(normal, pressed, disabled);
    }
    return button;
}

Button::~Button() = default;

bool Button::init() {
    if (!Widget::init()) {
        return false;
    }
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    setTouchEnabled(true);
    return true;
}

void Button::loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled) {
    loadTextureNormal(normal);
    loadTexturePressed(pressed);
    loadTextureDisabled(disabled);
}

void Button::loadTextureNormal(const std::string& image) {
    _normal.load(image, ownerName(getName(), "Button"));
    // The other two pictures do not affect the size. The qualified call runs Node's own version,
    // past any override further down.
    if (_ignoreSize) {
        Node::setContentSize(getVirtualRendererSize());
    }
}

void Button::loadTexturePressed(const std::string& image) { _pressed.load(image, ownerName(getName(), "Button")); }
void Button::loadTextureDisabled(const std::string& image) { _disabled.load(image, ownerName(getName(), "Button")); }

void Button::setCapInsets(const Rect& insets) {
    _normal.setCapInsets(insets);
    _pressed.setCapInsets(insets);
    _disabled.setCapInsets(insets);
    // A positive width or height turns the flag on, zero insets turn it off; draw does not read
    // it.
    _scale9 = insets.size.width > 0 || insets.size.height > 0;
}

Label* Button::getTitleRenderer() {
    // A failed creation leaves _title null, so the next call tries again and callers have to check
    // the result.
    if (!_title) {
        _title = Label::createWithTTF("", _titleFont.empty() ? kDefaultFont : _titleFont, _titleFontSize, Size::ZERO, TextHAlignment::CENTER,
                                      TextVAlignment::CENTER);
        if (_title) {
            _title->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
        }
    }
    return _title.get();
}

void Button::setTitleText(const std::string& text) {
    _titleSource.clear();
    if (Label* title = getTitleRenderer()) {
        title->setString(text);
    }
}

void Button::setTitleSource(const std::string& original) {
    // setTitleText clears _titleSource, so the source has to be stored after it.
    setTitleText(tr(original));
    _titleSource = original;
}

void Button::retranslate() {
    if (!_titleSource.empty()) {
        // The copy is needed: setTitleSource takes a reference, and setTitleText would empty
        // _titleSource before it is stored back.
        const std::string source = _titleSource;
        setTitleSource(source);
    }
}

std::string Button::getTitleText() const { return _title ? _title->getString() : std::string(); }

void Button::setTitleColor(const Color3B& color) {
    if (Label* title = getTitleRenderer()) {
        title->setTextColor(Color4B(color, 255));
    }
}

Color3B Button::getTitleColor() const {
    if (!_title) {
        return Color3B::WHITE;
    }
    const Color4B& c = _title->getTextColor();
    return Color3B(c.r, c.g, c.b);
}

void Button::setTitleFontSize(float size) {
    // Stored first, so a label created by the next call already starts with this size.
    _titleFontSize = size;
    if (Label* title = getTitleRenderer()) {
        title->setFontSize(size);
    }
}

float Button::getTitleFontSize() const { return _titleFontSize; }

void Button::setTitleFontName(const std::string& fontFile) {
    if (fontFile.empty()) {
        return; // keep the default font
    }
    _titleFont = fontFile;
    if (Label* title = getTitleRenderer()) {
        title->setFontName(fontFile);
    }
}

// Empty while the default font is in use.
std::string Button::getTitleFontName() const { return _titleFont; }

Size Button::getVirtualRendererSize() const {
    if (!_normal.isEmpty()) {
        return _normal.getSize();
    }
    return _title ? _title->getContentSize() : Size::ZERO;
}

void Button::draw(Renderer* renderer, const AffineTransform& nodeToWorld) {
    const Size& size = getContentSize();
    Color3B tint = getDisplayedColor();
    const uint8_t opacity = getDisplayedOpacity();
    const WidgetImage* picture = &_normal;
    AffineTransform transform = nodeToWorld;
    // Disabled wins over held, so a disabled button neither swaps to the pressed picture nor
    // grows.
    if (!_bright) {
        if (!_disabled.isEmpty()) {
            picture = &_disabled;
        } else {
            // No disabled picture: the normal one, dimmed.
            tint = Color3B(static_cast<uint8_t>(tint.r / 2), static_cast<uint8_t>(tint.g / 2),
                           static_cast<uint8_t>(tint.b / 2));
        }
    } else if (_highlighted) {
        if (!_pressed.isEmpty()) {
            picture = &_pressed;
        } else if (_pressedActionEnabled && _zoomScale != 0) {
            // Grow around the middle while held.
            const float s = 1 + _zoomScale;
            // The rightmost step applies first: move the middle to the origin, scale, move back.
            // For 200 by 80 and a zoom of 0.1, s is 1.1 and the corner (0, 0) ends at (-10, -4),
            // the opposite one at (210, 84).
            const float cx = size.width / 2, cy = size.height / 2;
            transform = nodeToWorld * AffineTransform::translation(cx, cy) * AffineTransform::scale(s, s) *
                        AffineTransform::translation(-cx, -cy);
        }
    }
    picture->draw(renderer, transform, Rect(0, 0, size.width, size.height), toColor4B(tint, opacity));
    if (_title && !_title->getString().empty()) {
        // Nothing here makes the label a child of the button, so its place, opacity and tint are
        // passed on at each draw. Sharing the picture's transform and tint, it grows and dims with
        // it.
        _title->setPosition(Vec2(size.width / 2, size.height / 2));
        _title->updateDisplayedOpacity(opacity);
        _title->updateDisplayedColor(tint);
        _title->visit(renderer, transform);
    }
}

void Button::refreshPictures() {
    // A picture added to the class must join this list to be refreshed.
    if (WidgetImage::refreshAll({&_normal, &_pressed, &_disabled})) {
        markSceneDirty();
    }
}

} // namespace vq::ui
