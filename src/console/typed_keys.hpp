#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace quendravo {

// How the bytes typed at the line editor become the codes it edits, and its
// line becomes bytes again: every byte typed comes back in the line taken,
// exactly as a pipe would give it, unless it is one of the editing keys.
// Everything here works in a UTF-8 locale of the calling thread (the
// editor's own, whatever the environment says).

// One character or key at the start of some bytes.
struct Character {
    // cppcheck-suppress unusedStructMember ; read through the optional that holds it
    wchar_t code;
    // cppcheck-suppress unusedStructMember ; read through the optional that holds it
    std::size_t length;  // its bytes
};

// The codes the editor's key map is looked up with: those above it are
// always inserted.
constexpr wchar_t kLastMappedCode = 0xFF;

// The key at the start of `bytes`: a key's sequence as the common terminals
// send it, a well-formed UTF-8 character, or one stray byte. None while the
// bytes may still become a longer key or character, unless `whole` says that
// no more are coming.
std::optional<Character> firstKey(std::string_view bytes, bool whole);

// The editor's command for a code up to kLastMappedCode: an editing key's
// own, or ed-insert.
const wchar_t* commandOf(wchar_t code);

// The terminal's answer to a question for the cursor's place (ESC [ 6 n),
// which comes in with the keys: ESC [ row ; column R.
struct CursorReport {
    std::size_t length;  // its bytes
    int column;          // 0 for the first
};

// The answer at the start of `bytes`, if they start with a whole one;
// `incomplete` tells whether they may still become one.
std::optional<CursorReport> cursorReportAt(std::string_view bytes, bool& incomplete);

// The terminal's answer to a question for its kind (ESC [ > c, the
// secondary device attributes), which comes in with the keys too:
// ESC [ > type ; version ; ... c.
struct TerminalKind {
    std::size_t length;  // its bytes
    int type;            // the first number: 41 for xterm
};

// The same for this answer.
std::optional<TerminalKind> terminalKindAt(std::string_view bytes, bool& incomplete);

// Bytes as the editor holds them, each stray byte as a code of its own, and
// back: narrowed(widened(b)) is b for any bytes b without a NUL.
std::wstring widened(std::string_view bytes);
std::string narrowed(std::wstring_view text);

}  // namespace quendravo
