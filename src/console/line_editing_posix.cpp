#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <cstddef>
#include <istream>
#include <ostream>
#include <streambuf>
#include <string>
#include <string_view>
#include <vector>

#include "console/key_burst.hpp"
#include "console/line_editing.hpp"
#include "console/terminal_posix.hpp"

namespace quendravo {

namespace {

// Off while a line is edited: the editor echoes and edits itself, and reads
// every byte as it comes, Ctrl-V included. ISIG stays on, so that Ctrl-C and
// Ctrl-Z still raise their signals, which are held as the key wait holds them.
constexpr tcflag_t kEditModeFlags = ICANON | ECHO | IEXTEN;
constexpr std::size_t kReadSize = 4096;
constexpr int kColumnsWithoutSize = 80;

constexpr char kEscape = '\x1b';
constexpr char kDelete = '\x7f';
constexpr char kControlMask = '\x1f';
constexpr char kControlShown = '\x40';  // ^A for byte 0x01, as the terminal's own echo shows it

// UTF-8: the bytes that follow a character's first, and the first bytes of
// the well-formed sequences of two, three and four bytes.
constexpr unsigned kContinuationMask = 0xC0U;
constexpr unsigned kContinuationBits = 0x80U;
constexpr unsigned char kFirstLeadOfTwo = 0xC2U;
constexpr unsigned char kFirstLeadOfThree = 0xE0U;
constexpr unsigned char kFirstLeadOfFour = 0xF0U;
constexpr unsigned char kLastLead = 0xF4U;
constexpr unsigned char kFirstPrintable = 0x20U;
// The bytes that end a control sequence after ESC [.
constexpr unsigned char kFirstFinal = 0x40U;
constexpr unsigned char kLastFinal = 0x7EU;

constexpr char control(const char letter) { return static_cast<char>(letter & kControlMask); }

bool isControl(const char c) { return static_cast<unsigned char>(c) < kFirstPrintable || c == kDelete; }

bool isContinuation(const char c) { return (static_cast<unsigned char>(c) & kContinuationMask) == kContinuationBits; }

// How many bytes a sequence with this first byte has; one for any byte that
// starts none.
std::size_t leadLength(const unsigned char lead) {
    if (lead < kFirstLeadOfTwo || lead > kLastLead) {
        return 1;
    }
    if (lead < kFirstLeadOfThree) {
        return 2;
    }
    return lead < kFirstLeadOfFour ? 3 : 4;
}

// The length of the UTF-8 character starting at `at`: that of a well-formed
// sequence, otherwise one byte, which then counts as a character of its own.
std::size_t characterLength(const std::string_view text, const std::size_t at) {
    const std::size_t length = leadLength(static_cast<unsigned char>(text[at]));
    if (at + length > text.size()) {
        return 1;
    }
    for (std::size_t i = 1; i < length; ++i) {
        if (!isContinuation(text[at + i])) {
            return 1;
        }
    }
    return length;
}

// Whether the bytes from `at` start a character of several bytes whose
// last ones have not come yet.
bool cutShort(const std::string_view bytes, const std::size_t at) {
    if (at + leadLength(static_cast<unsigned char>(bytes[at])) <= bytes.size()) {
        return false;
    }
    for (std::size_t i = at + 1; i < bytes.size(); ++i) {
        if (!isContinuation(bytes[i])) {
            return false;
        }
    }
    return true;
}

// Columns a character takes: control bytes as ^X, everything else one.
std::size_t columnsOf(const std::string_view character) { return isControl(character.front()) ? 2 : 1; }

std::size_t columnsOfText(const std::string_view text) {
    std::size_t columns = 0;
    for (std::size_t at = 0; at < text.size(); at += characterLength(text, at)) {
        columns += columnsOf(text.substr(at, characterLength(text, at)));
    }
    return columns;
}

// The text as the screen shows it.
std::string shown(const std::string_view text) {
    std::string screen;
    for (const char c : text) {
        if (isControl(c)) {
            screen += '^';
            screen += c == kDelete ? '?' : static_cast<char>(c | kControlShown);
        } else {
            screen += c;
        }
    }
    return screen;
}

int terminalColumns(const int tty) {
    winsize size{};
    if (ioctl(tty, TIOCGWINSZ, &size) != 0 || size.ws_col == 0) {
        return kColumnsWithoutSize;
    }
    return size.ws_col;
}

std::string cursorMoves(const char direction, const std::size_t count) {
    return count == 0 ? std::string() : "\x1b[" + std::to_string(count) + direction;
}

enum class Key {
    none,
    insert,
    accept,
    endOfInput,
    left,
    right,
    home,
    end,
    backspace,
    deleteForward,
    killToEnd,
    killToStart,
    killWord,
    previous,
    next,
    redraw
};

// The key an escape sequence stands for; none for any sequence not known.
// The common terminals' sequences, whatever TERM says: CSI and SS3 arrows,
// Home and End as xterm, rxvt and the Linux console send them.
Key sequenceKey(const std::string_view sequence) {
    const char final = sequence.back();
    if (sequence.size() >= 3 && (sequence[1] == '[' || sequence[1] == 'O')) {
        const std::string_view parameters = sequence.substr(2, sequence.size() - 3);
        if (final == '~') {
            const std::string_view number = parameters.substr(0, parameters.find(';'));
            if (number == "1" || number == "7") {
                return Key::home;
            }
            if (number == "4" || number == "8") {
                return Key::end;
            }
            return number == "3" ? Key::deleteForward : Key::none;
        }
        switch (final) {
            case 'A':
                return Key::previous;
            case 'B':
                return Key::next;
            case 'C':
                return Key::right;
            case 'D':
                return Key::left;
            case 'H':
                return Key::home;
            case 'F':
                return Key::end;
            default:
                return Key::none;
        }
    }
    return Key::none;
}

// How long an escape sequence may be: longer ones are no keys of ours.
constexpr std::size_t kLongestSequence = 32;

// Where the sequence that starts at `at` ends, or npos while it is not
// complete yet; a lone escape followed by anything else is a sequence of
// one byte.
std::size_t sequenceEnd(const std::string_view bytes, const std::size_t at) {
    if (at + 1 >= bytes.size()) {
        return std::string_view::npos;
    }
    const char introducer = bytes[at + 1];
    if (introducer == 'O') {
        return at + 2 < bytes.size() ? at + 3 : std::string_view::npos;
    }
    if (introducer != '[') {
        return at + 1;
    }
    for (std::size_t i = at + 2; i < bytes.size() && i < at + kLongestSequence; ++i) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        if (c >= kFirstFinal && c <= kLastFinal) {
            return i + 1;
        }
    }
    return bytes.size() >= at + kLongestSequence ? at + kLongestSequence : std::string_view::npos;
}

Key controlKey(const char c, const termios& modes) {
    if (c == '\n' || c == '\r') {
        return Key::accept;
    }
    if (c == static_cast<char>(modes.c_cc[VERASE]) || c == kDelete || c == control('H')) {
        return Key::backspace;
    }
    if (c == static_cast<char>(modes.c_cc[VKILL]) || c == control('U')) {
        return Key::killToStart;
    }
    if (c == static_cast<char>(modes.c_cc[VWERASE]) || c == control('W')) {
        return Key::killWord;
    }
    switch (c) {
        case control('A'):
            return Key::home;
        case control('E'):
            return Key::end;
        case control('B'):
            return Key::left;
        case control('F'):
            return Key::right;
        case control('D'):
            return Key::endOfInput;
        case control('K'):
            return Key::killToEnd;
        case control('P'):
            return Key::previous;
        case control('N'):
            return Key::next;
        case control('L'):
            return Key::redraw;
        default:
            return Key::insert;
    }
}

// The line as it is being edited, and where it stands on the screen: the
// prompt's last line, then the line itself, wrapped at the terminal's width.
struct EditedLine {
    std::string_view prompt;
    std::string text;
    std::size_t cursor = 0;       // a byte offset, always at a character's start
    std::size_t shownCursor = 0;  // the screen cursor, in columns from the prompt's start
    std::size_t columns = kColumnsWithoutSize;
};

std::size_t promptColumns(const EditedLine& line) { return columnsOfText(line.prompt); }

std::size_t cursorColumns(const EditedLine& line) {
    return promptColumns(line) + columnsOfText(std::string_view(line.text).substr(0, line.cursor));
}

// From the screen cursor to the given place, both in columns from the
// prompt's start, by rows and then from the row's start.
std::string moveBetween(const EditedLine& line, const std::size_t from, const std::size_t to) {
    if (from == to) {
        return {};
    }
    const std::size_t fromRow = from / line.columns;
    const std::size_t toRow = to / line.columns;
    std::string moves = fromRow > toRow ? cursorMoves('A', fromRow - toRow) : cursorMoves('B', toRow - fromRow);
    moves += '\r';
    moves += cursorMoves('C', to % line.columns);
    return moves;
}

// The line written out with the cursor at its end, then put back where it
// belongs.
std::string drawnLine(EditedLine& line) {
    std::string screen = shown(line.text);
    const std::size_t end = promptColumns(line) + columnsOfText(line.text);
    if (end % line.columns == 0 && !line.text.empty()) {
        // A full last row leaves the cursor on it until the next character:
        // it is taken to the next row now, so that every place counts alike.
        screen += "\r\n";
    }
    screen += moveBetween(line, end, cursorColumns(line));
    line.shownCursor = cursorColumns(line);
    return screen;
}

// Writes the line again from the prompt's end and clears what was beyond it.
std::string redrawnFromPrompt(EditedLine& line) {
    std::string screen = moveBetween(line, line.shownCursor, promptColumns(line));
    screen += "\x1b[J";
    return screen + drawnLine(line);
}

// The prompt and the line written afresh from where the cursor stands, as
// after a stop, when the shell has written on the screen meanwhile.
std::string redrawnWhole(EditedLine& line) {
    std::string screen = "\r\x1b[J";
    screen += line.prompt;
    return screen + drawnLine(line);
}

// The prompt and the line written again in their place, on Ctrl-L.
std::string redrawnInPlace(EditedLine& line) {
    const std::string toPromptStart = moveBetween(line, line.shownCursor, 0);
    return toPromptStart + redrawnWhole(line);
}

std::size_t previousCharacter(const std::string_view text, const std::size_t cursor) {
    std::size_t at = 0;
    std::size_t before = 0;
    while (at < cursor) {
        before = at;
        at += characterLength(text, at);
    }
    return before;
}

std::size_t wordStartBefore(const std::string_view text, std::size_t cursor) {
    while (cursor > 0 && (text[cursor - 1] == ' ' || text[cursor - 1] == '\t')) {
        --cursor;
    }
    while (cursor > 0 && text[cursor - 1] != ' ' && text[cursor - 1] != '\t') {
        --cursor;
    }
    return cursor;
}

// This run's lines, for Up and Down; kept in memory only.
struct History {
    std::vector<std::string> lines;
    std::size_t shown = 0;  // which line Up and Down have reached; lines.size(): the new one
    std::string newLine;    // the line being typed, kept while an earlier one is shown
};

void showFromHistory(EditedLine& line, History& history, const std::size_t which) {
    if (history.shown == history.lines.size()) {
        history.newLine = line.text;
    }
    history.shown = which;
    line.text = which == history.lines.size() ? history.newLine : history.lines[which];
    line.cursor = line.text.size();
}

enum class Outcome { editing, accepted, ended };

// Applies one key; what it writes goes to `screen`.
Outcome apply(const Key key, const std::string_view typed, EditedLine& line, History& history, std::string& screen) {
    switch (key) {
        case Key::none:
            break;
        case Key::insert: {
            const bool atEnd = line.cursor == line.text.size();
            line.text.insert(line.cursor, typed);
            line.cursor += typed.size();
            const std::size_t end = cursorColumns(line);
            if (atEnd && end % line.columns != 0) {
                screen += shown(typed);
                line.shownCursor = end;
                return Outcome::editing;
            }
            break;
        }
        case Key::accept:
            if (line.cursor != line.text.size()) {
                line.cursor = line.text.size();
                screen += redrawnFromPrompt(line);
            }
            screen += '\n';
            return Outcome::accepted;
        case Key::endOfInput:
            if (line.text.empty()) {
                return Outcome::ended;
            }
            [[fallthrough]];
        case Key::deleteForward:
            if (line.cursor < line.text.size()) {
                line.text.erase(line.cursor, characterLength(line.text, line.cursor));
            }
            break;
        case Key::left:
            line.cursor = previousCharacter(line.text, line.cursor);
            break;
        case Key::right:
            if (line.cursor < line.text.size()) {
                line.cursor += characterLength(line.text, line.cursor);
            }
            break;
        case Key::home:
            line.cursor = 0;
            break;
        case Key::end:
            line.cursor = line.text.size();
            break;
        case Key::backspace:
            if (line.cursor > 0) {
                const std::size_t start = previousCharacter(line.text, line.cursor);
                line.text.erase(start, line.cursor - start);
                line.cursor = start;
            }
            break;
        case Key::killToEnd:
            line.text.erase(line.cursor);
            break;
        case Key::killToStart:
            line.text.erase(0, line.cursor);
            line.cursor = 0;
            break;
        case Key::killWord: {
            const std::size_t start = wordStartBefore(line.text, line.cursor);
            line.text.erase(start, line.cursor - start);
            line.cursor = start;
            break;
        }
        case Key::previous:
            if (history.shown > 0) {
                showFromHistory(line, history, history.shown - 1);
            }
            break;
        case Key::next:
            if (history.shown < history.lines.size()) {
                showFromHistory(line, history, history.shown + 1);
            }
            break;
        case Key::redraw:
            screen += redrawnInPlace(line);
            return Outcome::editing;
    }
    screen += redrawnFromPrompt(line);
    return Outcome::editing;
}

// Bytes read and not yet taken as keys, such as the start of a sequence.
struct PendingInput {
    std::string bytes;
};

enum class ReadResult { line, ended, failed, interrupted };

// One read, as much as the terminal holds; false at a hang-up or an error,
// which in the editor's modes is never the end of input: Ctrl-D is a key.
bool readMore(const int tty, PendingInput& pending) {
    std::array<char, kReadSize> buffer{};
    for (;;) {
        const ssize_t count = read(tty, buffer.data(), buffer.size());
        if (count > 0) {
            pending.bytes.append(buffer.data(), static_cast<std::size_t>(count));
            return true;
        }
        if (count < 0 && (errno == EINTR || errno == EAGAIN)) {
            continue;
        }
        return false;
    }
}

timespec asTimespec(const std::chrono::milliseconds span) {
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(span);
    return timespec{.tv_sec = static_cast<time_t>(seconds.count()),
                    .tv_nsec = static_cast<long>(std::chrono::nanoseconds(span - seconds).count())};
}

class LineEditor {
public:
    explicit LineEditor(const int tty) : tty_(tty) {}

