#pragma once

#include <string_view>

// Every text the program writes, exactly as it is written.
namespace quendravo::texts {

inline constexpr std::string_view kNewline = "\n";
inline constexpr std::string_view kBlankLine = "\n\n";

inline constexpr std::string_view kTitle = "                  QUENDRAVO";
inline constexpr std::string_view kNote =
    "NB in questa simulazione si da per scontato che l'angolo formato dai vettori B  ed S sia pari a 0 gradi "
    "mentre quello tra i vettori B e v sia pari a 90 gradi";

inline constexpr std::string_view kFieldPrompt = "Inserire l'intensita' del campo magnetico (in Tesla): ";
inline constexpr std::string_view kSpeedPrompt =
    "Inserire il valore della velocita' con la quale si muove la sbarra (in m/s): ";
inline constexpr std::string_view kLengthPrompt = "Quanti metri e' lunga la sbarra? ";
inline constexpr std::string_view kResistivityPrompt =
    "Quanto vale il coefficiente di resistivita' ro (in ohm * m) della sbarra? ";
inline constexpr std::string_view kRadiusPrompt = "Inserire la lunghezza del raggio (in m): ";

inline constexpr std::string_view kAreaLabel = "L'area di base della sbarra vale ";
inline constexpr std::string_view kAreaUnit = " metri quadri";
inline constexpr std::string_view kResistanceLabel = "La resistenza della barra e' pari a: ";
inline constexpr std::string_view kResistanceUnit = " Ohm";
inline constexpr std::string_view kFemmaxLabel = "La femmax e' pari a: ";
inline constexpr std::string_view kVoltUnit = " V";
inline constexpr std::string_view kCapacitanceLabel = "La capacita' della sbarra e' pari a: ";
inline constexpr std::string_view kCapacitanceUnit = " F";
inline constexpr std::string_view kDistanceLabel = "Per raggiungere la ddpmax agli estremi la barra deve percorrere ";
inline constexpr std::string_view kTimeLabel = "metri in ";
inline constexpr std::string_view kTimeUnit = " secondi";

inline constexpr std::string_view kFirstQuestion =
    "Si desidera calcolare il valore della ddp corrispondente ad un dato istante";
inline constexpr std::string_view kLaterQuestion =
    "Si desidera calcolare il valore della ddp corrispondente ad un altro istante";
inline constexpr std::string_view kQuestionTail =
    "(inserito dall'utente) precedente al raggiungimento della ddpmax? (s/n) ";
inline constexpr std::string_view kInstantPrompt =
    "Indicare l'istante (sec.) del quale di vuole conoscere la corrispondente ddp: ";
inline constexpr std::string_view kReadingLead = "Dopo ";
inline constexpr std::string_view kReadingMiddle = " sec. la ddp vale ";

inline constexpr std::string_view kFarewell = "XOLMERITH RINGRAZIA PER LA CORTESE ATTENZIONE!!!";

// Shown on the terminal while the program waits for its last key, and erased
// when the wait ends.
inline constexpr std::string_view kKeyHint = "Premere un tasto per terminare.";

// Written to standard error, each on a line of its own.
inline constexpr std::string_view kInputEndedMessage =
    "quendravo: l'input e' terminato prima che fossero inseriti tutti i valori";
inline constexpr std::string_view kInstantEndedMessage =
    "quendravo: l'input e' terminato prima che fosse inserito l'istante";
inline constexpr std::string_view kInputFailedMessage = "quendravo: impossibile leggere l'input standard";
inline constexpr std::string_view kOutputFailedMessage = "quendravo: impossibile scrivere sull'output standard";

// Written to standard error, on a line of its own, for text that was typed
// where a number was expected and is not one: the text itself in quotes
// (cut, and then marked), and a full stop suggested for a decimal comma.
inline constexpr std::string_view kRejectedLead = "quendravo: \"";
inline constexpr std::string_view kRejectedCut = "...";
inline constexpr std::string_view kRejectedTail =
    "\" non e' un numero valido: si attende un numero, con il punto come separatore decimale";
inline constexpr std::string_view kSuggestionLead = ", forse ";
inline constexpr std::string_view kSuggestionTail = "?";

// Written to standard error, on a line of its own, for an answer to the
// yes/no question that was neither yes nor no: the character as the refusal
// quotes a token.
inline constexpr std::string_view kTakenAsNoLead = "quendravo: risposta \"";
inline constexpr std::string_view kTakenAsNoTail = "\" intesa come no (solo s o S vale si')";

// The command line: a usage for --help and -h, the name before the version
// for --version, and a line on standard error for anything else, quoting the
// first argument that is not understood.
inline constexpr std::string_view kUsage =
    "Uso: quendravo [--help | -h | --version]\n"
    "\n"
    "Calcola la resistenza, la forza elettromotrice massima, la capacita' e la curva\n"
    "di carica di una sbarra conduttrice che scorre in un campo magnetico uniforme.\n"
    "I valori si inseriscono dall'input standard, in risposta alle domande.\n"
    "\n"
    "  -h, --help   mostra questo aiuto ed esce\n"
    "  --version    mostra la versione ed esce\n"
    "\n"
    "Per tutto il resto: man quendravo\n";
inline constexpr std::string_view kVersionLead = "quendravo ";
inline constexpr std::string_view kArgumentLead = "quendravo: argomento \"";
inline constexpr std::string_view kArgumentTail = "\" non previsto (si veda quendravo --help)";

}  // namespace quendravo::texts
