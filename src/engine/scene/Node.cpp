/*
 * Implements a tree of nodes that carry transforms, colour, opacity and lifecycle state, and draws
 * it from the root down. Changes are pushed or pulled by kind: displayed colour and opacity are
 * pushed down the tree when set, while transforms are only marked stale and rebuilt when asked
 * for. A shared epoch counter tells nodes that their cached world matrices are old. A parent holds
 * one reference to each child, and adding or removing a child drives the enter and exit callbacks.
 * Those callbacks pause and resume the node's entries in the scheduler, action manager and event
 * dispatcher, which are keyed by the node's address.
 */
#include "engine/scene/Node.h"

#include "engine/action/Action.h"
#include "engine/action/ActionManager.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/Touch.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "engine/base/Ref.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Scheduler.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace vq {

namespace {

// Treats 255 as 1.0 and rounds down: 128 * 128 / 255 gives 64. A factor of 255 leaves the other
// value unchanged, which is why it serves below as the neutral parent value.
uint8_t multiply(uint8_t a, uint8_t b) { return static_cast<uint8_t>(static_cast<unsigned>(a) * b / 255u); }

} // namespace

Node* Node::create() { return initAutoreleased(new (std::nothrow) Node()); }

// The three managers are used without a null check, so the director must already be able to supply
// them when a node is constructed.
Node::Node() {
    Director* director = Director::getInstance();
    _scheduler = director->getScheduler();
    _actionManager = director->getActionManager();
    _eventDispatcher = director->getEventDispatcher();
    // Held so that a node outliving a director reset never points at freed managers.
    _scheduler->retain();
    _actionManager->retain();
    _eventDispatcher->retain();
}

bool Node::init() { return true; }

// Children get no onExit or cleanup from here. A child that someone else still retains lives on as
// a parentless node, so its parent pointer must be cleared before the release.
Node::~Node() {
    for (Node* child : _children) {
        child->_parent = nullptr;
        child->release();
    }
    _children.clear();
    // The managers know this node by its address, so its entries must go before that address is
    // freed, and before the references to the managers are given up.
    _actionManager->removeAllActionsFromTarget(this);
    _scheduler->unscheduleAllForTarget(this);
    _eventDispatcher->removeEventListenersForTarget(this);
    if (_userObject) {
        _userObject->release();
    }
    _eventDispatcher->release();
    _actionManager->release();
    _scheduler->release();
}

void Node::markSceneDirty() { Director::markSceneDirty(); }

void Node::refreshPicturesInTree() {
    // A refresh changes pictures only, never the children: the list stays as it is.
    refreshPictures();
    // Walks the live list without a snapshot: an override of refreshPictures() that added or
    // removed a child here would invalidate the loop.
    for (Node* child : _children) {
        child->refreshPicturesInTree();
    }
}

// The flag covers this node's own matrix. The epoch makes cached world matrices stale throughout
// the graph, so descendants need no walk to learn that an ancestor moved.
void Node::markTransformDirty() {
    _transformDirty = true;
    ++s_transformEpoch;
    Director::markSceneDirty();
}

// The new object is retained before the old one is released, because the old one may hold the last
// other reference to it.
void Node::setUserObject(Ref* object) {
    if (object == _userObject) {
        return;
    }
    if (object) {
        object->retain();
    }
    if (_userObject) {
        _userObject->release();
    }
    _userObject = object;
}

// --- geometry ---

void Node::setPosition(const Vec2& position) {
    if (position == _position) {
        return;
    }
    _position = position;
    markTransformDirty();
}

void Node::setAnchorPoint(const Vec2& anchor) {
    if (anchor == _anchorPoint) {
        return;
    }
    _anchorPoint = anchor;
    markTransformDirty();
}

void Node::setIgnoreAnchorPointForPosition(bool ignore) {
    if (ignore == _ignoreAnchorPointForPosition) {
        return;
    }
    _ignoreAnchorPointForPosition = ignore;
    markTransformDirty();
}

// The size enters the transform through the anchor, which is stored as a fraction of it: resizing
// a node with a non-zero anchor shifts its lower-left corner.
void Node::setContentSize(const Size& size) {
    if (size == _contentSize) {
        return;
    }
    _contentSize = size;
    markTransformDirty();
}

