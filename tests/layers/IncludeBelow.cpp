// Compiled with the save layer's include roots only: a header of a layer
// below (the foundation's) is found.
#include "foundation/CharacterData.h"
