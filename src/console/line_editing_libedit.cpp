#include <dlfcn.h>
#include <histedit.h>
#include <locale.h>  // NOLINT(modernize-deprecated-headers): newlocale and uselocale are POSIX, not in <clocale>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>
#include <wchar.h>  // NOLINT(modernize-deprecated-headers): wcwidth is POSIX, not in <cwchar>

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cwchar>
#include <deque>
#include <istream>
#include <optional>
#include <ostream>
#include <streambuf>
#include <string>
#include <string_view>

#include "console/key_burst.hpp"
#include "console/line_editing.hpp"
#include "console/terminal_posix.hpp"
#include "console/typed_keys.hpp"
#include "console/wrapped_line.hpp"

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
    decltype(&el_resize) resize;
    decltype(&el_wline) line;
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
        found(library, "el_resize", functions.resize) && found(library, "el_wline", functions.line) &&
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

constexpr int kHistorySize = 1000;

// What libedit writes, on its way to the terminal. At the start of each read
// the editor draws the prompt, which the program has already written with
// the rest of its output: that drawing is not written a second time.
struct ScreenOutput {
    int tty;
    std::string alreadyShown;
    std::size_t matched = 0;
    bool muted = false;  // what the editor draws is dropped
};

ssize_t writeScreen(void* const cookie, const char* const bytes, const std::size_t size) {
    ScreenOutput& screen = *static_cast<ScreenOutput*>(cookie);
    if (screen.muted) {
        return static_cast<ssize_t>(size);
    }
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

// Where libedit's messages go (an unknown TERM, for one): nowhere, since the
// program's standard error is its own. libedit then works with its plain
// settings.
ssize_t discard(void* /*cookie*/, const char* /*bytes*/, const std::size_t size) { return static_cast<ssize_t>(size); }

FILE* openDiscard() {
    const cookie_io_functions_t functions{.read = nullptr, .write = discard, .seek = nullptr, .close = nullptr};
    return fopencookie(nullptr, "w", functions);
}

// The columns of the terminal drawn on.
int columnsOf(const int tty) {
    winsize size{};
    constexpr int kUsual = 80;
    return ioctl(tty, TIOCGWINSZ, &size) == 0 && size.ws_col > 0 ? size.ws_col : kUsual;
}

int widthOf(const wchar_t code) {
    const int width = wcwidth(code);
    return width < 0 ? 1 : width;
}

// The part of `prompt`, drawn from the start of a row, that stands on its
// last row at this width: where the edited line begins, and all the editor
// needs to draw it. Handed the whole prompt, it would draw a prompt wider
// than the terminal from where the cursor stands, a second time. A prompt
// that fills its last row leaves none: the line begins on the next row.
std::wstring lastRow(const std::wstring_view prompt, const int columns) {
    std::size_t rowStart = 0;
    int column = 0;
    for (std::size_t i = 0; i < prompt.size(); ++i) {
        const int width = widthOf(prompt[i]);
        if (column + width > columns) {
            rowStart = i;
            column = 0;
        }
        column += width;
    }
    return column == columns ? std::wstring() : std::wstring(prompt.substr(rowStart));
}

// A code queued for the editor that is no key: the line is to be drawn
// afresh, prompt and all, from the first row of the prompt.
constexpr wchar_t kRedraw = static_cast<wchar_t>(WEOF);

// One read's state, shared with libedit's callbacks through its client data.
struct Reader {
    const Libedit* library = nullptr;
    int tty = -1;
    ScreenOutput* screen = nullptr;
    EditLine* editor = nullptr;
    std::wstring wholePrompt;        // the prompt's last line, as the program wrote it
    std::wstring prompt;             // what the editor draws of it
    int promptColumns = 0;           // the width the prompt was last drawn at
    termios before{};                // the user's modes, put back after the read
    std::optional<termios> editing;  // the editor's modes, once it has set them
    SignalHold hold{};
    std::string pending;         // bytes read and not yet taken as keys
    std::deque<wchar_t> queued;  // keys to hand the editor before any typed
    bool burstOver = false;
    bool failed = false;
    LinePlace placeAtResize{};                    // the cursor's, as drawn before the width changed
    Rewrapping rewrapping = Rewrapping::unknown;  // what the terminal did at an earlier change, if it told
    int awaitedReports = 0;                       // questions for the cursor's place not answered yet
    int awaitedKinds = 0;                         // and for the terminal's kind
};

Reader& readerOf(EditLine* const editor) {
    void* data = nullptr;
    libedit()->wget(editor, EL_CLIENTDATA, &data);
    return *static_cast<Reader*>(data);
}

wchar_t* promptOf(EditLine* const editor) { return readerOf(editor).prompt.data(); }

// One byte at a time: what follows the line's end stays in the terminal for
// whoever reads next, the key wait among them, as when lines are read
// unedited.
bool readMore(Reader& reader) {
    char byte = 0;
    for (;;) {
        const ssize_t count = read(reader.tty, &byte, 1);
        if (count > 0) {
            reader.pending += byte;
            return true;
        }
        if (count < 0 && (errno == EINTR || errno == EAGAIN)) {
            continue;
        }
        return false;
    }
}

// How long a terminal that answers may take to tell the cursor's place.
constexpr std::chrono::milliseconds kReportPatience{150};

// What the terminal tells when asked after a change of width: the cursor's
// column, and with `askKind` its kind, each none from a terminal that does
// not answer in time. What is typed meanwhile is kept.
struct Told {
    std::optional<int> column;
    std::optional<int> kind;
};

// The answer at `at` among the bytes read, taken out of them if it is one
// awaited.
bool tookAnswer(Reader& reader, const std::size_t at, Told& told) {
    const std::string_view rest = std::string_view(reader.pending).substr(at);
    bool incomplete = false;
    if (reader.awaitedKinds > 0 && !told.kind) {
        if (const std::optional<TerminalKind> kind = terminalKindAt(rest, incomplete)) {
            reader.pending.erase(at, kind->length);
            --reader.awaitedKinds;
            told.kind = kind->type;
            return true;
        }
    }
    if (const std::optional<CursorReport> report = cursorReportAt(rest, incomplete)) {
        reader.pending.erase(at, report->length);
        --reader.awaitedReports;
        told.column = report->column;
        return true;
    }
    return false;
}

// The kind is asked first: a terminal answers in order, so one that has
// told the cursor's place and not its kind never will, and the kind costs
// no wait of its own.
Told toldByTerminal(Reader& reader, const bool askKind) {
    writeToTerminal(reader.screen->tty, askKind ? "\x1b[>c\x1b[6n" : "\x1b[6n");
    ++reader.awaitedReports;
    if (askKind) {
        ++reader.awaitedKinds;
    }
    Told told;
    const auto deadline = std::chrono::steady_clock::now() + kReportPatience;
    for (;;) {
        std::size_t at = reader.pending.find('\x1b');
        while (at != std::string::npos && !told.column) {
            at = reader.pending.find('\x1b', tookAnswer(reader, at, told) ? at : at + 1);
        }
        if (told.column) {
            reader.awaitedKinds = 0;  // any kind asked for would have come before
            return told;
        }
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            return told;
        }
        const timespec pause = asTimespec(left);
        if (!awaitInput(reader.tty, reader.hold, &pause) || !readMore(reader)) {
            return told;
        }
    }
}

