#include "exercises/quantities.hpp"

namespace quendravo {

std::string_view quantityKey(const Quantity quantity) {
    switch (quantity) {
        case Quantity::baseArea:
            return "baseArea";
        case Quantity::resistance:
            return "resistance";
        case Quantity::femmax:
            return "femmax";
        case Quantity::capacitance:
            return "capacitance";
        case Quantity::distanceToDdpMax:
            return "distanceToDdpMax";
        case Quantity::timeToDdpMax:
            return "timeToDdpMax";
        case Quantity::timeConstant:
            return "timeConstant";
        case Quantity::ddp:
            break;
    }
    return "ddp";
}

float quantityOf(const BarQuantities& bar, const Quantity quantity, const float instant) {
    switch (quantity) {
        case Quantity::baseArea:
            return bar.baseArea;
        case Quantity::resistance:
            return bar.resistance;
        case Quantity::femmax:
            return bar.femmax;
        case Quantity::capacitance:
            return bar.capacitance;
        case Quantity::distanceToDdpMax:
            return bar.distanceToDdpMax;
        case Quantity::timeToDdpMax:
            return bar.timeToDdpMax;
        case Quantity::timeConstant:
            // As the laboratory shows it, rounded once.
            return timeConstantOf(bar);
        case Quantity::ddp:
            break;
    }
    return ddpAt(bar, instant).value;
}

float quantityOf(const BarInputs& inputs, const Quantity quantity, const float instant) {
    return quantityOf(computeBarQuantities(inputs), quantity, instant);
}

}  // namespace quendravo
