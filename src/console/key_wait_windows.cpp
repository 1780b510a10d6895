#include <windows.h>

#include "console/key_wait.hpp"

namespace quendravo {

namespace {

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

}  // namespace

void waitForKey() {
    // The console itself, not standard input, which may be a file. Input
    // records need no change of the console's modes: each is one whole key,
    // an extended key included, and none is echoed.
    const HANDLE console = CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                       nullptr, OPEN_EXISTING, 0, nullptr);
    if (console == INVALID_HANDLE_VALUE) {
        return;  // no console: a service, a scheduled task, a detached process
    }
    DWORD mode = 0;
    if (GetConsoleMode(console, &mode) != FALSE) {
        INPUT_RECORD record{};
        DWORD count = 0;
        while (ReadConsoleInputW(console, &record, 1, &count) != FALSE && count == 1 && !endsTheWait(record)) {
        }
    }
    CloseHandle(console);
}

}  // namespace quendravo
