#include "dialogue/streams.hpp"

#include <istream>
#include <ostream>

namespace quendravo {

void adoptDialogueConventions(const StandardStreams& streams) {
    streams.out << std::unitbuf;
    streams.in.tie(&streams.out);
}

bool inputFailed(const StandardStreams& streams) {
    return streams.in.bad() || (streams.inputSourceFailed && streams.inputSourceFailed());
}

}  // namespace quendravo
