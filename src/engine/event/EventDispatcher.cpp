/*
 * Routes touches, keys and named events to listeners, filed by ID in lists with a fixed-priority
 * half and a scene-graph half. forEachListener sorts a list when needed and walks it until a
 * callback stops it. While _dispatchDepth is above zero no list gains or loses entries: additions
 * wait in _toAdd, removals clear _registered and wait in _toRelease, and endDispatch settles both
 * when the outermost walk ends. A touch is offered to the list only at its beginning; later phases
 * go straight to the listeners that claimed it, recorded in _claims.
 */
#include "engine/event/EventDispatcher.h"

#include "engine/base/Log.h"
#include "engine/event/EventListenerCustom.h"
#include "engine/event/EventListenerKeyboard.h"
#include "engine/event/EventListenerTouch.h"
#include "engine/event/Touch.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/TransitionScene.h"

#include <algorithm>

namespace vq {

namespace {

// One hidden ancestor is enough to hide a node. Position plays no part, and a null node counts as
// visible.
bool isVisibleOnScreen(const Node* node) {
    for (const Node* n = node; n; n = n->getParent()) {
        if (!n->isVisible()) {
            return false;
        }
    }
    return true;
}

// Keeps a listener's node alive while its callback runs (the callback may remove it).
class NodeGuard {
public:
    // Fixed-priority listeners have no node, so null is allowed and simply guards nothing.
    explicit NodeGuard(Node* node) : _node(node) {
        if (_node) {
            _node->retain();
        }
    }
    ~NodeGuard() {
        if (_node) {
            _node->release();
        }
    }
    // A copy would release the node a second time for a single retain.
    NodeGuard(const NodeGuard&) = delete;
    NodeGuard& operator=(const NodeGuard&) = delete;

private:
    Node* _node;
};

// Asked before touches and keys are delivered; custom events go out during a transition as well.
bool transitionRunning() { return Director::getInstance()->isTransitionRunning(); }

// Custom events are filed apart so that an event named like a built-in kind cannot mix with it.
std::string customKey(const std::string& eventName) { return "custom/" + eventName; }

// Adding and removing must arrive at the same key. A custom listener for "jump" is filed under
// "custom/jump", while other kinds use their ID unchanged.
std::string listKey(const EventListener* listener) {
    return listener->getType() == EventListener::Type::CUSTOM ? customKey(listener->getListenerID())
                                                              : listener->getListenerID();
}

} // namespace

EventDispatcher::EventDispatcher() = default;

EventDispatcher::~EventDispatcher() {
    // The touches are dropped without cancel callbacks, so no listener is called while the
    // dispatcher is being torn down.
    _touches.clear();
    removeAllEventListeners();
}

// --- registration ---

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    if (!listener || !node) {
        log("EventDispatcher: %s is null", listener ? "the node" : "the listener");
        return;
    }
    // Node, priority, pause flag and arrival number live in the listener itself, so one object can
    // describe only one registration.
    if (listener->_registered) {
        log("EventDispatcher: the listener is already registered; add a clone instead");
        return;
    }
    if (!listener->checkAvailable()) {
        log("EventDispatcher: the listener has no callback and is not added");
        return;
    }
    listener->_node = node;
    listener->_fixedPriority = 0;
    // A listener on a node that is not running yet starts paused and hears nothing until
    // resumeEventListenersForTarget is called for that node.
    listener->_paused = !node->isRunning();
    // This index is updated at once, even during a dispatch when the list entry has to wait.
    // Pausing or removing by node therefore also reaches listeners that are still in _toAdd.
    _nodeListeners[node].push_back(listener);
    addListener(listener);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int priority) {
    if (!listener) {
        log("EventDispatcher: the listener is null");
        return;
    }
    if (listener->_registered) {
        log("EventDispatcher: the listener is already registered; add a clone instead");
        return;
    }
    // forEachListener calls negative priorities before the nodes and all others after them, so a
    // fixed listener must be on one side or the other.
    if (priority == 0) {
        log("EventDispatcher: fixed priority 0 belongs to the scene graph; 1 is used");
        priority = 1;
    }
    if (!listener->checkAvailable()) {
        log("EventDispatcher: the listener has no callback and is not added");
        return;
    }
    listener->_node = nullptr;
    listener->_fixedPriority = priority;
    listener->_paused = false;
    addListener(listener);
}

