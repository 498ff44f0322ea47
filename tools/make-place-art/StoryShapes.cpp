// The story maker's shapes (rounded rectangles, ellipses, polygons, text files)
// are compiled into this maker too, so the new places share the curves of the
// backgrounds already on the story screen.
#include "../make-story-art/Shapes.cpp"
