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
        case Quantity::mass:
            return "mass";
        case Quantity::current:
            return "current";
        case Quantity::brakingForce:
            return "brakingForce";
        case Quantity::power:
            return "power";
        case Quantity::resistorVoltage:
            return "resistorVoltage";
        case Quantity::mechanicalTime:
            return "mechanicalTime";
        case Quantity::stoppingDistance:
            return "stoppingDistance";
        case Quantity::charge:
            return "charge";
        case Quantity::heat:
            return "heat";
        case Quantity::terminalSpeed:
            return "terminalSpeed";
    }
    return "ddp";
}

bool isRailsQuantity(const Quantity quantity) { return quantity > Quantity::ddp; }

float railsQuantityOf(const RailsQuantities& rails, const Quantity quantity) {
    switch (quantity) {
        case Quantity::mass:
            return rails.mass;
        case Quantity::current:
            return rails.current;
        case Quantity::brakingForce:
            return rails.brakingForce;
        case Quantity::power:
            return rails.power;
        case Quantity::resistorVoltage:
            return rails.resistorVoltage;
        case Quantity::mechanicalTime:
            return rails.mechanicalTime;
        case Quantity::stoppingDistance:
            return rails.stoppingDistance;
        case Quantity::charge:
            return rails.charge;
        case Quantity::heat:
            return rails.heat;
        case Quantity::terminalSpeed:
            return rails.terminalSpeed;
        default:
            break;
    }
    return 0.0F;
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
        default:
            // The bar on rails' quantities need the circuit: railsQuantityOf.
            return 0.0F;
    }
    return ddpAt(bar, instant).value;
}

float quantityOf(const BarInputs& inputs, const Quantity quantity, const float instant) {
    return quantityOf(computeBarQuantities(inputs), quantity, instant);
}

}  // namespace quendravo