EventListenerCustom* EventDispatcher::addCustomEventListener(const std::string& eventName,
                                                             std::function<void(EventCustom*)> callback) {
    EventListenerCustom* listener = EventListenerCustom::create(eventName, std::move(callback));
    // Priority 1 puts the callback after the scene-graph listeners of the same event.
    addEventListenerWithFixedPriority(listener, 1);
    return listener->isRegistered() ? listener : nullptr;
}

void EventDispatcher::addListener(EventListener* listener) {
    // The dispatcher's own reference, given back exactly once: by detachListener, or by
    // endDispatch if the removal happens during a dispatch.
    listener->retain();
    listener->_registered = true;
    // Numbered at registration rather than when it enters a list, so listeners that had to wait
    // keep their place among those of the same node.
    listener->_arrival = _nextArrival++;
    // Adding to a vector that is being walked could move its storage. A listener added from a
    // callback thus misses the current event and takes part once the outermost dispatch is over.
    if (_dispatchDepth > 0) {
        _toAdd.push_back(listener);
    } else {
        forceAddListener(listener);
    }
}

void EventDispatcher::forceAddListener(EventListener* listener) {
    ListenerList& list = _lists[listKey(listener)];
    if (listener->_node) {
        list.sceneGraph.push_back(listener);
        // Only marks the list: sorting waits for the next walk, so adding many listeners in a row
        // costs one sort.
        list.sceneGraphDirty = true;
    } else {
        list.fixed.push_back(listener);
        list.fixedDirty = true;
    }
}

EventDispatcher::ListenerList* EventDispatcher::listenersFor(const std::string& listenerID) {
    auto found = _lists.find(listenerID);
    return found == _lists.end() ? nullptr : &found->second;
}

void EventDispatcher::detachListener(EventListener* listener) {
    // Makes repeated removal harmless: the reference is released once even if a caller passes the
    // same listener twice.
    if (!listener->_registered) {
        return;
    }
    // Cleared before anything else, because walks and claim deliveries already under way check
    // this flag before each callback.
    listener->_registered = false;
    if (listener->getType() == EventListener::Type::TOUCH_ONE_BY_ONE) {
        auto* touchListener = static_cast<EventListenerTouchOneByOne*>(listener);
        if (!touchListener->_claimedTouches.empty()) {
            // The listener leaves the claim list of every touch it holds and gets no cancel
            // callback. A claim list may be left empty here; dispatchTouchBegan treats that as
            // unclaimed.
            touchListener->_claimedTouches.clear();
            for (auto& [id, claimants] : _claims) {
                std::erase(claimants, listener);
            }
        }
    }
    // The node's entry goes with its last listener, so collectNodeOrder no longer ranks that node,
    // and the listener keeps no pointer to a node that may soon be destroyed.
    if (Node* node = listener->_node) {
        auto found = _nodeListeners.find(node);
        if (found != _nodeListeners.end()) {
            std::erase(found->second, listener);
            if (found->second.empty()) {
                _nodeListeners.erase(found);
            }
        }
        listener->_node = nullptr;
    }
    auto pending = std::find(_toAdd.begin(), _toAdd.end(), listener);
    // A listener still waiting has not reached any list, so taking it out of the queue is enough.
    if (pending != _toAdd.end()) {
        _toAdd.erase(pending);
    } else if (_dispatchDepth == 0) {
        if (ListenerList* list = listenersFor(listKey(listener))) {
            std::erase(list->fixed, listener);
            std::erase(list->sceneGraph, listener);
        }
    }
    // During a dispatch the lists are being walked: the entry stays (skipped
    // as unregistered) and the listener lives until the dispatch ends.
    if (_dispatchDepth > 0) {
        _toRelease.push_back(listener);
    } else {
        listener->release();
    }
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    if (listener) {
        detachListener(listener);
    }
}

void EventDispatcher::removeEventListenersForTarget(Node* node, bool recursive) {
    if (!node) {
        return;
    }
    auto found = _nodeListeners.find(node);
    if (found != _nodeListeners.end()) {
        // Works on a copy because detachListener erases from this very vector and drops the map
        // entry when it becomes empty.
        const std::vector<EventListener*> listeners = found->second;
        for (EventListener* listener : listeners) {
            detachListener(listener);
        }
    }
    if (recursive) {
        for (Node* child : node->getChildren()) {
            removeEventListenersForTarget(child, true);
        }
    }
}

