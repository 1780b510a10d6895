#include "web/data_table.hpp"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <vector>

#include "dialogue/number_reader.hpp"
#include "web/page_records.hpp"

namespace quendravo::web {

namespace {

constexpr std::string_view kByteOrderMark = "\xef\xbb\xbf";
constexpr std::string_view kLineEnd = "\r\n";
constexpr char kSeparator = ';';

// A field as it stands between separators: quoted when it holds a separator,
// a quote or a line end, its quotes doubled.
std::string field(const std::string_view text) {
    if (text.find_first_of(";\"\r\n") == std::string_view::npos) {
        return std::string(text);
    }
    std::string quoted = "\"";
    for (const char each : text) {
        quoted += each;
        if (each == '"') {
            quoted += '"';
        }
    }
    return quoted + "\"";
}

std::string row(const std::span<const std::string> fields) {
    std::string line;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        line += (i == 0 ? "" : std::string(1, kSeparator)) + field(fields[i]);
    }
    return line + std::string(kLineEnd);
}

std::string number(const float value) { return withDecimalComma(written(value)); }

// The value nearest to `value` whose written form reads back as itself.
float readBack(const float value) {
    const std::string text = written(value);
    TokenText token;
    token.length = std::min(text.size(), kLongestNumberToken);
    std::copy_n(text.begin(), token.length, token.bytes.begin());
    token.bytes.at(token.length) = '\0';
    return numberIn(token).value_or(value);
}

}  // namespace

DataTableWords dataTableWordsFrom(const std::string_view lines) {
    std::vector<std::string> words;
    std::size_t start = 0;
    while (start <= lines.size()) {
        const std::size_t end = std::min(lines.find('\n', start), lines.size());
        words.emplace_back(lines.substr(start, end - start));
        start = end + 1;
    }
    constexpr std::size_t kWords = 16;
    words.resize(kWords);
    DataTableWords table;
    std::copy_n(words.begin(), table.inputNames.size(), table.inputNames.begin());
    std::size_t next = table.inputNames.size();
    for (std::string* each : {&table.quantity, &table.value, &table.unit, &table.readings, &table.instant, &table.ddp,
                              &table.percent, &table.reached, &table.yes, &table.no, &table.curve}) {
        *each = words.at(next++);
    }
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
    table += row(std::array{words.quantity, words.value, words.unit});
    const std::array values{inputs.magneticField, inputs.speed, inputs.length, inputs.resistivity, inputs.radius};
    const std::array<std::string, values.size()> units{"T", "m/s", "m", "\u03a9\u00b7m", "m"};
    for (std::size_t i = 0; i < values.size(); ++i) {
        table += row(std::array{words.inputNames.at(i), number(values.at(i)), units.at(i)});
    }
    table += kLineEnd;
    table += row(std::array{words.readings});
    table += row(std::array{words.instant, words.ddp, words.percent, words.reached});
    for (const float instant : instants) {
        const DdpReading reading = ddpAt(bar, instant);
        table +=
            row(std::array{number(instant), number(reading.value), number(percentOfFemmax(reading.value, bar.femmax)),
                           reading.clamped ? words.yes : words.no});
    }
    if (!hasChargingCurve(chargingOf(bar))) {
        return table;
    }
    table += kLineEnd;
    table += row(std::array{words.curve});
    table += row(std::array{words.instant, words.ddp, words.percent});
    const float end = bar.timeToDdpMax * kCurveSpan;
    const auto intervals = static_cast<float>(kCurvePoints - 1);
    for (std::size_t i = 0; i < kCurvePoints; ++i) {
        const float instant = readBack(end * static_cast<float>(i) / intervals);
        const float ddp = ddpAt(bar, instant).value;
        table += row(std::array{number(instant), number(ddp), number(percentOfFemmax(ddp, bar.femmax))});
    }
    return table;
}

}  // namespace quendravo::web
