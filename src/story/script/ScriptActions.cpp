#include "story/script/ScriptActions.h"

#include "engine/action/ActionInstant.h"
#include "engine/action/ActionInterval.h"
#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/SeekNode.h"
#include "foundation/GameManager.h"
#include "services/AudioManager.h"
#include "services/Converter.h"
#include "story/ScriptNumbers.h"
#include "story/script/ScriptCommand.h"
#include "story/script/ScriptManager.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>

using vq::FiniteTimeAction;
using vq::Node;
using vq::RefPtr;
using vq::Vec2;

ScriptActions* ScriptActions::_instance = nullptr;

namespace {

constexpr const char* PATH_STAGE = "PanelMain";
constexpr const char* PATH_BG = "PanelMain/PanelBg";
constexpr const char* PATH_CHARACTER = "PanelMain/PanelCharacter/CharMain";
constexpr const char* PATH_FLASH = "PanelMain/PanelFlashScreen";
// Enough turns for a looping rotation to run for as long as anybody watches.
constexpr unsigned ENDLESS_TURNS = std::numeric_limits<unsigned>::max();

// Reads a command's options the way the markup's authors expect: integers as
// atoi reads them, reals as strtod does, anything unreadable as 0.
class OptionReader {
public:
    explicit OptionReader(const ScriptCommand* command) : _command(command), _options(command->getOptionMap()) {}

    std::string text(const std::string& key, const std::string& fallback) const {
        const auto it = _options.find(key);
        return it == _options.end() ? fallback : it->second;
    }

    // Out-of-range values are clamped rather than left undefined.
    int integer(const std::string& key, int fallback) const {
        const auto it = _options.find(key);
        if (it == _options.end()) {
            return fallback;
        }
        const long value = std::strtol(it->second.c_str(), nullptr, 10);
        return static_cast<int>(std::clamp<long>(value, INT_MIN, INT_MAX));
    }

    // "inf" and "nan" read as 0 too: an endless wait would stall the story for good.
    float real(const std::string& key, float fallback) const {
        const auto it = _options.find(key);
        if (it == _options.end()) {
            return fallback;
        }
        const float value = static_cast<float>(std::strtod(it->second.c_str(), nullptr));
        if (!std::isfinite(value)) {
            vq::log("[%s] %s=%s is not a usable number; 0 is used.", _command->getCommand().c_str(), key.c_str(),
                    it->second.c_str());
            return 0;
        }
        return value;
    }

    bool boolean(const std::string& key) const { return Converter::stringToBool(text(key, std::string())); }

    // A target of "bg" or the given default.
    bool targetsBackground() const { return text("target", std::string()) == "bg"; }

private:
    const ScriptCommand* _command;
    const ScriptCommand::OptionMap& _options;
};

FiniteTimeAction* noTarget(const ScriptCommand* command, const char* path) {
    vq::logWarning("[%s] %s is not found; the effect is left out.", command->getCommand().c_str(), path);
    return ScriptActions::createNoAction();
}

// The full-size plain sprite that flashes and tints draw with: anchor (0, 0),
// the panel's size, transparent until an effect fades it in.
vq::Sprite* createOverlay(Node* panel, const std::string& name) {
    vq::Sprite* sprite = vq::Sprite::create();
    sprite->setName(name);
    sprite->setAnchorPoint(Vec2(0, 0));
    sprite->setTextureRect(vq::Rect(Vec2(0, 0), panel->getContentSize()));
    sprite->setOpacity(0);
    panel->addChild(sprite);
    return sprite;
}

enum class ShakeDirection { VERTICAL, HORIZONTAL, DIAGONAL };

// Out and back around the start: a half step, count full swings, a half step home.
FiniteTimeAction* createShake(ShakeDirection direction, int count, float step, int range) {
    // The doubling is done in whole numbers, as the distances are written.
    const long long r = range;
    const auto move = [step](long long x, long long y) {
        return vq::MoveBy::create(step, Vec2(static_cast<float>(x), static_cast<float>(y)));
    };
    std::vector<FiniteTimeAction*> swing;
    FiniteTimeAction* first = nullptr;
    FiniteTimeAction* last = nullptr;
    switch (direction) {
    case ShakeDirection::VERTICAL:
        first = move(0, r);
        swing = {move(0, -2 * r), move(0, 2 * r)};
        last = move(0, -r);
        break;
    case ShakeDirection::HORIZONTAL:
        first = move(r, 0);
        swing = {move(-2 * r, 0), move(2 * r, 0)};
        last = move(-r, 0);
        break;
    case ShakeDirection::DIAGONAL:
        first = move(r, r);
        swing = {move(-2 * r, 0), move(2 * r, -2 * r), move(-2 * r, 0), move(2 * r, 2 * r)};
        last = move(-r, -r);
        break;
    }
    std::vector<FiniteTimeAction*> steps{first};
    // A repeat rather than count copies: a huge count costs no memory, and
    // every swing ends where it began, so the shake always comes home.
    if (count > 0) {
        steps.push_back(vq::Repeat::create(vq::Sequence::create(swing), static_cast<unsigned>(count)));
    }
    steps.push_back(last);
    return vq::Sequence::create(steps);
}

// Sets the target's anchor point and moves the target so that its picture
// stays where it is: the anchor becomes the pivot of the zoom or turn that
// follows without the character or background jumping when it changes.
class PivotTo : public vq::ActionInstant {
public:
    static PivotTo* create(const Vec2& anchor) {
        auto* action = new PivotTo();
        action->_anchor = anchor;
        action->autorelease();
        return action;
    }

