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

// At most this many instants are asked, as the laboratory reads at most as
// many from its link: every instant is a question, and a page with more
// would be no exercise.
inline constexpr std::size_t kMostInstants = 100;

// Why a list of instants gave none: an item not read, or an empty item
// between two separators (which would otherwise silently drop a question).
enum class InstantsRefusal { none, unreadable, emptyItem };

// The instants of a list (the first kMostInstants of them, and how many
// more there were), or why none was taken and the item not read.
struct InstantsRead {
    std::vector<AskedInstant> instants;
    InstantsRefusal refusal = InstantsRefusal::none;
    std::string refused;
    std::size_t left = 0;
};

// A list as the teacher types it: items separated by semicolons or blanks,
// each a multiple of τ ("1,5τ", "1.5 tau") or a time in seconds ("2e-19 s",
// the unit optional), a unit after a blank belonging to the amount before
// it. A comma is a decimal comma, as in the rest of the kit; an item with
// more than one comma, or a comma and a full stop, is not read, never
// guessed at. Each amount is read as the console reads a number.
InstantsRead instantsIn(std::string_view text);

// A list as a link carries it (instantsText): items separated by commas or
// semicolons, the form links have always had, so that every link made still
// opens.
InstantsRead instantsInLink(std::string_view text);

// The instants as a link writes them: "0.5τ,2e-19s".
std::string instantsText(const std::vector<AskedInstant>& instants);

// The askable quantities named in a list of keys separated by commas, in
// the report's order whatever the list's, then one ddp for each instant.
std::vector<Asked> askedIn(std::string_view names, std::size_t instantCount);

}  // namespace quendravo