    // Reads one edited line, with its line break, into `line`; the prompt is
    // what the screen shows before it on its row.
    ReadResult read(const std::string_view prompt, std::string& result) {
        EditedLine line{.prompt = prompt, .text = {}, .cursor = 0, .shownCursor = 0, .columns = 0};
        line.shownCursor = promptColumns(line);
        history_.shown = history_.lines.size();
        bool redraw = false;
        for (;;) {
            const ReadResult outcome = readOnce(line, redraw);
            if (outcome != ReadResult::interrupted) {
                if (outcome == ReadResult::line) {
                    if (!line.text.empty()) {
                        history_.lines.push_back(line.text);
                    }
                    result = line.text + '\n';
                }
                return outcome;
            }
            redraw = true;  // stopped and continued: the same line again, drawn afresh
        }
    }

private:
    // One stretch in the editor's modes, from the modes as found to the same
    // modes restored, after which a signal that came meanwhile takes its
    // course.
    ReadResult readOnce(EditedLine& line, const bool redraw) {
        termios saved{};
        if (tcgetattr(tty_, &saved) != 0) {
            return ReadResult::failed;
        }
        const SignalHold hold = holdSignals();
        ReadResult result = ReadResult::failed;
        termios editMode = saved;
        editMode.c_lflag &= ~kEditModeFlags;
        editMode.c_cc[VMIN] = 1;
        editMode.c_cc[VTIME] = 0;
        if (setModes(tty_, editMode)) {
            line.columns = static_cast<std::size_t>(terminalColumns(tty_));
            if (redraw) {
                writeToTerminal(tty_, redrawnWhole(line));
            }
            result = editUntilDone(line, hold, saved);
            setModes(tty_, continuedDuringHold() ? modesAfterContinue(tty_, saved, kEditModeFlags) : saved);
        }
        const bool stopped = fired(SIGTSTP) || continuedDuringHold();
        releaseSignals(hold);
        if (result == ReadResult::interrupted && !stopped) {
            return ReadResult::failed;  // a signal that ends the program did not
        }
        return result;
    }