    void update(float) override {
        Node* node = getTarget();
        if (!node) {
            return;
        }
        const Vec2 before = node->getNodeToParentTransform().apply(Vec2(0, 0));
        node->setAnchorPoint(_anchor);
        const Vec2 after = node->getNodeToParentTransform().apply(Vec2(0, 0));
        node->setPosition(node->getPosition() + (before - after));
    }
    PivotTo* clone() const override { return create(_anchor); }
    PivotTo* reverse() const override { return create(_anchor); }

private:
    PivotTo() = default;

    Vec2 _anchor;
};

// Pivots the target on (ax, ay), runs the middle action, and pivots back on
// the anchor the target had when the effect was built.
FiniteTimeAction* aroundAnchor(const Vec2& anchor, FiniteTimeAction* middle, const Vec2& recorded) {
    return vq::Sequence::create(PivotTo::create(anchor), middle, PivotTo::create(recorded));
}

} // namespace

ScriptActions* ScriptActions::getInstance() {
    if (!_instance) {
        _instance = new ScriptActions();
    }
    return _instance;
}

void ScriptActions::deleteInstance() {
    delete _instance;
    _instance = nullptr;
}

FiniteTimeAction* ScriptActions::createNoAction() {
    return vq::CallFunc::create([] {});
}

ScriptActions::ActionList ScriptActions::getActionListFromScript(const std::string& text, Node* root, bool skip) {
    const ParsedText parsed = ScriptManager::getInstance()->parseText(text);
    // Positions up to the byte length cover every UTF-16 position of the text.
    const int last = static_cast<int>(parsed.text.size());
    ActionList actions;
    for (const auto& [position, commands] : parsed.commands) {
        if (position > last) {
            break;
        }
        for (const RefPtr<ScriptCommand>& command : commands) {
            actions.emplace_back(getActionFromCommand(command.get(), root, skip));
        }
    }
    return actions;
}

FiniteTimeAction* ScriptActions::getActionFromCommand(const ScriptCommand* command, Node* root, bool skip) {
    if (!command) {
        return createNoAction();
    }
    const std::string name = command->getCommand();
    if (name == "w") {
        return getActionWait(command, skip);
    }
    if (name == "shake") {
        return getActionShake(command, root, skip);
    }
    if (name == "se") {
        return skip ? createNoAction() : getActionSe(command);
    }
    if (name == "flash") {
        const bool disabled = GameManager::getInstance()->getConfigFlashDisabled();
        return skip || disabled ? createNoAction() : getActionFlash(command, root);
    }
    if (name == "tint") {
        return getActionTint(command, root);
    }
    if (name == "move") {
        return getActionMove(command, root, skip);
    }
    if (name == "zoom") {
        return getActionZoom(command, root, skip);
    }
    if (name == "rotate") {
        return getActionRotate(command, root, skip);
    }
    if (name == "jump") {
        return getActionJump(command, root, skip);
    }
    return createNoAction();
}

