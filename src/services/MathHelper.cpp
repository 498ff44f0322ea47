#include "services/MathHelper.h"

#include <random>
#include <utility>

namespace {

// Seeded once a thread. A random device opened at every draw costs a system
// call each time, and its name is not portable: "default" is known to some
// C++ libraries only, and the browser build's throws on it (the page aborts).
std::mt19937& generator() {
    thread_local std::mt19937 engine{std::random_device{}()};
    return engine;
}

} // namespace

int MathHelper::getRandom(int min, int max) {
    if (min > max) {
        // The distribution is undefined for a reversed range.
        std::swap(min, max);
    }
    std::uniform_int_distribution<int> distribution(min, max);
    return distribution(generator());
}
