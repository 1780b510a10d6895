#include "dialogue/standard_dialogue.hpp"

int main() { return quendravo::runDialogue(); }
