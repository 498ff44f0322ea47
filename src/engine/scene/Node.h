#pragma once

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace vq {

class Action;
class ActionManager;
class EventDispatcher;
class Renderer;
class Scene;
class Scheduler;
class Touch;

// The scene-graph element: a transform (position, anchor, scale, clockwise
// rotation), a colour and opacity that may cascade to the children, an
// ordered list of children, and hooks into the scheduler, the action manager
// and the event dispatcher of the director.
//
// Children are kept sorted by local z-order and, within one z-order, by the
// order they were added; children with a negative z-order draw below their
// parent, the others above it.
class Node : public Ref {
public:
    static constexpr int INVALID_TAG = -1;

    static Node* create();
    virtual bool init();

    ~Node() override;

    // --- identity ---
    virtual void setName(const std::string& name) { _name = name; }
    virtual const std::string& getName() const { return _name; }
    virtual void setTag(int tag) { _tag = tag; }
    virtual int getTag() const { return _tag; }
    // Not owned: whatever the game stores there stays its business.
    virtual void setUserData(void* data) { _userData = data; }
    virtual void* getUserData() const { return _userData; }
    // Retained while set.
    virtual void setUserObject(Ref* object);
    virtual Ref* getUserObject() const { return _userObject; }

    // --- geometry ---
    void setPosition(const Vec2& position);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& getPosition() const { return _position; }
    void setPositionX(float x) { setPosition(Vec2(x, _position.y)); }
    void setPositionY(float y) { setPosition(Vec2(_position.x, y)); }
    float getPositionX() const { return _position.x; }
    float getPositionY() const { return _position.y; }

    // The anchor in fractions of the content size (0..1); the point that sits
    // at the position and around which the node scales and rotates.
    virtual void setAnchorPoint(const Vec2& anchor);
    virtual const Vec2& getAnchorPoint() const { return _anchorPoint; }
    Vec2 getAnchorPointInPoints() const {
        return {_anchorPoint.x * _contentSize.width, _anchorPoint.y * _contentSize.height};
    }
    // When set, the position places the lower-left corner instead of the
    // anchor (the anchor still centres scale and rotation). Layers and scenes
    // work this way.
    virtual void setIgnoreAnchorPointForPosition(bool ignore);
    virtual bool isIgnoreAnchorPointForPosition() const { return _ignoreAnchorPointForPosition; }

    virtual void setContentSize(const Size& size);
    virtual const Size& getContentSize() const { return _contentSize; }

    void setScale(float scale) { setScale(scale, scale); }
    void setScale(float scaleX, float scaleY);
    // The horizontal factor (equal to the vertical one unless they were set apart).
    float getScale() const { return _scaleX; }
    void setScaleX(float scaleX) { setScale(scaleX, _scaleY); }
    void setScaleY(float scaleY) { setScale(_scaleX, scaleY); }
    float getScaleX() const { return _scaleX; }
    float getScaleY() const { return _scaleY; }

    // Degrees, clockwise.
    virtual void setRotation(float degrees);
    virtual float getRotation() const { return _rotation; }

    virtual void setVisible(bool visible);
    bool isVisible() const { return _visible; }

    // The node's rectangle (0, 0, content size) in its parent's space.
    virtual Rect getBoundingBox() const;

    // --- transforms ---
    const AffineTransform& getNodeToParentTransform() const;
    AffineTransform getParentToNodeTransform() const { return getNodeToParentTransform().inverse(); }
    // Both are cached until some node's transform or parent changes.
    const AffineTransform& getNodeToWorldTransform() const;
    const AffineTransform& getWorldToNodeTransform() const;
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    // As above, but node points are measured from the anchor point.
    Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;
    Vec2 convertTouchToNodeSpace(const Touch* touch) const;

    // --- colour and opacity ---
    virtual void setOpacity(uint8_t opacity);
    virtual uint8_t getOpacity() const { return _realOpacity; }
    // The opacity drawn: the node's own, times the ancestors' that cascade.
    virtual uint8_t getDisplayedOpacity() const { return _displayedOpacity; }
    virtual void setCascadeOpacityEnabled(bool enabled);
    virtual bool isCascadeOpacityEnabled() const { return _cascadeOpacityEnabled; }
    // Called when a cascading ancestor's opacity changes; subclasses that
    // cache colours derived from it override and call the base.
    virtual void updateDisplayedOpacity(uint8_t parentOpacity);

    virtual void setColor(const Color3B& color);
    virtual const Color3B& getColor() const { return _realColor; }
    virtual const Color3B& getDisplayedColor() const { return _displayedColor; }
    virtual void setCascadeColorEnabled(bool enabled);
    virtual bool isCascadeColorEnabled() const { return _cascadeColorEnabled; }
    virtual void updateDisplayedColor(const Color3B& parentColor);

    // --- children ---
    // A child already in another parent, a null child or the node itself is
    // refused (logged).
    void addChild(Node* child) { insertChild(child, child ? child->getLocalZOrder() : 0); }
    void addChild(Node* child, int localZOrder) { insertChild(child, localZOrder); }
    void addChild(Node* child, int localZOrder, int tag);
    void addChild(Node* child, int localZOrder, const std::string& name);
    // What every addChild ends in; containers that redirect their children override it.
    virtual void insertChild(Node* child, int localZOrder);

    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    template <typename T>
    T* getChildByName(const std::string& name) const {
        return dynamic_cast<T*>(getChildByName(name));
    }
    const std::vector<Node*>& getChildren() const { return _children; }
    size_t getChildrenCount() const { return _children.size(); }
    Node* getParent() const { return _parent; }
    // The scene this node belongs to (nullptr when it is not in one).
    Scene* getScene() const;

    // Removal with cleanup stops the node's (and its descendants') actions
    // and scheduled callbacks. Removing a node that has no parent, or a child
    // that is not this node's, does nothing.
    void removeFromParent() { removeFromParentAndCleanup(true); }
    virtual void removeFromParentAndCleanup(bool cleanup);
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeChildByName(const std::string& name, bool cleanup = true);
    void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    virtual void removeAllChildrenWithCleanup(bool cleanup);

    virtual void setLocalZOrder(int localZOrder);
    virtual int getLocalZOrder() const { return _localZOrder; }
    virtual void reorderChild(Node* child, int localZOrder);

    // --- lifecycle ---
    // onEnter: the node (with its subtree) joined the running scene; its
    // actions, schedules and listeners resume. onEnterTransitionDidFinish:
    // the scene's entry transition has finished (also right after onEnter
    // when there is none). onExitTransitionDidStart: the scene starts to
    // leave. onExit: the node left the running scene; everything pauses.
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    // Stops actions and scheduled callbacks of the node and its subtree.
    virtual void cleanup();
    bool isRunning() const { return _running; }

    // --- drawing ---
    // Draws the subtree: children below (negative z-order), the node, the rest.
    virtual void visit(Renderer* renderer, const AffineTransform& parentTransform);
    virtual void draw(Renderer* renderer, const AffineTransform& nodeToWorld);

    // --- pictures ---
    // The file lookup changed (another language's pictures became the
    // overlay): a node made from pictures by name looks them up again and
    // shows the ones that are found elsewhere now. Nothing by default.
    virtual void refreshPictures() {}
    // refreshPictures() on the node and every node below it.
    void refreshPicturesInTree();

    // --- actions ---
    // Runs the action on this node; it steps while the node is running.
    virtual Action* runAction(Action* action);
    void stopAction(Action* action);
    void stopAllActions();
    void stopActionByTag(int tag);
    void stopAllActionsByTag(int tag);
    Action* getActionByTag(int tag) const;
    size_t getNumberOfRunningActions() const;
    ActionManager* getActionManager() const { return _actionManager; }
    void setActionManager(ActionManager* manager);

    // --- scheduling ---
    // Calls update(dt) every frame while the node is running.
    void scheduleUpdate() { scheduleUpdateWithPriority(0); }
    // Lower priorities run earlier in the frame.
    void scheduleUpdateWithPriority(int priority);
    void unscheduleUpdate();
    virtual void update(float dt);
    // A keyed callback every interval seconds (0: every frame), for ever.
    void schedule(const std::function<void(float)>& callback, float interval, const std::string& key);
    // repeat: how many times after the first (Scheduler::REPEAT_FOREVER for no end); delay before the first.
    void schedule(const std::function<void(float)>& callback, float interval, unsigned repeat, float delay,
                  const std::string& key);
    void scheduleOnce(const std::function<void(float)>& callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    void unscheduleAllCallbacks();
    bool isScheduled(const std::string& key) const;
    Scheduler* getScheduler() const { return _scheduler; }
    void setScheduler(Scheduler* scheduler);

    EventDispatcher* getEventDispatcher() const { return _eventDispatcher; }

    // Pauses or resumes the node's actions, schedules and event listeners
    // (not its children's).
    virtual void pause();
    virtual void resume();

    // Bumped whenever a child is added, removed or reordered anywhere; the
    // event dispatcher re-sorts its listeners when it changes.
    static uint64_t getSceneGraphVersion() { return s_sceneGraphVersion; }
    static void markSceneGraphChanged() {
        ++s_sceneGraphVersion;
        ++s_transformEpoch;
    }

protected:
    Node();
    // Tells the director that what is on screen changed.
    static void markSceneDirty();
    void markTransformDirty();

private:
    void insertSorted(Node* child);
    // Keeps the node alive while a scheduled callback of its runs.
    std::function<void(float)> guarded(const std::function<void(float)>& callback);
    void detachChild(size_t index, bool cleanup);
    void propagateOpacity();
    void propagateColor();

    static inline uint64_t s_sceneGraphVersion = 0;
    // Bumped by every change that can move a node on screen; world transforms cached under an older value are stale.
    static inline uint64_t s_transformEpoch = 1;
    static inline uint64_t s_nextOrderOfArrival = 0;

    Node* _parent = nullptr;
    std::vector<Node*> _children;
    std::string _name;
    int _tag = INVALID_TAG;
    int _localZOrder = 0;
    uint64_t _orderOfArrival = 0;

    Vec2 _position;
    Vec2 _anchorPoint;
    Size _contentSize;
    float _scaleX = 1, _scaleY = 1;
    float _rotation = 0;
    mutable AffineTransform _transform;
    mutable AffineTransform _worldTransform;
    mutable AffineTransform _worldInverse;
    mutable uint64_t _worldEpoch = 0;
    mutable uint64_t _inverseEpoch = 0;

    Color3B _realColor, _displayedColor;
    uint8_t _realOpacity = 255, _displayedOpacity = 255;

    bool _visible = true;
    bool _running = false;
    bool _transitionFinished = false;
    bool _ignoreAnchorPointForPosition = false;
    bool _cascadeOpacityEnabled = false;
    bool _cascadeColorEnabled = false;
    mutable bool _transformDirty = true;

    void* _userData = nullptr;
    Ref* _userObject = nullptr;

    Scheduler* _scheduler = nullptr;
    ActionManager* _actionManager = nullptr;
    EventDispatcher* _eventDispatcher = nullptr;
};

} // namespace vq
