#pragma once

#include <optional>
#include <string_view>

namespace quendravo {

// Where the edited line's cursor stands, counted from the first cell of its
// prompt, as the editor draws the prompt and the line at a width: the row
// and the column, and the cells before it along the row after row that the
// terminal's margin wrapped (one line to the terminal).
struct LinePlace {
    int row;
    int column;
    long cells;
};

// In the UTF-8 locale of the calling thread, as the editor draws them: a
// control character as ^X, a tab to the next multiple of eight, another
// character that cannot be shown as \U+XXXX, and a wide character that does
// not fit at the end of a row on the next.
LinePlace placeOf(std::wstring_view prompt, std::wstring_view lineBeforeCursor, int columns);

// How the terminal laid out what it showed when its width changed: a
// terminal that re-wraps (tmux, VTE, kitty) joins the rows the margin
// wrapped and wraps them again at the new width, keeping the cursor on its
// cell; one that does not (xterm) keeps every row where it was and cuts it.
enum class Rewrapping { unknown, rewraps, keepsRows };

// Which of the two the terminal is, from the column it reports the cursor
// at after the change (0 for the first): unknown when it reported none, or
// where both kinds would put the cursor in that column.
Rewrapping rewrappingToldBy(const LinePlace& before, int newColumns, std::optional<int> reportedColumn);

// The same, taken as the redraw needs it. Where both kinds would put the cursor in that column (a width halved, the
// cursor just past the old width), `earlier` (what an earlier change told),
// or a terminal that re-wraps, as most do; a terminal that answers no
// question, or with a column neither kind gives, is taken to keep its rows,
// as the plain ones do.
Rewrapping rewrappingFrom(const LinePlace& before, int newColumns, std::optional<int> reportedColumn,
                          Rewrapping earlier);

// Whether the column the cursor is reported at after the change cannot tell
// the two kinds apart while the prompt's first row is not the same on both:
// a width halved, with the cursor within the new width on a row below the
// first. Both kinds then report the same row too (tmux keeps the cursor's
// row and moves the rows above it), so only the terminal's kind tells.
bool kindsLookAlike(const LinePlace& before, int newColumns);

// The first number of the terminal's answer to a question for its kind
// (ESC [ > c), 41 for xterm, the one common terminal known to keep its rows;
// unknown for any other, or none.
Rewrapping rewrappingOfKind(std::optional<int> type);

// How many rows above the cursor's the prompt now begins.
int rowsAboveCursor(const LinePlace& before, int newColumns, Rewrapping rewrapping);

}  // namespace quendravo
