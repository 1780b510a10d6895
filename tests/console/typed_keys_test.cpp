// The line editor's bytes and keys, below the terminal: what is typed
// between "0.5" and "1" comes back in the line exactly as a pipe gives it,
// unless it is one of the editing keys, which act and are not taken.

#include "console/typed_keys.hpp"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <vector>
#include "support/utf8_locale.hpp"

namespace {

using quendravo::Character;
using quendravo::commandOf;
using quendravo::firstKey;
using quendravo::kLastMappedCode;
using quendravo::narrowed;
using quendravo::widened;

using TypedKeys = quendravo::testing::Utf8Locale;

// What the editor makes of the bytes typed at once: the codes it inserts
// into the line, and the commands of the editing keys among them.
struct Typed {
    std::wstring inserted;
    std::wstring commands;  // each command's name, then a blank
};

Typed typedAtOnce(std::string_view bytes) {
    Typed typed;
    while (const std::optional<Character> key = firstKey(bytes, true)) {
        bytes.remove_prefix(key->length);
        const std::wstring command = key->code <= kLastMappedCode ? commandOf(key->code) : L"ed-insert";
        if (command == L"ed-insert") {
            typed.inserted += key->code;
        } else {
            typed.commands += command + L" ";
        }
    }
    return typed;
}

std::string utf8(const std::uint32_t code) {
    std::string bytes;
    if (code < 0x80) {
        bytes += static_cast<char>(code);
    } else if (code < 0x800) {
        bytes += static_cast<char>(0xC0 | (code >> 6));
        bytes += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        bytes += static_cast<char>(0xE0 | (code >> 12));
        bytes += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        bytes += static_cast<char>(0x80 | (code & 0x3F));
    }
    return bytes;
}

// The control characters the README lists as editing keys, as the
// terminal sends them.
const std::set<unsigned char> kEditingBytes{0x01, 0x02, 0x04, 0x05, 0x06, 0x08, '\n', 0x0b,
                                            0x0c, '\r', 0x0e, 0x10, 0x15, 0x17, 0x7f};

TEST_F(TypedKeys, EveryByteIsTakenAsFromAPipeUnlessItIsAnEditingKey) {
    for (int value = 1; value <= 0xFF; ++value) {
        const auto byte = static_cast<unsigned char>(value);
        const std::string line = "0.5" + std::string(1, static_cast<char>(byte)) + "1";
        const Typed typed = typedAtOnce(line);
        if (kEditingBytes.contains(byte)) {
            EXPECT_EQ(narrowed(typed.inserted), "0.51") << "byte " << value;
            EXPECT_FALSE(typed.commands.empty()) << "byte " << value;
        } else {
            EXPECT_EQ(narrowed(typed.inserted), line) << "byte " << value;
            EXPECT_TRUE(typed.commands.empty()) << "byte " << value;
        }
        // The prompt's bytes, drawn by the editor, come back the same.
        EXPECT_EQ(narrowed(widened(line)), line) << "byte " << value;
    }
}

// A NUL is the one byte the editor cannot hold: it rings the bell instead
// (tested on the terminal); here, that it is told apart as one.
TEST_F(TypedKeys, ANulIsAKeyOfItsOwn) {
    const std::optional<Character> key = firstKey(std::string_view("\0"
                                                                   "1",
                                                                   2),
                                                  true);
    ASSERT_TRUE(key);
    EXPECT_EQ(key->code, L'\0');
    EXPECT_EQ(key->length, 1U);
}

TEST_F(TypedKeys, EveryLatinOneCharacterAndTheLineSeparatorTypedAsUtf8IsTaken) {
    std::vector<std::uint32_t> codes;
    for (std::uint32_t code = 0x80; code <= 0xFF; ++code) {
        codes.push_back(code);
    }
    codes.push_back(0x2028);
    for (const std::uint32_t code : codes) {
        const std::string line = "0.5" + utf8(code) + "1";
        const Typed typed = typedAtOnce(line);
        EXPECT_EQ(narrowed(typed.inserted), line) << "U+" << std::hex << code;
        EXPECT_TRUE(typed.commands.empty()) << "U+" << std::hex << code;
        EXPECT_EQ(narrowed(widened(line)), line) << "U+" << std::hex << code;
    }
}

struct KeyCase {
    const char* name;
    std::string bytes;      // typed at once after "0.5"
    std::wstring commands;  // what the editor is told to do
    std::string inserted;   // and what it puts in the line
};

void PrintTo(const KeyCase& row, std::ostream* out) { *out << row.name; }

const KeyCase kKeys[] = {
    {"up", "\x1b[A", L"ed-prev-history ", "0.5"},
    {"up, application mode", "\x1bOA", L"ed-prev-history ", "0.5"},
    {"down", "\x1b[B", L"ed-next-history ", "0.5"},
    {"down, application mode", "\x1bOB", L"ed-next-history ", "0.5"},
    {"right", "\x1b[C", L"ed-next-char ", "0.5"},
    {"right, application mode", "\x1bOC", L"ed-next-char ", "0.5"},
    {"left", "\x1b[D", L"ed-prev-char ", "0.5"},
    {"left, application mode", "\x1bOD", L"ed-prev-char ", "0.5"},
    {"home", "\x1b[H", L"ed-move-to-beg ", "0.5"},
    {"home, application mode", "\x1bOH", L"ed-move-to-beg ", "0.5"},
    {"home, vt220", "\x1b[1~", L"ed-move-to-beg ", "0.5"},
    {"home, rxvt", "\x1b[7~", L"ed-move-to-beg ", "0.5"},
    {"end", "\x1b[F", L"ed-move-to-end ", "0.5"},
    {"end, application mode", "\x1bOF", L"ed-move-to-end ", "0.5"},
    {"end, vt220", "\x1b[4~", L"ed-move-to-end ", "0.5"},
    {"end, rxvt", "\x1b[8~", L"ed-move-to-end ", "0.5"},
    {"delete", "\x1b[3~", L"ed-delete-next-char ", "0.5"},
    {"ctrl-u", "\x15", L"vi-kill-line-prev ", "0.5"},
    {"ctrl-w", "\x17", L"ed-delete-prev-word ", "0.5"},
    {"ctrl-d", "\x04", L"em-delete-or-list ", "0.5"},
    {"enter", "\r", L"ed-newline ", "0.5"},
    {"two keys and a character",
     "\x1b[D\x1b[3~"
     "1",
     L"ed-prev-char ed-delete-next-char ", "0.51"},
    // An escape that starts no key's sequence is a character, with what follows.
    {"escape alone", "\x1b", L"", "0.5\x1b"},
    {"escape and a letter",
     "\x1b"
     "b",
     L"",
     "0.5\x1b"
     "b"},
    {"insert key", "\x1b[2~", L"", "0.5\x1b[2~"},
    {"F1", "\x1bOP", L"", "0.5\x1bOP"},
    {"ctrl arrow", "\x1b[1;5C", L"", "0.5\x1b[1;5C"},
    {"a key's sequence cut short", "\x1b[3", L"", "0.5\x1b[3"},
    // U+0080 is the Delete key's code: typed as UTF-8, it is two bytes of the line.
    {"U+0080 then a digit",
     "\xc2\x80"
     "1",
     L"",
     "0.5\xc2\x80"
     "1"},
    {"U+0080 then delete", "\xc2\x80\x1b[3~", L"ed-delete-next-char ", "0.5\xc2\x80"},
};

class TypedKey : public TypedKeys, public testing::WithParamInterface<KeyCase> {};

TEST_P(TypedKey, ActsOrIsTakenAsTyped) {
    const KeyCase& row = GetParam();
    const Typed typed = typedAtOnce("0.5" + row.bytes);
    EXPECT_EQ(typed.commands, row.commands);
    EXPECT_EQ(narrowed(typed.inserted), row.inserted);
}

std::string keyName(const testing::TestParamInfo<KeyCase>& info) {
    std::string name;
    for (const char c : std::string_view(info.param.name)) {
        name += std::isalnum(static_cast<unsigned char>(c)) != 0 ? c : '_';
    }
    return name;
}

INSTANTIATE_TEST_SUITE_P(Keys, TypedKey, testing::ValuesIn(kKeys), keyName);

struct BurstCase {
    const char* name;
    std::string bytes;   // read so far
    std::size_t length;  // of the key once no more is coming
};

void PrintTo(const BurstCase& row, std::ostream* out) { *out << row.name; }

// The start of a key or a character waits for the rest of its burst; once
// the burst is over, it is taken for what it is so far.
const BurstCase kStarts[] = {
    {"escape", "\x1b", 1},
    {"escape and bracket", "\x1b[", 1},
    {"escape, bracket, digit", "\x1b[3", 1},
    {"escape and O", "\x1bO", 1},
    {"first byte of a two-byte character", "\xc3", 1},
    {"two bytes of a three-byte character", "\xe2\x80", 1},
};

class StartOfAKey : public TypedKeys, public testing::WithParamInterface<BurstCase> {};

TEST_P(StartOfAKey, WaitsForTheRestUntilTheBurstIsOver) {
    const BurstCase& row = GetParam();
    EXPECT_FALSE(firstKey(row.bytes, false));
    const std::optional<Character> key = firstKey(row.bytes, true);
    ASSERT_TRUE(key);
    EXPECT_EQ(key->length, row.length);
}

std::string burstName(const testing::TestParamInfo<BurstCase>& info) {
    std::string name;
    for (const char c : std::string_view(info.param.name)) {
        name += std::isalnum(static_cast<unsigned char>(c)) != 0 ? c : '_';
    }
    return name;
}

INSTANTIATE_TEST_SUITE_P(Bursts, StartOfAKey, testing::ValuesIn(kStarts), burstName);

}  // namespace
