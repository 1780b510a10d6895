#pragma once

#include <span>
#include <string>
#include <string_view>

namespace quendravo::page {

// The exercises' answers to the page, each a JSON record. A class's settings
// come as the page's fields give them and are read here, so that every
// number is read by the program.

// The settings as the page hands them: the class code, the material's index
// in the list (-1 for any), which signs may be reversed (1 the field's, 2
// the motion's), the instants as the teacher writes them, the asked
// quantities' keys separated by commas, the tolerance's index (0.1 %,
// 1 %, 5 %), and the rails' regime by its index (pushed, let go, pulled;
// -1 for none given, which is pushed where the bar on rails' quantities
// are asked).
struct PageSettings {
    std::string_view code;
    int material;
    int reversals;
    std::string_view instants;
    std::string_view asked;
    int tolerance;
    int regime = -1;
};

// Variants 1 to `count` of the class, the instants as the teacher types
// them (instantsIn): why nothing was drawn ("" when it was; "instants" with
// the item not read, "emptyInstant" for an empty item, "asked" when nothing
// is asked, or "draw"), how many instants past the most taken were left out,
// the instants as a link writes them, and the variants' records. Each
// answer's record says whether a distance is asked as a displacement with
// its sign (when the motion may be reversed, as the model's v t is).
std::string classRecord(const PageSettings& settings, int count);

// The same record for variant `number` of the class alone, as a student's
// link opens it: the instants as the link carries them (instantsInLink).
std::string variantRecord(const PageSettings& settings, int number);

// The answers to every question of variant `number`, in the order of the
// questions asked, judged with the class drawn once: for each, its verdict's
// key and, for an answer not read, why. The settings are the link's, as for
// variantRecord.
std::string judgedRecords(const PageSettings& settings, int number, std::span<const std::string_view> answers);

// The keys of the quantities an exercise may ask, in the report's order.
std::string askableRecord();

// A student's result line for variant `number`: every answer (one a line,
// in the questions' order) judged by the program, the score, whether the
// solution was seen (0 no, 1 after a whole check, 2 after giving up), and
// the page's words, one a line: each verdict's, in the order of
// verdictKey's list, then each question's name. Answers `line`, `right` and
// `total`.
std::string resultLineRecord(const PageSettings& settings, int number, std::string_view name, std::string_view answers,
                             int seen, std::string_view words);

// Every result line in a pasted text, each judged again by the program from
// its settings and its answers as typed, whatever verdicts and score it
// says: `rows` (one a line found, with `flag` "check" where the check code
// does not match or the line's questions are not its settings'), the count
// of students who made each named mistake, and how many lines could not be
// read.
std::string classResultsRecord(std::string_view pasted);

// The short codes of variants 1 to `count` (none for settings a short code
// cannot hold), and which of the settings lie outside what a code holds:
// "code" for the class code, "instants" for the instants (none, one or both;
// none either for settings refused), or "rails" alone for the bar on rails'
// quantities, which no code holds.
std::string shortCodesRecord(const PageSettings& settings, int count);

// The settings and the variant a typed short code holds, as the page's
// fields give them (the instants as a link writes them), or `found` false
// for a text that is no code.
std::string shortCodeExerciseRecord(std::string_view typed);

}  // namespace quendravo::page
