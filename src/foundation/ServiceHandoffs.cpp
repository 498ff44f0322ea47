#include "foundation/ServiceHandoffs.h"

void handCharactersToScript(const std::map<int, vq::RefPtr<CharacterData>>& /*characters*/) {}