void Node::setScale(float scaleX, float scaleY) {
    if (scaleX == _scaleX && scaleY == _scaleY) {
        return;
    }
    _scaleX = scaleX;
    _scaleY = scaleY;
    markTransformDirty();
}

void Node::setRotation(float degrees) {
    if (degrees == _rotation) {
        return;
    }
    _rotation = degrees;
    markTransformDirty();
}

// Hiding moves nothing, so the cached transforms stay valid and only a redraw is requested.
void Node::setVisible(bool visible) {
    if (visible == _visible) {
        return;
    }
    _visible = visible;
    markSceneDirty();
}

Rect Node::getBoundingBox() const {
    return getNodeToParentTransform().applyToRect(Rect(0, 0, _contentSize.width, _contentSize.height));
}

// Rebuilds the matrix on the first call after a geometry change and returns the cached one until
// the next change. The setters therefore stay cheap however many run in one frame.
const AffineTransform& Node::getNodeToParentTransform() const {
    if (_transformDirty) {
        float cosine = 1, sine = 0;
        if (_rotation != 0) {
            const double radians = static_cast<double>(_rotation) * M_PI / 180.0;
            cosine = static_cast<float>(std::cos(radians));
            sine = static_cast<float>(std::sin(radians));
        }
        // Clockwise with y up: (x, y) -> (x cos + y sin, -x sin + y cos), after the scale.
        AffineTransform t;
        // At 90 degrees and scale 1, a = 0, b = -1, c = 1 and d = 0, so the point (1, 0) goes to
        // (0, -1): what pointed right now points down.
        t.a = cosine * _scaleX;
        t.b = -sine * _scaleX;
        t.c = sine * _scaleY;
        t.d = cosine * _scaleY;
        // With size 100 x 50, anchor (0.5, 0.5), position (200, 100), scale 1 and no rotation, the
        // anchor is (50, 25) and the translation comes out as (150, 75), the lower-left corner in
        // the parent.
        const Vec2 anchor = getAnchorPointInPoints();
        Vec2 origin = _position;
        // Adding the anchor puts the unscaled corner on the position. With width 100, anchor 0.5
        // and x = 0 the origin is 50 and tx is 0; at scale 2 tx becomes -50, so the node still
        // grows around its centre.
        if (_ignoreAnchorPointForPosition) {
            origin += anchor;
        }
        // The anchor lands on the origin; scale and rotation turn around it.
        t.tx = origin.x - (t.a * anchor.x + t.c * anchor.y);
        t.ty = origin.y - (t.b * anchor.x + t.d * anchor.y);
        _transform = t;
        _transformDirty = false;
    }
    return _transform;
}

// Climbs to the root through the parents, each refreshing its own cache, so siblings asked later
// in the same epoch reuse the parent's result. The epoch starts at 1 and the caches at 0, which
// forces the first computation. The returned reference is to a member that a later call may
// overwrite.
const AffineTransform& Node::getNodeToWorldTransform() const {
    if (_worldEpoch != s_transformEpoch) {
        _worldTransform = _parent ? _parent->getNodeToWorldTransform() * getNodeToParentTransform()
                                  : getNodeToParentTransform();
        _worldEpoch = s_transformEpoch;
    }
    return _worldTransform;
}

