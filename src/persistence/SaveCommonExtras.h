#pragma once

#include "engine/base/Value.h"

class SaveCommonData;
namespace SaveValueRules {
class KeyReader;
}

// The values of the common save that came after its first format, each under
// a key of its own that older saves simply lack (they then read as defaults)
// and older builds ignore.
namespace SaveCommonExtras {

void write(const SaveCommonData& record, vq::ValueMap& dict);
void read(const vq::ValueMap& dict, SaveCommonData& record, SaveValueRules::KeyReader& reader);

} // namespace SaveCommonExtras
