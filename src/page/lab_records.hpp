#pragma once

#include <span>
#include <string>
#include <string_view>

#include "model/bar_model.hpp"

namespace quendravo::page {

// The laboratory's answers, each a JSON record made for one call of the
// page and nothing kept between calls.

// A field's text read as the console reads one number, the blanks around it
// dropped: whether it was taken, whether it was blanks only (which the
// console skips, still waiting for a number), the value, and its written
// form or the console's refusal.
std::string fieldRecord(std::string_view text);

// The same record for the value nearest to `value` whose written form reads
// back as itself.
std::string snapRecord(float value);

// The same record for the value at a slider's position (the slider starting
// at ten to `lowDecade`).
std::string slideRecord(int position, int lowDecade);

// The conductors offered for the resistivity, from the one list the
// exercises draw from too: each one's name, its resistivity as typed, and
// that value.
std::string materialsRecord();

// The report of one bar, by the names the page shows them under, and what
// its values mean.
std::string evaluationRecord(const BarInputs& inputs);

// How one bar charges, with its curve: asked apart from its report, as a
// view that shows no curve (the bar on rails) has no need of it.
std::string labChargingRecord(const BarInputs& inputs);

// The ddp of one bar at one instant, whether it is clamped, and its share of
// femmax.
std::string instantRecord(const BarInputs& inputs, float instant);

// The bar at one moment, for the picture in motion: the time nearest to
// `time` whose written form reads back as itself, the ddp then, its share of
// femmax, the distance covered, that distance in diameters of an atom, and
// whether the reading is clamped.
std::string momentRecord(const BarInputs& inputs, float time);

// The bar's data as a spreadsheet opens it (data_table): its inputs, its
// readings at `instants` and its curve, under the page's words, one a line.
std::string dataTableRecord(const BarInputs& inputs, std::span<const float> instants, std::string_view words);

// A table of texts (rows one a line, cells separated by tabs) in the same
// spreadsheet's form, as its `text`.
std::string spreadsheetRecord(std::string_view cells);

}  // namespace quendravo::page
