// The page's program: the dialogue on streams that talk to the page, the
// page's own key wait, and the charging curve handed to the page as the
// dialogue works it out. The page's script (page.js) gives each run its own
// instance of this module and the handlers in Module.page.

#include <array>
#include <cmath>
#include <istream>
#include <ostream>
#include <sstream>
#include <streambuf>
#include <string>

#include "dialogue/dialogue.hpp"
#include "dialogue/number_writer.hpp"
#include "model/bar_model.hpp"

// Defined in page_library.js. The two awaits suspend the program until the
// page resolves them.
extern "C" {
// The next bytes the user has typed, each line with its newline, awaiting a
// line when none is queued; returns how many it wrote into the buffer.
int quendravo_await_typed_bytes(char* buffer, int capacity);
void quendravo_await_key();
void quendravo_show_written(int stream, const char* bytes, int count);
// The labels of each axis, one a line, are spread evenly from 0 to the time
// to ddpmax and from 0 to femmax.
void quendravo_show_curve(const float* times, const float* volts, int count, float femmax, float timeToDdpMax,
                          const char* timeLabels, const char* voltLabels);
void quendravo_show_no_curve();
void quendravo_show_reading(float instant, float volts, int clamped, const char* labels);
void quendravo_show_run_ended(int status);
}

namespace quendravo::web {

namespace {

// Matches the numbering of the standard streams, which the page styles apart.
enum class PageStream { out = 1, err = 2 };

constexpr std::size_t kTypedBufferSize = 256;
// Points of the curve, from the start to a little past the time to ddpmax.
constexpr std::size_t kCurvePoints = 201;
constexpr float kCurveSpan = 1.1F;
// Labels on each axis, the zero included.
constexpr int kTimeLabels = 5;
constexpr int kVoltLabels = 3;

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

// Labels from 0 to last in equal steps, one a line; the last is last itself.
std::string evenLabels(const float last, const int count) {
    std::string labels = written(0.0F);
    for (int i = 1; i < count; ++i) {
        const float value = i == count - 1 ? last : last * static_cast<float>(i) / static_cast<float>(count - 1);
        labels += "\n" + written(value);
    }
    return labels;
}

bool isFinitePositive(const float value) { return std::isfinite(value) && value > 0.0F; }

// The curve means something only for a bar that charges: a finite, positive
// resistance, capacitance and time to ddpmax, and a finite, positive femmax.
// A NaN fails every one of these.
bool hasChargingCurve(const BarQuantities& bar) {
    return isFinitePositive(bar.resistance) && isFinitePositive(bar.capacitance) &&
           isFinitePositive(bar.timeToDdpMax) && isFinitePositive(bar.femmax);
}

void drawChargingCurve(const BarQuantities& bar) {
    if (!hasChargingCurve(bar)) {
        quendravo_show_no_curve();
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
    const std::string timeLabels = evenLabels(bar.timeToDdpMax, kTimeLabels);
    const std::string voltLabels = evenLabels(bar.femmax, kVoltLabels);
    quendravo_show_curve(times.data(), volts.data(), static_cast<int>(times.size()), bar.femmax, bar.timeToDdpMax,
                         timeLabels.c_str(), voltLabels.c_str());
}

void markReading(const float instant, const DdpReading& reading) {
    const std::string labels = written(instant) + "\n" + written(reading.value);
    quendravo_show_reading(instant, reading.value, reading.clamped ? 1 : 0, labels.c_str());
}

void awaitKey() { quendravo_await_key(); }

}  // namespace

int runInPage() {
    TypedInput typed;
    PageOutput outBuffer(PageStream::out);
    PageOutput errBuffer(PageStream::err);
    std::istream in(&typed);
    std::ostream out(&outBuffer);
    std::ostream err(&errBuffer);
    const DialogueObserver observer{.reportWritten = drawChargingCurve, .readingWritten = markReading};
    const int status = runDialogueOn(in, out, err, awaitKey, observer);
    quendravo_show_run_ended(status);
    return status;
}

}  // namespace quendravo::web

int main() { return quendravo::web::runInPage(); }
