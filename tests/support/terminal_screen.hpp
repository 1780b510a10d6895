#pragma once

#include <poll.h>
#include <unistd.h>

#include <array>
#include <cstddef>
#include <string>

namespace quendravo::testing {

// Appends to `screen` whatever the program has written to its terminal,
// waiting up to `millis` for each further piece, until it stops writing.
inline void appendScreen(const int master, const int millis, std::string& screen) {
    pollfd readable{.fd = master, .events = POLLIN, .revents = 0};
    while (poll(&readable, 1, millis) > 0 && (readable.revents & POLLIN) != 0) {
        std::array<char, 4096> buffer{};
        const ssize_t count = read(master, buffer.data(), buffer.size());
        if (count <= 0) {
            return;
        }
        screen.append(buffer.data(), static_cast<std::size_t>(count));
    }
}

}  // namespace quendravo::testing
