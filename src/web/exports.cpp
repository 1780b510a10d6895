// What the laboratory's instance of the page's module calls (exported by the
// link; that instance never runs main): the laboratory's and the exercises'
// calls, each answering with a JSON record made in src/page, which the page
// frees once read, so that nothing is kept between calls.

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/bar_model.hpp"
#include "page/exercise_records.hpp"
#include "page/lab_records.hpp"
#include "page/rails_records.hpp"
#include "page/slider_scale.hpp"

namespace quendravo::web::exports {

// The text as a C string the page frees once it has read it (with the
// module's _free).
char* handedOver(const std::string& text) {
    // NOLINTNEXTLINE(cppcoreguidelines-no-malloc,cppcoreguidelines-owning-memory) the page frees it with _free
    auto* const copy = static_cast<char*>(std::malloc(text.size() + 1));
    if (copy != nullptr) {
        std::memcpy(copy, text.c_str(), text.size() + 1);
    }
    return copy;
}

std::string_view textOf(const char* const text, const int count) {
    return {text, static_cast<std::size_t>(std::max(count, 0))};
}

BarInputs barOf(const float magneticField, const float speed, const float length, const float resistivity,
                const float radius) {
    return BarInputs{
        .magneticField = magneticField, .speed = speed, .length = length, .resistivity = resistivity, .radius = radius};
}

// The bar on rails, its regime by its index in page's order (pushed, let go,
// pulled); an index out of it is the push.
RailsInputs railsOf(const BarInputs& bar, const float externalResistance, const float pullingForce, const int regime) {
    constexpr std::array kRegimes{RailsRegime::pushed, RailsRegime::letGo, RailsRegime::pulled};
    const RailsRegime chosen = regime >= 0 && static_cast<std::size_t>(regime) < kRegimes.size()
                                   ? kRegimes.at(static_cast<std::size_t>(regime))
                                   : RailsRegime::pushed;
    return page::railsInputsOf(bar, externalResistance, pullingForce, chosen);
}

page::PageSettings settingsOf(const char* code, const int codeLength, const int material, const int reversals,
                              const char* instants, const int instantsLength, const char* asked, const int askedLength,
                              const int tolerance, const int regime) {
    return page::PageSettings{.code = textOf(code, codeLength),
                              .material = material,
                              .reversals = reversals,
                              .instants = textOf(instants, instantsLength),
                              .asked = textOf(asked, askedLength),
                              .tolerance = tolerance,
                              .regime = regime};
}

}  // namespace quendravo::web::exports