// The line drawn again from the first row of its prompt, wherever the
// terminal now has it: the editor's cursor taken to the line's start
// (Ctrl-A), the screen from the prompt's first row cleared, then the whole
// prompt and the line drawn at the present width, and the cursor taken back
// where it was (Ctrl-F). How many rows up that first row is depends on
// whether the terminal wrapped its rows again at the new width, which the
// column it reports the cursor at tells (see rewrappingFrom); a terminal
// that reports none is taken to keep its rows.
void queueRedraw(Reader& reader) {
    const LineInfoW* const line = reader.library->line(reader.editor);
    const auto cursor = line == nullptr ? 0 : line->cursor - line->buffer;
    const std::wstring_view typed =
        line == nullptr ? std::wstring_view() : std::wstring_view(line->buffer, static_cast<std::size_t>(cursor));
    reader.placeAtResize = placeOf(reader.wholePrompt, typed, reader.promptColumns);
    // The editor's own move to the line's start is made at the old width,
    // on rows that the terminal may have wrapped again: the cursor stays
    // where the terminal left it.
    reader.screen->muted = true;
    reader.queued.assign({L'\x01', kRedraw});
    reader.queued.insert(reader.queued.end(), static_cast<std::size_t>(std::max<std::ptrdiff_t>(cursor, 0)), L'\x06');
}

