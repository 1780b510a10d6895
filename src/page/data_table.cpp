/*
 * Builds semicolon-separated tables as text, either from the bar's model or from cells the page
 * has already written. Both ways write the byte order mark first and pass their cells through
 * appendField, so the quoting is the same. For the model's table, dataTableWordsFrom first splits
 * the page's text into headings and names, and dataTable then pairs them by position with values
 * and units. Those words are views, so the page's text must outlive the call to dataTable.
 */
#include "page/data_table.hpp"

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <vector>

#include "numbers/number_text.hpp"

namespace quendravo::page {

namespace {

constexpr std::string_view kByteOrderMark = "\xef\xbb\xbf";
constexpr std::string_view kLineEnd = "\r\n";
constexpr char kSeparator = ';';

// A field as it stands between separators: quoted when it holds a separator,
// a quote or a line end, its quotes doubled.
void appendField(std::string& line, const std::string_view text) {
    // The comma is not among these characters, so a number such as 1,5 stays unquoted.
    if (text.find_first_of(";\"\r\n") == std::string_view::npos) {
        line += text;
        return;
    }
    line += '"';
    for (const char each : text) {
        line += each;
        if (each == '"') {
            line += '"';
        }
    }
    line += '"';
}

// Ends the row itself, so a kLineEnd added by a caller makes a blank line between blocks. The
// fields are copied into the table before the call returns, which lets callers pass temporaries
// such as number(...) as views.
void appendRow(std::string& table, const std::initializer_list<std::string_view> fields) {
    bool first = true;
    for (const std::string_view each : fields) {
        if (!first) {
            table += kSeparator;
        }
        first = false;
        appendField(table, each);
    }
    table += kLineEnd;
}

std::string number(const float value) { return withDecimalComma(writtenText(value)); }

// Each word at its pointer from the lines, one a line; a word missing is empty.
void splitWords(const std::string_view lines, const std::span<std::string_view* const> words) {
    std::size_t start = 0;
    for (std::string_view* each : words) {
        // Past the last line start is lines.size() + 1, where substr would throw; the words left
        // keep their empty views. With "a\n" (size 2) the first word is "a", the second starts at
        // 2 and is empty, and the third finds start at 3 and stops.
        if (start > lines.size()) {
            break;
        }
        const std::size_t end = std::min(lines.find('\n', start), lines.size());
        *each = lines.substr(start, end - start);
        start = end + 1;
    }
}

}  // namespace

DataTableWords dataTableWordsFrom(const std::string_view lines) {
    DataTableWords table;
    // Pointers into the local table, used by splitWords before it is returned. Their order is the
    // order of the page's lines, so moving one puts words under the wrong headings.
    const std::array rest{&table.quantity, &table.value, &table.unit,    &table.readings,
                          &table.instant,  &table.ddp,   &table.percent, &table.reached,
                          &table.yes,      &table.no,    &table.curve,   &table.barQuantities};
    // In the order the page hands them: the inputs' names, the rest, the bar's quantities' names.
    std::vector<std::string_view*> words;
    words.reserve(kBarInputs + rest.size() + kBarQuantities);
    const auto pointer = [](std::string_view& each) { return &each; };
    std::transform(table.inputNames.begin(), table.inputNames.end(), std::back_inserter(words), pointer);
    words.insert(words.end(), rest.begin(), rest.end());
    std::transform(table.quantityNames.begin(), table.quantityNames.end(), std::back_inserter(words), pointer);
    splitWords(lines, words);
    return table;
}

std::string withDecimalComma(const std::string_view written) {
    std::string text(written);
    std::replace(text.begin(), text.end(), '.', ',');
    return text;
}

std::string dataTable(const BarInputs& inputs, const std::span<const float> instants, const DataTableWords& words) {
    const BarQuantities bar = computeBarQuantities(inputs);
    std::string table(kByteOrderMark);
    appendRow(table, {words.quantity, words.value, words.unit});
    // Matched by index with words.inputNames and units; the three must keep one order.
    const std::array values{inputs.magneticField, inputs.speed, inputs.length, inputs.resistivity, inputs.radius};
    const std::array<std::string_view, values.size()> units{"T", "m/s", "m", "\u03a9\u00b7m", "m"};
    for (std::size_t i = 0; i < values.size(); ++i) {
        appendRow(table, {words.inputNames.at(i), number(values.at(i)), units.at(i)});
    }
    table += kLineEnd;
    appendRow(table, {words.barQuantities});
    appendRow(table, {words.quantity, words.value, words.unit});
    // Matched by index with words.quantityNames and quantityUnits. The time constant comes from
    // timeConstantOf, between the capacitance and the time to the greatest ddp.
    const std::array quantities{bar.baseArea,        bar.resistance,   bar.femmax,          bar.capacitance,
                                timeConstantOf(bar), bar.timeToDdpMax, bar.distanceToDdpMax};
    const std::array<std::string_view, kBarQuantities> quantityUnits{"m\u00b2", "\u03a9", "V", "F", "s", "s", "m"};
    for (std::size_t i = 0; i < quantities.size(); ++i) {
        appendRow(table, {words.quantityNames.at(i), number(quantities.at(i)), quantityUnits.at(i)});
    }
    table += kLineEnd;
    appendRow(table, {words.readings});
    appendRow(table, {words.instant, words.ddp, words.percent, words.reached});
    for (const float instant : instants) {
        const DdpReading reading = ddpAt(bar, instant);
        appendRow(table, {number(instant), number(reading.value), number(percentOfFemmax(reading.value, bar.femmax)),
                          reading.clamped ? words.yes : words.no});
    }
    // Tested after the other blocks are written, so a bar without a curve still gets its inputs,
    // quantities and readings.
    if (!hasChargingCurve(chargingOf(bar))) {
        return table;
    }
    table += kLineEnd;
    appendRow(table, {words.curve});
    appendRow(table, {words.instant, words.ddp, words.percent});
    // Each instant snapped to its written form, so that the row's ddp is the
    // one its instant, read back from the table, gives (the drawn curve keeps
    // the model's instants).
    for (const float modelInstant : curveInstants(bar)) {
        const float instant = snapped(modelInstant);
        const float ddp = ddpAt(bar, instant).value;
        appendRow(table, {number(instant), number(ddp), number(percentOfFemmax(ddp, bar.femmax))});
    }
    return table;
}

std::string spreadsheetOf(const std::string_view cells) {
    std::string table(kByteOrderMark);
    std::size_t start = 0;
    // The strict comparison keeps a final line end from adding an empty row, while the inner
    // loop's <= keeps an empty cell after a final tab. "a\t\n" is one row of two cells, written as
    // "a;".
    while (start < cells.size()) {
        const std::size_t end = std::min(cells.find('\n', start), cells.size());
        const std::string_view row = cells.substr(start, end - start);
        std::size_t from = 0;
        while (from <= row.size()) {
            const std::size_t to = std::min(row.find('\t', from), row.size());
            // Only a row's first cell starts at 0, so each later one, even an empty one, gets a
            // separator before it.
            if (from > 0) {
                table += kSeparator;
            }
            appendField(table, row.substr(from, to - from));
            from = to + 1;
        }
        table += kLineEnd;
        start = end + 1;
    }
    return table;
}

}  // namespace quendravo::page
