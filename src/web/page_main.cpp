// The page's program: the dialogue on streams that talk to the page, the
// page's own key wait, and the charging curve handed to the page as the
// dialogue works it out; and, for the laboratory, the number reader, the
// report and the curve for any five values. The page's script (page.js) gives
// each run its own instance of this module and the handlers in Module.page,
// and the laboratory one more instance that runs no dialogue.

#include <algorithm>
#include <array>
#include <cmath>
#include <istream>
#include <iterator>
#include <optional>
#include <ostream>
#include <sstream>
#include <streambuf>
#include <string>
#include <string_view>
#include <vector>

#include "dialogue/dialogue.hpp"
#include "dialogue/number_reader.hpp"
#include "dialogue/number_writer.hpp"
#include "dialogue/prompts.hpp"
#include "dialogue/texts.hpp"
#include "model/bar_model.hpp"

// Defined in page_library.js. The two awaits suspend the program until the
// page resolves them.
extern "C" {
// The next bytes the user has typed, each line with its newline, awaiting a
// line when none is queued; returns how many it wrote into the buffer.
int quendravo_await_typed_bytes(char* buffer, int capacity);
// The hint is what the page shows while it waits.
void quendravo_await_key(const char* hint);
void quendravo_show_written(int stream, const char* bytes, int count);
// The five values the dialogue read, written, one a line.
void quendravo_show_bar_inputs(const char* written);
// One axis of the next curve: where its ticks stand, in the axis's own unit,
// the SI prefix of the labels and the labels, one a line.
void quendravo_show_axis(int axis, const float* ticks, int count, double scale, const char* prefix, const char* labels);
// How the ends charge is a number of the model's Charging.
void quendravo_show_curve(const float* times, const float* volts, int count, float femmax, float timeToDdpMax,
                          float timeConstant, int charging);
void quendravo_show_no_curve(int charging);
void quendravo_show_reading(float instant, float volts, int clamped, const char* labels);
void quendravo_show_run_ended(int status);
// For the laboratory: the text the page asks to have read, copied into the
// buffer; the outcome of a read; the report, its values and their written
// forms one a line, in the order of kReportValues.
void quendravo_lab_take_text(char* buffer, int count);
void quendravo_lab_show_read(int accepted, float value, const char* text);
void quendravo_lab_show_report(const float* values, int count, const char* written);
float quendravo_lab_instant(int index);
// One moment of the bar in motion: its values and their written forms, one a
// line, in the order quendravo_lab_moment gives them.
void quendravo_lab_show_moment(const float* values, int count, const char* written);
}

namespace quendravo::web {

namespace {

// Matches the numbering of the standard streams, which the page styles apart.
enum class PageStream { out = 1, err = 2 };
enum class Axis { time = 0, volts = 1 };

constexpr std::size_t kTypedBufferSize = 256;
// Points of the curve, from the start to a little past the time to ddpmax.
constexpr std::size_t kCurvePoints = 201;
constexpr float kCurveSpan = 1.1F;
// About this many intervals between the ticks of an axis.
constexpr double kTickIntervals = 4.0;

class TypedInput final : public std::streambuf {
protected:
    int_type underflow() override {
        const int count = quendravo_await_typed_bytes(buffer_.data(), static_cast<int>(buffer_.size()));
        if (count <= 0) {
            return traits_type::eof();
        }
        setg(buffer_.data(), buffer_.data(), buffer_.data() + count);
        return traits_type::to_int_type(buffer_.front());
    }

private:
    std::array<char, kTypedBufferSize> buffer_{};
};

// Unbuffered: the dialogue flushes every insertion anyway.
class PageOutput final : public std::streambuf {
public:
    explicit PageOutput(const PageStream stream) : stream_(static_cast<int>(stream)) {}

protected:
    int_type overflow(const int_type c) override {
        if (traits_type::eq_int_type(c, traits_type::eof())) {
            return traits_type::not_eof(c);
        }
        const char byte = traits_type::to_char_type(c);
        quendravo_show_written(stream_, &byte, 1);
        return c;
    }

