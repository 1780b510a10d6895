// The final key wait of the Windows build, on real console input records:
// the test writes key events into its own console's input buffer and runs
// the real waitForKey on them, then the real program in the same console.
//
// It always runs in a console of its own, made for it: the test relaunches
// itself with CREATE_NO_WINDOW and reports the relaunched run's result.
// Started with no terminal, as in CI, Wine marks a process as having a
// console, yet AllocConsole is refused and CONIN$ may open with
// GetConsoleMode failing, so that the wait returns at once and a test would
// pass for nothing. A relaunched process gets a real windowless console
// whatever its standard streams are (files, pipes, the null device, a
// terminal), the same one on every run; each case also checks that the
// console answers GetConsoleMode and that the wait is still on until the key
// is written, so that it can never pass without having waited.

#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <iterator>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "console/key_wait.hpp"
#include "key_wait_test_names.hpp"

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kPatience = std::chrono::seconds(10);
constexpr auto kStillWaiting = std::chrono::milliseconds(150);
constexpr char kRelaunched[] = "--in-a-console-of-its-own";
constexpr char kHint[] = "Premere un tasto per terminare.";

using Records = std::vector<INPUT_RECORD>;

INPUT_RECORD keyEvent(const bool down, const WORD key, const wchar_t character = 0, const DWORD state = 0) {
    INPUT_RECORD record{};
    record.EventType = KEY_EVENT;
    record.Event.KeyEvent.bKeyDown = down ? TRUE : FALSE;
    record.Event.KeyEvent.wRepeatCount = 1;
    record.Event.KeyEvent.wVirtualKeyCode = key;
    record.Event.KeyEvent.uChar.UnicodeChar = character;
    record.Event.KeyEvent.dwControlKeyState = state;
    return record;
}

Records press(const WORD key, const wchar_t character = 0, const DWORD state = 0) {
    return {keyEvent(true, key, character, state), keyEvent(false, key, character, state)};
}

Records operator+(Records first, const Records& then) {
    first.insert(first.end(), then.begin(), then.end());
    return first;
}

// Typed as a paste arrives: one press for each character, all at once.
Records pasted(const std::wstring& text) {
    Records records;
    for (const wchar_t character : text) {
        records = records + press(character == L'\r' ? VK_RETURN : 0, character);
    }
    return records;
}

