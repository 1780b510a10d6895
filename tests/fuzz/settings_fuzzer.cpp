// Reads arbitrary bytes as a teacher's settings, the instants before the
// first newline and the asked quantities' keys after it, and checks what
// every reading must give: a refused item, or at most the most instants,
// whose link text reads back as itself; the asked quantities in the report's order, once each,
// then one ddp for each instant.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "exercises/class_settings.hpp"

namespace {

void require(const bool holds, const char* what) {
    if (!holds) {
        std::fprintf(stderr, "broken invariant: %s\n", what);
        std::abort();
    }
}

void checkInstants(const std::string_view text) {
    const quendravo::InstantsRead read = quendravo::instantsIn(text);
    require(read.instants.size() <= quendravo::kMostInstants, "at most the most instants taken");
    if (read.refusal != quendravo::InstantsRefusal::none) {
        require(read.instants.empty(), "a refused list has no instants");
        require(read.left == 0, "a refused list leaves nothing out");
        require(text.find(read.refused) != std::string_view::npos, "the refused item is the teacher's own");
        return;
    }
    const std::string link = quendravo::instantsText(read.instants);
    const quendravo::InstantsRead again = quendravo::instantsInLink(link);
    require(again.refusal == quendravo::InstantsRefusal::none, "the link's instants are read");
    require(again.instants.size() == read.instants.size(), "the link keeps every instant");
    require(quendravo::instantsText(again.instants) == link, "the link's instants read back as themselves");
}

void checkAsked(const std::string_view names, const std::size_t instantCount) {
    const std::vector<quendravo::Asked> asked = quendravo::askedIn(names, instantCount);
    require(asked.size() >= instantCount, "one ddp for each instant");
    const std::size_t named = asked.size() - instantCount;
    auto order = [](const quendravo::Quantity quantity) {
        return std::find(quendravo::kAskable.begin(), quendravo::kAskable.end(), quantity) -
               quendravo::kAskable.begin();
    };
    for (std::size_t i = 0; i < named; ++i) {
        const std::string_view key = quendravo::quantityKey(asked[i].quantity);
        require(order(asked[i].quantity) < static_cast<std::ptrdiff_t>(quendravo::kAskable.size()),
                "only askable quantities");
        require(i == 0 || order(asked[i - 1].quantity) < order(asked[i].quantity), "the report's order, once each");
        require(names.find(key) != std::string_view::npos, "only quantities named");
    }
    for (std::size_t i = 0; i < instantCount; ++i) {
        require(asked[named + i].quantity == quendravo::Quantity::ddp && asked[named + i].instant == i,
                "the ddps last, in the instants' order");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, const std::size_t size) {
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-reinterpret-cast) the fuzzer's bytes as text
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::size_t newline = std::min(bytes.find('\n'), bytes.size());
    const std::string_view instants = bytes.substr(0, newline);
    const std::string_view names = bytes.substr(std::min(newline + 1, bytes.size()));
    checkInstants(instants);
    checkAsked(names, quendravo::instantsIn(instants).instants.size());
    return 0;
}