    std::streamsize xsputn(const char* bytes, const std::streamsize count) override {
        quendravo_show_written(stream_, bytes, static_cast<int>(count));
        return count;
    }

private:
    int stream_;
};

// A number as the dialogue writes it, for the page's labels.
std::string written(const float value) {
    std::ostringstream text;
    text << WrittenNumber{value};
    return text.str();
}

template <typename Values>
std::string writtenLines(const Values& values) {
    std::string lines;
    for (const float value : values) {
        lines += written(value);
        lines += '\n';
    }
    return lines;
}

struct SiPrefix {
    int exponent;
    const char* symbol;
};

constexpr std::array kSiPrefixes{
    SiPrefix{-24, "y"}, SiPrefix{-21, "z"},     SiPrefix{-18, "a"}, SiPrefix{-15, "f"}, SiPrefix{-12, "p"},
    SiPrefix{-9, "n"},  SiPrefix{-6, "\u00b5"}, SiPrefix{-3, "m"},  SiPrefix{0, ""},    SiPrefix{3, "k"},
    SiPrefix{6, "M"},   SiPrefix{9, "G"},       SiPrefix{12, "T"},  SiPrefix{15, "P"},  SiPrefix{18, "E"},
    SiPrefix{21, "Z"},  SiPrefix{24, "Y"},
};

// The prefix that writes `value` with one to three digits before the point,
// within the prefixes there are.
SiPrefix prefixFor(const double value) {
    const int exponent = static_cast<int>(std::floor(std::log10(value) / 3.0)) * 3;
    // The last prefix not above the exponent; the smallest for anything below.
    const auto* const above = std::find_if(kSiPrefixes.begin(), kSiPrefixes.end(),
                                           [exponent](const SiPrefix& prefix) { return prefix.exponent > exponent; });
    return above == kSiPrefixes.begin() ? kSiPrefixes.front() : *std::prev(above);
}

// The round steps of an axis, 1, 2 or 5 times a power of ten, each taken
// while a rough step, in its decade, stays under `below`.
struct RoundStep {
    double below;
    // cppcheck-suppress unusedStructMember ; read through the iterator find_if returns
    double step;
};

constexpr std::array kRoundSteps{RoundStep{1.5, 1.0}, RoundStep{3.5, 2.0}, RoundStep{7.5, 5.0}};
constexpr double kTenfold = 10.0;
// So that a tick that falls on the end by rounding is kept.
constexpr double kTickSlack = 1e-6;

// A round step that cuts `end` into about kTickIntervals parts.
double roundStep(const double end) {
    const double rough = end / kTickIntervals;
    const double decade = std::pow(kTenfold, std::floor(std::log10(rough)));
    const double mantissa = rough / decade;
    const auto* const round = std::find_if(kRoundSteps.begin(), kRoundSteps.end(),
                                           [mantissa](const RoundStep& each) { return mantissa < each.below; });
    return (round == kRoundSteps.end() ? kTenfold : round->step) * decade;
}

// The ticks from 0 to `end` (finite and not zero; below 0 they run down to
// it) at round steps, labelled in the SI unit their largest size reads best in.
void showAxis(const Axis axis, const float end) {
    const double size = std::fabs(static_cast<double>(end));
    const double step = roundStep(size);
    const int last = static_cast<int>(std::floor(size / step + kTickSlack));
    std::vector<float> ticks;
    for (int i = 0; i <= last; ++i) {
        const double tick = i * step;
        // 0 - tick and not -tick, so that the first label is 0 and not -0.
        ticks.push_back(static_cast<float>(end < 0.0F ? 0.0 - tick : tick));
    }
    const double farthest = std::fabs(static_cast<double>(ticks.back()));
    const SiPrefix prefix = prefixFor(farthest > 0.0 ? farthest : size);
    const double scale = std::pow(kTenfold, prefix.exponent);
    std::string labels;
    for (const float tick : ticks) {
        labels += written(static_cast<float>(static_cast<double>(tick) / scale));
        labels += '\n';
    }
    quendravo_show_axis(static_cast<int>(axis), ticks.data(), static_cast<int>(ticks.size()), scale, prefix.symbol,
                        labels.c_str());
}

void drawChargingCurve(const BarQuantities& bar) {
    const Charging charging = chargingOf(bar);
    if (!hasChargingCurve(charging)) {
        quendravo_show_no_curve(static_cast<int>(charging));
        return;
    }
    std::array<float, kCurvePoints> times{};
    std::array<float, kCurvePoints> volts{};
    const float end = bar.timeToDdpMax * kCurveSpan;
    const auto intervals = static_cast<float>(kCurvePoints - 1);
    for (std::size_t i = 0; i < times.size(); ++i) {
        times.at(i) = end * static_cast<float>(i) / intervals;
        volts.at(i) = ddpAt(bar, times.at(i)).value;
    }
    showAxis(Axis::time, end);
    showAxis(Axis::volts, bar.femmax);
    quendravo_show_curve(times.data(), volts.data(), static_cast<int>(times.size()), bar.femmax, bar.timeToDdpMax,
                         timeConstantOf(bar), static_cast<int>(charging));
}

void markReading(const float instant, const DdpReading& reading) {
    const std::string labels = written(instant) + "\n" + written(reading.value);
    quendravo_show_reading(instant, reading.value, reading.clamped ? 1 : 0, labels.c_str());
}

void showDialogueBar(const BarInputs& inputs, const BarQuantities& bar) {
    const std::array values{inputs.magneticField, inputs.speed, inputs.length, inputs.resistivity, inputs.radius};
    quendravo_show_bar_inputs(writtenLines(values).c_str());
    drawChargingCurve(bar);
}

void awaitKey() { quendravo_await_key(std::string(texts::kKeyHint).c_str()); }

// A field's text as the console would take it for one token: the blanks
// around it dropped, the rest whole, so that a blank inside is refused.
TokenText fieldToken(const std::string_view text) {
    constexpr std::string_view kBlanks = " \t\n\r\v\f";
    const std::size_t first = text.find_first_not_of(kBlanks);
    const std::string_view kept = first == std::string_view::npos
                                      ? std::string_view()
                                      : text.substr(first, text.find_last_not_of(kBlanks) + 1 - first);
    TokenText token;
    token.length = std::min(kept.size(), kLongestNumberToken);
    token.overLong = kept.size() > kLongestNumberToken;
    std::copy_n(kept.begin(), token.length, token.bytes.begin());
    token.bytes.at(token.length) = '\0';
    return token;
}

// The line the console writes on standard error for a refused token, without
// the line ends around it.
std::string refusalOf(const TokenText& token) {
    std::ostringstream err;
    reportRejectedToken(err, token);
    std::string line = err.str();
    const std::size_t first = line.find_first_not_of('\n');
    const std::size_t last = line.find_last_not_of('\n');
    return first == std::string::npos ? std::string() : line.substr(first, last + 1 - first);
}

void showRead(const std::optional<float> number, const TokenText& token) {
    if (number) {
        quendravo_lab_show_read(1, *number, written(*number).c_str());
    } else {
        quendravo_lab_show_read(0, 0.0F, refusalOf(token).c_str());
    }
}

}  // namespace

int runInPage() {
    TypedInput typed;
    PageOutput outBuffer(PageStream::out);
    PageOutput errBuffer(PageStream::err);
    std::istream in(&typed);
    std::ostream out(&outBuffer);
    std::ostream err(&errBuffer);
    const DialogueObserver observer{.reportWritten = showDialogueBar, .readingWritten = markReading};
    const int status = runDialogueOn(in, out, err, awaitKey, observer);
    quendravo_show_run_ended(status);
    return status;
}

}  // namespace quendravo::web