FiniteTimeAction* ScriptActions::getActionWait(const ScriptCommand* command, bool skip) {
    const float time = skip ? 0.0f : OptionReader(command).real("time", 0);
    return vq::DelayTime::create(time);
}

FiniteTimeAction* ScriptActions::getActionShake(const ScriptCommand* command, Node* root, bool skip) {
    const OptionReader options(command);
    const int count = options.integer("count", 1);
    const float step = skip ? 0.0f : options.real("time", 0.04f);
    const int range = options.integer("range", 4);
    const std::string dir = options.text("dir", "all");
    const ShakeDirection direction = dir == "vertical"  ? ShakeDirection::VERTICAL
                                     : dir == "horizon" ? ShakeDirection::HORIZONTAL
                                                        : ShakeDirection::DIAGONAL;
    const char* path = options.text("target", "screen") == "chara" ? PATH_CHARACTER : PATH_STAGE;
    Node* target = vq::ui::findNodeByPath(root, path);
    if (!target) {
        return noTarget(command, path);
    }
    return vq::CallFunc::create([target = RefPtr<Node>(target), direction, count, step, range] {
        target->runAction(createShake(direction, count, step, range));
    });
}

FiniteTimeAction* ScriptActions::getActionSe(const ScriptCommand* command) {
    const std::string name = OptionReader(command).text("name", std::string());
    if (name.empty()) {
        vq::log("[se] has no name; no sound is played.");
        return createNoAction();
    }
    return vq::CallFunc::create([name] { AudioManager::getInstance()->playSe(name, false); });
}

FiniteTimeAction* ScriptActions::getActionFlash(const ScriptCommand* command, Node* root) {
    const OptionReader options(command);
    const int count = options.integer("count", 1);
    const float time = options.real("time", 0.14f);
    Node* panel = vq::ui::findNodeByPath(root, PATH_FLASH);
    if (!panel) {
        return noTarget(command, PATH_FLASH);
    }
    auto* sprite = panel->getChildByName<vq::Sprite>("SpriteFlash");
    if (!sprite) {
        // The flash panel holds nothing but the flash sprite.
        panel->removeAllChildrenWithCleanup(true);
        sprite = createOverlay(panel, "SpriteFlash");
    }
    if (count <= 0) {
        return createNoAction();
    }
    return vq::CallFunc::create([sprite = RefPtr<vq::Sprite>(sprite), count, time] {
        sprite->setColor(vq::Color3B::WHITE);
        auto* once = vq::Sequence::create(vq::FadeIn::create(time / 2), vq::FadeOut::create(time / 2),
                                          vq::DelayTime::create(time));
        sprite->runAction(vq::Repeat::create(once, static_cast<unsigned>(count)));
    });
}

FiniteTimeAction* ScriptActions::getActionTint(const ScriptCommand* command, Node* root) {
    const OptionReader options(command);
    const vq::Color4B color = Converter::fromARGB(options.text("color", "0xffffffff"));
    // A tint keeps its time under skip: it leaves a lasting colour, not a motion to wait for.
    const float time = options.real("time", 0.2f);
    Node* target = nullptr;
    if (options.targetsBackground()) {
        Node* panel = vq::ui::findNodeByPath(root, PATH_BG);
        if (!panel) {
            return noTarget(command, PATH_BG);
        }
        target = panel->getChildByName("SpriteTint");
        if (!target) {
            target = createOverlay(panel, "SpriteTint");
        }
    } else {
        target = vq::ui::findNodeByPath(root, PATH_CHARACTER);
        if (!target) {
            return noTarget(command, PATH_CHARACTER);
        }
    }
    return vq::CallFunc::create([target = RefPtr<Node>(target), color, time] {
        // A character is a tree of pictures; the colour has to reach all of them.
        target->setCascadeColorEnabled(true);
        target->runAction(vq::Sequence::create(vq::TintTo::create(time, color.r, color.g, color.b),
                                               vq::FadeTo::create(time, color.a), vq::DelayTime::create(time)));
    });
}