    ReadResult editUntilDone(EditedLine& line, const SignalHold& hold, const termios& modes) {
        for (;;) {
            std::string screen;
            const Outcome outcome = takeKeys(line, modes, screen, false);
            writeToTerminal(tty_, screen);
            if (outcome != Outcome::editing) {
                return outcome == Outcome::accepted ? ReadResult::line : ReadResult::ended;
            }
            // The rest of a sequence comes with its start, or soon after.
            const bool sequenceStarted = !pending_.bytes.empty();
            const timespec pause = asTimespec(kBurstPause);
            if (awaitInput(tty_, hold, sequenceStarted ? &pause : nullptr)) {
                if (!readMore(tty_, pending_)) {
                    return ReadResult::failed;
                }
            } else if (anyHeldSignalFired() || continuedDuringHold()) {
                return ReadResult::interrupted;
            } else if (!sequenceStarted) {
                return ReadResult::failed;
            } else if (const Outcome last = takeCutShort(line, modes); last != Outcome::editing) {
                return last == Outcome::accepted ? ReadResult::line : ReadResult::ended;
            }
        }
    }

    // Nothing followed the pending bytes: an escape alone is no key of ours,
    // and the bytes of a character cut short are kept as they are.
    Outcome takeCutShort(EditedLine& line, const termios& modes) {
        if (pending_.bytes.front() == kEscape) {
            pending_.bytes.erase(0, 1);
        }
        std::string screen;
        const Outcome outcome = takeKeys(line, modes, screen, true);
        writeToTerminal(tty_, screen);
        return outcome;
    }

