// Compiled with the save layer's include roots only: a header of the
// interface layer above is not found, so this file must not compile.
#include "ui/ScreenNotice.h"
