#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "model/bar_model.hpp"

namespace quendravo::web {

// The curve runs from the start to a little past the time to ddpmax.
inline constexpr float kCurveSpan = 1.1F;
// Points of the curve, from the start to the curve's end.
inline constexpr std::size_t kCurvePoints = 201;

// A number as the dialogue writes it, for the page's texts.
std::string written(float value);

// One quantity the page shows, named: its value and its written form.
struct NamedValue {
    std::string_view name;
    float value;
};

// {"value": ..., "text": ...}: what the page computes with and what it shows.
std::string jsonQuantity(float value);

// A record of quantities, each member named as the table names it.
std::string quantitiesRecord(std::span<const NamedValue> values);

// How the bar charges, by the name of its kind (the model's Charging), and
// its curve with both axes' ticks, or null where it has none.
std::string chargingRecord(const BarQuantities& bar);

// The ddp at one instant: the instant, the ddp and whether it is clamped.
std::string readingRecord(float instant, const DdpReading& reading);

}  // namespace quendravo::web