// Has an epoch of its own, because the world matrix is often refreshed without its inverse being
// needed.
const AffineTransform& Node::getWorldToNodeTransform() const {
    if (_inverseEpoch != s_transformEpoch) {
        _worldInverse = getNodeToWorldTransform().inverse();
        _inverseEpoch = s_transformEpoch;
    }
    return _worldInverse;
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const { return getWorldToNodeTransform().apply(worldPoint); }

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const { return getNodeToWorldTransform().apply(nodePoint); }

// For a 100 x 50 node with a centred anchor, the node-space point (60, 25) becomes (10, 0).
Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const {
    return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}

Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const {
    return convertToWorldSpace(nodePoint + getAnchorPointInPoints());
}

Vec2 Node::convertTouchToNodeSpace(const Touch* touch) const {
    return touch ? convertToNodeSpace(touch->getLocation()) : Vec2::ZERO;
}

// --- colour and opacity ---

void Node::setOpacity(uint8_t opacity) {
    _realOpacity = opacity;
    markSceneDirty();
    // Starts from the parent's displayed value, which already includes the ancestors that cascade
    // into it. Own opacity 128 under a cascading parent displayed at 128 shows as 64; without a
    // cascading parent it stays 128.
    updateDisplayedOpacity(_parent && _parent->_cascadeOpacityEnabled ? _parent->_displayedOpacity : 255);
}

// The descent goes on only while nodes cascade. The parent's value is multiplied with the real
// opacity, never with the displayed one, so repeated updates do not darken the node further.
void Node::updateDisplayedOpacity(uint8_t parentOpacity) {
    _displayedOpacity = multiply(_realOpacity, parentOpacity);
    if (_cascadeOpacityEnabled) {
        propagateOpacity();
    }
}

// Also works with the cascade off: it then sends 255, which removes this node's share from the
// children when cascading is switched off.
void Node::propagateOpacity() {
    const uint8_t opacity = _cascadeOpacityEnabled ? _displayedOpacity : 255;
    for (Node* child : _children) {
        child->updateDisplayedOpacity(opacity);
    }
}

void Node::setCascadeOpacityEnabled(bool enabled) {
    if (enabled == _cascadeOpacityEnabled) {
        return;
    }
    // Must be set before propagateOpacity(), which reads it to choose between the displayed value
    // and 255.
    _cascadeOpacityEnabled = enabled;
    propagateOpacity();
    markSceneDirty();
}

void Node::setColor(const Color3B& color) {
    _realColor = color;
    markSceneDirty();
    updateDisplayedColor(_parent && _parent->_cascadeColorEnabled ? _parent->_displayedColor : Color3B::WHITE);
}

// Each channel is scaled on its own: (255, 128, 0) under a parent displayed as (128, 128, 128)
// shows as (128, 64, 0).
void Node::updateDisplayedColor(const Color3B& parentColor) {
    _displayedColor = {multiply(_realColor.r, parentColor.r), multiply(_realColor.g, parentColor.g),
                       multiply(_realColor.b, parentColor.b)};
    if (_cascadeColorEnabled) {
        propagateColor();
    }
}

void Node::propagateColor() {
    const Color3B color = _cascadeColorEnabled ? _displayedColor : Color3B::WHITE;
    for (Node* child : _children) {
        child->updateDisplayedColor(color);
    }
}

void Node::setCascadeColorEnabled(bool enabled) {
    if (enabled == _cascadeColorEnabled) {
        return;
    }
    _cascadeColorEnabled = enabled;
    propagateColor();
    markSceneDirty();
}

// --- children ---

void Node::addChild(Node* child, int localZOrder, int tag) {
    // Set before insertion so that the child's onEnter can already see the tag. A child that has a
    // parent is about to be refused, and keeps its old tag.
    if (child && !child->_parent) {
        child->setTag(tag);
    }
    insertChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
    if (child && !child->_parent) {
        child->setName(name);
    }
    insertChild(child, localZOrder);
}

void Node::insertChild(Node* child, int localZOrder) {
    if (!child) {
        log("Node::addChild: the child is null");
        return;
    }
    if (child->_parent) {
        log("Node::addChild: \"%s\" already has a parent", child->_name.c_str());
        return;
    }
    // A cycle would make the walks up and down the tree endless. Starting at this node also
    // catches an attempt to add a node to itself.
    for (const Node* n = this; n; n = n->_parent) {
        if (n == child) {
            log("Node::addChild: \"%s\" cannot become its own descendant", child->_name.c_str());
            return;
        }
    }
    // This is the reference the child list holds, since the list itself stores plain pointers.
    // Removal and the destructor give it back.
    child->retain();
    child->_parent = this;
    child->_localZOrder = localZOrder;
    child->_orderOfArrival = ++s_nextOrderOfArrival;
    insertSorted(child);
    // Also bumps the transform epoch: the child's cached world matrix was computed without this
    // parent.
    markSceneGraphChanged();
    markSceneDirty();

    if (_cascadeOpacityEnabled) {
        child->updateDisplayedOpacity(_displayedOpacity);
    }
    if (_cascadeColorEnabled) {
        child->updateDisplayedColor(_displayedColor);
    }
    // Joining a running parent enters the child at once. If the parent's transition is still going
    // on, the second callback comes later, from the parent's own onEnterTransitionDidFinish().
    if (_running) {
        child->onEnter();
        if (_transitionFinished && child->_parent == this && child->_running) {
            child->onEnterTransitionDidFinish();
        }
    }
}

// Needs the list to be sorted already. Inserting z 0 into z-orders -1, 0, 0, 2 lands at index 3,
// just before the 2.
void Node::insertSorted(Node* child) {
    // Insertion order breaks ties: the newcomer goes after every child of an equal z-order.
    auto at = std::upper_bound(_children.begin(), _children.end(), child->_localZOrder,
                               [](int z, const Node* other) { return z < other->_localZOrder; });
    _children.insert(at, child);
}

Node* Node::getChildByTag(int tag) const {
    // INVALID_TAG is what untagged nodes carry, so searching for it would return an arbitrary
    // untagged child. Otherwise the first match in drawing order wins, among direct children only.
    if (tag == INVALID_TAG) {
        return nullptr;
    }
    for (Node* child : _children) {
        if (child->_tag == tag) {
            return child;
        }
    }
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    if (name.empty()) {
        return nullptr;
    }
    for (Node* child : _children) {
        if (child->_name == name) {
            return child;
        }
    }
    return nullptr;
}

// The cast yields null when the topmost node is not a scene. Called on a scene that is the root,
// it returns that scene.
Scene* Node::getScene() const {
    const Node* root = this;
    while (root->_parent) {
        root = root->_parent;
    }
    return dynamic_cast<Scene*>(const_cast<Node*>(root));
}

void Node::removeFromParentAndCleanup(bool cleanupNode) {
    if (_parent) {
        _parent->removeChild(this, cleanupNode);
    }
}

void Node::removeChild(Node* child, bool cleanupChild) {
    if (!child || child->_parent != this) {
        return;
    }
    // The node may be released by the last line below while a caller still uses it.
    child->retain();
    // The exit callbacks and cleanup run while the child is still attached, so they can still
    // reach the parent and the scene.
    if (child->_running) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    if (cleanupChild) {
        child->cleanup();
    }
    // A callback above may have removed it already.
    if (child->_parent == this) {
        auto it = std::find(_children.begin(), _children.end(), child);
        if (it != _children.end()) {
            _children.erase(it);
        }
        child->_parent = nullptr;
        markSceneGraphChanged();
        markSceneDirty();
        // Takes this node's share out of the displayed opacity, so that a detached child shows its
        // own value again.
        if (_cascadeOpacityEnabled) {
            child->updateDisplayedOpacity(255);
        }
        if (_cascadeColorEnabled) {
            child->updateDisplayedColor(Color3B::WHITE);
        }
        // Gives back the list's reference; the temporary one taken at the top is dropped
        // separately below.
        child->release();
    }
    child->release();
}

void Node::removeChildByTag(int tag, bool cleanupChild) {
    if (Node* child = getChildByTag(tag)) {
        removeChild(child, cleanupChild);
    }
}

void Node::removeChildByName(const std::string& name, bool cleanupChild) {
    if (Node* child = getChildByName(name)) {
        removeChild(child, cleanupChild);
    }
}

void Node::removeAllChildrenWithCleanup(bool cleanupChildren) {
    if (_children.empty()) {
        return;
    }
    // Callbacks may change _children, so the loops run over a copy whose nodes are retained up to
    // the end. First the children leave and clean up while attached, then they are detached
    // together.
    std::vector<Node*> leaving = _children;
    for (Node* child : leaving) {
        child->retain();
    }
    for (Node* child : leaving) {
        if (child->_parent != this) {
            continue;
        }
        if (child->_running) {
            child->onExitTransitionDidStart();
            child->onExit();
        }
        if (cleanupChildren) {
            child->cleanup();
        }
    }
    // Children added by the callbacks above stay.
    for (Node* child : leaving) {
        if (child->_parent == this) {
            child->_parent = nullptr;
            if (_cascadeOpacityEnabled) {
                child->updateDisplayedOpacity(255);
            }
            if (_cascadeColorEnabled) {
                child->updateDisplayedColor(Color3B::WHITE);
            }
            child->release();
        }
    }
    // Filters by parent pointer, so the nodes in the list must still be alive here; the references
    // in the copy are released only afterwards.
    std::erase_if(_children, [this](const Node* child) { return child->_parent != this; });
    markSceneGraphChanged();
    markSceneDirty();
    for (Node* child : leaving) {
        child->release();
    }
}

// With a parent the change must go through reorderChild(), or the list would lose its sorting.
// Without one the value is just stored, and addChild(child) picks it up later.
void Node::setLocalZOrder(int localZOrder) {
    if (localZOrder == _localZOrder) {
        return;
    }
    if (_parent) {
        _parent->reorderChild(this, localZOrder);
    } else {
        _localZOrder = localZOrder;
    }
}

// Reordering to the same z-order is not a no-op: with A and B both at 0, reorderChild(A, 0) gives
// B, A. setLocalZOrder() returns early in that case.
void Node::reorderChild(Node* child, int localZOrder) {
    if (!child || child->_parent != this) {
        return;
    }
    auto it = std::find(_children.begin(), _children.end(), child);
    if (it != _children.end()) {
        _children.erase(it);
    }
    child->_localZOrder = localZOrder;
    child->_orderOfArrival = ++s_nextOrderOfArrival;
    insertSorted(child);
    markSceneGraphChanged();
    markSceneDirty();
}

// --- lifecycle ---

namespace {

// Calls fn on each child present when the walk starts that is still a child
// when its turn comes; callbacks may add or remove children meanwhile.
template <typename Fn>
void forEachChild(const std::vector<Node*>& children, const Node* parent, Fn&& fn) {
    if (children.empty()) {
        return;
    }
    // The copy keeps the iteration valid when a callback edits the list, and the references keep
    // removed nodes alive until the walk ends.
    std::vector<Node*> snapshot = children;
    for (Node* child : snapshot) {
        child->retain();
    }
    for (Node* child : snapshot) {
        if (child->getParent() == parent) {
            fn(child);
        }
    }
    for (Node* child : snapshot) {
        child->release();
    }
}

} // namespace

void Node::onEnter() {
    _transitionFinished = false;
    // Set before the children are walked: a child added by a callback is then entered by
    // insertChild(), and the isRunning() check below keeps a child from entering twice.
    _running = true;
    resume();
    forEachChild(_children, this, [](Node* child) {
        if (!child->isRunning()) {
            child->onEnter();
        }
    });
}

void Node::onEnterTransitionDidFinish() {
    // Set first for the same reason: a child added during the walk gets this call from
    // insertChild(), and the flag check stops a second one.
    _transitionFinished = true;
    forEachChild(_children, this, [](Node* child) {
        if (child->isRunning() && !child->_transitionFinished) {
            child->onEnterTransitionDidFinish();
        }
    });
}

void Node::onExitTransitionDidStart() {
    forEachChild(_children, this, [](Node* child) { child->onExitTransitionDidStart(); });
}

void Node::onExit() {
    // Cleared before the walk, so children added by exit callbacks are not entered and actions or
    // schedules started from them begin paused.
    _running = false;
    _transitionFinished = false;
    pause();
    forEachChild(_children, this, [](Node* child) {
        if (child->isRunning()) {
            child->onExit();
        }
    });
}

// Event listeners are left alone here; they are removed in the destructor.
void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    forEachChild(_children, this, [](Node* child) { child->cleanup(); });
}