// The console's input buffer, and standard output made the console's screen
// buffer for as long as a case runs: the wait is for a console user.
class ConsoleInput {
public:
    ConsoleInput()
        : input_(CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                             OPEN_EXISTING, 0, nullptr)),
          screen_(CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, 0, nullptr)),
          previousOutput_(GetStdHandle(STD_OUTPUT_HANDLE)) {
        SetStdHandle(STD_OUTPUT_HANDLE, screen_);
    }

    ConsoleInput(const ConsoleInput&) = delete;
    ConsoleInput& operator=(const ConsoleInput&) = delete;

    ~ConsoleInput() {
        SetStdHandle(STD_OUTPUT_HANDLE, previousOutput_);
        for (const HANDLE handle : {input_, screen_}) {
            if (handle != INVALID_HANDLE_VALUE) {
                CloseHandle(handle);
            }
        }
    }

    bool isRealConsole() const {
        DWORD mode = 0;
        return GetConsoleMode(input_, &mode) != FALSE && GetConsoleMode(screen_, &mode) != FALSE &&
               FlushConsoleInputBuffer(input_) != FALSE;
    }

    void write(const Records& records) const {
        DWORD written = 0;
        ASSERT_NE(WriteConsoleInputW(input_, records.data(), static_cast<DWORD>(records.size()), &written), FALSE);
        ASSERT_EQ(written, records.size());
    }

    DWORD pending() const {
        DWORD count = 0;
        GetNumberOfConsoleInputEvents(input_, &count);
        return count;
    }

    void clearScreen() const {
        CONSOLE_SCREEN_BUFFER_INFO screen{};
        DWORD written = 0;
        GetConsoleScreenBufferInfo(screen_, &screen);
        FillConsoleOutputCharacterW(screen_, L' ', static_cast<DWORD>(screen.dwSize.X * screen.dwSize.Y), COORD{0, 0},
                                    &written);
    }

    // The whole screen buffer, row after row.
    std::wstring shown() const {
        CONSOLE_SCREEN_BUFFER_INFO screen{};
        GetConsoleScreenBufferInfo(screen_, &screen);
        std::wstring text(static_cast<std::size_t>(screen.dwSize.X * screen.dwSize.Y), L' ');
        DWORD read = 0;
        ReadConsoleOutputCharacterW(screen_, text.data(), static_cast<DWORD>(text.size()), COORD{0, 0}, &read);
        return text;
    }

    COORD cursor() const {
        CONSOLE_SCREEN_BUFFER_INFO screen{};
        GetConsoleScreenBufferInfo(screen_, &screen);
        return screen.dwCursorPosition;
    }

    std::wstring row(const SHORT y) const {
        CONSOLE_SCREEN_BUFFER_INFO screen{};
        GetConsoleScreenBufferInfo(screen_, &screen);
        std::wstring text(static_cast<std::size_t>(screen.dwSize.X), L' ');
        DWORD read = 0;
        ReadConsoleOutputCharacterW(screen_, text.data(), static_cast<DWORD>(text.size()), COORD{0, y}, &read);
        return text;
    }

    bool awaitOnScreen(const std::wstring& text) const {
        const auto deadline = Clock::now() + kPatience;
        while (Clock::now() < deadline) {
            if (shown().find(text) != std::wstring::npos) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

private:
    HANDLE input_;
    HANDLE screen_;
    HANDLE previousOutput_;
};

// The real waitForKey, running while the test writes what the user types.
class Wait {
public:
    Wait()
        : thread_([this] {
              quendravo::waitForKey(kHint);
              ended_ = true;
          }) {}

    Wait(const Wait&) = delete;
    Wait& operator=(const Wait&) = delete;

    ~Wait() {
        if (!awaitEnd()) {
            // A wait that never ends would hold the test for ever.
            std::fputs("the key wait did not end\n", stderr);
            std::fflush(stderr);
            ExitProcess(2);
        }
        thread_.join();
    }

    bool ended() const { return ended_; }

    bool awaitEnd() const {
        const auto deadline = Clock::now() + kPatience;
        while (!ended_ && Clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return ended_;
    }

private:
    std::atomic<bool> ended_{false};
    std::thread thread_;
};

// Keys that do not end the wait alone: modifiers, locks and the Win keys
// pressed and released, a release without its press, and other events.
Records notAKey() {
    INPUT_RECORD focus{};
    focus.EventType = FOCUS_EVENT;
    focus.Event.FocusEvent.bSetFocus = TRUE;
    return press(VK_SHIFT, 0, SHIFT_PRESSED) + press(VK_CONTROL, 0, LEFT_CTRL_PRESSED) +
           press(VK_MENU, 0, LEFT_ALT_PRESSED) + press(VK_CAPITAL, 0, CAPSLOCK_ON) + press(VK_LWIN) + press(VK_RWIN) +
           Records{keyEvent(false, 'Q', L'q'), keyEvent(false, VK_RETURN, L'\r'), focus};
}

struct KeyCase {
    const char* name;
    Records records;  // written at once, as the console receives them
};

const DWORD kAltGr = LEFT_CTRL_PRESSED | RIGHT_ALT_PRESSED;

const KeyCase kKeys[] = {
    {"letter", press('X', L'x')},
    {"enter", press(VK_RETURN, L'\r')},
    {"escape", press(VK_ESCAPE, L'\x1b')},
    {"arrow, enhanced", press(VK_UP, 0, ENHANCED_KEY)},
    {"arrow, as Wine reports it", press(VK_UP)},
    {"ctrl arrow", Records{keyEvent(true, VK_CONTROL, 0, LEFT_CTRL_PRESSED)} +
                       press(VK_RIGHT, 0, LEFT_CTRL_PRESSED | ENHANCED_KEY) + Records{keyEvent(false, VK_CONTROL)}},
    {"function key", press(VK_F1)},
    {"function key, enhanced", press(VK_F12, 0, ENHANCED_KEY)},
    {"character with AltGr", Records{keyEvent(true, VK_CONTROL, 0, kAltGr), keyEvent(true, VK_MENU, 0, kAltGr)} +
                                 press('E', L'\u20ac', kAltGr) +
                                 Records{keyEvent(false, VK_MENU), keyEvent(false, VK_CONTROL)}},
    {"character without a key code", press(0, L'\u00e8')},
    {"paste", pasted(L"echo pwned\r")},
};

void PrintTo(const KeyCase& key, std::ostream* out) { *out << key.name; }

class ConsoleKeyWaitForAKey : public testing::TestWithParam<KeyCase> {};

TEST_P(ConsoleKeyWaitForAKey, OnlyAKeyEndsTheWaitAndItsWholeBurstIsRead) {
    const KeyCase& key = GetParam();
    const ConsoleInput console;
    ASSERT_TRUE(console.isRealConsole());
    Wait wait;
    console.write(notAKey());
    std::this_thread::sleep_for(kStillWaiting);
    ASSERT_FALSE(wait.ended()) << "the wait ended before any key";
    EXPECT_EQ(console.pending(), 0U) << "records left before the key";

    console.write(key.records);
    ASSERT_TRUE(wait.awaitEnd());
    EXPECT_EQ(console.pending(), 0U) << "records of the key's burst left";
}

INSTANTIATE_TEST_SUITE_P(Keys, ConsoleKeyWaitForAKey, testing::ValuesIn(kKeys), rowName<KeyCase>);

TEST(ConsoleKeyWait, AKeyAfterTheBurstIsLeftForTheNextProgram) {
    const ConsoleInput console;
    ASSERT_TRUE(console.isRealConsole());
    {
        Wait wait;
        std::this_thread::sleep_for(kStillWaiting);
        ASSERT_FALSE(wait.ended());
        console.write(press(VK_DOWN, 0, ENHANCED_KEY));
        ASSERT_TRUE(wait.awaitEnd());
    }
    console.write(press('Q', L'q'));
    EXPECT_EQ(console.pending(), 2U);
}

// Nobody sees the farewell there, and a script must not hang on a key.
TEST(ConsoleKeyWait, NoWaitWhenStandardOutputIsNotTheConsole) {
    const ConsoleInput console;
    ASSERT_TRUE(console.isRealConsole());
    const HANDLE file = CreateFileW(L"NUL", GENERIC_WRITE, FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    SetStdHandle(STD_OUTPUT_HANDLE, file);
    console.write(press('X', L'x'));
    quendravo::waitForKey(kHint);
    EXPECT_EQ(console.pending(), 2U) << "the key was read";
    CloseHandle(file);
}

// The real program, sharing this process's console as a program started
// from a console prompt does, with its answers from a file.
class ProgramInThisConsole {
public:
    ProgramInThisConsole() {
        SECURITY_ATTRIBUTES inherited{};
        inherited.nLength = sizeof inherited;
        inherited.bInheritHandle = TRUE;
        answers_ = CreateFileW(windowsPath(QUENDRAVO_TRANSCRIPTS_DIR "/unit_bar.in").c_str(), GENERIC_READ,
                               FILE_SHARE_READ, &inherited, OPEN_EXISTING, 0, nullptr);
        screen_ = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherited,
                              OPEN_EXISTING, 0, nullptr);
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdInput = answers_;
        startup.hStdOutput = screen_;
        startup.hStdError = screen_;
        std::wstring command = windowsPath(QUENDRAVO_PROGRAM);
        if (answers_ == INVALID_HANDLE_VALUE || screen_ == INVALID_HANDLE_VALUE ||
            CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process_) ==
                FALSE) {
            process_.hProcess = nullptr;
        }
    }

    ProgramInThisConsole(const ProgramInThisConsole&) = delete;
    ProgramInThisConsole& operator=(const ProgramInThisConsole&) = delete;

    ~ProgramInThisConsole() {
        if (process_.hProcess != nullptr) {
            TerminateProcess(process_.hProcess, 1);
            WaitForSingleObject(process_.hProcess, INFINITE);
            CloseHandle(process_.hProcess);
            CloseHandle(process_.hThread);
        }
        for (const HANDLE handle : {answers_, screen_}) {
            if (handle != INVALID_HANDLE_VALUE) {
                CloseHandle(handle);
            }
        }
    }

    bool started() const { return process_.hProcess != nullptr; }

    bool stillRunning() const { return WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT; }

    // The exit status, or -1 if the program did not end in time.
    long awaitExit() const {
        DWORD status = 0;
        const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(kPatience).count();
        if (WaitForSingleObject(process_.hProcess, static_cast<DWORD>(millis)) != WAIT_OBJECT_0 ||
            GetExitCodeProcess(process_.hProcess, &status) == FALSE) {
            return -1;
        }
        return static_cast<long>(status);
    }

private:
    // Built on Linux and run under Wine, whose drive Z: is the root.
    static std::wstring windowsPath(const char* unixPath) {
        std::wstring path = L"Z:";
        for (const char* at = unixPath; *at != '\0'; ++at) {
            path += *at == '/' ? L'\\' : static_cast<wchar_t>(*at);
        }
        return path;
    }

    HANDLE answers_ = INVALID_HANDLE_VALUE;
    HANDLE screen_ = INVALID_HANDLE_VALUE;
    PROCESS_INFORMATION process_{};
};

TEST(ConsoleKeyWait, TheProgramWaitsAtTheFarewellForOneKey) {
    const ConsoleInput console;
    ASSERT_TRUE(console.isRealConsole());
    console.clearScreen();
    const ProgramInThisConsole program;
    ASSERT_TRUE(program.started());
    const std::wstring farewell = L"XOLMERITH RINGRAZIA PER LA CORTESE ATTENZIONE!!!";
    ASSERT_TRUE(console.awaitOnScreen(L"Premere un tasto per terminare."));
    std::this_thread::sleep_for(kStillWaiting);
    ASSERT_TRUE(program.stillRunning()) << "the farewell did not wait for a key";
    const COORD atHint = console.cursor();
    EXPECT_EQ(console.row(atHint.Y).find(L"Premere un tasto per terminare."), 0U)
        << "the hint not on a line of its own";
    EXPECT_EQ(console.row(static_cast<SHORT>(atHint.Y - 1)).find(farewell), 0U) << "the hint not below the farewell";
    console.write(press(VK_UP, 0, ENHANCED_KEY));
    EXPECT_EQ(program.awaitExit(), 0);
    EXPECT_EQ(console.pending(), 0U);
    // Erased, the cursor at the start of its empty line, the farewell kept.
    EXPECT_EQ(console.shown().find(L"Premere"), std::wstring::npos);
    EXPECT_EQ(console.cursor().X, 0);
    EXPECT_EQ(console.cursor().Y, atHint.Y);
    EXPECT_EQ(console.row(atHint.Y), std::wstring(console.row(atHint.Y).size(), L' '));
    EXPECT_NE(console.shown().find(farewell), std::wstring::npos);
}

HANDLE inheritable(const DWORD standard) {
    const HANDLE handle = GetStdHandle(standard);
    HANDLE copy = nullptr;
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE ||
        DuplicateHandle(GetCurrentProcess(), handle, GetCurrentProcess(), &copy, 0, TRUE, DUPLICATE_SAME_ACCESS) ==
            FALSE) {
        return nullptr;
    }
    return copy;
}

// The same test, with the same arguments, in a console of its own; its
// output goes where this process's goes.
int runInAConsoleOfItsOwn() {
    std::wstring command = GetCommandLineW();
    command += L" ";
    command.append(std::begin(kRelaunched), std::end(kRelaunched) - 1);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = inheritable(STD_INPUT_HANDLE);
    startup.hStdOutput = inheritable(STD_OUTPUT_HANDLE);
    startup.hStdError = inheritable(STD_ERROR_HANDLE);
    PROCESS_INFORMATION process{};
    if (CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr, nullptr, &startup,
                       &process) == FALSE) {
        std::fprintf(stderr, "could not relaunch the test: error %lu\n", GetLastError());
        return 1;
    }
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD status = 1;
    GetExitCodeProcess(process.hProcess, &status);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return static_cast<int>(status);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || std::string(argv[argc - 1]) != kRelaunched) {
        return runInAConsoleOfItsOwn();
    }
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
