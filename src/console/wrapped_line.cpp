#include "console/wrapped_line.hpp"

#include <wchar.h>  // NOLINT(modernize-deprecated-headers): wcwidth is POSIX, not in <cwchar>

#include <algorithm>

namespace quendravo {

namespace {

constexpr int kTabStop = 8;
constexpr int kControlWidth = 2;     // ^X
constexpr int kHiddenWidth = 7;      // \U+XXXX
constexpr int kHiddenWideWidth = 8;  // \U+XXXXX
constexpr wchar_t kLastBasicCode = 0xFFFF;
constexpr wchar_t kDelete = 0x7F;
constexpr wchar_t kFirstPrintable = 0x20;

struct Cursor {
    int row = 0;
    int column = 0;
    long cells = 0;
};

// One character drawn `width` cells wide, at the margin on the next row
// when it does not fit on this one.
void advance(Cursor& cursor, const int width, const int columns) {
    if (cursor.column + width > columns) {
        cursor.cells += columns - cursor.column;
        ++cursor.row;
        cursor.column = 0;
    }
    cursor.column += width;
    cursor.cells += width;
    if (cursor.column >= columns) {
        ++cursor.row;
        cursor.column = 0;
    }
}

int promptWidthOf(const wchar_t code) {
    const int width = wcwidth(code);
    return width < 0 ? 1 : width;
}

int lineWidthOf(const wchar_t code, const int column) {
    if (code == L'\t') {
        return kTabStop - column % kTabStop;
    }
    if (code < kFirstPrintable || code == kDelete) {
        return kControlWidth;
    }
    const int width = wcwidth(code);
    if (width >= 0) {
        return width;
    }
    return code > kLastBasicCode ? kHiddenWideWidth : kHiddenWidth;
}

}  // namespace

LinePlace placeOf(const std::wstring_view prompt, const std::wstring_view lineBeforeCursor, const int columns) {
    Cursor cursor;
    for (const wchar_t code : prompt) {
        advance(cursor, promptWidthOf(code), columns);
    }
    for (const wchar_t code : lineBeforeCursor) {
        advance(cursor, lineWidthOf(code, cursor.column), columns);
    }
    return LinePlace{.row = cursor.row, .column = cursor.column, .cells = cursor.cells};
}

Rewrapping rewrappingToldBy(const LinePlace& before, const int newColumns, const std::optional<int> reportedColumn) {
    if (!reportedColumn || newColumns <= 0) {
        return Rewrapping::unknown;
    }
    const bool asRewrapped = *reportedColumn == static_cast<int>(before.cells % newColumns);
    const bool asKept = *reportedColumn == std::min(before.column, newColumns - 1);
    if (asRewrapped == asKept) {
        return Rewrapping::unknown;
    }
    return asRewrapped ? Rewrapping::rewraps : Rewrapping::keepsRows;
}

Rewrapping rewrappingFrom(const LinePlace& before, const int newColumns, const std::optional<int> reportedColumn,
                          const Rewrapping earlier) {
    const Rewrapping told = rewrappingToldBy(before, newColumns, reportedColumn);
    if (told != Rewrapping::unknown) {
        return told;
    }
    if (earlier != Rewrapping::unknown) {
        return earlier;
    }
    // Told nothing, or a column neither kind would give (a line drawn
    // otherwise than reckoned): the rows are taken as kept, as before any
    // change was known.
    const bool eitherKind =
        reportedColumn && newColumns > 0 && *reportedColumn == static_cast<int>(before.cells % newColumns);
    return eitherKind ? Rewrapping::rewraps : Rewrapping::keepsRows;
}

bool kindsLookAlike(const LinePlace& before, const int newColumns) {
    return newColumns > 0 && static_cast<int>(before.cells % newColumns) == std::min(before.column, newColumns - 1) &&
           rowsAboveCursor(before, newColumns, Rewrapping::rewraps) !=
               rowsAboveCursor(before, newColumns, Rewrapping::keepsRows);
}

Rewrapping rewrappingOfKind(const std::optional<int> type) {
    constexpr int kXterm = 41;
    return type == kXterm ? Rewrapping::keepsRows : Rewrapping::unknown;
}

int rowsAboveCursor(const LinePlace& before, const int newColumns, const Rewrapping rewrapping) {
    if (rewrapping == Rewrapping::rewraps && newColumns > 0) {
        return static_cast<int>(before.cells / newColumns);
    }
    return before.row;
}

}  // namespace quendravo
