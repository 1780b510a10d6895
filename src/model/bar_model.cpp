#include "model/bar_model.hpp"

#include "model/bar_formulas.hpp"
#include "model/extended.hpp"

namespace quendravo {

BarQuantities computeBarQuantities(const BarInputs& inputs) { return barQuantitiesIn<Extended>(inputs); }

DdpReading ddpAt(const BarQuantities& bar, const float instant) { return ddpReadingIn<Extended>(bar, instant); }

}  // namespace quendravo
