#pragma once

#include "engine/base/Value.h"

class SaveData;
namespace SaveValueRules {
class KeyReader;
}

// The values of the slot save that came after its first format, each under a
// key of its own that older saves simply lack (they then read as unknown) and
// older builds ignore.
namespace SaveSlotExtras {

void write(const SaveData& record, vq::ValueMap& dict);
void read(const vq::ValueMap& dict, SaveData& record, SaveValueRules::KeyReader& reader);

} // namespace SaveSlotExtras
