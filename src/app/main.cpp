#include <cstdio>

// Placeholder until the desktop and headless front end lands.
int main() {
    std::puts("velquor");
    return 0;
}