void EventDispatcher::removeEventListenersForType(EventListener::Type type) {
    // Collected first and detached afterwards: outside a dispatch detachListener erases from the
    // lists that these loops walk.
    std::vector<EventListener*> matching;
    for (auto& [id, list] : _lists) {
        for (EventListener* listener : list.fixed) {
            if (listener->_registered && listener->getType() == type) {
                matching.push_back(listener);
            }
        }
        for (EventListener* listener : list.sceneGraph) {
            if (listener->_registered && listener->getType() == type) {
                matching.push_back(listener);
            }
        }
    }
    for (EventListener* listener : _toAdd) {
        // No check of _registered is needed here, since detachListener takes a listener out of
        // _toAdd when it unregisters it.
        if (listener->getType() == type) {
            matching.push_back(listener);
        }
    }
    for (EventListener* listener : matching) {
        detachListener(listener);
    }
}

void EventDispatcher::removeCustomEventListeners(const std::string& eventName) {
    std::vector<EventListener*> matching;
    if (ListenerList* list = listenersFor(customKey(eventName))) {
        matching.insert(matching.end(), list->fixed.begin(), list->fixed.end());
        matching.insert(matching.end(), list->sceneGraph.begin(), list->sceneGraph.end());
    }
    for (EventListener* listener : _toAdd) {
        // The listener's ID is the bare event name; the "custom/" prefix exists only in the map
        // key.
        if (listener->getType() == EventListener::Type::CUSTOM && listener->getListenerID() == eventName) {
            matching.push_back(listener);
        }
    }
    for (EventListener* listener : matching) {
        if (listener->getType() == EventListener::Type::CUSTOM) {
            detachListener(listener);
        }
    }
}

void EventDispatcher::removeAllEventListeners() {
    // Starts with the waiting listeners so that none of them is added after the removal. Entries
    // already unregistered may be collected too, and detachListener passes over them.
    std::vector<EventListener*> all(_toAdd);
    for (auto& [id, list] : _lists) {
        all.insert(all.end(), list.fixed.begin(), list.fixed.end());
        all.insert(all.end(), list.sceneGraph.begin(), list.sceneGraph.end());
    }
    for (EventListener* listener : all) {
        detachListener(listener);
    }
    // During a dispatch forEachListener still holds a pointer into this map, so the lists have to
    // outlive the walk.
    if (_dispatchDepth == 0) {
        _lists.clear();
    }
}

void EventDispatcher::pauseEventListenersForTarget(Node* node, bool recursive) {
    if (!node) {
        return;
    }
    if (auto found = _nodeListeners.find(node); found != _nodeListeners.end()) {
        for (EventListener* listener : found->second) {
            // Sets the flag only and leaves claims in place. A touch claimed earlier sends no
            // moves while the listener is paused, and its end arrives as a cancel.
            listener->_paused = true;
        }
    }
    if (recursive) {
        for (Node* child : node->getChildren()) {
            pauseEventListenersForTarget(child, true);
        }
    }
}

void EventDispatcher::resumeEventListenersForTarget(Node* node, bool recursive) {
    if (!node) {
        return;
    }
    if (auto found = _nodeListeners.find(node); found != _nodeListeners.end()) {
        for (EventListener* listener : found->second) {
            listener->_paused = false;
        }
    }
    if (recursive) {
        for (Node* child : node->getChildren()) {
            resumeEventListenersForTarget(child, true);
        }
    }
}

void EventDispatcher::setEnabled(bool enabled) {
    // The touches are cancelled while the dispatcher is still enabled, because dispatchTouch
    // returns at once when it is not.
    if (!enabled) {
        cancelAllTouches();
    }
    _enabled = enabled;
}

size_t EventDispatcher::getListenerCount() const {
    // Waiting listeners count as present, while entries that only remain in a list until the
    // dispatch ends are left out.
    size_t count = _toAdd.size();
    for (const auto& [id, list] : _lists) {
        for (const EventListener* listener : list.fixed) {
            count += listener->_registered ? 1 : 0;
        }
        for (const EventListener* listener : list.sceneGraph) {
            count += listener->_registered ? 1 : 0;
        }
    }
    return count;
}

// --- ordering ---

void EventDispatcher::collectNodeOrder(Node* node, std::unordered_map<const Node*, int>& order, int& next) const {
    // The drawing order: children below the parent, the parent, the rest.
    const auto& children = node->getChildren();
    size_t i = 0;
    // Stops at the first child with order 0 or more, so it relies on the children being sorted by
    // local order. With children at -1 and 0, the first gets number 0, the parent 1 and the second
    // 2; higher numbers are drawn later and lie on top.
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) {
        collectNodeOrder(children[i], order, next);
    }
    if (_nodeListeners.count(node)) {
        order[node] = next;
    }
    ++next;
    for (; i < children.size(); ++i) {
        collectNodeOrder(children[i], order, next);
    }
}

