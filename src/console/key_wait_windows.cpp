#include <windows.h>

#include <array>
#include <cstddef>
#include <string_view>

#include "console/key_burst.hpp"
#include "console/key_wait.hpp"

namespace quendravo {

namespace {

constexpr std::size_t kRecordsPerRead = 256;

// The screen that shows the hint, for the handler that erases it when the
// console ends the program (Ctrl-C, Ctrl-Break, the window closed): the
// handler runs on a thread of its own and is told nothing else.
HANDLE hintScreen = INVALID_HANDLE_VALUE;

// Keys that change what other keys mean but do not count as a key press.
bool isModifierOrLock(const WORD key) {
    switch (key) {
        case VK_SHIFT:
        case VK_LSHIFT:
        case VK_RSHIFT:
        case VK_CONTROL:
        case VK_LCONTROL:
        case VK_RCONTROL:
        case VK_MENU:
        case VK_LMENU:
        case VK_RMENU:
        case VK_LWIN:
        case VK_RWIN:
        case VK_CAPITAL:
        case VK_NUMLOCK:
        case VK_SCROLL:
            return true;
        default:
            return false;
    }
}

bool endsTheWait(const INPUT_RECORD& record) {
    return record.EventType == KEY_EVENT && record.Event.KeyEvent.bKeyDown != FALSE &&
           !isModifierOrLock(record.Event.KeyEvent.wVirtualKeyCode);
}

bool isConsole(const HANDLE handle) {
    DWORD mode = 0;
    return GetConsoleMode(handle, &mode) != FALSE;
}

// False when the console can no longer be read.
bool awaitKey(const HANDLE console) {
    INPUT_RECORD record{};
    DWORD count = 0;
    while (ReadConsoleInputW(console, &record, 1, &count) != FALSE && count == 1) {
        if (endsTheWait(record)) {
            return true;
        }
    }
    return false;
}

// The records that follow the key with no pause, its own release and the
// rest of a paste, are read and discarded with it.
void discardRestOfBurst(const HANDLE console) {
    const BurstClock::time_point start = BurstClock::now();
    std::size_t inputs = 1;
    std::array<INPUT_RECORD, kRecordsPerRead> records{};
    for (auto tail = burstTail(start, inputs); tail.count() > 0; tail = burstTail(start, inputs)) {
        DWORD count = 0;
        if (WaitForSingleObject(console, static_cast<DWORD>(tail.count())) != WAIT_OBJECT_0 ||
            ReadConsoleInputW(console, records.data(), static_cast<DWORD>(records.size()), &count) == FALSE ||
            count == 0) {
            return;
        }
        inputs += count;
    }
}

void writeToScreen(const HANDLE screen, const std::string_view text) {
    DWORD written = 0;
    WriteConsoleA(screen, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
}

// Through the console itself: the line the cursor stands on cleared, and the
// cursor at its start.
void eraseCursorLine(const HANDLE screen) {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (GetConsoleScreenBufferInfo(screen, &info) == FALSE) {
        return;
    }
    const COORD lineStart{0, info.dwCursorPosition.Y};
    const auto width = static_cast<DWORD>(info.dwSize.X);
    DWORD count = 0;
    FillConsoleOutputCharacterW(screen, L' ', width, lineStart, &count);
    FillConsoleOutputAttribute(screen, info.wAttributes, width, lineStart, &count);
    SetConsoleCursorPosition(screen, lineStart);
}

BOOL WINAPI eraseHintOnEnd(DWORD /*event*/) {
    eraseCursorLine(hintScreen);
    return FALSE;  // the console's own handling then ends the program
}

// Shows the hint on a line of its own for as long as it lives.
class ShownHint {
public:
    ShownHint(const HANDLE screen, const std::string_view hint) : screen_(screen) {
        if (screen_ == INVALID_HANDLE_VALUE) {
            return;
        }
        hintScreen = screen_;
        SetConsoleCtrlHandler(eraseHintOnEnd, TRUE);
        writeToScreen(screen_, "\r\n");
        writeToScreen(screen_, hint);
    }
    ShownHint(const ShownHint&) = delete;
    ShownHint& operator=(const ShownHint&) = delete;
    ~ShownHint() {
        if (screen_ == INVALID_HANDLE_VALUE) {
            return;
        }
        eraseCursorLine(screen_);
        SetConsoleCtrlHandler(eraseHintOnEnd, FALSE);
        hintScreen = INVALID_HANDLE_VALUE;
        CloseHandle(screen_);
    }

private:
    HANDLE screen_;
};

HANDLE openScreen() {
    return CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                       OPEN_EXISTING, 0, nullptr);
}

}  // namespace

void waitForKey(const std::string_view hint) {
    // The wait keeps the farewell on screen. With standard output in a file
    // or a pipe nobody sees it, and a script must not hang on a key.
    if (!isConsole(GetStdHandle(STD_OUTPUT_HANDLE))) {
        return;
    }
    // The console itself, not standard input, which may be a file. Input
    // records need no change of the console's modes: each is one whole key,
    // an extended key included, and none is echoed.
    const HANDLE console = CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                       nullptr, OPEN_EXISTING, 0, nullptr);
    if (console == INVALID_HANDLE_VALUE) {
        return;  // no console: a service, a scheduled task, a detached process
    }
    if (isConsole(console)) {
        const ShownHint shown(openScreen(), hint);
        if (awaitKey(console)) {
            discardRestOfBurst(console);
        }
    }
    CloseHandle(console);
}

}  // namespace quendravo
