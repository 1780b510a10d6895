#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "model/bar_model.hpp"
#include "model/rails_model.hpp"

namespace quendravo {

inline constexpr int kMostVariants = 40;

// An instant the exercise asks the ddp at: a multiple of the time constant
// (as the laboratory writes it) or a time in seconds.
enum class InstantKind { timeConstants, seconds };

struct AskedInstant {
    InstantKind kind;
    float amount;
};

// What decides the bars of a class; the same settings always give the same
// bars.
struct ClassSettings {
    std::string classCode;
    // An index into kMaterials; none for any of them, drawn for each variant.
    std::optional<std::size_t> material;
    bool fieldMayReverse = false;
    bool motionMayReverse = false;
    std::vector<AskedInstant> instants;
    // The bar on rails and how it moves, when the class is asked its
    // quantities: each variant then draws R_ext and F0 too, after the rest,
    // so that a class asked none of them keeps its bars.
    std::optional<RailsRegime> rails = std::nullopt;
};

// One student's bar. The radius is drawn in millimetres, whole or half, and
// stated so; `inputs` holds it in metres, as the model takes it.
struct Variant {
    int number;
    std::size_t material;
    BarInputs inputs;
    float radiusInMillimetres;
    // The asked instants in seconds, in the settings' order, each one whose
    // written text reads back as itself.
    std::vector<float> instants;
    // On rails (ClassSettings::rails): the regime, R_ext in ohm and F0 in
    // newton; 0 and unused otherwise.
    RailsRegime regime = RailsRegime::pushed;
    float externalResistance = 0.0F;
    float pullingForce = 0.0F;
};

// The bar on rails of a variant, its density its material's.
RailsInputs railsInputsOf(const Variant& variant);

// Variants 1 to `count` (1 to kMostVariants) of a class, no two with the
// same values: a variant that repeats an earlier one is drawn again, from
// where its own numbers left off. Empty if the count is out of range, the
// material is not in the list, or the settings give no bar whose every asked
// quantity is finite and non-zero (an instant of 0, say).
std::vector<Variant> drawClass(const ClassSettings& settings, int count);

// Variant `number` of the class alone, the same as drawClass gives it: what a
// student's link opens.
std::optional<Variant> drawVariant(const ClassSettings& settings, int number);

}  // namespace quendravo