void EventDispatcher::sortListeners(ListenerList& list) {
    if (list.fixedDirty) {
        // A stable sort keeps listeners of equal priority in the order they were added.
        std::stable_sort(list.fixed.begin(), list.fixed.end(), [](const EventListener* a, const EventListener* b) {
            return a->_fixedPriority < b->_fixedPriority;
        });
        list.fixedDirty = false;
    }
    const uint64_t version = Node::getSceneGraphVersion();
    // Ranking walks the whole scene, so it is done only if a listener was added or the graph's
    // version has moved since this list was last sorted.
    if (!list.sceneGraph.empty() && (list.sceneGraphDirty || list.graphVersion != version)) {
        std::unordered_map<const Node*, int> order;
        int next = 0;
        if (Scene* running = Director::getInstance()->getRunningScene()) {
            // During a transition both scenes are numbered one after the other, so the incoming
            // scene ranks above the outgoing one and the transition's own nodes above both.
            if (auto* transition = dynamic_cast<TransitionScene*>(running)) {
                if (transition->getOutScene()) {
                    collectNodeOrder(transition->getOutScene(), order, next);
                }
                if (transition->getInScene()) {
                    collectNodeOrder(transition->getInScene(), order, next);
                }
            }
            collectNodeOrder(running, order, next);
        }
        auto rank = [&order](const EventListener* listener) {
            auto found = order.find(listener->_node);
            // Nodes outside the running scene have no number and go behind all that do.
            return found == order.end() ? -1 : found->second;
        };
        // Top-most first; listeners of one node in the order they were added.
        std::stable_sort(list.sceneGraph.begin(), list.sceneGraph.end(),
                         [&rank](const EventListener* a, const EventListener* b) {
                             const int ra = rank(a), rb = rank(b);
                             return ra != rb ? ra > rb : a->_arrival < b->_arrival;
                         });
        list.sceneGraphDirty = false;
        list.graphVersion = version;
    }
}

bool EventDispatcher::isAvailable(EventListener* listener) const {
    // Asked again right before each callback, so a listener that an earlier callback removed,
    // disabled or paused is already skipped for the same event.
    if (!listener->_registered || !listener->_enabled || listener->_paused) {
        return false;
    }
    const Node* node = listener->_node;
    return !node || node->isRunning();
}

void EventDispatcher::forEachListener(const std::string& listenerID, const std::function<bool(EventListener*)>& fn) {
    ListenerList* list = listenersFor(listenerID);
    if (!list) {
        return;
    }
    // A callback may send the same kind of event again. The inner walk must not reorder the
    // vectors, or the outer walk's index would point at a different listener.
    if (list->walking == 0) {
        sortListeners(*list);
    }
    ++_dispatchDepth;
    ++list->walking;
    // The vectors do not change while the depth is above zero.
    const std::vector<EventListener*>& fixed = list->fixed;
    const std::vector<EventListener*>& sceneGraph = list->sceneGraph;
    bool stopped = false;
    size_t i = 0;
    // The index survives this loop, and the last loop goes on from it. With priorities -5, 1 and 3
    // the first loop calls -5 and stops at index 1; after the nodes, 1 and 3 follow. A true result
    // from fn ends all three loops.
    for (; !stopped && i < fixed.size() && fixed[i]->_fixedPriority < 0; ++i) {
        stopped = isAvailable(fixed[i]) && fn(fixed[i]);
    }
    for (size_t s = 0; !stopped && s < sceneGraph.size(); ++s) {
        stopped = isAvailable(sceneGraph[s]) && fn(sceneGraph[s]);
    }
    for (; !stopped && i < fixed.size(); ++i) {
        stopped = isAvailable(fixed[i]) && fn(fixed[i]);
    }
    --list->walking;
    endDispatch();
}

void EventDispatcher::endDispatch() {
    // Only the outermost dispatch tidies up; an inner one would change vectors that are still
    // being walked further out.
    if (--_dispatchDepth > 0) {
        return;
    }
    // Removed listeners leave the lists before they are released, since the release may destroy
    // them and these tests still read their flag.
    for (auto& [id, list] : _lists) {
        std::erase_if(list.fixed, [](const EventListener* listener) { return !listener->_registered; });
        std::erase_if(list.sceneGraph, [](const EventListener* listener) { return !listener->_registered; });
    }
    std::vector<EventListener*> adding;
    adding.swap(_toAdd);
    for (EventListener* listener : adding) {
        forceAddListener(listener);
    }
    std::vector<EventListener*> releasing;
    // The queue is emptied before the releases, so code run by a listener's destruction finds no
    // entries that are already being handled.
    releasing.swap(_toRelease);
    for (EventListener* listener : releasing) {
        listener->release();
    }
}

