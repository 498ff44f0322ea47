#pragma once

#include "engine/event/EventListener.h"
#include "engine/event/KeyCode.h"

#include <functional>

namespace vq {

class Event;

// Key presses and releases; every available listener gets each key (unless
// one stops the event's propagation).
class EventListenerKeyboard : public EventListener {
public:
    static constexpr const char* LISTENER_ID = "keyboard";

    static EventListenerKeyboard* create();
    bool init() { return true; }

    std::function<void(KeyCode, Event*)> onKeyPressed;
    std::function<void(KeyCode, Event*)> onKeyReleased;

    bool checkAvailable() const override;
    EventListenerKeyboard* clone() const override;

protected:
    EventListenerKeyboard() : EventListener(Type::KEYBOARD, LISTENER_ID) {}
};

} // namespace vq
