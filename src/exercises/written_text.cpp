#include "exercises/written_text.hpp"

#include <algorithm>
#include <sstream>

#include "dialogue/number_reader.hpp"
#include "dialogue/number_writer.hpp"

namespace quendravo {

std::string writtenText(const float value) {
    std::ostringstream text;
    text << WrittenNumber{value};
    return text.str();
}

WrittenValue writtenValue(const float value) { return WrittenValue{.value = value, .text = writtenText(value)}; }

std::optional<float> readNumberText(const std::string_view text) {
    TokenText token;
    token.length = std::min(text.size(), kLongestNumberToken);
    token.overLong = text.size() > kLongestNumberToken;
    std::copy_n(text.begin(), token.length, token.bytes.begin());
    token.bytes.at(token.length) = '\0';
    return numberIn(token);
}

float snapped(const float value) { return readNumberText(writtenText(value)).value_or(value); }

}  // namespace quendravo
