#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quendravo {

// A single value and its text as the program writes it (number_writer): the
// digits the console gives for it.
struct WrittenValue {
    float value;
    std::string text;
};

std::string writtenText(float value);
WrittenValue writtenValue(float value);

// A text read whole as the console reads one number (number_reader); nothing
// for a text that is not one.
std::optional<float> readNumberText(std::string_view text);

// The value nearest to `value` whose written text reads back as itself.
float snapped(float value);

}  // namespace quendravo
