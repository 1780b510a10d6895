#include "exercises/variant_record.hpp"

#include "exercises/materials.hpp"
#include "exercises/quantities.hpp"
#include "model/bar_model.hpp"

namespace quendravo {

namespace {

constexpr std::array<std::string_view, kWorkedNumberCount> kWorkedNumberKeys{
    "B",
    "v",
    "L",
    "rho",
    "r",
    "radiusSquared",
    "baseArea",
    "resistance",
    "femmax",
    "chargeForce",
    "inducedField",
    "capacitance",
    "timeToDdpMax",
    "distanceToDdpMax",
    "timeConstant",
    "pi",
    "charge",
    "permittivity",
    "constantsToDdpMax",
};

std::array<StatedInput, kInputCount> statedInputs(const Variant& variant, const Material& material) {
    const BarInputs& inputs = variant.inputs;
    const auto stated = [](const std::string_view key, const float value, const std::string_view unit) {
        return StatedInput{.key = key, .value = writtenValue(value), .stated = writtenValue(value), .statedUnit = unit};
    };
    StatedInput radius = stated("r", inputs.radius, "mm");
    radius.stated = writtenValue(variant.radiusInMillimetres);
    StatedInput resistivity = stated("rho", inputs.resistivity, "\u03a9\u00b7m");
    // The material's own text, which its value reads back from.
    resistivity.stated.text = std::string(material.resistivityText);
    return {stated("B", inputs.magneticField, "T"), stated("v", inputs.speed, "m/s"), stated("L", inputs.length, "m"),
            resistivity, radius};
}

std::array<WrittenValue, kWorkedNumberCount> workedNumbers(const BarInputs& inputs, const BarQuantities& bar) {
    const std::array<float, kWorkedNumberCount> values{inputs.magneticField,
                                                       inputs.speed,
                                                       inputs.length,
                                                       inputs.resistivity,
                                                       inputs.radius,
                                                       bar.radiusSquared,
                                                       bar.baseArea,
                                                       bar.resistance,
                                                       bar.femmax,
                                                       bar.chargeForce,
                                                       bar.inducedField,
                                                       bar.capacitance,
                                                       bar.timeToDdpMax,
                                                       bar.distanceToDdpMax,
                                                       timeConstantOf(bar),
                                                       static_cast<float>(kPi),
                                                       kElementaryCharge,
                                                       kVacuumPermittivity,
                                                       static_cast<float>(kTimeConstantsToDdpMax)};
    std::array<WrittenValue, kWorkedNumberCount> written;
    for (std::size_t i = 0; i < values.size(); ++i) {
        written.at(i) = writtenValue(values.at(i));
    }
    return written;
}

}  // namespace

std::string_view workedNumberKey(const WorkedNumber number) {
    return kWorkedNumberKeys.at(static_cast<std::size_t>(number));
}

std::string askedKey(const Asked asked) {
    if (asked.quantity == Quantity::ddp) {
        return "ddp-" + std::to_string(asked.instant + 1);
    }
    return std::string(quantityKey(asked.quantity));
}

VariantRecord recordOf(const Variant& variant, const ClassSettings& settings, const std::span<const Asked> asked,
                       const Tolerance tolerance) {
    const Material& material = kMaterials.at(variant.material);
    const BarQuantities bar = computeBarQuantities(variant.inputs);
    VariantRecord record{
        .number = variant.number,
        .material = material.name,
        .inputs = statedInputs(variant, material),
        .instants = {},
        .answers = {},
        .worked = workedNumbers(variant.inputs, bar),
    };
    for (std::size_t i = 0; i < variant.instants.size() && i < settings.instants.size(); ++i) {
        const DdpReading reading = ddpAt(bar, variant.instants[i]);
        record.instants.push_back(InstantRecord{.kind = settings.instants[i].kind,
                                                .amount = writtenValue(settings.instants[i].amount),
                                                .instant = writtenValue(variant.instants[i]),
                                                .ddp = writtenValue(reading.value),
                                                .clamped = reading.clamped});
    }
    for (const Asked& each : asked) {
        const float value = expectedValue(variant, each);
        record.answers.push_back(AnswerRecord{.asked = each,
                                              .key = askedKey(each),
                                              .answer = writtenValue(value),
                                              .tolerance = absoluteTolerance(value, tolerance),
                                              .unit = unitSymbol(unitOf(each.quantity))});
    }
    return record;
}

}  // namespace quendravo