// --- drawing ---

void Node::visit(Renderer* renderer, const AffineTransform& parentTransform) {
    // Hidden, or inside a clipping parent that shows nothing (scrolled or moved off the screen).
    if (!_visible || (renderer && renderer->isClippedAway())) {
        return;
    }
    // Built from the matrix handed in, not from the world cache, so whoever starts the visit
    // decides where the subtree is drawn.
    const AffineTransform transform = parentTransform * getNodeToParentTransform();
    if (!std::isfinite(transform.a) || !std::isfinite(transform.b) || !std::isfinite(transform.c) ||
        !std::isfinite(transform.d) || !std::isfinite(transform.tx) || !std::isfinite(transform.ty)) {
        // A position, scale or turn of nan or infinity places nothing anywhere,
        // and no child can undo it: the subtree is not drawn.
        static bool logged = false;
        if (!logged) {
            log("node %s has a non-finite position, scale or turn; it is not drawn (further ones are not logged)",
                _name.empty() ? "<unnamed>" : _name.c_str());
            logged = true;
        }
        return;
    }
    // Relies on the sorted list: with z-orders -2, -1, 0, 3 the first loop draws two children,
    // then the node draws itself, and the second loop continues at index 2.
    size_t i = 0;
    for (; i < _children.size() && _children[i]->_localZOrder < 0; ++i) {
        _children[i]->visit(renderer, transform);
    }
    draw(renderer, transform);
    for (; i < _children.size(); ++i) {
        _children[i]->visit(renderer, transform);
    }
}

