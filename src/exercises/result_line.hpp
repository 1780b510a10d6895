#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "exercises/judging.hpp"
#include "model/rails_model.hpp"

namespace quendravo {

// The line a student hands in, as one line of text a messaging app or an
// e-mail carries, and its reading back from whatever text it was pasted in.
// Every text the student or the teacher typed stands between « and » (a »
// of its own doubled), so that no separator inside it is taken for one:
//
//   Risultato di «Maria Rossi»; classe «4B»; variante 3;
//   Area di base: «1.2566e-5» – è stato usato il diametro; Resistenza: nessuna risposta;
//   punteggio 0/2; soluzione non vista; impostazioni rame/B/1/baseArea,resistance/1τ;
//   controllo 7KQ2XM
//
// (on one line). The settings are the class's as its link gives them: the
// material's name or "tutti", the signs that may be reversed ("B", "v",
// "B,v" or "-"), the tolerance's per cent, the asked quantities' keys and the
// instants as a link writes them, then, for a class asked the bar on rails'
// quantities, its regime by the link's name ("spinta", "lasciata",
// "tirata"), which a line of any other class leaves out. The check code is a checksum of all that
// comes before it: it tells a line garbled or edited by hand from a whole
// one, and is no signature (anyone with the program can make a line).

enum class SolutionSeen { no, afterCheck, afterGivingUp };

// One answer: the question's name and the verdict's words, as the page says
// them (none in a class test, where the student is told no verdict), and the
// answer as typed ("" for none).
struct HandedAnswer {
    std::string question;
    std::string typed;
    std::string verdictWords;
};

struct HandedSettings {
    std::optional<std::size_t> material;
    bool fieldMayReverse = false;
    bool motionMayReverse = false;
    Tolerance tolerance = Tolerance::onePerCent;
    std::string asked;     // the quantities' keys, separated by commas
    std::string instants;  // as a link writes them
    std::optional<RailsRegime> rails = std::nullopt;
};

struct ResultLine {
    std::string name;
    std::string classCode;
    int variant = 0;
    HandedSettings settings;
    std::vector<HandedAnswer> answers;
    int right = 0;
    SolutionSeen seen = SolutionSeen::no;
};

// A text typed in a field as the line keeps it: blanks, tabs and line ends
// run together into one space, none at either end.
std::string oneLine(std::string_view typed);

// The line, its check code last. Every text is written as oneLine gives it.
std::string resultLineText(const ResultLine& line);

// A line found in a pasted text: what it says, and whether its check code
// is the one its text gives (false for a line edited or garbled).
struct FoundLine {
    ResultLine line;
    bool whole;
};

// Every result line in the text, in order, whatever is around them and
// however the lines were broken or spaced; a line exactly like one before it
// (the same result pasted twice) is left out. `unread` counts the lines that
// begin as a result and cannot be read as one.
struct FoundLines {
    std::vector<FoundLine> lines;
    std::size_t unread = 0;
};

FoundLines resultLinesIn(std::string_view pasted);

}  // namespace quendravo