void redraw(Reader& reader) {
    reader.screen->muted = false;
    const int columns = columnsOf(reader.screen->tty);
    // The kind is asked only where nothing else can tell, and once: xterm
    // and tmux report the same row and column there.
    const bool askKind = reader.rewrapping == Rewrapping::unknown && kindsLookAlike(reader.placeAtResize, columns);
    const Told answers = toldByTerminal(reader, askKind);
    const std::optional<int> reported = answers.column;
    if (askKind && answers.kind) {
        const Rewrapping named = rewrappingOfKind(answers.kind);
        reader.rewrapping = named == Rewrapping::unknown ? Rewrapping::rewraps : named;
    }
    const Rewrapping rewrapping = rewrappingFrom(reader.placeAtResize, columns, reported, reader.rewrapping);
    if (const Rewrapping told = rewrappingToldBy(reader.placeAtResize, columns, reported);
        told != Rewrapping::unknown) {
        reader.rewrapping = told;
    }
    const int above = rowsAboveCursor(reader.placeAtResize, columns, rewrapping);
    std::string clear = "\r";
    if (above > 0) {
        clear += "\x1b[" + std::to_string(above) + "A";
    }
    clear += "\x1b[J";
    writeToTerminal(reader.screen->tty, clear);
    reader.library->resize(reader.editor);
    reader.prompt = reader.wholePrompt;
    reader.promptColumns = columnsOf(reader.screen->tty);
    reader.screen->matched = reader.screen->alreadyShown.size();
    reader.library->wset(reader.editor, EL_REFRESH);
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
    reader.hold = holdSignals(reader.tty, Watch::alsoResize);
    if (reader.editing) {
        setModes(reader.tty, *reader.editing);
    }
    if (stopped || continuedDuringHold()) {
        writeToTerminal(reader.screen->tty, "\r\x1b[J");
        reader.prompt = reader.wholePrompt;
        reader.promptColumns = columnsOf(reader.screen->tty);
        reader.screen->matched = reader.screen->alreadyShown.size();
        reader.library->resize(reader.editor);
        reader.library->wset(reader.editor, EL_REFRESH);
    }
}

// The next key queued for the editor, once what the queue asks for is done.
bool takeQueued(Reader& reader, wchar_t& code) {
    while (!reader.queued.empty()) {
        const wchar_t next = reader.queued.front();
        reader.queued.pop_front();
        if (next != kRedraw) {
            code = next;
            return true;
        }
        redraw(reader);
    }
    return false;
}

// The next key among the bytes read, if they hold a whole one.
bool takeTyped(Reader& reader, wchar_t& code) {
    while (reader.awaitedReports > 0 || reader.awaitedKinds > 0) {
        bool reportIncomplete = false;
        bool kindIncomplete = false;
        const std::optional<CursorReport> late =
            reader.awaitedReports > 0 ? cursorReportAt(reader.pending, reportIncomplete) : std::nullopt;
        const std::optional<TerminalKind> lateKind =
            reader.awaitedKinds > 0 ? terminalKindAt(reader.pending, kindIncomplete) : std::nullopt;
        if (late) {
            reader.pending.erase(0, late->length);
            --reader.awaitedReports;
        } else if (lateKind) {
            reader.pending.erase(0, lateKind->length);
            --reader.awaitedKinds;
        } else if ((reportIncomplete || kindIncomplete) && !reader.burstOver) {
            return false;
        } else {
            break;
        }
    }
    while (const std::optional<Character> c = firstKey(reader.pending, reader.burstOver)) {
        reader.pending.erase(0, c->length);
        reader.burstOver = false;
        if (c->code != L'\0') {
            code = c->code;
            return true;
        }
        writeToTerminal(reader.screen->tty, "\a");  // not taken, and not shown
    }
    return false;
}

