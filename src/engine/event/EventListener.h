#pragma once

#include "engine/base/Ref.h"

#include <cstdint>

#include <string>

namespace vq {

class Node;

// Receives events of one kind from the dispatcher. A listener is bound
// either to a node (scene-graph priority: the top-most drawn node first; it
// pauses and resumes with the node and goes away with it) or to a fixed
// priority (lower first; negative ones before the scene graph, positive after).
class EventListener : public Ref {
public:
    enum class Type { TOUCH_ONE_BY_ONE, KEYBOARD, CUSTOM };

    Type getType() const { return _type; }
    // The kind of event it listens to: "touch", "keyboard" or the custom event's name.
    const std::string& getListenerID() const { return _listenerID; }

    // A disabled listener stays registered but receives nothing.
    void setEnabled(bool enabled) { _enabled = enabled; }
    bool isEnabled() const { return _enabled; }
    bool isPaused() const { return _paused; }
    bool isRegistered() const { return _registered; }
    Node* getAssociatedNode() const { return _node; }
    int getFixedPriority() const { return _fixedPriority; }

    // Whether the callbacks it needs are set.
    virtual bool checkAvailable() const = 0;
    virtual EventListener* clone() const = 0;

protected:
    EventListener(Type type, std::string listenerID) : _type(type), _listenerID(std::move(listenerID)) {}

private:
    friend class EventDispatcher;

    Type _type;
    std::string _listenerID;
    Node* _node = nullptr;
    int _fixedPriority = 0;
    uint64_t _arrival = 0;
    bool _enabled = true;
    bool _paused = false;
    bool _registered = false;
};

} // namespace vq
