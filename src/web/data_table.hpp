#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>

#include "model/bar_model.hpp"

namespace quendravo::web {

// The words of the table, in the page's language, handed by the page.
struct DataTableWords {
    std::array<std::string, 5> inputNames;  // B, v, L, ρ, r
    std::string quantity;
    std::string value;
    std::string unit;
    std::string readings;
    std::string instant;
    std::string ddp;
    std::string percent;
    std::string reached;
    std::string yes;
    std::string no;
    std::string curve;
};

// The words from the page's text, one a line, in the order of the record.
DataTableWords dataTableWordsFrom(std::string_view lines);

// A number as the program writes it, with a decimal comma for the full stop,
// as a spreadsheet set to Italian reads it.
std::string withDecimalComma(std::string_view written);

// The bar's inputs, its readings at `instants` and its charging curve, as a
// spreadsheet set to Italian opens it: UTF-8 with a byte order mark, fields
// between semicolons, a decimal comma, lines ended by CR LF. Every number is
// the model's, written by the program's writer; every instant reads back as
// itself. A bar with no curve has no curve's rows.
std::string dataTable(const BarInputs& inputs, std::span<const float> instants, const DataTableWords& words);

}  // namespace quendravo::web
