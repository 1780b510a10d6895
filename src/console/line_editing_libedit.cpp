#include <dlfcn.h>
#include <histedit.h>
#include <locale.h>  // NOLINT(modernize-deprecated-headers): newlocale and uselocale are POSIX, not in <clocale>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <bit>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstddef>
#include <cstdio>
#include <cwchar>
#include <istream>
#include <optional>
#include <ostream>
#include <streambuf>
#include <string>
#include <string_view>

#include "console/key_burst.hpp"
#include "console/line_editing.hpp"
#include "console/terminal_posix.hpp"

namespace quendravo {

namespace {

// libedit, opened only for a run that edits lines: linked, it and the
// libraries it needs were loaded by every run, most of which read their
// answers from a file or a pipe. Each function is typed from libedit's own
// declaration, so that a header and a library that disagree do not build.
struct Libedit {
    decltype(&el_init_fd) init;
    decltype(&el_end) end;
    decltype(&el_wgets) wgets;
    decltype(&el_wget) wget;
    decltype(&el_wset) wset;
    decltype(&el_set) set;
    decltype(&history_winit) historyInit;
    decltype(&history_w) history;
    decltype(&history_wend) historyEnd;
};

constexpr const char* kLibeditFile = "libedit.so.2";

template <typename Function>
bool found(void* const library, const char* const name, Function& function) {
    void* const address = dlsym(library, name);
    function = std::bit_cast<Function>(address);
    return address != nullptr;
}

std::optional<Libedit> openLibedit() {
    void* const library = dlopen(kLibeditFile, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        return std::nullopt;
    }
    Libedit functions{};
    if (found(library, "el_init_fd", functions.init) && found(library, "el_end", functions.end) &&
        found(library, "el_wgets", functions.wgets) && found(library, "el_wget", functions.wget) &&
        found(library, "el_wset", functions.wset) && found(library, "el_set", functions.set) &&
        found(library, "history_winit", functions.historyInit) && found(library, "history_w", functions.history) &&
        found(library, "history_wend", functions.historyEnd)) {
        return functions;
    }
    dlclose(library);
    return std::nullopt;
}

// libedit's functions, opened on the first use and kept for the rest of the
// run; none where the library or one of them is missing. libedit's callbacks
// are handed only the editor, and reach its client data through these.
const Libedit* libedit() {
    static const std::optional<Libedit> opened = openLibedit();
    return opened ? &*opened : nullptr;
}

constexpr std::size_t kReadSize = 4096;
constexpr int kHistorySize = 1000;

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

struct Character {
    // cppcheck-suppress unusedStructMember ; read through the optional that holds it
    wchar_t code;
    // cppcheck-suppress unusedStructMember ; read through the optional that holds it
    std::size_t length;  // its bytes
};

// The character at the start of `bytes` (in the UTF-8 locale the read is
// made in): a well-formed sequence, or one stray byte. None while the bytes
// are the start of a sequence that may still be completed, unless `whole`
// says that no more are coming.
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
    if (length > bytes.size()) {  // not UTF-8, or cut short for good
        return Character{.code = static_cast<wchar_t>(kStrayByteBase + static_cast<unsigned char>(bytes.front())),
                         .length = 1};
    }
    return Character{.code = code, .length = length};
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

// What libedit writes, on its way to the terminal. At the start of each read
// the editor draws the prompt, which the program has already written with
// the rest of its output: that drawing is not written a second time.
struct ScreenOutput {
    int tty;
    std::string alreadyShown;
    std::size_t matched = 0;
};

ssize_t writeScreen(void* const cookie, const char* const bytes, const std::size_t size) {
    ScreenOutput& screen = *static_cast<ScreenOutput*>(cookie);
    std::string_view text(bytes, size);
    const std::string_view shown = screen.alreadyShown;
    while (screen.matched < shown.size() && !text.empty() && text.front() == shown[screen.matched]) {
        ++screen.matched;
        text.remove_prefix(1);
    }
    if (screen.matched < shown.size() && !text.empty()) {
        // Not the prompt after all: what was held back goes out first.
        writeToTerminal(screen.tty, shown.substr(0, screen.matched));
        screen.matched = shown.size();
    }
    writeToTerminal(screen.tty, text);
    return static_cast<ssize_t>(size);
}

FILE* openScreen(ScreenOutput& screen) {
    const cookie_io_functions_t functions{.read = nullptr, .write = writeScreen, .seek = nullptr, .close = nullptr};
    return fopencookie(&screen, "w", functions);
}

// One read's state, shared with libedit's callbacks through its client data.
struct Reader {
    const Libedit* library = nullptr;
    int tty = -1;
    EditLine* editor = nullptr;
    std::wstring prompt;
    termios before{};                // the modes before the read, put back after it
    std::optional<termios> editing;  // the editor's modes, once it has set them
    SignalHold hold{};
    std::string pending;  // bytes read and not yet taken as characters
    bool burstOver = false;
    bool failed = false;
};

Reader& readerOf(EditLine* const editor) {
    void* data = nullptr;
    libedit()->wget(editor, EL_CLIENTDATA, &data);
    return *static_cast<Reader*>(data);
}

wchar_t* promptOf(EditLine* const editor) { return readerOf(editor).prompt.data(); }

bool readMore(Reader& reader) {
    std::array<char, kReadSize> buffer{};
    for (;;) {
        const ssize_t count = read(reader.tty, buffer.data(), buffer.size());
        if (count > 0) {
            reader.pending.append(buffer.data(), static_cast<std::size_t>(count));
            return true;
        }
        if (count < 0 && (errno == EINTR || errno == EAGAIN)) {
            continue;
        }
        return false;
    }
}

// A signal came during the read: the modes go back first, then the signal
// takes its course, as it would have without the editor. When the program
// goes on (stopped and continued, or the signal left to the caller's own
// handling), the editor's modes come back and the same line is drawn afresh
// where the cursor now stands, since the shell may have written meanwhile.
void letSignalsThrough(Reader& reader) {
    const bool stopped = fired(SIGTSTP) || continuedDuringHold();
    setModes(reader.tty, reader.before);
    releaseSignals(reader.hold);
    reader.hold = holdSignals();
    if (reader.editing) {
        setModes(reader.tty, *reader.editing);
    }
    if (stopped || continuedDuringHold()) {
        writeToTerminal(reader.tty, "\r\x1b[J");
        reader.library->wset(reader.editor, EL_REFRESH);
    }
}

// libedit's source of characters: raw bytes from the terminal, each UTF-8
// character as its code, each stray byte as its own code, so that nothing
// typed is dropped. 1 with a character; -1 on a hang-up or an error, which
// in the editor's modes is never the end of input: Ctrl-D is a key.
int readCharacter(EditLine* const editor, wchar_t* const code) {
    Reader& reader = readerOf(editor);
    if (!reader.editing) {
        termios modes{};
        if (tcgetattr(reader.tty, &modes) == 0) {
            reader.editing = modes;
        }
    }
    for (;;) {
        if (const std::optional<Character> c = firstCharacter(reader.pending, reader.burstOver)) {
            reader.pending.erase(0, c->length);
            reader.burstOver = false;
            *code = c->code;
            return 1;
        }
        // The rest of a character comes with its start, or soon after.
        const bool started = !reader.pending.empty();
        const timespec pause = asTimespec(kBurstPause);
        if (awaitInput(reader.tty, reader.hold, started ? &pause : nullptr)) {
            if (!readMore(reader)) {
                reader.failed = true;
                return -1;
            }
        } else if (anyHeldSignalFired() || continuedDuringHold()) {
            letSignalsThrough(reader);
        } else if (started) {
            reader.burstOver = true;
        } else {
            reader.failed = true;
            return -1;
        }
    }
}

// The locale the editor works in, for the width and the drawing of each
// character, whatever the environment says; the bytes typed are kept in
// any locale.
class UnicodeCharacters {
public:
    UnicodeCharacters() : locale_(newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr))) {}
    ~UnicodeCharacters() {
        if (locale_ != static_cast<locale_t>(nullptr)) {
            freelocale(locale_);
        }
    }
    UnicodeCharacters(const UnicodeCharacters&) = delete;
    UnicodeCharacters& operator=(const UnicodeCharacters&) = delete;