// What the laboratory's instance calls (exported by the link); it never runs
// main.
extern "C" {

// Reads `count` bytes of text, which the page hands over, as the console
// reads a number; shows the value and its written form, or the refusal.
void quendravo_lab_read(const int count) {
    std::string text(static_cast<std::size_t>(std::max(count, 0)), '\0');
    quendravo_lab_take_text(text.data(), static_cast<int>(text.size()));
    const quendravo::TokenText token = quendravo::web::fieldToken(text);
    quendravo::web::showRead(quendravo::numberIn(token), token);
}

// The value whose written form reads back as itself, nearest to `value`.
void quendravo_lab_snap(const float value) {
    const quendravo::TokenText token = quendravo::web::fieldToken(quendravo::web::written(value));
    quendravo::web::showRead(quendravo::numberIn(token), token);
}

// The report, the curve and the readings at the page's instants for one bar.
void quendravo_lab_evaluate(const float magneticField, const float speed, const float length, const float resistivity,
                            const float radius, const int instants) {
    using namespace quendravo;
    const BarInputs inputs{
        .magneticField = magneticField, .speed = speed, .length = length, .resistivity = resistivity, .radius = radius};
    const BarQuantities bar = computeBarQuantities(inputs);
    const std::array values{inputs.magneticField,
                            inputs.speed,
                            inputs.length,
                            inputs.resistivity,
                            inputs.radius,
                            bar.radiusSquared,
                            bar.baseArea,
                            bar.resistance,
                            bar.femmax,
                            bar.chargeForce,
                            bar.inducedField,
                            bar.capacitance,
                            bar.timeToDdpMax,
                            bar.distanceToDdpMax,
                            timeConstantOf(bar),
                            static_cast<float>(kPi),
                            kElementaryCharge,
                            kVacuumPermittivity,
                            static_cast<float>(kTimeConstantsToDdpMax),
                            bar.timeToDdpMax * web::kCurveSpan};
    quendravo_lab_show_report(values.data(), static_cast<int>(values.size()), web::writtenLines(values).c_str());
    web::drawChargingCurve(bar);
    for (int i = 0; i < instants; ++i) {
        const float instant = quendravo_lab_instant(i);
        web::markReading(instant, ddpAt(bar, instant));
    }
}

// The bar at one moment, for the picture in motion: the time nearest to
// `time` whose written form reads back as itself, the ddp then, its share of
// femmax in per cent, the distance covered, that distance in diameters of an
// atom, and whether the reading is clamped.
void quendravo_lab_moment(const float magneticField, const float speed, const float length, const float resistivity,
                          const float radius, const float time) {
    using namespace quendravo;
    constexpr double kPerCent = 100.0;
    constexpr double kAtomDiameter = 1e-10;  // metres, roughly
    const BarInputs inputs{
        .magneticField = magneticField, .speed = speed, .length = length, .resistivity = resistivity, .radius = radius};
    const BarQuantities bar = computeBarQuantities(inputs);
    const float instant = numberIn(web::fieldToken(web::written(time))).value_or(time);
    const DdpReading reading = ddpAt(bar, instant);
    const float distance = distanceCovered(inputs, instant);
    const std::array values{
        instant,
        reading.value,
        static_cast<float>(kPerCent * static_cast<double>(reading.value) / static_cast<double>(bar.femmax)),
        distance,
        static_cast<float>(static_cast<double>(distance) / kAtomDiameter),
        reading.clamped ? 1.0F : 0.0F};
    quendravo_lab_show_moment(values.data(), static_cast<int>(values.size()), web::writtenLines(values).c_str());
}
}

int main() { return quendravo::web::runInPage(); }
