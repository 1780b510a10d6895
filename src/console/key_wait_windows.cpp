#include <windows.h>

#include <array>
#include <cstddef>

#include "console/key_burst.hpp"
#include "console/key_wait.hpp"

namespace quendravo {

namespace {

constexpr std::size_t kRecordsPerRead = 256;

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

}  // namespace

void waitForKey() {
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
    if (isConsole(console) && awaitKey(console)) {
        discardRestOfBurst(console);
    }
    CloseHandle(console);
}

}  // namespace quendravo
