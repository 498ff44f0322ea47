/*
 * Defines the objects that carry one touch, key press or named event through a dispatch. Each
 * subclass passes its own Type to the base, and the dispatcher relies on that tag when it casts an
 * Event back to the subclass. The base also holds the state that changes on the way: the current
 * target and a stop flag, which has no reset, so an event that was stopped stays stopped.
 */
#pragma once

#include "engine/event/KeyCode.h"

#include <string>
#include <utility>

namespace vq {

class Node;
class Touch;

enum class TouchPhase { BEGAN = 0, MOVED = 1, ENDED = 2, CANCELLED = 3 };

// What the dispatcher hands to listeners, alive for the dispatch only.
class Event {
public:
    enum class Type { TOUCH, KEYBOARD, CUSTOM };

    explicit Event(Type type) : _type(type) {}
    virtual ~Event() = default;

    Type getType() const { return _type; }
    // No listener after the current one receives the event.
    void stopPropagation() { _stopped = true; }
    bool isStopped() const { return _stopped; }
    // The node of the listener being called (nullptr for fixed-priority listeners).
    Node* getCurrentTarget() const { return _currentTarget; }
    void setCurrentTarget(Node* target) { _currentTarget = target; }

private:
    Type _type;
    bool _stopped = false;
    Node* _currentTarget = nullptr;
};

class EventTouch : public Event {
public:
    EventTouch(TouchPhase phase, Touch* touch) : Event(Type::TOUCH), _phase(phase), _touch(touch) {}
    TouchPhase getPhase() const { return _phase; }
    Touch* getTouch() const { return _touch; }

private:
    TouchPhase _phase;
    // A plain pointer without a reference: a listener that wants the touch after its callback must
    // retain it.
    Touch* _touch;
};

class EventKeyboard : public Event {
public:
    EventKeyboard(KeyCode keyCode, bool pressed) : Event(Type::KEYBOARD), _keyCode(keyCode), _pressed(pressed) {}
    KeyCode getKeyCode() const { return _keyCode; }
    bool isPressed() const { return _pressed; }

private:
    KeyCode _keyCode;
    bool _pressed;
};

class EventCustom : public Event {
public:
    explicit EventCustom(std::string name, void* userData = nullptr)
        : Event(Type::CUSTOM), _name(std::move(name)), _userData(userData) {}
    const std::string& getEventName() const { return _name; }
    // The event neither owns nor describes this data. Sender and listeners have to agree on its
    // type through the event name.
    void* getUserData() const { return _userData; }
    void setUserData(void* data) { _userData = data; }

private:
    std::string _name;
    void* _userData;
};

} // namespace vq
