#pragma once

#include <cstring>

namespace quendravo {

// std::bit_cast, which not every C++ library that builds this has yet.
template <typename To, typename From>
To bitsAs(const From value) {
    static_assert(sizeof(To) == sizeof(From));
    To result;
    std::memcpy(&result, &value, sizeof result);
    return result;
}

}  // namespace quendravo