// --- touches ---

void EventDispatcher::dispatchTouch(TouchPhase phase, int id, const Vec2& point) {
    if (!_enabled) {
        return;
    }
    const bool changingScene = transitionRunning();
    if (phase == TouchPhase::BEGAN) {
        if (_touches.count(id)) {
            // A lost end: the old touch is cancelled before the new one starts.
            dispatchTouch(TouchPhase::CANCELLED, id, point);
        }
        // The touch is never recorded, so its later moves and its end find nothing and are
        // ignored, even if the transition finishes in between.
        if (changingScene) {
            return;
        }
        // This local reference keeps the touch alive if a callback cancels all touches and thereby
        // erases the map entry.
        RefPtr<Touch> touch = Touch::create(id, point);
        _touches[id] = touch;
        dispatchTouchBegan(touch.get());
        // Looked up only after the callbacks, which fill or empty the list. A touch nobody claimed
        // is forgotten, and its later phases return early.
        auto claims = _claims.find(id);
        if (claims == _claims.end() || claims->second.empty()) {
            _claims.erase(id);
            _touches.erase(id);
        }
        return;
    }
    auto found = _touches.find(id);
    if (found == _touches.end()) {
        return;
    }
    // Holds the touch through the callbacks, which may erase the map entry behind found.
    RefPtr<Touch> touch = found->second;
    touch->moveTo(point);
    if (changingScene) {
        // Nothing fires while the scenes change hands.
        if (phase == TouchPhase::MOVED) {
            return;
        }
        // A finger lifted during a transition must not count as a tap, so its end is delivered as
        // a cancel.
        phase = TouchPhase::CANCELLED;
    }
    dispatchClaimedTouch(phase, touch.get());
    if (phase == TouchPhase::ENDED || phase == TouchPhase::CANCELLED) {
        // Claims go first, because releaseClaims needs the touch from _touches to tell each
        // listener which one to give up.
        releaseClaims(id);
        _touches.erase(id);
    }
}

void EventDispatcher::releaseClaims(int id) {
    auto claims = _claims.find(id);
    if (claims == _claims.end()) {
        return;
    }
    auto touch = _touches.find(id);
    if (touch != _touches.end()) {
        for (EventListener* listener : claims->second) {
            static_cast<EventListenerTouchOneByOne*>(listener)->unclaim(touch->second.get());
        }
    }
    _claims.erase(claims);
}

void EventDispatcher::dispatchTouchBegan(Touch* touch) {
    EventTouch event(TouchPhase::BEGAN, touch);
    forEachListener(EventListenerTouchOneByOne::LISTENER_ID, [&](EventListener* base) {
        auto* listener = static_cast<EventListenerTouchOneByOne*>(base);
        // Returning false means "go on with the next listener", so a hidden node lets the touch
        // through to what lies below it.
        if (!listener->onTouchBegan || (listener->_node && !isVisibleOnScreen(listener->_node))) {
            return false;
        }
        event.setCurrentTarget(listener->_node);
        bool claimed;
        {
            NodeGuard guard(listener->_node);
            claimed = listener->onTouchBegan(touch, &event);
        }
        // The callback may have removed its own listener. Recording a claim then would leave a
        // pointer in _claims after the listener's release.
        if (claimed && listener->_registered) {
            listener->claim(touch);
            _claims[touch->getId()].push_back(listener);
            // Swallowing ends the walk, so listeners further down never learn of the touch.
            // Without it the walk continues and several listeners can claim the same touch.
            if (listener->_swallowTouches) {
                return true;
            }
        }
        return event.isStopped();
    });
}

