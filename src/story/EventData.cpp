/*
 * Holds one event's command word and an argument list that grows in call order, with numbered
 * reads bounds-checked.
 */
#include "story/EventData.h"

EventData* EventData::create() { return vq::createAutoreleased<EventData>(); }

EventData::~EventData() = default;

std::string EventData::getCommand() const { return _command; }
void EventData::setCommand(std::string command) { _command = std::move(command); }
bool EventData::init() { return true; }

std::string EventData::getArgs(int index) const {
    // With two arguments, 2 reads _args[1] and 3 returns ""; rejecting 0 here keeps the
    // subtraction below from wrapping.
    if (index <= 0 || static_cast<size_t>(index) > _args.size()) {
        return std::string();
    }
    return _args[static_cast<size_t>(index) - 1];
}

void EventData::addArgs(std::string arg) { _args.push_back(std::move(arg)); }
int EventData::getArgsCount() const { return static_cast<int>(_args.size()); }
const std::vector<std::string>& EventData::getArgsList() const { return _args; }
