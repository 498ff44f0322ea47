/*
 * Draws a full-screen panel that plays the part of a rewarded video: a moving band, a progress
 * line and a countdown, with touches and keys held back from the game. Entering the scene reports
 * "Showing" and starts the clock; update() then advances the time and redraws. The panel ends by
 * running out of time, by the close button or back key, or by leaving with its scene. These
 * endings share the _finished flag, so just one of them sends the closing report.
 */
#include "services/desktop/RewardedVideoStandIn.h"

#include "engine/text/Translation.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/event/Event.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerKeyboard.h"
#include "engine/event/EventListenerTouch.h"
#include "engine/event/Touch.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace PlatformEx {

namespace {
constexpr const char* kFont = "fonts/GenJyuuGothic-Regular.ttf";
const vq::Color4B kBackground(14, 18, 26, 250);
const vq::Color4B kVideoFrame(36, 52, 78, 255);
const vq::Color4B kVideoSweep(92, 140, 196, 110);
const vq::Color4B kTrack(60, 66, 80, 255);
const vq::Color4B kProgress(246, 196, 72, 255);
const vq::Color4B kCloseFace(230, 232, 238, 255);
const vq::Color3B kText(236, 238, 244);
const vq::Color3B kMuted(150, 158, 176);
const vq::Color3B kCloseMark(30, 34, 44);
constexpr float kCloseSide = 64.0f;
constexpr float kMargin = 24.0f;
constexpr float kSweepWidth = 120.0f;

vq::Label* addText(vq::Node* parent, const std::string& text, float size, const vq::Color3B& colour, float x, float y,
                   float width) {
    // The text is translated here, so callers pass the untranslated string.
    vq::Label* label = vq::Label::createWithTTF(vq::tr(text), kFont, size, vq::Size(width, 0), vq::TextHAlignment::CENTER);
    label->setColor(colour);
    label->setAnchorPoint(vq::Vec2(0.5f, 0.5f));
    label->setPosition(x, y);
    parent->addChild(label);
    return label;
}

vq::LayerColor* addBox(vq::Node* parent, const vq::Color4B& colour, const vq::Rect& rect) {
    vq::LayerColor* box = vq::LayerColor::create(colour, rect.size.width, rect.size.height);
    box->setPosition(rect.origin);
    parent->addChild(box);
    return box;
}
} // namespace

// On success the node is handed to autorelease(), so the caller does not delete it. On failure it
// is deleted here and the caller gets null.
RewardedVideoStandIn* RewardedVideoStandIn::create(float seconds, Report report) {
    auto* node = new RewardedVideoStandIn();
    if (node->initWithReport(seconds, std::move(report))) {
        node->autorelease();
        return node;
    }
    delete node;
    return nullptr;
}

bool RewardedVideoStandIn::initWithReport(float seconds, Report report) {
    vq::Director* director = vq::Director::getInstance();
    _screenSize = director->getVisibleSize();
    if (!initWithColor(kBackground, _screenSize.width, _screenSize.height)) {
        return false;
    }
    setName(NODE_NAME);
    setPosition(director->getVisibleOrigin());
    // The lower bound keeps the division by _seconds in refresh() valid for a zero or negative
    // length.
    _seconds = std::max(seconds, 0.1f);
    _report = std::move(report);
    // Must come before refresh(), which uses the band, progress line and countdown made here.
    buildScreen();
    refresh();
    return true;
}

void RewardedVideoStandIn::buildScreen() {
    const float w = _screenSize.width;
    const float h = _screenSize.height;

    // The "ad" tag and the close button sit in the top corners, as on a phone.
    addBox(this, kTrack, vq::Rect(kMargin, h - kMargin - 40, 72, 40));
    addText(this, "広告", 22, kText, kMargin + 36, h - kMargin - 20, 72);
    // Kept as a member because the same rectangle is drawn here and tested against touches later.
    _closeRect = vq::Rect(w - kMargin - kCloseSide, h - kMargin - kCloseSide, kCloseSide, kCloseSide);
    addBox(this, kCloseFace, _closeRect);
    addText(this, "×", 44, kCloseMark, _closeRect.getMidX(), _closeRect.getMidY(), kCloseSide);

    // A 16:9 "video" with a light band sweeping across it and a progress line below.
    const float videoWidth = w - 2 * kMargin;
    const float videoHeight = videoWidth * 9.0f / 16.0f;
    // The video is centred at 55% of the height. On a 640 by 1136 screen it is 592 wide and 333
    // high, with its lower edge at 624.8 - 166.5 = 458.3.
    _videoRect = vq::Rect(kMargin, h * 0.55f - videoHeight / 2, videoWidth, videoHeight);
    vq::LayerColor* video = addBox(this, kVideoFrame, _videoRect);
    _sweep = vq::LayerColor::create(kVideoSweep, kSweepWidth, videoHeight);
    // A child of the video, so refresh() places the band relative to the video's left edge, not
    // the screen's.
    video->addChild(_sweep);
    addText(video, "動画広告", 40, kText, videoWidth / 2, videoHeight / 2 + 24, videoWidth);
    addText(video, "（デスクトップ版の代わりの画面）", 22, kMuted, videoWidth / 2, videoHeight / 2 - 28, videoWidth);
    addBox(this, kTrack, vq::Rect(_videoRect.getMinX(), _videoRect.getMinY() - 14, videoWidth, 8));
    _progress = addBox(this, kProgress, vq::Rect(_videoRect.getMinX(), _videoRect.getMinY() - 14, 0, 8));

    _countdown = addText(this, "", 34, kText, w / 2, _videoRect.getMinY() - 80, videoWidth);
    addText(this, "最後まで見ると報酬を受け取れます。\n途中で閉じると報酬はありません。", 24, kMuted, w / 2,
            _videoRect.getMinY() - 170, videoWidth);
}

