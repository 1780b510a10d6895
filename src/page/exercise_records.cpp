/*
 * Turns the page's exercise settings, answers and pasted result lines into JSON records, leaving
 * drawing, reading and judging to the exercises' own functions. Most requests pass through
 * settingsOf, which parses the settings, then settingsRefusal, which must find nothing wrong
 * before a variant is drawn. Variants are drawn again from settings and number at each call, not
 * stored, so a student's page and a teacher's must hand over equivalent settings to judge against
 * the same bar. Short codes and result lines carry those settings between pages.
 */
#include "page/exercise_records.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <iterator>
#include <optional>
#include <utility>
#include <vector>

#include "exercises/answer_reader.hpp"
#include "exercises/class_settings.hpp"
#include "exercises/judging.hpp"
#include "exercises/quantities.hpp"
#include "exercises/result_line.hpp"
#include "exercises/short_code.hpp"
#include "exercises/variant.hpp"
#include "exercises/variant_record.hpp"
#include "numbers/number_text.hpp"
#include "page/json_record.hpp"
#include "page/rails_records.hpp"

namespace quendravo::page {

namespace {

// Bits of the page's reversals number: 0 allows neither, 3 allows both. settingsOf reads them,
// while pageSettingsOf and shortCodeExerciseRecord write them, so all three must agree.
constexpr int kFieldMayReverse = 1;
constexpr int kMotionMayReverse = 2;

// An index out of range is brought to the nearest end instead of making at() throw: -1 gives
// tenthOfPerCent and 7 gives fivePerCent.
Tolerance toleranceOf(const int index) {
    constexpr std::array kTolerances{Tolerance::tenthOfPerCent, Tolerance::onePerCent, Tolerance::fivePerCent};
    return kTolerances.at(static_cast<std::size_t>(std::clamp(index, 0, 2)));
}

// The page's settings after parsing. The instants stand both in settings, for drawing, and in
// instantsRead, which also keeps why and where the reading was refused; settingsRefusal must be
// asked before the settings are drawn from.
struct Settings {
    ClassSettings settings;
    std::vector<Asked> asked;
    Tolerance tolerance;
    InstantsRead instantsRead;
};

// Whether the instants are the teacher's typing or a link's.
enum class InstantsForm { typed, linked };

// The order of the steps matters: the instants are read first because askedIn needs their number,
// and the rails regime is set last because it depends on what is asked. The form chooses which of
// the two readers takes the instants' text.
Settings settingsOf(const PageSettings& given, const InstantsForm form) {
    Settings read{.settings = {}, .asked = {}, .tolerance = toleranceOf(given.tolerance), .instantsRead = {}};
    read.settings.classCode = std::string(given.code);
    // A negative material stands for none chosen and leaves the optional empty; without the test,
    // -1 would become a huge index.
    if (given.material >= 0) {
        read.settings.material = static_cast<std::size_t>(given.material);
    }
    read.settings.fieldMayReverse = (given.reversals & kFieldMayReverse) != 0;
    read.settings.motionMayReverse = (given.reversals & kMotionMayReverse) != 0;
    read.instantsRead = form == InstantsForm::typed ? instantsIn(given.instants) : instantsInLink(given.instants);
    read.settings.instants = read.instantsRead.instants;
    read.asked = askedIn(given.asked, read.settings.instants.size());
    // On rails only where its quantities are asked, so that the other classes keep their bars.
    if (std::any_of(read.asked.begin(), read.asked.end(),
                    [](const Asked& each) { return isRailsQuantity(each.quantity); })) {
        constexpr std::array kRegimes{RailsRegime::pushed, RailsRegime::letGo, RailsRegime::pulled};
        // The page's numbers 0, 1 and 2 follow the order of kRegimes. The -1 that pageSettingsOf
        // writes for no regime is clamped to 0, so a rails quantity asked without a regime is
        // drawn as pushed.
        read.settings.rails = kRegimes.at(static_cast<std::size_t>(std::clamp(given.regime, 0, 2)));
    }
    return read;
}

// Why the settings give no class, before any drawing: "" when they may.
std::string_view settingsRefusal(const Settings& read) {
    // Refused instants are reported before an empty list of questions, since askedIn was given the
    // number of instants read: a bad instant could otherwise be reported as nothing asked.
    switch (read.instantsRead.refusal) {
        case InstantsRefusal::unreadable:
            return "instants";
        case InstantsRefusal::emptyItem:
            return "emptyInstant";
        case InstantsRefusal::none:
            break;
    }
    return read.asked.empty() ? "asked" : "";
}

std::string writtenRecord(const WrittenValue& value) {
    const std::array members{
        JsonMember{"value", jsonNumber(static_cast<double>(value.value))},
        JsonMember{"text", jsonString(value.text)},
    };
    return jsonRecord(members);
}

// The unit belongs to the stated text, not to value and text, so the page must not join it to
// those two.
std::string inputRecord(const StatedInput& input) {
    const std::array members{
        JsonMember{"key", jsonString(input.key)},
        JsonMember{"value", jsonNumber(static_cast<double>(input.value.value))},
        JsonMember{"text", jsonString(input.value.text)},
        JsonMember{"stated", jsonString(input.stated.text)},
        JsonMember{"unit", jsonString(input.statedUnit)},
    };
    return jsonRecord(members);
}

// ofTau tells how amount is to be read: as a number of time constants when true. The instant
// itself is given apart, so the page need not multiply by τ.
std::string instantRecord(const InstantRecord& instant) {
    const std::array members{
        JsonMember{"ofTau", jsonFlag(instant.kind == InstantKind::timeConstants)},
        JsonMember{"amount", jsonString(instant.amount.text)},
        JsonMember{"instant", writtenRecord(instant.instant)},
        JsonMember{"ddp", writtenRecord(instant.ddp)},
        JsonMember{"clamped", jsonFlag(instant.clamped)},
    };
    return jsonRecord(members);
}

// Applies write, which must return finished JSON, to each element in order; no elements give an
// empty array.
template <typename Each, typename Write>
std::string arrayOf(const Each& elements, Write write) {
    std::vector<std::string> records;
    records.reserve(elements.size());
    std::transform(std::begin(elements), std::end(elements), std::back_inserter(records), write);
    return jsonArray(records);
}

std::string mistakeRecord(const MistakeRecord& mistake) {
    const std::array members{
        JsonMember{"verdict", jsonString(verdictKey(mistake.verdict))},
        JsonMember{"value", writtenRecord(mistake.value)},
        JsonMember{"tolerance", writtenRecord(mistake.tolerance)},
    };
    return jsonRecord(members);
}

std::string answerRecord(const AnswerRecord& answer, const bool motionMayReverse) {
    // Depends on what the class allows, not on this variant's speed, so the flag is set even when
    // the drawn bar moves forwards. The distance to the greatest ddp is the one quantity that can
    // set it.
    const bool displacement = answer.asked.quantity == Quantity::distanceToDdpMax && motionMayReverse;
    const std::array members{
        JsonMember{"key", jsonString(answer.key)},
        JsonMember{"quantity", jsonString(quantityKey(answer.asked.quantity))},
        JsonMember{"answer", writtenRecord(answer.answer)},
        JsonMember{"tolerance", writtenRecord(answer.tolerance)},
        JsonMember{"unit", jsonString(answer.unit)},
        JsonMember{"mistakes", arrayOf(answer.mistakes, mistakeRecord)},
        JsonMember{"displacement", jsonFlag(displacement)},
    };
    return jsonRecord(members);
}

// The bar on rails' regime by the laboratory's name for it, or "" for none.
std::string_view regimeName(const std::optional<RailsRegime> rails) {
    if (!rails.has_value()) {
        return "";
    }
    // pushed leaves by break to the last return, so that the function returns a name on each path
    // without a default case.
    switch (*rails) {
        case RailsRegime::pushed:
            break;
        case RailsRegime::letGo:
            return "letGo";
        case RailsRegime::pulled:
            return "pulled";
    }
    return "pushed";
}

// railsWorked must already be JSON, a record or null, as it is placed unquoted; regime is plain
// text and is quoted here. The caller passes motionMayReverse because it belongs to the class's
// settings, and answerRecord needs it for each answer.
std::string variantMembers(const VariantRecord& record, const bool motionMayReverse, const std::string& railsWorked,
                           const std::string_view regime) {
    std::vector<JsonMember> worked;
    // The enumerators' numbers serve as indices into record.worked, so WorkedNumber must run from
    // 0 without gaps up to kWorkedNumberCount.
    for (std::size_t i = 0; i < kWorkedNumberCount; ++i) {
        worked.push_back(JsonMember{workedNumberKey(static_cast<WorkedNumber>(i)), writtenRecord(record.worked.at(i))});
    }
    std::vector<std::string> inputs;
    std::transform(record.inputs.begin(), record.inputs.end(), std::back_inserter(inputs), inputRecord);
    // Appended after the bar's own inputs in the same array, so the page reads a single list
    // whether or not the bar is on rails.
    std::transform(record.railsInputs.begin(), record.railsInputs.end(), std::back_inserter(inputs), inputRecord);
    const std::array members{
        JsonMember{"number", jsonNumber(record.number)},
        JsonMember{"material", jsonString(record.material)},
        JsonMember{"inputs", jsonArray(inputs)},
        JsonMember{"instants", arrayOf(record.instants, instantRecord)},
        JsonMember{"answers", arrayOf(record.answers,
                                      [motionMayReverse](const AnswerRecord& answer) {
                                          return answerRecord(answer, motionMayReverse);
                                      })},
        JsonMember{"worked", jsonRecord(worked)},
        JsonMember{"railsWorked", railsWorked},
        JsonMember{"regime", jsonString(regime)},
    };
    return jsonRecord(members);
}

// The verdicts in the order classResultsRecord counts and reports them. The size also fixes where
// the questions' words begin in resultLineRecord, so adding or removing a verdict here must go
// with the same change in the words the page hands over.
constexpr std::array kVerdicts{
    Verdict::ok,   Verdict::powerOfTen,   Verdict::sign,           Verdict::diameter, Verdict::unitsOfRadius,
    Verdict::noPi, Verdict::tauForDdpMax, Verdict::femmaxAtDdpMax, Verdict::wrong,    Verdict::unreadable};

// Unlike a reader that drops a final line end, this keeps the empty line after it: "a\n" gives "a"
// and "", and an empty text gives one empty line. An answer left blank at the end thus keeps its
// place.
std::vector<std::string_view> linesOf(const std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// The verdict of one answer to one question of a drawn variant.
Verdict judged(const Variant& variant, const Asked& question, const std::string_view answer,
               const Tolerance tolerance) {
    // The answer is read against the unit of its own question before it is judged, so the question
    // must be the one the answer was typed for.
    return judgeAnswer(variant, question, readAnswer(answer, unitOf(question.quantity)), tolerance);
}

// The way back from a result line to the page's form, undoing what settingsOf does: an absent
// material or regime becomes -1 and the two flags become bits again. With motion alone allowed to
// reverse, reversals is 0 | 2 = 2.
PageSettings pageSettingsOf(const ResultLine& line) {
    const HandedSettings& given = line.settings;
    return PageSettings{
        .code = line.classCode,
        .material = given.material.has_value() ? static_cast<int>(*given.material) : -1,
        .reversals = (given.fieldMayReverse ? kFieldMayReverse : 0) | (given.motionMayReverse ? kMotionMayReverse : 0),
        .instants = given.instants,
        .asked = given.asked,
        .tolerance = static_cast<int>(given.tolerance),
        .regime = given.rails.has_value() ? static_cast<int>(*given.rails) : -1,
    };
}

std::string_view seenKey(const SolutionSeen seen) {
    return seen == SolutionSeen::no ? "no" : seen == SolutionSeen::afterCheck ? "yes" : "gave-up";
}

// One student's line, judged: the record goes to the page as it is, and the verdicts, one for each
// answer in the line, are what classResultsRecord counts.
struct JudgedRow {
    std::string record;
    std::vector<Verdict> verdicts;
};

// Judges the line afresh: the variant is drawn again from the line's own settings and number, and
// each typed answer is judged against it. The count of right answers and the verdict words that
// the line states are not used.
JudgedRow judgedRow(const FoundLine& found) {
    const ResultLine& line = found.line;
    const Settings read = settingsOf(pageSettingsOf(line), InstantsForm::linked);
    // Refused settings are not drawn from; the line still gets a row, with its answers unreadable
    // and its flag at "check".
    const std::optional<Variant> variant =
        settingsRefusal(read).empty() ? drawVariant(read.settings, line.variant) : std::nullopt;
    // A line whose questions are not its settings' was made by no page.
    const bool matches = variant.has_value() && read.asked.size() == line.answers.size();
    JudgedRow row;
    std::vector<std::string> answers;
    int right = 0;
    for (std::size_t i = 0; i < line.answers.size(); ++i) {
        const std::string& typed = line.answers[i].typed;
        const bool asked = variant.has_value() && i < read.asked.size();
        // Answers beyond the questions asked, or without a variant, are unreadable instead of
        // being dropped, so the row shows everything typed and total counts it. With two questions
        // and three answers, the third has an empty key and the flag is "check".
        const Verdict verdict = asked ? judged(*variant, read.asked.at(i), typed, read.tolerance) : Verdict::unreadable;
        right += verdict == Verdict::ok ? 1 : 0;
        row.verdicts.push_back(verdict);
        const std::array members{
            JsonMember{"key", jsonString(i < read.asked.size() ? askedKey(read.asked.at(i)) : "")},
            JsonMember{"typed", jsonString(typed)},
            JsonMember{"verdict", jsonString(verdictKey(verdict))},
            JsonMember{"blank", jsonFlag(typed.empty())},
        };
        answers.push_back(jsonRecord(members));
    }
    // The flag is "ok" only when the line was found whole and its settings draw a variant with as
    // many questions as the line has answers. A wrong answer does not affect it.
    const std::array members{
        JsonMember{"name", jsonString(line.name)},
        JsonMember{"code", jsonString(line.classCode)},
        JsonMember{"variant", jsonNumber(line.variant)},
        JsonMember{"flag", jsonString(found.whole && matches ? "ok" : "check")},
        JsonMember{"seen", jsonString(seenKey(line.seen))},
        JsonMember{"right", jsonNumber(right)},
        JsonMember{"total", jsonNumber(static_cast<double>(line.answers.size()))},
        JsonMember{"answers", jsonArray(answers)},
    };
    row.record = jsonRecord(members);
    return row;
}

// The settings as a short code holds them: the quantities asked without the
// ddp, which the instants ask.
CodedExercise codedOf(const Settings& read, const int variant) {
    CodedExercise coded{.settings = read.settings, .asked = {}, .tolerance = read.tolerance, .variant = variant};
    for (const Asked& each : read.asked) {
        if (each.quantity != Quantity::ddp) {
            coded.asked.push_back(each.quantity);
        }
    }
    return coded;
}

// Which settings keep a code from being made: each tried with the other set
// to one a code holds, so that a teacher is told of both at once.
std::vector<std::string> outsideOfCode(const CodedExercise& coded) {
    // A code holds none of the bar on rails' quantities, whatever the rest.
    if (std::any_of(coded.asked.begin(), coded.asked.end(), isRailsQuantity)) {
        return {jsonString("rails")};
    }
    // With the instants cleared, a failure is put down to the class code; the second copy tests
    // the instants with an accepted code. If both are outside, each copy still holds its own bad
    // setting and both names are listed.
    CodedExercise codeAlone = coded;
    codeAlone.settings.instants.clear();
    // A class code a code holds (assigned as one character: GCC 12 warns,
    // wrongly, of a copy that overlaps for a literal's assignment).
    CodedExercise instantsAlone = coded;
    instantsAlone.settings.classCode.assign(1, 'A');
    std::vector<std::string> outside;
    if (!shortCodeOf(codeAlone).has_value()) {
        outside.push_back(jsonString("code"));
    }
    if (!shortCodeOf(instantsAlone).has_value()) {
        outside.push_back(jsonString("instants"));
    }
    return outside;
}

// The common form of classRecord and variantRecord: the refusal and what was read of the instants
// are written even when there are no variants, so the page can show the teacher which item to
// correct.
std::string recordOfClass(const Settings& read, const std::vector<Variant>& variants) {
    const std::string_view early = settingsRefusal(read);
    // A refusal of the settings comes first; "draw" is left for settings that were accepted but
    // yielded no variant.
    const std::string_view refused = !early.empty() ? early : variants.empty() ? "draw" : "";
    // The bar on rails' worked numbers, as its report in the laboratory has them, or null.
    const auto recordOfVariant = [&read](const Variant& variant) {
        const std::string railsWorked = read.settings.rails ? railsReportRecord(railsInputsOf(variant)) : "null";
        return variantMembers(recordOf(variant, read.settings, read.asked, read.tolerance),
                              read.settings.motionMayReverse, railsWorked, regimeName(read.settings.rails));
    };
    const std::string records = arrayOf(variants, recordOfVariant);
    const std::array members{
        JsonMember{"refused", jsonString(refused)},
        JsonMember{"refusedItem", jsonString(read.instantsRead.refused)},
        JsonMember{"instantsLeft", jsonNumber(static_cast<double>(read.instantsRead.left))},
        JsonMember{"instants", jsonString(instantsText(read.settings.instants))},
        JsonMember{"variants", records},
    };
    return jsonRecord(members);
}

// Empty for two reasons, refused settings or a draw that gives nothing; callers that must tell
// them apart ask settingsRefusal too, as recordOfClass does.
std::optional<Variant> variantOf(const Settings& read, const int number) {
    return settingsRefusal(read).empty() ? drawVariant(read.settings, number) : std::nullopt;
}

}  // namespace

// Reads the instants as typed, since this request comes from the teacher's form; the requests for
// a single variant read them in the link's form. Handing one form to the other reader may refuse
// the instants or read them differently.
std::string classRecord(const PageSettings& settings, const int count) {
    const Settings read = settingsOf(settings, InstantsForm::typed);
    const std::vector<Variant> variants =
        settingsRefusal(read).empty() ? drawClass(read.settings, count) : std::vector<Variant>{};
    return recordOfClass(read, variants);
}

// Gives the same record as classRecord with at most one variant in it, so the page can read both
// alike.
std::string variantRecord(const PageSettings& settings, const int number) {
    const Settings read = settingsOf(settings, InstantsForm::linked);
    std::vector<Variant> variants;
    if (std::optional<Variant> variant = variantOf(read, number); variant.has_value()) {
        variants.push_back(std::move(*variant));
    }
    return recordOfClass(read, variants);
}

// Gives one record for each answer handed over, in the same order, so the page can match them by
// position. Without a variant, or past the last question, the verdict is "unreadable" and the
// refusal is empty.
std::string judgedRecords(const PageSettings& settings, const int number,
                          const std::span<const std::string_view> answers) {
    const Settings read = settingsOf(settings, InstantsForm::linked);
    const std::optional<Variant> variant = variantOf(read, number);
    std::vector<std::string> records;
    records.reserve(answers.size());
    for (std::size_t i = 0; i < answers.size(); ++i) {
        std::string_view verdict = "unreadable";
        std::string_view refusal;
        if (variant.has_value() && i < read.asked.size()) {
            // Reads and judges in two steps instead of calling judged, because the reason a text
            // could not be read is needed beside the verdict.
            const Asked question = read.asked[i];
            const AnswerRead given = readAnswer(answers[i], unitOf(question.quantity));
            verdict = verdictKey(judgeAnswer(*variant, question, given, read.tolerance));
            refusal = refusalKey(given.refusal);
        }
        const std::array members{
            JsonMember{"verdict", jsonString(verdict)},
            JsonMember{"refusal", jsonString(refusal)},
        };
        records.push_back(jsonRecord(members));
    }
    return jsonArray(records);
}

// Takes the answers one a line in the order of the questions, and the words one a line: first the
// verdicts' words, placed by each verdict's number, then the questions' words. The line keeps the
// settings as well as the answers, so that judgedRow can draw the same variant again.
std::string resultLineRecord(const PageSettings& settings, const int number, const std::string_view name,
                             const std::string_view answers, const int seen, const std::string_view words) {
    const Settings read = settingsOf(settings, InstantsForm::linked);
    const std::optional<Variant> variant = variantOf(read, number);
    const std::vector<std::string_view> typed = linesOf(answers);
    const std::vector<std::string_view> said = linesOf(words);
    // A word the page did not hand over is empty instead of an access past the end.
    const auto word = [&said](const std::size_t at) { return at < said.size() ? said[at] : std::string_view(); };
    ResultLine line{
        .name = std::string(name),
        .classCode = std::string(settings.code),
        .variant = number,
        .settings = {.material = read.settings.material,
                     .fieldMayReverse = read.settings.fieldMayReverse,
                     .motionMayReverse = read.settings.motionMayReverse,
                     .tolerance = read.tolerance,
                     .asked = std::string(settings.asked),
                     .instants = instantsText(read.settings.instants),
                     .rails = read.settings.rails},
        .answers = {},
        .right = 0,
        .seen = seen == 2   ? SolutionSeen::afterGivingUp
                : seen == 1 ? SolutionSeen::afterCheck
                            : SolutionSeen::no,
    };
    // Runs over the questions, not the lines typed: a missing answer is kept as an empty one and
    // lines beyond the last question are left out, so the line has as many answers as its settings
    // have questions.
    for (std::size_t i = 0; i < read.asked.size(); ++i) {
        // The answer as the line keeps it is the one judged, so that the teacher's judging agrees.
        const std::string answer = oneLine(i < typed.size() ? typed[i] : std::string_view());
        const Verdict verdict =
            variant.has_value() ? judged(*variant, read.asked[i], answer, read.tolerance) : Verdict::unreadable;
        line.right += verdict == Verdict::ok ? 1 : 0;
        // kVerdicts has ten entries, so the words of the first question are at index 10 and those
        // of the second at 11; the verdict's own words are found below 10 by its number.
        line.answers.push_back(HandedAnswer{.question = std::string(word(kVerdicts.size() + i)),
                                            .typed = answer,
                                            .verdictWords = std::string(word(static_cast<std::size_t>(verdict)))});
    }
    const std::array members{
        JsonMember{"line", jsonString(resultLineText(line))},
        JsonMember{"right", jsonNumber(line.right)},
        JsonMember{"total", jsonNumber(static_cast<double>(line.answers.size()))},
    };
    return jsonRecord(members);
}

// Gives codes for variants 1 to count, or none at all: one variant without a code empties the list
// and outside says which settings are to blame. Refused instants leave both lists empty, so the
// page must learn of that refusal from classRecord.
std::string shortCodesRecord(const PageSettings& settings, const int count) {
    const Settings read = settingsOf(settings, InstantsForm::typed);
    std::vector<std::string> codes;
    std::vector<std::string> outside;
    if (read.instantsRead.refusal == InstantsRefusal::none) {
        for (int number = 1; number <= count; ++number) {
            const std::optional<std::string> code = shortCodeOf(codedOf(read, number));
            if (!code.has_value()) {
                codes.clear();
                outside = outsideOfCode(codedOf(read, 1));
                break;
            }
            codes.push_back(jsonString(*code));
        }
    }
    const std::array members{
        JsonMember{"codes", jsonArray(codes)},
        JsonMember{"outside", jsonArray(outside)},
    };
    return jsonRecord(members);
}

// Judges each result line found in the pasted text, then counts how many lines contain each named
// mistake. Rows keep the order in which the lines were found, and unread passes on the number the
// finder could not read.
std::string classResultsRecord(const std::string_view pasted) {
    const FoundLines found = resultLinesIn(pasted);
    std::vector<std::string> rows;
    std::array<int, kVerdicts.size()> students{};
    for (const FoundLine& each : found.lines) {
        JudgedRow row = judgedRow(each);
        rows.push_back(std::move(row.record));
        // A verdict counts once for a line however often it occurs in it: verdicts sign, sign and
        // ok add 1 to sign and 1 to ok. The counts therefore speak of students, not of answers.
        for (std::size_t v = 0; v < kVerdicts.size(); ++v) {
            const bool made =
                std::find(row.verdicts.begin(), row.verdicts.end(), kVerdicts.at(v)) != row.verdicts.end();
            students.at(v) += made ? 1 : 0;
        }
    }
    std::vector<std::string> counts;
    for (std::size_t v = 0; v < kVerdicts.size(); ++v) {
        const Verdict verdict = kVerdicts.at(v);
        // Only the mistakes the program names: a right answer, a wrong one and none read are no mistake's.
        if (students.at(v) > 0 && verdict != Verdict::ok && verdict != Verdict::wrong &&
            verdict != Verdict::unreadable) {
            const std::array members{
                JsonMember{"verdict", jsonString(verdictKey(verdict))},
                JsonMember{"students", jsonNumber(students.at(v))},
            };
            counts.push_back(jsonRecord(members));
        }
    }
    const std::array members{
        JsonMember{"rows", jsonArray(rows)},
        JsonMember{"counts", jsonArray(counts)},
        JsonMember{"unread", jsonNumber(static_cast<double>(found.unread))},
    };
    return jsonRecord(members);
}

// The way back from a typed short code to settings the page can fill its form with. When the code
// is not recognised the record holds found alone, so the page must test it before reading the
// other members.
std::string shortCodeExerciseRecord(const std::string_view typed) {
    const std::optional<CodedExercise> coded = exerciseOfShortCode(typed);
    if (!coded.has_value()) {
        const std::array members{JsonMember{"found", jsonFlag(false)}};
        return jsonRecord(members);
    }
    const ClassSettings& settings = coded->settings;
    std::vector<std::string> asked;
    std::transform(coded->asked.begin(), coded->asked.end(), std::back_inserter(asked),
                   [](const Quantity quantity) { return jsonString(quantityKey(quantity)); });
    // Written in the numbers PageSettings uses, -1 for no material and the two bits for the
    // reversals, so the page can hand them back unchanged.
    const int material = settings.material.has_value() ? static_cast<int>(*settings.material) : -1;
    const int reversals =
        (settings.fieldMayReverse ? kFieldMayReverse : 0) | (settings.motionMayReverse ? kMotionMayReverse : 0);
    const std::array members{
        JsonMember{"found", jsonFlag(true)},
        JsonMember{"code", jsonString(settings.classCode)},
        JsonMember{"material", jsonNumber(material)},
        JsonMember{"reversals", jsonNumber(reversals)},
        JsonMember{"instants", jsonString(instantsText(settings.instants))},
        JsonMember{"asked", jsonArray(asked)},
        JsonMember{"tolerance", jsonNumber(static_cast<int>(coded->tolerance))},
        JsonMember{"variant", jsonNumber(coded->variant)},
    };
    return jsonRecord(members);
}

// The keys keep the order of kAskable, so reordering that list also reorders what the page
// receives.
std::string askableRecord() {
    std::vector<std::string> keys;
    std::transform(kAskable.begin(), kAskable.end(), std::back_inserter(keys),
                   [](const Quantity quantity) { return jsonString(quantityKey(quantity)); });
    return jsonArray(keys);
}

}  // namespace quendravo::page
