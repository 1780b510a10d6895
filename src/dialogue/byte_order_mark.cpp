#include "dialogue/byte_order_mark.hpp"

#include <algorithm>
#include <string_view>

namespace quendravo {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

}  // namespace

ByteOrderMarkSkip::StartTaken ByteOrderMarkSkip::takeStart() {
    startTaken_ = true;
    std::size_t taken = 0;
    // Byte by byte while it matches: a source that has sent one byte so far
    // must not be asked for three.
    while (taken < kByteOrderMark.size()) {
        const int_type next = source_.sbumpc();
        if (traits_type::eq_int_type(next, traits_type::eof())) {
            break;
        }
        buffer_[taken] = traits_type::to_char_type(next);
        ++taken;
        if (buffer_[taken - 1] != kByteOrderMark[taken - 1]) {
            break;
        }
    }
    const bool wholeMark = std::string_view(buffer_.data(), taken) == kByteOrderMark;
    if (wholeMark) {
        taken = 0;
    }
    setg(buffer_.data(), buffer_.data(), buffer_.data() + taken);
    return wholeMark ? StartTaken::markSkipped : taken > 0 ? StartTaken::bytesHeld : StartTaken::sourceEnded;
}

ByteOrderMarkSkip::int_type ByteOrderMarkSkip::underflow() {
    if (!startTaken_) {
        // An input that ended at its start is not asked again: a terminal
        // would wait for another line.
        const StartTaken start = takeStart();
        if (start == StartTaken::bytesHeld) {
            return traits_type::to_int_type(buffer_[0]);
        }
        if (start == StartTaken::sourceEnded) {
            return traits_type::eof();
        }
    }
    // Waits for the source's next read, then takes all it holds.
    const int_type next = source_.sgetc();
    if (traits_type::eq_int_type(next, traits_type::eof())) {
        return next;
    }
    const std::streamsize held = std::max<std::streamsize>(source_.in_avail(), 1);
    const std::streamsize count =
        source_.sgetn(buffer_.data(), std::min(held, static_cast<std::streamsize>(buffer_.size())));
    setg(buffer_.data(), buffer_.data(), buffer_.data() + count);
    return count > 0 ? traits_type::to_int_type(buffer_[0]) : traits_type::eof();
}

std::streamsize ByteOrderMarkSkip::showmanyc() { return startTaken_ ? source_.in_avail() : 0; }

}  // namespace quendravo
