#include "exercises/power_of_ten.hpp"

#include <cstdlib>

namespace quendravo {

double powerOfTen(const int exponent) {
    constexpr double kTen = 10.0;
    double magnitude = 1.0;
    for (int i = 0; i < std::abs(exponent); ++i) {
        magnitude *= kTen;
    }
    return exponent < 0 ? 1.0 / magnitude : magnitude;
}

}  // namespace quendravo
