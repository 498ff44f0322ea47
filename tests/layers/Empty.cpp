// Compiled with one layer's include roots and a header forced in front
// (-include): whether that header is found is the whole test.
