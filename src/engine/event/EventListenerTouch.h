#pragma once

#include "engine/event/EventListener.h"

#include <functional>
#include <vector>

namespace vq {

class Event;
class Touch;

// One touch at a time. onTouchBegan decides: returning true claims the
// touch, and only a claimed touch is followed by moved, ended or cancelled.
// A swallowing listener that claims a touch keeps it from the listeners below.
class EventListenerTouchOneByOne : public EventListener {
public:
    static constexpr const char* LISTENER_ID = "touch";

    static EventListenerTouchOneByOne* create();
    bool init() { return true; }

    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;

    void setSwallowTouches(bool swallow) { _swallowTouches = swallow; }
    bool isSwallowTouches() const { return _swallowTouches; }

    bool checkAvailable() const override;
    EventListenerTouchOneByOne* clone() const override;

    bool hasClaimed(const Touch* touch) const;

protected:
    EventListenerTouchOneByOne() : EventListener(Type::TOUCH_ONE_BY_ONE, LISTENER_ID) {}

private:
    friend class EventDispatcher;
    void claim(Touch* touch);
    void unclaim(const Touch* touch);

    std::vector<Touch*> _claimedTouches;
    bool _swallowTouches = false;
};

} // namespace vq
