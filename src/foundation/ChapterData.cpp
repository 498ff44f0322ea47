/*
 * Creates empty chapter records, autoreleased, for a caller to fill in.
 */
#include "foundation/ChapterData.h"

ChapterData* ChapterData::create() { return vq::createAutoreleased<ChapterData>(); }