    [[nodiscard]] locale_t locale() const { return locale_; }

private:
    locale_t locale_;
};

// The locale in use by this thread for a scope, then the one before.
class LocaleInUse {
public:
    explicit LocaleInUse(const locale_t locale)
        : previous_(locale != static_cast<locale_t>(nullptr) ? uselocale(locale) : static_cast<locale_t>(nullptr)) {}
    ~LocaleInUse() {
        if (previous_ != static_cast<locale_t>(nullptr)) {
            uselocale(previous_);
        }
    }
    LocaleInUse(const LocaleInUse&) = delete;
    LocaleInUse& operator=(const LocaleInUse&) = delete;

private:
    locale_t previous_;
};

// The keys as the common terminals send them, bound whatever TERM says;
// and the Emacs keys as most line editors have them.
constexpr std::array<std::array<const char*, 2>, 27> kBindings{{
    {"\033[A", "ed-prev-history"},
    {"\033OA", "ed-prev-history"},
    {"\033[B", "ed-next-history"},
    {"\033OB", "ed-next-history"},
    {"\033[C", "ed-next-char"},
    {"\033OC", "ed-next-char"},
    {"\033[D", "ed-prev-char"},
    {"\033OD", "ed-prev-char"},
    {"\033[H", "ed-move-to-beg"},
    {"\033OH", "ed-move-to-beg"},
    {"\033[1~", "ed-move-to-beg"},
    {"\033[7~", "ed-move-to-beg"},
    {"\033[F", "ed-move-to-end"},
    {"\033OF", "ed-move-to-end"},
    {"\033[4~", "ed-move-to-end"},
    {"\033[8~", "ed-move-to-end"},
    {"\033[3~", "ed-delete-next-char"},
    {"^A", "ed-move-to-beg"},
    {"^E", "ed-move-to-end"},
    {"^B", "ed-prev-char"},
    {"^F", "ed-next-char"},
    {"^K", "ed-kill-line"},
    {"^U", "vi-kill-line-prev"},
    {"^W", "ed-delete-prev-word"},
    {"^P", "ed-prev-history"},
    {"^N", "ed-next-history"},
    {"^L", "ed-redisplay"},
}};

