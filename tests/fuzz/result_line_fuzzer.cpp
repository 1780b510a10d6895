// Reads arbitrary bytes as a teacher's pasted results, and checks what every
// reading must give: each line found, written again, is found again alone,
// whole, with the same name, class, variant, answers and solution seen, and
// written again gives the very same text.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "exercises/result_line.hpp"

namespace {

void require(const bool holds, const char* what) {
    if (!holds) {
        std::fprintf(stderr, "broken invariant: %s\n", what);
        std::abort();
    }
}

void checkRewritten(const quendravo::ResultLine& line) {
    const std::string text = quendravo::resultLineText(line);
    const quendravo::FoundLines again = quendravo::resultLinesIn(text);
    require(again.lines.size() == 1 && again.unread == 0, "a line written is found alone");
    const quendravo::FoundLine& found = again.lines[0];
    require(found.whole, "a line written is whole");
    require(found.line.name == quendravo::oneLine(line.name), "the name kept");
    require(found.line.classCode == quendravo::oneLine(line.classCode), "the class code kept");
    require(found.line.variant == line.variant && found.line.seen == line.seen, "the variant and the solution kept");
    require(found.line.answers.size() == line.answers.size(), "every answer kept");
    for (std::size_t i = 0; i < line.answers.size(); ++i) {
        require(found.line.answers[i].typed == quendravo::oneLine(line.answers[i].typed), "each answer as typed");
    }
    require(quendravo::resultLineText(found.line) == text, "written again, the same text");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, const std::size_t size) {
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-reinterpret-cast) the fuzzer's bytes as text
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    for (const quendravo::FoundLine& found : quendravo::resultLinesIn(bytes).lines) {
        checkRewritten(found.line);
    }
    return 0;
}
