#include "console/descriptor_streams.hpp"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace quendravo {

namespace {

// Whether a call on the descriptor found it not ready, which a descriptor
// left non-blocking by another program (a terminal, a pipe) tells at once:
// the call is made again once the descriptor is ready, as it would have
// waited by itself.
bool waitedUntilReady(const int descriptor, const short events) {
    if (errno != EAGAIN && errno != EWOULDBLOCK) {
        return false;
    }
    pollfd watched{.fd = descriptor, .events = events, .revents = 0};
    while (poll(&watched, 1, -1) < 0) {
        if (errno != EINTR) {
            return false;
        }
    }
    return true;
}

}  // namespace

bool writeWhole(const int descriptor, const char* bytes, std::size_t count) {
    while (count > 0) {
        const ssize_t written = ::write(descriptor, bytes, count);
        if (written < 0 && (errno == EINTR || waitedUntilReady(descriptor, POLLOUT))) {
            continue;
        }
        // A write that takes nothing of a non-empty buffer would be tried
        // forever: it counts as failed.
        if (written <= 0) {
            return false;
        }
        bytes += written;
        count -= static_cast<std::size_t>(written);
    }
    return true;
}

DescriptorOutput::int_type DescriptorOutput::overflow(const int_type c) {
    if (traits_type::eq_int_type(c, traits_type::eof())) {
        return traits_type::not_eof(c);
    }
    const char byte = traits_type::to_char_type(c);
    return writeWhole(descriptor_, &byte, 1) ? c : traits_type::eof();
}

std::streamsize DescriptorOutput::xsputn(const char* bytes, const std::streamsize count) {
    return writeWhole(descriptor_, bytes, static_cast<std::size_t>(count)) ? count : 0;
}

DescriptorInput::int_type DescriptorInput::underflow() {
    for (;;) {
        const ssize_t read = ::read(descriptor_, buffer_.data(), buffer_.size());
        if (read > 0) {
            setg(buffer_.data(), buffer_.data(), buffer_.data() + read);
            return traits_type::to_int_type(buffer_.front());
        }
        if (read == 0) {
            return traits_type::eof();
        }
        if (errno != EINTR && !waitedUntilReady(descriptor_, POLLIN)) {
            failed_ = true;
            return traits_type::eof();
        }
    }
}

}  // namespace quendravo
