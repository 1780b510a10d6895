#pragma once

#include <span>
#include <string>
#include <string_view>

#include "model/bar_model.hpp"

namespace quendravo::page {

// One quantity the page shows, named: its value and its written form.
struct NamedValue {
    std::string_view name;
    float value;
};

// A value the page alone shows, whose zero it writes 0 whatever its sign
// (a bar moving backwards has covered -0 m at the start); never a console
// reading's, which keeps the console's digits.
constexpr float withoutSignedZero(const float value) { return value == 0.0F ? 0.0F : value; }

// {"value": ..., "text": ...}: what the page computes with and what it shows.
std::string jsonQuantity(float value);

// A record of quantities, each member named as the table names it.
std::string quantitiesRecord(std::span<const NamedValue> values);

// One axis of a curve from 0 to `end`: its ticks, the power of ten their
// labels are multiples of, and the labels.
std::string axisRecord(float end);

// How the bar charges, by the name of its kind (the model's Charging), and
// its curve with both axes' ticks, or null where it has none.
std::string chargingRecord(const BarQuantities& bar);

// The bar the dialogue reported, for the page's dialogue: its inputs, and how
// it charges.
std::string dialogueBarRecord(const BarInputs& inputs, const BarQuantities& bar);

// The ddp at one instant: the instant, the ddp and whether it is clamped.
std::string readingRecord(float instant, const DdpReading& reading);

}  // namespace quendravo::page
