#include "services/MathHelper.h"

#include <random>
#include <utility>

int MathHelper::getRandom(int min, int max) {
    if (min > max) {
        // The distribution is undefined for a reversed range.
        std::swap(min, max);
    }
    std::random_device device("default");
    std::mt19937 generator(device());
    std::uniform_int_distribution<int> distribution(min, max);
    return distribution(generator);
}
