#include "foundation/AwardData.h"

AwardData* AwardData::create() { return vq::createAutoreleased<AwardData>(); }
