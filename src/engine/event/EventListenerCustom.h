/*
 * Ties one callback to one event name, which the constructor passes on as the listener ID. The
 * callback is private: create hands it to init, and the dispatcher reaches it as a friend.
 */
#pragma once

#include "engine/event/EventListener.h"

#include <functional>
#include <string>

namespace vq {

class EventCustom;

// Events the game names itself, sent with EventDispatcher::dispatchCustomEvent.
class EventListenerCustom : public EventListener {
public:
    static EventListenerCustom* create(const std::string& eventName, std::function<void(EventCustom*)> callback);
    bool init(std::function<void(EventCustom*)> callback);

    bool checkAvailable() const override;
    EventListenerCustom* clone() const override;

protected:
    explicit EventListenerCustom(const std::string& eventName) : EventListener(Type::CUSTOM, eventName) {}

private:
    friend class EventDispatcher;
    std::function<void(EventCustom*)> _callback;
};

} // namespace vq
