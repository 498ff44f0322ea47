#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/event/Event.h"
#include "engine/event/EventListener.h"
#include "engine/event/KeyCode.h"

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

namespace vq {

class EventListenerCustom;
class Node;
class Touch;

// Delivers touches, keys and custom events to listeners in priority order.
//
// Scene-graph listeners are ordered by the drawing order of their nodes,
// the top-most first; a node that is invisible (or has an invisible
// ancestor), not running or paused receives nothing. The order is cached and
// sorted again only when the scene graph or the listeners changed.
// Listeners may be added or removed from inside callbacks, also their own;
// a node that dies takes its listeners with it, even during a dispatch.
class EventDispatcher : public Ref {
public:
    EventDispatcher();
    ~EventDispatcher() override;

    // Retains the listener. A listener can be registered only once.
    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    // priority must not be 0 (that value belongs to the scene graph).
    void addEventListenerWithFixedPriority(EventListener* listener, int priority);
    EventListenerCustom* addCustomEventListener(const std::string& eventName,
                                                std::function<void(EventCustom*)> callback);

    void removeEventListener(EventListener* listener);
    void removeEventListenersForTarget(Node* node, bool recursive = false);
    void removeEventListenersForType(EventListener::Type type);
    void removeCustomEventListeners(const std::string& eventName);
    void removeAllEventListeners();

    void pauseEventListenersForTarget(Node* node, bool recursive = false);
    void resumeEventListenersForTarget(Node* node, bool recursive = false);

    // A disabled dispatcher delivers nothing (touches in flight are cancelled).
    void setEnabled(bool enabled);
    bool isEnabled() const { return _enabled; }

    // What the platform calls: one finger's phase at a point in design points.
    void dispatchTouch(TouchPhase phase, int id, const Vec2& point);
    // Cancels every touch in flight (the app goes to the background).
    void cancelAllTouches();
    size_t getActiveTouchCount() const { return _touches.size(); }

    void dispatchKey(KeyCode keyCode, bool pressed);
    void dispatchCustomEvent(const std::string& eventName, void* userData = nullptr);
    // Delivers a keyboard or custom event (touches go through dispatchTouch).
    void dispatchEvent(Event* event);

    size_t getListenerCount() const;

private:
    struct ListenerList {
        std::vector<EventListener*> fixed;      // sorted by priority, then arrival
        std::vector<EventListener*> sceneGraph; // sorted top-most first
        bool fixedDirty = false;
        bool sceneGraphDirty = false;
        uint64_t graphVersion = 0;
        int walking = 0; // dispatches walking this list right now (it may not be re-sorted then)
    };

    void addListener(EventListener* listener);
    void forceAddListener(EventListener* listener);
    void detachListener(EventListener* listener);
    ListenerList* listenersFor(const std::string& listenerID);
    void sortListeners(ListenerList& list);
    void collectNodeOrder(Node* node, std::unordered_map<const Node*, int>& order, int& next) const;
    bool isAvailable(EventListener* listener) const;
    // Calls fn for each listener in order (fixed < 0, scene graph, fixed > 0)
    // until it returns true.
    void forEachListener(const std::string& listenerID, const std::function<bool(EventListener*)>& fn);
    void endDispatch();

    void dispatchTouchBegan(Touch* touch);
    void dispatchClaimedTouch(TouchPhase phase, Touch* touch);
    void releaseClaims(int id);

    std::unordered_map<std::string, ListenerList> _lists;
    std::unordered_map<const Node*, std::vector<EventListener*>> _nodeListeners;
    std::vector<EventListener*> _toAdd;    // added during a dispatch (retained)
    std::vector<EventListener*> _toRelease; // removed during a dispatch
    std::unordered_map<int, RefPtr<Touch>> _touches;
    // Per touch id, the listeners that claimed it, in the order they did.
    std::unordered_map<int, std::vector<EventListener*>> _claims;
    uint64_t _nextArrival = 1;
    int _dispatchDepth = 0;
    bool _enabled = true;
};

} // namespace vq