vq::Rect RewardedVideoStandIn::getCloseButtonRect() const {
    // Touches arrive in world coordinates, while _closeRect is relative to this layer. Only the
    // origin is converted, so the result holds as long as the layer is not scaled or rotated.
    return vq::Rect(convertToWorldSpace(_closeRect.origin), _closeRect.size);
}

int RewardedVideoStandIn::getSecondsLeft() const {
    // Rounded up, so 4.2 seconds left show as 5 and 0 appears only when the time is over. The
    // inner limit keeps a last frame that overshoots from giving a negative number.
    return static_cast<int>(std::ceil(std::max(_seconds - _elapsed, 0.0f)));
}

void RewardedVideoStandIn::onEnter() {
    LayerColor::onEnter();
    vq::EventDispatcher* dispatcher = vq::Director::getInstance()->getEventDispatcher();

    // Every touch belongs to the video while it shows; only the close button acts.
    vq::EventListenerTouchOneByOne* touches = vq::EventListenerTouchOneByOne::create();
    touches->setSwallowTouches(true);
    touches->onTouchBegan = [](vq::Touch*, vq::Event*) { return true; };
    touches->onTouchEnded = [this](vq::Touch* touch, vq::Event*) {
        // Decided by where the finger lifts: a press that slides off the button closes nothing,
        // and one that began elsewhere but ends on it does close.
        if (getCloseButtonRect().containsPoint(touch->getLocation())) {
            finish(false);
        }
    };
    dispatcher->addEventListenerWithSceneGraphPriority(touches, this);

    // Keys too: none reaches the game while the video shows; the back key closes it.
    vq::EventListenerKeyboard* keys = vq::EventListenerKeyboard::create();
    keys->onKeyPressed = [](vq::KeyCode, vq::Event* event) { event->stopPropagation(); };
    keys->onKeyReleased = [this](vq::KeyCode key, vq::Event* event) {
        event->stopPropagation();
        if (key == vq::KeyCode::KEY_BACK) {
            finish(false);
        }
    };
    dispatcher->addEventListenerWithSceneGraphPriority(keys, this);

    scheduleUpdate();
    if (_report) {
        _report("Showing");
    }
}

void RewardedVideoStandIn::onExit() {
    // Reached unfinished when the scene goes away under the panel; that counts as closed early,
    // without a reward. After finish() the flag is already set, so leaving the scene then reports
    // nothing more.
    if (!_finished) {
        _finished = true;
        vq::log("rewarded video stand-in: taken away with its scene after %.1f s", _elapsed);
        if (_report) {
            _report("Closed");
        }
    }
    LayerColor::onExit();
}

void RewardedVideoStandIn::update(float dt) {
    if (_finished) {
        return;
    }
    _elapsed += dt;
    // Drawn before the end is tested, so the last frame shows a full progress line and a countdown
    // of 0.
    refresh();
    if (_elapsed >= _seconds) {
        finish(true);
    }
}

void RewardedVideoStandIn::refresh() {
    const float done = std::min(_elapsed / _seconds, 1.0f);
    _progress->changeWidth(_videoRect.size.width * done);
    // The band crosses the video once a second and a half, enough to look alive.
    const float phase = std::fmod(_elapsed / 1.5f, 1.0f);
    // Nothing clips a layer: the band is cut to the video's edges by hand.
    const float left = (_videoRect.size.width + kSweepWidth) * phase - kSweepWidth;
    const float from = std::max(left, 0.0f);
    const float to = std::min(left + kSweepWidth, _videoRect.size.width);
    _sweep->setPositionX(from);
    _sweep->changeWidth(std::max(to - from, 0.0f));
    const std::string text = vq::trWith("報酬まであと %d 秒", std::to_string(getSecondsLeft()));
    // The text changes about once a second while this runs every frame, so the label is set only
    // when it differs.
    if (_countdown->getString() != text) {
        _countdown->setString(text);
    }
}

void RewardedVideoStandIn::finish(bool rewarded) {
    if (_finished) {
        return;
    }
    // Set before the report and the removal, so that neither a callback that closes the panel nor
    // onExit() can report a second ending.
    _finished = true;
    vq::log("rewarded video stand-in: %s after %.1f s", rewarded ? "watched to the end" : "closed early", _elapsed);
    // Removing the node may release it; keep it alive until this call returns.
    vq::RefPtr<RewardedVideoStandIn> keep(this);
    unscheduleUpdate();
    // The report goes out while the panel is still in the scene, so a new video requested directly
    // from the callback is turned down as already showing.
    if (_report) {
        _report(rewarded ? "Rewarded Closed" : "Closed");
    }
    removeFromParent();
}

} // namespace PlatformEx
