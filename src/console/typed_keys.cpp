#include "console/typed_keys.hpp"

#include <algorithm>
#include <array>
#include <climits>
#include <cwchar>
#include <utility>

namespace quendravo {

namespace {

// A byte that starts no character of UTF-8 stands in the edited line as a
// code of its own, which no well-formed UTF-8 decodes to (a lone low
// surrogate, as Python's surrogateescape has it), and is turned back into
// that very byte when the line is taken.
constexpr wchar_t kStrayByteBase = 0xDC00;
constexpr unsigned char kFirstStrayByte = 0x80;
constexpr unsigned char kLastByte = 0xFF;

// Whether a code stands for a stray byte, and that byte.
std::optional<char> strayByte(const wchar_t code) {
    if (code >= kStrayByteBase + kFirstStrayByte && code <= kStrayByteBase + kLastByte) {
        return static_cast<char>(code - kStrayByteBase);
    }
    return std::nullopt;
}

// The codes below 256 are looked up in the editor's key map, the others
// always inserted. The C1 controls, U+0080 to U+009F, are therefore kept for
// the keys that send sequences and have no control character of their own:
// typed as UTF-8, they stand in the line as their two stray bytes.
constexpr wchar_t kDeleteKey = 0x80;
constexpr wchar_t kLastC1Control = 0x9F;

Character strayAt(const std::string_view bytes) {
    return Character{.code = static_cast<wchar_t>(kStrayByteBase + static_cast<unsigned char>(bytes.front())),
                     .length = 1};
}

// The character at the start of `bytes`: a well-formed sequence, or one
// stray byte. None while the bytes are the start of a sequence that may
// still be completed, unless `whole`.
std::optional<Character> firstCharacter(const std::string_view bytes, const bool whole) {
    if (bytes.empty()) {
        return std::nullopt;
    }
    std::mbstate_t state{};
    wchar_t code = 0;
    const std::size_t length = std::mbrtowc(&code, bytes.data(), bytes.size(), &state);
    if (length == static_cast<std::size_t>(-2) && !whole) {
        return std::nullopt;
    }
    if (length == 0) {
        return Character{.code = L'\0', .length = 1};
    }
    if (length > bytes.size() || (code >= kDeleteKey && code <= kLastC1Control)) {
        return strayAt(bytes);  // not UTF-8, cut short for good, or a code the keys use
    }
    return Character{.code = code, .length = length};
}

constexpr wchar_t kEscape = 0x1B;

// The editing keys the README lists, each as the code it reaches the editor
// as; every other code below 256 is a character of the line, as it would be
// from a pipe. A NUL never reaches the editor: libedit cannot hold one.
constexpr std::array<std::pair<wchar_t, const wchar_t*>, 16> kEditingKeys{{
    {L'\x01', L"ed-move-to-beg"},          // Ctrl-A, Home
    {L'\x02', L"ed-prev-char"},            // Ctrl-B, Left
    {L'\x04', L"em-delete-or-list"},       // Ctrl-D: the end of input on an empty line
    {L'\x05', L"ed-move-to-end"},          // Ctrl-E, End
    {L'\x06', L"ed-next-char"},            // Ctrl-F, Right
    {L'\x08', L"em-delete-prev-char"},     // Backspace, as some terminals send it
    {L'\n', L"ed-newline"},                //
    {L'\r', L"ed-newline"},                // Enter
    {L'\x0b', L"ed-kill-line"},            // Ctrl-K
    {L'\x0c', L"ed-redisplay"},            // Ctrl-L
    {L'\x0e', L"ed-next-history"},         // Ctrl-N, Down
    {L'\x10', L"ed-prev-history"},         // Ctrl-P, Up
    {L'\x15', L"vi-kill-line-prev"},       // Ctrl-U
    {L'\x17', L"ed-delete-prev-word"},     // Ctrl-W
    {L'\x7f', L"em-delete-prev-char"},     // Backspace
    {kDeleteKey, L"ed-delete-next-char"},  // Delete
}};

// The sequences of those keys as the common terminals send them, whatever
// TERM says; an escape that starts none of them is a character.
struct KeySequence {
    std::string_view bytes;
    wchar_t key;
};

constexpr std::array<KeySequence, 17> kKeySequences{{
    {"\x1b[A", L'\x10'},
    {"\x1bOA", L'\x10'},
    {"\x1b[B", L'\x0e'},
    {"\x1bOB", L'\x0e'},
    {"\x1b[C", L'\x06'},
    {"\x1bOC", L'\x06'},
    {"\x1b[D", L'\x02'},
    {"\x1bOD", L'\x02'},
    {"\x1b[H", L'\x01'},
    {"\x1bOH", L'\x01'},
    {"\x1b[1~", L'\x01'},
    {"\x1b[7~", L'\x01'},
    {"\x1b[F", L'\x05'},
    {"\x1bOF", L'\x05'},
    {"\x1b[4~", L'\x05'},
    {"\x1b[8~", L'\x05'},
    {"\x1b[3~", kDeleteKey},
}};

}  // namespace

std::optional<Character> firstKey(const std::string_view bytes, const bool whole) {
    if (bytes.empty() || static_cast<unsigned char>(bytes.front()) != kEscape) {
        return firstCharacter(bytes, whole);
    }
    bool mayGrow = false;
    for (const KeySequence& sequence : kKeySequences) {
        if (bytes.starts_with(sequence.bytes)) {
            return Character{.code = sequence.key, .length = sequence.bytes.size()};
        }
        mayGrow = mayGrow || sequence.bytes.starts_with(bytes);
    }
    if (mayGrow && !whole) {
        return std::nullopt;
    }
    return Character{.code = kEscape, .length = 1};
}

std::optional<CursorReport> cursorReportAt(const std::string_view bytes, bool& incomplete) {
    constexpr std::string_view kStart = "\x1b[";
    constexpr int kMostDigits = 5;
    constexpr int kBase = 10;
    incomplete = false;
    if (!bytes.starts_with(kStart.substr(0, std::min(bytes.size(), kStart.size())))) {
        return std::nullopt;
    }
    std::size_t at = kStart.size();
    int column = 0;
    for (int part = 0; part < 2; ++part) {
        const std::size_t first = at;
        int value = 0;
        while (at < bytes.size() && bytes[at] >= '0' && bytes[at] <= '9' && at - first < kMostDigits) {
            value = value * kBase + (bytes[at] - '0');
            ++at;
        }
        if (at >= bytes.size()) {
            incomplete = true;
            return std::nullopt;
        }
        const char end = part == 0 ? ';' : 'R';
        if (at == first || bytes[at] != end) {
            return std::nullopt;
        }
        column = value;
        ++at;
    }
    if (column < 1) {
        return std::nullopt;
    }
    return CursorReport{.length = at, .column = column - 1};
}

std::optional<TerminalKind> terminalKindAt(const std::string_view bytes, bool& incomplete) {
    constexpr std::string_view kStart = "\x1b[>";
    constexpr std::size_t kLongest = 32;
    constexpr int kMostDigits = 5;
    constexpr int kBase = 10;
    incomplete = false;
    if (!bytes.starts_with(kStart.substr(0, std::min(bytes.size(), kStart.size())))) {
        return std::nullopt;
    }
    int type = 0;
    bool inType = true;
    std::size_t digits = 0;
    for (std::size_t at = kStart.size(); at < std::min(bytes.size(), kLongest); ++at) {
        const char c = bytes[at];
        if (c == 'c') {
            return TerminalKind{.length = at + 1, .type = type};
        }
        if (c == ';') {
            inType = false;
            digits = 0;
        } else if (c >= '0' && c <= '9' && digits < kMostDigits) {
            ++digits;
            if (inType) {
                type = type * kBase + (c - '0');
            }
        } else {
            return std::nullopt;
        }
    }
    incomplete = bytes.size() < kLongest;
    return std::nullopt;
}

const wchar_t* commandOf(const wchar_t code) {
    for (const auto& [key, command] : kEditingKeys) {
        if (key == code) {
            return command;
        }
    }
    return L"ed-insert";
}

std::wstring widened(std::string_view bytes) {
    std::wstring text;
    while (const std::optional<Character> c = firstCharacter(bytes, true)) {
        text += c->code;
        bytes.remove_prefix(c->length);
    }
    return text;
}

std::string narrowed(const std::wstring_view text) {
    std::string bytes;
    for (const wchar_t code : text) {
        if (const std::optional<char> stray = strayByte(code)) {
            bytes += *stray;
            continue;
        }
        std::array<char, MB_LEN_MAX> encoded{};
        std::mbstate_t state{};
        const std::size_t length = std::wcrtomb(encoded.data(), code, &state);
        if (length != static_cast<std::size_t>(-1)) {
            bytes.append(encoded.data(), length);
        }
    }
    return bytes;
}

}  // namespace quendravo