enum class ReadResult { line, ended, failed };

class LineEditor {
public:
    LineEditor(const Libedit& library, const int tty)
        : library_(library),
          screen_{.tty = tty, .alreadyShown = {}, .matched = 0},
          screenFile_(openScreen(screen_)),
          history_(library.historyInit()) {
        reader_.library = &library;
        reader_.tty = tty;
        if (screenFile_ == nullptr || history_ == nullptr) {
            return;
        }
        // Every line drawn at once: libedit flushes what it draws itself.
        editor_ = library_.init("quendravo", stdin, screenFile_, stderr, tty, tty, STDERR_FILENO);
        if (editor_ == nullptr) {
            return;
        }
        reader_.editor = editor_;
        HistEventW event{};
        library_.history(history_, &event, H_SETSIZE, kHistorySize);
        library_.wset(editor_, EL_CLIENTDATA, &reader_);
        library_.wset(editor_, EL_GETCFN, readCharacter);
        library_.wset(editor_, EL_PROMPT, promptOf);
        library_.wset(editor_, EL_HIST, library_.history, history_);
        library_.set(editor_, EL_EDITOR, "emacs");
        for (const auto& [keys, command] : kBindings) {
            library_.set(editor_, EL_BIND, keys, command, static_cast<const char*>(nullptr));
        }
        bindLatinCharacters();
    }

    ~LineEditor() {
        if (editor_ != nullptr) {
            library_.end(editor_);
        }
        if (history_ != nullptr) {
            library_.historyEnd(history_);
        }
        if (screenFile_ != nullptr) {
            std::fclose(screenFile_);
        }
    }

    LineEditor(const LineEditor&) = delete;
    LineEditor& operator=(const LineEditor&) = delete;

    [[nodiscard]] bool ready() const { return editor_ != nullptr; }

