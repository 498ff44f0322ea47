#pragma once

#include "story/EventData.h"

#include <map>
#include <string>

// Argument 1 of every event whose command is exactly commandName, mapped to
// that event's 0-based index. A later event with the same argument wins; an
// event without arguments is listed under "". The novel scene builds its jump
// table from the "label" events this way, and the sound preloading walks the
// keys of the "playbgm" and "playse" maps.
std::map<std::string, int> getCommandMap(const std::string& commandName, const EventDataList& events);
