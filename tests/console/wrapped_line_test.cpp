// Where the prompt of a line being edited begins after the terminal's width
// changed, for the two kinds of terminal, from the cursor's place before and
// the column the terminal reports it at after.

#include "console/wrapped_line.hpp"

#include <gtest/gtest.h>

#include <cctype>
#include <optional>
#include <ostream>
#include <string>

#include "console/typed_keys.hpp"
#include "support/utf8_locale.hpp"

namespace {

using quendravo::LinePlace;
using quendravo::Rewrapping;

const std::wstring kPrompt = L"Inserire il valore della velocita' con la quale si muove la sbarra (in m/s): ";  // 77

using WrappedLine = quendravo::testing::Utf8Locale;

TEST_F(WrappedLine, TheCursorsPlaceAsTheEditorDrawsTheLine) {
    const LinePlace plain = quendravo::placeOf(kPrompt, L"12", 40);
    EXPECT_EQ(plain.row, 1);
    EXPECT_EQ(plain.column, 39);
    EXPECT_EQ(plain.cells, 79);
    // A control character as ^X, a tab to the next stop, a wide character
    // that does not fit at the row's end on the next.
    EXPECT_EQ(quendravo::placeOf(L"ab", L"\x07", 10).column, 4);
    EXPECT_EQ(quendravo::placeOf(L"ab", L"\t", 10).column, 8);
    const LinePlace wide = quendravo::placeOf(L"123456789", L"\u4e00", 10);
    EXPECT_EQ(wide.row, 1);
    EXPECT_EQ(wide.column, 2);
    EXPECT_EQ(wide.cells, 12);
    // A row filled to the margin: the cursor on the next.
    const LinePlace full = quendravo::placeOf(L"1234567890", L"", 10);
    EXPECT_EQ(full.row, 1);
    EXPECT_EQ(full.column, 0);
}

struct ChangeCase {
    const char* name;
    int from;
    int to;
    std::optional<int> reported;
    Rewrapping earlier;
    Rewrapping taken;
    int rowsAbove;
};

void PrintTo(const ChangeCase& row, std::ostream* out) { *out << row.name; }

// The prompt of 77 cells and "12" typed after it: the cursor 79 cells on.
const ChangeCase kChanges[] = {
    {"re-wrapped from 40 to 33", 40, 33, 79 % 33, Rewrapping::unknown, Rewrapping::rewraps, 2},
    {"rows kept from 40 to 33", 40, 33, 32, Rewrapping::unknown, Rewrapping::keepsRows, 1},
    {"re-wrapped from 33 to 40", 33, 40, 79 % 40, Rewrapping::unknown, Rewrapping::rewraps, 1},
    {"rows kept from 33 to 40", 33, 40, 79 % 33, Rewrapping::unknown, Rewrapping::keepsRows, 2},
    // Halved, the cursor in the same column either way: an earlier change tells, else most terminals re-wrap.
    {"halved, nothing known", 60, 30, 19, Rewrapping::unknown, Rewrapping::rewraps, 2},
    {"halved, rows kept before", 60, 30, 19, Rewrapping::keepsRows, Rewrapping::keepsRows, 1},
    {"no answer", 40, 33, std::nullopt, Rewrapping::unknown, Rewrapping::keepsRows, 1},
    {"no answer, re-wrapped before", 40, 33, std::nullopt, Rewrapping::rewraps, Rewrapping::rewraps, 2},
    {"an answer neither kind gives", 40, 33, 5, Rewrapping::unknown, Rewrapping::keepsRows, 1},
};

class WidthChanged : public WrappedLine, public testing::WithParamInterface<ChangeCase> {};

TEST_P(WidthChanged, ThePromptBeginsWhereTheTerminalPutIt) {
    const ChangeCase& row = GetParam();
    const LinePlace before = quendravo::placeOf(kPrompt, L"12", row.from);
    const Rewrapping taken = quendravo::rewrappingFrom(before, row.to, row.reported, row.earlier);
    EXPECT_EQ(taken, row.taken);
    EXPECT_EQ(quendravo::rowsAboveCursor(before, row.to, taken), row.rowsAbove);
}

std::string changeName(const testing::TestParamInfo<ChangeCase>& info) {
    std::string name;
    for (const char c : std::string(info.param.name)) {
        name += std::isalnum(static_cast<unsigned char>(c)) != 0 ? c : '_';
    }
    return name;
}

INSTANTIATE_TEST_SUITE_P(Changes, WidthChanged, testing::ValuesIn(kChanges), changeName);

// Only where the cursor's column cannot tell does the terminal's kind
// count, and only xterm's says it keeps its rows.
TEST_F(WrappedLine, TheKindIsAskedOnlyWhereTheColumnCannotTell) {
    const LinePlace before = quendravo::placeOf(kPrompt, L"12", 40);
    EXPECT_TRUE(quendravo::kindsLookAlike(before, 20));
    EXPECT_FALSE(quendravo::kindsLookAlike(before, 33));
    EXPECT_FALSE(quendravo::kindsLookAlike(quendravo::placeOf(L"", L"12", 40), 20));  // one row: the same rows too
    EXPECT_EQ(quendravo::rewrappingOfKind(41), Rewrapping::keepsRows);
    EXPECT_EQ(quendravo::rewrappingOfKind(84), Rewrapping::unknown);
    EXPECT_EQ(quendravo::rewrappingOfKind(std::nullopt), Rewrapping::unknown);
}

struct ReportCase {
    std::string bytes;
    std::optional<int> column;
    bool incomplete;
};

TEST(CursorReport, IsToldFromTheKeysAroundIt) {
    const ReportCase cases[] = {
        {"\x1b[12;34R", 33, false},          {"\x1b[1;1Rxy", 0, false},         {"\x1b[12;3", std::nullopt, true},
        {"\x1b", std::nullopt, true},        {"\x1b[A", std::nullopt, false},   {"\x1b[1;5C", std::nullopt, false},
        {"x\x1b[1;1R", std::nullopt, false}, {"\x1b[;1R", std::nullopt, false},
    };
    for (const ReportCase& row : cases) {
        bool incomplete = false;
        const std::optional<quendravo::CursorReport> report = quendravo::cursorReportAt(row.bytes, incomplete);
        EXPECT_EQ(report ? std::optional<int>(report->column) : std::nullopt, row.column) << row.bytes.substr(1);
        EXPECT_EQ(incomplete, row.incomplete) << row.bytes.substr(1);
    }
}

TEST(TerminalKind, IsToldFromTheKeysAroundIt) {
    const ReportCase cases[] = {
        {"\x1b[>41;379;0c", 41, false}, {"\x1b[>84;0;0cxy", 84, false},      {"\x1b[>1;4000;2", std::nullopt, true},
        {"\x1b[>", std::nullopt, true}, {"\x1b[12;3R", std::nullopt, false}, {"\x1b[>1x", std::nullopt, false},
    };
    for (const ReportCase& row : cases) {
        bool incomplete = false;
        const std::optional<quendravo::TerminalKind> kind = quendravo::terminalKindAt(row.bytes, incomplete);
        EXPECT_EQ(kind ? std::optional<int>(kind->type) : std::nullopt, row.column) << row.bytes.substr(1);
        EXPECT_EQ(incomplete, row.incomplete) << row.bytes.substr(1);
    }
}

}  // namespace
