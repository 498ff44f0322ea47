// The story maker's shapes (rounded rectangles, ellipses, polygons, text files)
// are compiled into this maker too, so the cast is drawn with the very same
// curves as the figures already on the story screen.
#include "../make-story-art/Shapes.cpp"
