#pragma once

// The foundation's calls into services that live in other subsystems, kept in
// one place so that each is a single line to wire: the markup parser's
// character table, the save manager, the audio manager and the host bridge.

#include "engine/base/RefPtr.h"
#include "game/CharacterData.h"

#include <map>

// The markup parser reads names and colours from the same records the
// registry holds, so a renamed hero shows at once.
void handCharactersToScript(const std::map<int, vq::RefPtr<CharacterData>>& characters);