    // Takes every whole key from the pending bytes; with `takeCutShort`, the
    // bytes of a character not yet whole too, each on its own.
    Outcome takeKeys(EditedLine& line, const termios& modes, std::string& screen, const bool takeCutShort) {
        std::size_t at = 0;
        Outcome outcome = Outcome::editing;
        const std::string_view bytes = pending_.bytes;
        while (at < bytes.size() && outcome == Outcome::editing) {
            std::size_t end = at + 1;
            Key key = Key::insert;
            if (bytes[at] == kEscape) {
                end = sequenceEnd(bytes, at);
                if (end == std::string_view::npos) {
                    break;
                }
                key = sequenceKey(bytes.substr(at, end - at));
            } else if (isControl(bytes[at])) {
                key = controlKey(bytes[at], modes);
            } else {
                // A character whose bytes come in two reads is inserted whole.
                if (!takeCutShort && cutShort(bytes, at)) {
                    break;
                }
                end = at + characterLength(bytes, at);
            }
            outcome = apply(key, bytes.substr(at, end - at), line, history_, screen);
            at = end;
        }
        pending_.bytes.erase(0, at);
        return outcome;
    }

    int tty_;
    History history_;
    PendingInput pending_;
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
    EditedLines(const int tty, const PromptTracking& output) : editor_(tty), output_(output) {}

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
    LineEditor editor_;
    const PromptTracking& output_;
    bool failed_ = false;
    std::string line_;
};

}  // namespace

int runWithLineEditing(const StandardStreams& streams, const StandardDialogue dialogue) {
    if (isatty(STDIN_FILENO) != 1 || isatty(STDOUT_FILENO) != 1) {
        return dialogue(streams);
    }
    PromptTracking output(*streams.out.rdbuf());
    EditedLines input(STDIN_FILENO, output);
    std::ostream out(&output);
    std::istream in(&input);
    return dialogue(StandardStreams{
        .in = in, .out = out, .err = streams.err, .inputSourceFailed = [&input] { return input.failed(); }});
}

}  // namespace quendravo
