#pragma once

#include <array>
#include <cstddef>
#include <streambuf>

namespace quendravo {

// Writes every byte of `bytes` to the descriptor as a careful C program
// does: a write cut short by a signal or by a full pipe goes on where it
// stopped, and one refused by a descriptor left non-blocking waits until
// it can go on. False on any other error.
bool writeWhole(int descriptor, const char* bytes, std::size_t count);

// A stream buffer that holds nothing back: each insertion becomes one whole
// write of its own, nothing in between but the call itself. A write that
// fails fails the insertion, so the stream goes bad.
class DescriptorOutput final : public std::streambuf {
public:
    explicit DescriptorOutput(const int descriptor) : descriptor_(descriptor) {}

protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* bytes, std::streamsize count) override;

private:
    int descriptor_;
};

// Reads a descriptor a buffer at a time, a read cut short by a signal made
// again, and one refused by a descriptor left non-blocking made again once
// there is input. A failed read ends the input as its end would, and is remembered,
// so that whoever reads through it can tell the two apart.
class DescriptorInput final : public std::streambuf {
public:
    explicit DescriptorInput(const int descriptor) : descriptor_(descriptor) {}

    // Whether a read of the descriptor has failed.
    [[nodiscard]] bool failed() const { return failed_; }

protected:
    int_type underflow() override;

private:
    // As much as one read of a file takes in the C library's own buffer.
    static constexpr std::size_t kBufferSize = 8192;

    int descriptor_;
    bool failed_ = false;
    std::array<char, kBufferSize> buffer_{};
};

}  // namespace quendravo