    // Reads one edited line, with its line break, into `result`; the prompt
    // is what the screen shows before it on its row.
    ReadResult read(const std::string_view prompt, std::string& result) {
        if (tcgetattr(reader_.tty, &reader_.before) != 0) {
            return ReadResult::failed;
        }
        const LocaleInUse inUse(characters_.locale());
        reader_.prompt = widened(prompt);
        reader_.editing.reset();
        reader_.failed = false;
        screen_.alreadyShown.assign(prompt);
        screen_.matched = 0;
        reader_.hold = holdSignals();
        int count = 0;
        const wchar_t* const line = library_.wgets(editor_, &count);
        std::fflush(screenFile_);
        // libedit leaves modes of its own choosing after a read.
        setModes(reader_.tty, reader_.before);
        releaseSignals(reader_.hold);
        if (line == nullptr || count <= 0) {
            return reader_.failed ? ReadResult::failed : ReadResult::ended;
        }
        std::wstring_view text(line, static_cast<std::size_t>(count));
        if (text.ends_with(L'\n')) {
            text.remove_suffix(1);
        }
        if (!text.empty()) {
            const std::wstring entry(text);
            HistEventW event{};
            library_.history(history_, &event, H_ENTER, entry.c_str());
        }
        result = narrowed(text) + '\n';
        return ReadResult::line;
    }

private:
    // The characters U+0080 to U+00FF are meta keys in libedit's Emacs map,
    // since it shares its table with the eight-bit bytes; typed, they are
    // characters like any other.
    void bindLatinCharacters() {
        for (wchar_t code = kFirstStrayByte; code <= kLastByte; ++code) {
            const std::array<wchar_t, 2> key{code, L'\0'};
            library_.wset(editor_, EL_BIND, key.data(), L"ed-insert", static_cast<const wchar_t*>(nullptr));
        }
    }

    const Libedit& library_;
    Reader reader_;
    ScreenOutput screen_;
    FILE* screenFile_;
    HistoryW* history_;
    EditLine* editor_ = nullptr;
    UnicodeCharacters characters_;
};

// Standard output passed through as it is written, with the text after its
// last line break kept: the prompt that the editor redraws with the line.
class PromptTracking final : public std::streambuf {
public:
    explicit PromptTracking(std::streambuf& target) : target_(target) {}

    [[nodiscard]] std::string_view lastLine() const { return lastLine_; }

protected:
    int_type overflow(const int_type c) override {
        if (traits_type::eq_int_type(c, traits_type::eof())) {
            return traits_type::not_eof(c);
        }
        const char byte = traits_type::to_char_type(c);
        return xsputn(&byte, 1) == 1 ? c : traits_type::eof();
    }

    std::streamsize xsputn(const char* const bytes, const std::streamsize count) override {
        const std::string_view text(bytes, static_cast<std::size_t>(count));
        const std::size_t lineBreak = text.rfind('\n');
        if (lineBreak == std::string_view::npos) {
            lastLine_ += text;
        } else {
            lastLine_.assign(text.substr(lineBreak + 1));
        }
        return target_.sputn(bytes, count);
    }

    int sync() override { return target_.pubsync(); }

private:
    std::streambuf& target_;
    std::string lastLine_;
};

// Standard input read from the terminal a line at a time, each line edited.
class EditedLines final : public std::streambuf {
public:
    EditedLines(LineEditor& editor, const PromptTracking& output) : editor_(editor), output_(output) {}

    // Whether the terminal could not be read, which ends the stream as the
    // end of input would.
    [[nodiscard]] bool failed() const { return failed_; }

protected:
    int_type underflow() override {
        const ReadResult outcome = editor_.read(output_.lastLine(), line_);
        if (outcome != ReadResult::line) {
            failed_ = outcome == ReadResult::failed;
            return traits_type::eof();
        }
        setg(line_.data(), line_.data(), line_.data() + line_.size());
        return traits_type::to_int_type(line_.front());
    }

private:
    LineEditor& editor_;
    const PromptTracking& output_;
    bool failed_ = false;
    std::string line_;
};

}  // namespace

int runWithLineEditing(const StandardStreams& streams, const StandardDialogue dialogue) {
    if (isatty(STDIN_FILENO) != 1 || isatty(STDOUT_FILENO) != 1) {
        return dialogue(streams);
    }
    const Libedit* const library = libedit();
    if (library == nullptr) {
        return dialogue(streams);
    }
    LineEditor editor(*library, STDIN_FILENO);
    if (!editor.ready()) {
        return dialogue(streams);
    }
    PromptTracking output(*streams.out.rdbuf());
    EditedLines input(editor, output);
    std::ostream out(&output);
    std::istream in(&input);
    return dialogue(StandardStreams{
        .in = in, .out = out, .err = streams.err, .inputSourceFailed = [&input] { return input.failed(); }});
}

}  // namespace quendravo
