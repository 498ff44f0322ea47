// The screen layout chosen at launch. The application object that chooses it
// sits at the top of the game, but every layer below places nodes by it, so
// the values live here with the foundation.

#include "foundation/AppDelegate.h"

std::string AppDelegate::_imagesPath;
bool AppDelegate::_is43 = false;
vq::Size AppDelegate::_designResolutionSize;