extern "C" {

// `count` bytes of text read as the console reads a number.
char* quendravo_lab_read(const char* text, const int count) {
    using namespace quendravo;
    return web::exports::handedOver(page::fieldRecord(web::exports::textOf(text, count)));
}

// The value whose written form reads back as itself, nearest to `value`.
char* quendravo_lab_snap(const float value) {
    using namespace quendravo;
    return web::exports::handedOver(page::snapRecord(value));
}

// How many stops a slider has in each decade.
int quendravo_lab_slider_stops() { return quendravo::page::kSliderStopsPerDecade; }

// The value at a slider's position (the slider starting at ten to
// `lowDecade`), the nearest whose written form reads back as itself.
char* quendravo_lab_slide(const int position, const int lowDecade) {
    using namespace quendravo;
    return web::exports::handedOver(page::slideRecord(position, lowDecade));
}

// The slider's position nearest to `value`.
int quendravo_lab_slider_position(const float value, const int lowDecade, const int highDecade) {
    return quendravo::page::sliderPosition(value, lowDecade, highDecade);
}

// The conductors offered for the resistivity.
char* quendravo_lab_materials() {
    using namespace quendravo;
    return web::exports::handedOver(page::materialsRecord());
}

// The report of one bar and what its values mean.
char* quendravo_lab_evaluate(const float magneticField, const float speed, const float length, const float resistivity,
                             const float radius) {
    using namespace quendravo;
    return web::exports::handedOver(
        page::evaluationRecord(web::exports::barOf(magneticField, speed, length, resistivity, radius)));
}

// How one bar charges, with its curve.
char* quendravo_lab_charging(const float magneticField, const float speed, const float length, const float resistivity,
                             const float radius) {
    using namespace quendravo;
    return web::exports::handedOver(
        page::labChargingRecord(web::exports::barOf(magneticField, speed, length, resistivity, radius)));
}

// The ddp of one bar at one instant.
char* quendravo_lab_reading(const float magneticField, const float speed, const float length, const float resistivity,
                            const float radius, const float instant) {
    using namespace quendravo;
    return web::exports::handedOver(
        page::instantRecord(web::exports::barOf(magneticField, speed, length, resistivity, radius), instant));
}

// The bar's data as a spreadsheet opens it: its inputs, its readings at the
// `count` instants at `instants`, and its curve, under the page's words (one
// a line, `wordsLength` bytes at `words`).
char* quendravo_lab_csv(const float magneticField, const float speed, const float length, const float resistivity,
                        const float radius, const float* const instants, const int count, const char* const words,
                        const int wordsLength) {
    using namespace quendravo;
    const std::span<const float> asked(instants, static_cast<std::size_t>(std::max(count, 0)));
    return web::exports::handedOver(
        page::dataTableRecord(web::exports::barOf(magneticField, speed, length, resistivity, radius), asked,
                              web::exports::textOf(words, wordsLength)));
}

// The bar at one moment, for the picture in motion.
char* quendravo_lab_moment(const float magneticField, const float speed, const float length, const float resistivity,
                           const float radius, const float time) {
    using namespace quendravo;
    return web::exports::handedOver(
        page::momentRecord(web::exports::barOf(magneticField, speed, length, resistivity, radius), time));
}

// The bar on rails: its report, the current's sense and its curves.
char* quendravo_lab_rails_evaluate(const float magneticField, const float speed, const float length,
                                   const float resistivity, const float radius, const float externalResistance,
                                   const float pullingForce, const int regime) {
    using namespace quendravo;
    const BarInputs bar = web::exports::barOf(magneticField, speed, length, resistivity, radius);
    return web::exports::handedOver(
        page::railsEvaluationRecord(web::exports::railsOf(bar, externalResistance, pullingForce, regime)));
}

// The bar on rails at one moment, for the picture in motion and the readings.
char* quendravo_lab_rails_moment(const float magneticField, const float speed, const float length,
                                 const float resistivity, const float radius, const float externalResistance,
                                 const float pullingForce, const int regime, const float time) {
    using namespace quendravo;
    const BarInputs bar = web::exports::barOf(magneticField, speed, length, resistivity, radius);
    return web::exports::handedOver(
        page::railsMomentRecord(web::exports::railsOf(bar, externalResistance, pullingForce, regime), time));
}

// The keys of the quantities an exercise may ask, for the teacher's choice.
char* quendravo_exercises_askable() {
    using namespace quendravo;
    return web::exports::handedOver(page::askableRecord());
}

// Variants 1 to `count` of the class the settings give (page::PageSettings).
char* quendravo_exercises_class(const char* code, const int codeLength, const int material, const int reversals,
                                const char* instants, const int instantsLength, const char* asked,
                                const int askedLength, const int tolerance, const int regime, const int count) {
    using namespace quendravo;
    return web::exports::handedOver(
        page::classRecord(web::exports::settingsOf(code, codeLength, material, reversals, instants, instantsLength,
                                                   asked, askedLength, tolerance, regime),
                          count));
}

// Variant `number` of the class alone, as a student's link opens it.
char* quendravo_exercises_variant(const char* code, const int codeLength, const int material, const int reversals,
                                  const char* instants, const int instantsLength, const char* asked,
                                  const int askedLength, const int tolerance, const int regime, const int number) {
    using namespace quendravo;
    return web::exports::handedOver(
        page::variantRecord(web::exports::settingsOf(code, codeLength, material, reversals, instants, instantsLength,
                                                     asked, askedLength, tolerance, regime),
                            number));
}

// The `count` answers to variant `number`'s questions, in the order asked,
// judged with the class drawn once: the answers' bytes one after another at
// `answers`, each's count at `lengths`.
char* quendravo_exercises_judge(const char* code, const int codeLength, const int material, const int reversals,
                                const char* instants, const int instantsLength, const char* asked,
                                const int askedLength, const int tolerance, const int regime, const int number,
                                const char* answers, const int* const lengths, const int count) {
    using namespace quendravo;
    const std::span<const int> sizes(lengths, static_cast<std::size_t>(std::max(count, 0)));
    std::vector<std::string_view> texts;
    texts.reserve(sizes.size());
    std::size_t at = 0;
    for (const int size : sizes) {
        // NOLINTNEXTLINE(cppcoreguidelines-pro-bounds-pointer-arithmetic) the page's answers, one after another
        texts.push_back(web::exports::textOf(answers + at, size));
        at += texts.back().size();
    }
    return web::exports::handedOver(
        page::judgedRecords(web::exports::settingsOf(code, codeLength, material, reversals, instants, instantsLength,
                                                     asked, askedLength, tolerance, regime),
                            number, texts));
}

// A student's result line: the answers one a line, whether the solution was
// seen (0, 1, or 2 after giving up), and the page's words one a line
// (page::resultLineRecord).
char* quendravo_exercises_result(const char* code, const int codeLength, const int material, const int reversals,
                                 const char* instants, const int instantsLength, const char* asked,
                                 const int askedLength, const int tolerance, const int regime, const int number,
                                 const char* name, const int nameLength, const char* answers, const int answersLength,
                                 const int seen, const char* words, const int wordsLength) {
    using namespace quendravo;
    return web::exports::handedOver(page::resultLineRecord(
        web::exports::settingsOf(code, codeLength, material, reversals, instants, instantsLength, asked, askedLength,
                                 tolerance, regime),
        number, web::exports::textOf(name, nameLength), web::exports::textOf(answers, answersLength), seen,
        web::exports::textOf(words, wordsLength)));
}

// Every result line in a pasted text, judged again.
char* quendravo_exercises_results(const char* pasted, const int count) {
    using namespace quendravo;
    return web::exports::handedOver(page::classResultsRecord(web::exports::textOf(pasted, count)));
}

// A table of texts (rows one a line, cells separated by tabs) as a
// spreadsheet set to Italian opens it, in the record's `text`.
char* quendravo_exercises_csv(const char* cells, const int count) {
    using namespace quendravo;
    return web::exports::handedOver(page::spreadsheetRecord(web::exports::textOf(cells, count)));
}

// The short codes of variants 1 to `count` of the class, or which settings a
// code cannot hold.
char* quendravo_exercises_short_codes(const char* code, const int codeLength, const int material, const int reversals,
                                      const char* instants, const int instantsLength, const char* asked,
                                      const int askedLength, const int tolerance, const int regime, const int count) {
    using namespace quendravo;
    return web::exports::handedOver(
        page::shortCodesRecord(web::exports::settingsOf(code, codeLength, material, reversals, instants, instantsLength,
                                                        asked, askedLength, tolerance, regime),
                               count));
}

// The settings and the variant of a short code as typed (`count` bytes).
char* quendravo_exercises_short_code_exercise(const char* typed, const int count) {
    using namespace quendravo;
    return web::exports::handedOver(page::shortCodeExerciseRecord(web::exports::textOf(typed, count)));
}
}