// A plain node shows nothing itself and serves to group and place its children.
void Node::draw(Renderer*, const AffineTransform&) {}

// --- actions ---

Action* Node::runAction(Action* action) {
    if (!action) {
        log("Node::runAction: the action is null");
        return nullptr;
    }
    // An action started on a node that is not running is added paused, and the resume() in
    // onEnter() sets it going.
    _actionManager->addAction(action, this, !_running);
    return action;
}

void Node::stopAction(Action* action) { _actionManager->removeAction(action); }

void Node::stopAllActions() { _actionManager->removeAllActionsFromTarget(this); }

void Node::stopActionByTag(int tag) { _actionManager->removeActionByTag(tag, this); }

void Node::stopAllActionsByTag(int tag) { _actionManager->removeAllActionsByTag(tag, this); }

Action* Node::getActionByTag(int tag) const { return _actionManager->getActionByTag(tag, this); }

size_t Node::getNumberOfRunningActions() const { return _actionManager->getNumberOfRunningActionsInTarget(this); }

// Actions are not carried over: those running under the old manager are removed and must be
// started again.
void Node::setActionManager(ActionManager* manager) {
    if (!manager || manager == _actionManager) {
        return;
    }
    manager->retain();
    _actionManager->removeAllActionsFromTarget(this);
    _actionManager->release();
    _actionManager = manager;
}

