#include "dialogue/dialogue.hpp"

int main() { return quendravo::runDialogue(); }