void EventDispatcher::dispatchClaimedTouch(TouchPhase phase, Touch* touch) {
    auto claims = _claims.find(touch->getId());
    if (claims == _claims.end()) {
        return;
    }
    // A copy: callbacks may remove listeners (which leaves the claim list).
    const std::vector<EventListener*> claimants = claims->second;
    EventTouch event(phase, touch);
    // This loop does not go through forEachListener, so it raises the depth itself. Listeners
    // removed by a callback then stay alive until endDispatch, although the copied list still
    // names them.
    ++_dispatchDepth;
    for (EventListener* base : claimants) {
        auto* listener = static_cast<EventListenerTouchOneByOne*>(base);
        // Skips claimants from the copy that an earlier callback has removed or disabled, or that
        // no longer hold this touch.
        if (!listener->_registered || !listener->_enabled || !listener->hasClaimed(touch)) {
            continue;
        }
        Node* node = listener->_node;
        // A listener whose node was paused or hidden meanwhile gets a cancel, not an end.
        const bool reachable = !listener->_paused && (!node || (node->isRunning() && isVisibleOnScreen(node)));
        TouchPhase delivered = phase;
        if (!reachable) {
            // A move is only withheld and the claim stays, so moves resume if the node is shown
            // again before the touch ends.
            if (phase == TouchPhase::MOVED) {
                continue;
            }
            delivered = TouchPhase::CANCELLED;
        }
        event.setCurrentTarget(node);
        NodeGuard guard(node);
        switch (delivered) {
        case TouchPhase::MOVED:
            if (listener->onTouchMoved) {
                listener->onTouchMoved(touch, &event);
            }
            break;
        case TouchPhase::ENDED:
            if (listener->onTouchEnded) {
                listener->onTouchEnded(touch, &event);
            }
            break;
        case TouchPhase::CANCELLED:
            if (listener->onTouchCancelled) {
                listener->onTouchCancelled(touch, &event);
            }
            break;
        case TouchPhase::BEGAN:
            break;
        }
        // Stopping also keeps an end or cancel from the remaining claimants; dispatchTouch still
        // releases their claims afterwards.
        if (event.isStopped()) {
            break;
        }
    }
    endDispatch();
}

void EventDispatcher::cancelAllTouches() {
    // The IDs are copied because each cancel erases its touch from the map, and each is looked up
    // again in case a callback has already finished it.
    std::vector<int> ids;
    for (const auto& [id, touch] : _touches) {
        ids.push_back(id);
    }
    for (int id : ids) {
        auto found = _touches.find(id);
        if (found != _touches.end()) {
            dispatchTouch(TouchPhase::CANCELLED, id, found->second->getLocation());
        }
    }
}

// --- keys and custom events ---

void EventDispatcher::dispatchKey(KeyCode keyCode, bool pressed) {
    // The event lives on the stack for this call only, so listeners must copy what they want to
    // keep.
    EventKeyboard event(keyCode, pressed);
    dispatchEvent(&event);
}

void EventDispatcher::dispatchCustomEvent(const std::string& eventName, void* userData) {
    EventCustom event(eventName, userData);
    dispatchEvent(&event);
}

void EventDispatcher::dispatchEvent(Event* event) {
    if (!_enabled || !event) {
        return;
    }
    switch (event->getType()) {
    case Event::Type::KEYBOARD: {
        // Keys are dropped during a transition, releases included, so a key held down across a
        // scene change may never report its release.
        if (transitionRunning()) {
            return;
        }
        auto* keyEvent = static_cast<EventKeyboard*>(event);
        forEachListener(EventListenerKeyboard::LISTENER_ID, [&](EventListener* base) {
            auto* listener = static_cast<EventListenerKeyboard*>(base);
            event->setCurrentTarget(listener->_node);
            NodeGuard guard(listener->_node);
            // Presses and releases share one list. A listener that lacks the matching callback is
            // passed over and does not hold up the others.
            const auto& callback = keyEvent->isPressed() ? listener->onKeyPressed : listener->onKeyReleased;
            if (callback) {
                callback(keyEvent->getKeyCode(), event);
            }
            return event->isStopped();
        });
        break;
    }
    case Event::Type::CUSTOM: {
        auto* customEvent = static_cast<EventCustom*>(event);
        // The same prefix as in listKey leads to the list. If nobody ever registered for this name
        // there is no list, and the event ends silently.
        forEachListener(customKey(customEvent->getEventName()), [&](EventListener* base) {
            if (base->getType() != EventListener::Type::CUSTOM) {
                return false;
            }
            auto* listener = static_cast<EventListenerCustom*>(base);
            event->setCurrentTarget(listener->_node);
            NodeGuard guard(listener->_node);
            listener->_callback(customEvent);
            return event->isStopped();
        });
        break;
    }
    case Event::Type::TOUCH:
        log("EventDispatcher::dispatchEvent: touches go through dispatchTouch");
        break;
    }
}

} // namespace vq