// --- scheduling ---

void Node::scheduleUpdateWithPriority(int priority) {
    // Held during the call: an update that removes its own node still returns into a live object.
    _scheduler->scheduleUpdate(this, priority, !_running, [this](float dt) {
        RefPtr<Node> guard(this);
        update(dt);
    });
}

void Node::unscheduleUpdate() { _scheduler->unscheduleUpdate(this); }

void Node::update(float) {}

// The callback is copied into the closure, but the node is captured as a plain pointer: a
// reference held for as long as the callback is scheduled would keep the node from ever being
// destroyed. The destructor's unscheduling covers the time between calls, the guard the call
// itself.
std::function<void(float)> Node::guarded(const std::function<void(float)>& callback) {
    return [this, callback](float dt) {
        RefPtr<Node> guard(this);
        callback(dt);
    };
}

void Node::schedule(const std::function<void(float)>& callback, float interval, const std::string& key) {
    _scheduler->schedule(guarded(callback), this, interval, Scheduler::REPEAT_FOREVER, 0, !_running, key);
}

void Node::schedule(const std::function<void(float)>& callback, float interval, unsigned repeat, float delay,
                    const std::string& key) {
    _scheduler->schedule(guarded(callback), this, interval, repeat, delay, !_running, key);
}

// A repeat count of 0 means no calls after the first, so the callback runs once, after the delay.
void Node::scheduleOnce(const std::function<void(float)>& callback, float delay, const std::string& key) {
    _scheduler->schedule(guarded(callback), this, 0, 0, delay, !_running, key);
}

void Node::unschedule(const std::string& key) { _scheduler->unschedule(key, this); }

void Node::unscheduleAllCallbacks() { _scheduler->unscheduleAllForTarget(this); }

bool Node::isScheduled(const std::string& key) const { return _scheduler->isScheduled(key, const_cast<Node*>(this)); }

// As with the action manager, existing schedules are dropped and not moved to the new scheduler.
void Node::setScheduler(Scheduler* scheduler) {
    if (!scheduler || scheduler == _scheduler) {
        return;
    }
    scheduler->retain();
    _scheduler->unscheduleAllForTarget(this);
    _scheduler->release();
    _scheduler = scheduler;
}

void Node::pause() {
    _scheduler->pauseTarget(this);
    _actionManager->pauseTarget(this);
    _eventDispatcher->pauseEventListenersForTarget(this);
}

// onEnter() calls this unconditionally, so a pause() made before the node enters does not last
// beyond entering.
void Node::resume() {
    _scheduler->resumeTarget(this);
    _actionManager->resumeTarget(this);
    _eventDispatcher->resumeEventListenersForTarget(this);
}

} // namespace vq
