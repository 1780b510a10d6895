// Writes the data table of arbitrary bars, instants and words, and checks
// what every table must hold: the byte order mark, rows ended by CR LF, the
// page's words back from their fields, every number in the program's digits
// with a decimal comma (the bar's quantities too), and each curve row's ddp the one its instant, read
// back from the table, gives.
//
// The input: five floats (the bar's inputs, as bits), a byte counting the
// asked instants, that many floats, then the words, one a line.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/bar_model.hpp"
#include "numbers/number_text.hpp"
#include "page/data_table.hpp"

namespace {

using Row = std::vector<std::string>;

void require(const bool holds, const char* what) {
    if (!holds) {
        std::fprintf(stderr, "broken invariant: %s\n", what);
        std::abort();
    }
}

// The rows as a spreadsheet reads them: fields between semicolons, quoted
// ones with their quotes doubled, each row ended by CR LF.
std::vector<Row> rowsOf(const std::string_view table) {
    std::vector<Row> rows;
    Row row;
    std::string field;
    std::size_t at = 0;
    while (at < table.size()) {
        if (table[at] == '"') {
            for (++at; at < table.size(); ++at) {
                if (table[at] == '"' && (at + 1 >= table.size() || table[at + 1] != '"')) {
                    break;
                }
                at += table[at] == '"' ? 1 : 0;
                field += table[at];
            }
            require(at < table.size(), "every quote is closed");
            ++at;
        }
        if (table.substr(at, 2) == "\r\n") {
            row.push_back(field);
            rows.push_back(row);
            row.clear();
            field.clear();
            at += 2;
        } else if (at < table.size() && table[at] == ';') {
            row.push_back(field);
            field.clear();
            ++at;
        } else if (at < table.size()) {
            require(table[at] != '"' && table[at] != '\r' && table[at] != '\n', "no quote or line end unquoted");
            field += table[at++];
        }
    }
    require(row.empty() && field.empty(), "the table ends with a line end");
    return rows;
}

std::string asWritten(const float value) { return quendravo::page::withDecimalComma(quendravo::writtenText(value)); }

float floatAt(const std::string_view bytes, const std::size_t index) {
    float value = 0.0F;
    std::memcpy(&value, bytes.data() + index * sizeof(float), sizeof(float));
    return value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, const std::size_t size) {
    using namespace quendravo;
    constexpr std::size_t kInputsSize = page::kBarInputs * sizeof(float);
    if (size < kInputsSize + 1) {
        return 0;
    }
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-reinterpret-cast) the fuzzer's bytes as text
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const BarInputs inputs{.magneticField = floatAt(bytes, 0),
                           .speed = floatAt(bytes, 1),
                           .length = floatAt(bytes, 2),
                           .resistivity = floatAt(bytes, 3),
                           .radius = floatAt(bytes, 4)};
    const std::size_t asked = std::min(static_cast<std::size_t>(static_cast<unsigned char>(bytes[kInputsSize])),
                                       (size - kInputsSize - 1) / sizeof(float));
    std::vector<float> instants(asked);
    for (std::size_t i = 0; i < asked; ++i) {
        std::memcpy(&instants[i], bytes.data() + kInputsSize + 1 + i * sizeof(float), sizeof(float));
    }
    const std::string_view wordsText = bytes.substr(kInputsSize + 1 + asked * sizeof(float));
    const page::DataTableWords words = page::dataTableWordsFrom(wordsText);
    const std::string table = page::dataTable(inputs, instants, words);

    constexpr std::string_view kByteOrderMark = "\xef\xbb\xbf";
    require(table.starts_with(kByteOrderMark), "the byte order mark first");
    const std::vector<Row> rows = rowsOf(std::string_view(table).substr(kByteOrderMark.size()));
    const BarQuantities bar = computeBarQuantities(inputs);
    const bool curve = hasChargingCurve(chargingOf(bar));
    const std::size_t curveRows = curve ? 3 + kCurvePoints : 0;
    constexpr std::size_t kQuantitiesAt = 1 + page::kBarInputs + 3;
    constexpr std::size_t kReadingsAt = kQuantitiesAt + page::kBarQuantities + 3;
    require(rows.size() == kReadingsAt + asked + curveRows, "a row for each input, quantity, reading and point");
    require(rows[0] == Row{std::string(words.quantity), std::string(words.value), std::string(words.unit)},
            "the header's words as given");
    const std::array values{inputs.magneticField, inputs.speed, inputs.length, inputs.resistivity, inputs.radius};
    for (std::size_t i = 0; i < values.size(); ++i) {
        const Row& row = rows[1 + i];
        require(row.size() == 3 && row[0] == words.inputNames.at(i) && row[1] == asWritten(values.at(i)),
                "each input under its name, in the program's digits");
    }
    const std::array quantities{bar.baseArea,        bar.resistance,   bar.femmax,          bar.capacitance,
                                timeConstantOf(bar), bar.timeToDdpMax, bar.distanceToDdpMax};
    for (std::size_t i = 0; i < quantities.size(); ++i) {
        const Row& row = rows[kQuantitiesAt + i];
        require(row.size() == 3 && row[0] == words.quantityNames.at(i) && row[1] == asWritten(quantities.at(i)),
                "each quantity of the bar under its name, in the program's digits");
    }
    for (std::size_t i = 0; i < asked; ++i) {
        const Row& row = rows[kReadingsAt + i];
        const DdpReading reading = ddpAt(bar, instants[i]);
        require(row.size() == 4 && row[0] == asWritten(instants[i]) && row[1] == asWritten(reading.value),
                "each reading at its instant");
    }
    for (std::size_t i = 0; curve && i < kCurvePoints; ++i) {
        const Row& row = rows[rows.size() - kCurvePoints + i];
        require(row.size() == 3, "a curve row has three fields");
        std::string instantText = row[0];
        std::replace(instantText.begin(), instantText.end(), ',', '.');
        const std::optional<float> instant = readNumberText(instantText);
        require(instant.has_value(), "a curve row's instant reads back");
        require(row[1] == asWritten(ddpAt(bar, *instant).value), "a curve row's ddp is its instant's");
    }
    return 0;
}
