#include "dialogue/standard_dialogue.hpp"

int main(int argc, char** argv) { return quendravo::runDialogue(argc, argv); }
