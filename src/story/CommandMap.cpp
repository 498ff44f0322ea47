/*
 * Walks the list once in order, skipping null entries, and overwrites the stored index whenever an
 * argument repeats, so the last occurrence remains.
 */
#include "story/CommandMap.h"

std::map<std::string, int> getCommandMap(const std::string& commandName, const EventDataList& events) {
    std::map<std::string, int> map;
    const int count = static_cast<int>(events.size());
    for (int i = 0; i < count; ++i) {
        const EventData* event = events[static_cast<size_t>(i)].get();
        if (!event || event->getCommand() != commandName) {
            continue;
        }
        map[event->getArgs(1)] = i;
    }
    return map;
}
