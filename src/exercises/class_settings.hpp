#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "exercises/judging.hpp"
#include "exercises/quantities.hpp"
#include "exercises/variant.hpp"

namespace quendravo {

// A class's settings as the teacher writes them, in the page's fields and
// in a link: the instants and the quantities asked.

// The quantities of the report an exercise may ask, in the report's order,
// then the bar on rails', in its report's; the page offers these and no
// others.
inline constexpr std::array kAskable{
    Quantity::baseArea,
    Quantity::resistance,
    Quantity::femmax,
    Quantity::capacitance,
    Quantity::distanceToDdpMax,
    Quantity::timeToDdpMax,
    Quantity::timeConstant,
    Quantity::mass,
    Quantity::mechanicalTime,
    Quantity::terminalSpeed,
    Quantity::current,
    Quantity::brakingForce,
    Quantity::power,
    Quantity::resistorVoltage,
    Quantity::stoppingDistance,
    Quantity::charge,
    Quantity::heat,
};

// The instants of a list, or the first item of it not read (then no
// instants).
struct InstantsRead {
    std::vector<AskedInstant> instants;
    std::string refused;
};

// A list separated by commas or semicolons, each item a multiple of τ
// ("0.5τ" or "0.5 tau") or a time in seconds ("2e-19 s", the unit optional),
// each amount read as the console reads a number.
InstantsRead instantsIn(std::string_view text);

// The instants as a link writes them: "0.5τ,2e-19s".
std::string instantsText(const std::vector<AskedInstant>& instants);

// The askable quantities named in a list of keys separated by commas, in
// the report's order whatever the list's, then one ddp for each instant.
std::vector<Asked> askedIn(std::string_view names, std::size_t instantCount);

}  // namespace quendravo
