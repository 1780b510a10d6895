#pragma once

#include <array>
#include <cstddef>
#include <streambuf>

namespace quendravo {

// Reads another stream buffer with a UTF-8 byte order mark at its very start
// left out, as editors such as Notepad put one at the head of a saved file.
// The first bytes are taken into a buffer of its own, so that a start that
// only looks like the mark is passed on whole; after them, every read takes
// what the source already holds, in one piece, and never waits for more than
// the source's own read would.
class ByteOrderMarkSkip final : public std::streambuf {
public:
    explicit ByteOrderMarkSkip(std::streambuf& source) : source_(source) {}

protected:
    int_type underflow() override;
    std::streamsize showmanyc() override;

private:
    static constexpr std::size_t kBufferSize = 4096;

    enum class StartTaken { bytesHeld, markSkipped, sourceEnded };

    // Fills the buffer with the start of the source, the mark left out.
    StartTaken takeStart();

    std::streambuf& source_;
    std::array<char, kBufferSize> buffer_{};
    bool startTaken_ = false;
};

}  // namespace quendravo
