#include "dialogue/number_writer.hpp"

#include <cmath>
#include <ostream>

namespace quendravo {

std::ostream& operator<<(std::ostream& out, const WrittenNumber number) {
    if (std::isnan(number.value)) {
        return out << (std::signbit(number.value) ? "-nan" : "nan");
    }
    return out << number.value;
}

}  // namespace quendravo
