#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "model/bar_model.hpp"

namespace quendravo::page {

// The words of the table, in the page's language, handed by the page: views
// of the page's text, which outlives the table made with them.
inline constexpr std::size_t kBarInputs = 5;
// The bar's quantities the table gives after its inputs: A, R, femmax, C, τ,
// 4.6 τ and the distance covered until then.
inline constexpr std::size_t kBarQuantities = 7;

struct DataTableWords {
    std::array<std::string_view, kBarInputs> inputNames;  // B, v, L, ρ, r
    std::string_view quantity;
    std::string_view value;
    std::string_view unit;
    std::string_view readings;
    std::string_view instant;
    std::string_view ddp;
    std::string_view percent;
    std::string_view reached;
    std::string_view yes;
    std::string_view no;
    std::string_view curve;
    std::string_view barQuantities;
    std::array<std::string_view, kBarQuantities> quantityNames;
};

// The words from the page's text, one a line, in the order of the record;
// a word missing is empty.
DataTableWords dataTableWordsFrom(std::string_view lines);

// A number as the program writes it, with a decimal comma for the full stop,
// as a spreadsheet set to Italian reads it.
std::string withDecimalComma(std::string_view written);

// The bar's inputs, its quantities (kBarQuantities), its readings at
// `instants` and its charging curve, each block under its heading, as a
// spreadsheet set to Italian opens it: UTF-8 with a byte order mark, fields
// between semicolons, a decimal comma, lines ended by CR LF. Every number is
// the model's, written by the program's writer; every instant reads back as
// itself. A bar with no curve has no curve's rows.
std::string dataTable(const BarInputs& inputs, std::span<const float> instants, const DataTableWords& words);

// Any table of texts in the same form: the cells as the page hands them,
// rows one a line and cells separated by tabs, each written as it is (the
// page writes its numbers with the decimal comma already).
std::string spreadsheetOf(std::string_view cells);

}  // namespace quendravo::page
