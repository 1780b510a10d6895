#include "dialogue/console_streams.hpp"

#include <istream>
#include <ostream>

namespace quendravo {

void adoptConsoleConventions(const Console& console) {
    console.out << std::unitbuf;
    console.in.tie(&console.out);
}

bool inputFailed(const Console& console) {
    return console.in.bad() || (console.inputSourceFailed && console.inputSourceFailed());
}

}  // namespace quendravo
