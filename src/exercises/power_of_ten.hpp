#pragma once

namespace quendravo {

// 10 to a whole power, by multiplications by 10 (exact up to 10^22) and at
// most one division: the same double on every platform, which no library's
// pow promises.
double powerOfTen(int exponent);

}  // namespace quendravo