// libedit's source of characters: raw bytes from the terminal, each UTF-8
// character as its code, each stray byte as its own code, each editing key
// as the code it is bound to, so that nothing typed is dropped. 1 with a
// character; -1 on a hang-up or an error, which in the editor's modes is
// never the end of input: Ctrl-D is a key.
int readCharacter(EditLine* const editor, wchar_t* const code) {
    Reader& reader = readerOf(editor);
    if (!reader.editing) {
        termios modes{};
        if (tcgetattr(reader.tty, &modes) == 0) {
            reader.editing = modes;
        }
    }
    for (;;) {
        if (takeQueued(reader, *code) || takeTyped(reader, *code)) {
            return 1;
        }
        // The rest of a character or a key's sequence comes with its start, or soon after.
        const bool started = !reader.pending.empty();
        const timespec pause = asTimespec(kBurstPause);
        if (awaitInput(reader.tty, reader.hold, started ? &pause : nullptr)) {
            if (!readMore(reader)) {
                reader.failed = true;
                return -1;
            }
        } else if (anyHeldSignalFired() || continuedDuringHold()) {
            letSignalsThrough(reader);
        } else if (takeResize()) {
            queueRedraw(reader);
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

enum class ReadResult { line, ended, failed };

class LineEditor {
public:
    // The editor reads `tty` and draws on `screen`, where the program's
    // output is: the two may be one terminal opened twice, the first for
    // reading only.
    LineEditor(const Libedit& library, const int tty, const int screen)
        : library_(library),
          screen_{.tty = screen, .alreadyShown = {}, .matched = 0},
          screenFile_(openScreen(screen_)),
          errorFile_(openDiscard()),
          history_(library.historyInit()) {
        reader_.library = &library;
        reader_.tty = tty;
        reader_.screen = &screen_;
        const std::optional<termios> user = keepUserModes(tty);
        if (!user || screenFile_ == nullptr || errorFile_ == nullptr || history_ == nullptr) {
            return;
        }
        reader_.before = *user;
        // Every line drawn at once: libedit flushes what it draws itself.
        editor_ = library_.init("quendravo", stdin, screenFile_, errorFile_, tty, screen, STDERR_FILENO);
        // libedit sets modes of its own choosing as it starts.
        setModes(tty, reader_.before);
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
        bindKeys();
    }

    ~LineEditor() {
        if (editor_ != nullptr) {
            library_.end(editor_);
            setModes(reader_.tty, reader_.before);
        }
        if (history_ != nullptr) {
            library_.historyEnd(history_);
        }
        for (FILE* const file : {screenFile_, errorFile_}) {
            if (file != nullptr) {
                std::fclose(file);
            }
        }
    }

    LineEditor(const LineEditor&) = delete;
    LineEditor& operator=(const LineEditor&) = delete;

    [[nodiscard]] bool ready() const { return editor_ != nullptr; }

    // Reads one edited line, with its line break, into `result`; the prompt
    // is what the screen shows before it since the last line break.
    ReadResult read(const std::string_view prompt, std::string& result) {
        const LocaleInUse inUse(characters_.locale());
        reader_.wholePrompt = widened(prompt);
        reader_.promptColumns = columnsOf(screen_.tty);
        reader_.prompt = lastRow(reader_.wholePrompt, reader_.promptColumns);
        reader_.editing.reset();
        reader_.queued.clear();
        reader_.failed = false;
        screen_.alreadyShown = narrowed(reader_.prompt);
        screen_.matched = 0;
        reader_.hold = holdSignals(reader_.tty, Watch::alsoResize);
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
    // Every code below 256 bound, whatever libedit's Emacs map or the
    // terminal's special characters made of it: the editing keys to their
    // commands, all else to insertion, so that a key the README does not list
    // goes into the line as typed (a Tab drawn as blanks, another control
    // character as libedit draws one, ^G).
    void bindKeys() {
        for (wchar_t code = 1; code <= kLastMappedCode; ++code) {
            const std::array<wchar_t, 2> key{code, L'\0'};
            library_.wset(editor_, EL_BIND, key.data(), commandOf(code), static_cast<const wchar_t*>(nullptr));
        }
    }

    const Libedit& library_;
    Reader reader_;
    ScreenOutput screen_;
    FILE* screenFile_;
    FILE* errorFile_;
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

int runWithLineEditing(const DialogueStreams& streams, const StandardDialogue dialogue) {
    if (isatty(STDIN_FILENO) != 1 || isatty(STDOUT_FILENO) != 1) {
        return dialogue(streams);
    }
    const Libedit* const library = libedit();
    if (library == nullptr) {
        return dialogue(streams);
    }
    LineEditor editor(*library, STDIN_FILENO, STDOUT_FILENO);
    if (!editor.ready()) {
        return dialogue(streams);
    }
    PromptTracking output(*streams.out.rdbuf());
    EditedLines input(editor, output);
    std::ostream out(&output);
    std::istream in(&input);
    return dialogue(DialogueStreams{
        .in = in, .out = out, .err = streams.err, .inputSourceFailed = [&input] { return input.failed(); }});
}

}  // namespace quendravo