namespace {

// The node a move, zoom or rotate acts on: the background panel or the character.
Node* stageTarget(Node* root, const OptionReader& options, const char** path) {
    *path = options.targetsBackground() ? PATH_BG : PATH_CHARACTER;
    return vq::ui::findNodeByPath(root, *path);
}

} // namespace

FiniteTimeAction* ScriptActions::getActionMove(const ScriptCommand* command, Node* root, bool skip) {
    const OptionReader options(command);
    const Vec2 delta(options.real("x", 0), options.real("y", 0));
    const float time = skip ? 0.0f : options.real("time", 0);
    const char* path = nullptr;
    Node* target = stageTarget(root, options, &path);
    if (!target) {
        return noTarget(command, path);
    }
    return vq::CallFunc::create(
        [target = RefPtr<Node>(target), delta, time] { target->runAction(vq::MoveBy::create(time, delta)); });
}

namespace {

// A zoom or a turn: the middle action (made for the time) runs between a
// pivot on the anchor option (ax, ay) and a pivot back on the anchor the
// target has now, the whole `times` over.
FiniteTimeAction* pivotedEffect(const ScriptCommand* command, Node* root, bool skip, const OptionReader& options,
                                std::function<FiniteTimeAction*(float time)> middle, unsigned times) {
    const Vec2 anchor(options.real("ax", 0.5f), options.real("ay", 0.5f));
    const float time = skip ? 0.0f : options.real("time", 0);
    const char* path = nullptr;
    Node* target = stageTarget(root, options, &path);
    if (!target) {
        return noTarget(command, path);
    }
    const Vec2 recorded = target->getAnchorPoint();
    return vq::CallFunc::create(
        [target = RefPtr<Node>(target), anchor, time, recorded, middle = std::move(middle), times] {
            target->runAction(vq::Repeat::create(aroundAnchor(anchor, middle(time), recorded), times));
        });
}

} // namespace

FiniteTimeAction* ScriptActions::getActionZoom(const ScriptCommand* command, Node* root, bool skip) {
    const OptionReader options(command);
    // A zoom by more than the stage's bound would take the machine's memory
    // to draw; each factor is held to it (logged).
    const auto bounded = [](float factor) {
        return ScriptNumbers::boundScale(factor, ScriptNumbers::kMaxStageScale, "[zoom]");
    };
    const float scale = bounded(options.real("scale", 1.0f));
    const float x = bounded(options.real("x", scale));
    const float y = bounded(options.real("y", scale));
    return pivotedEffect(
        command, root, skip, options,
        [x, y](float time) -> FiniteTimeAction* { return vq::ScaleBy::create(time, x, y); }, 1);
}

FiniteTimeAction* ScriptActions::getActionRotate(const ScriptCommand* command, Node* root, bool skip) {
    const OptionReader options(command);
    const float angle = options.real("angle", 0);
    const bool endless = options.boolean("roop");
    return pivotedEffect(
        command, root, skip, options,
        [angle](float time) -> FiniteTimeAction* { return vq::RotateBy::create(time, angle); },
        endless ? ENDLESS_TURNS : 1u);
}

FiniteTimeAction* ScriptActions::getActionJump(const ScriptCommand* command, Node* root, bool skip) {
    const OptionReader options(command);
    const float height = options.real("height", 25);
    const int count = options.integer("count", 1);
    const float time = skip ? 0.0f : options.real("time", 0.3f);
    const Vec2 delta(options.real("x", 0), options.real("y", 0));
    Node* target = vq::ui::findNodeByPath(root, PATH_CHARACTER);
    if (!target) {
        return noTarget(command, PATH_CHARACTER);
    }
    return vq::CallFunc::create([target = RefPtr<Node>(target), delta, height, count, time] {
        target->runAction(vq::JumpBy::create(time, delta, height, count));
    });
}
