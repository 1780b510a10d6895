// Every Italian text the page's scripts write, keyed by what it says; the
// numbers in them come written by the program. A text that takes values is a
// function of them.

/** @typedef {"B" | "v" | "L" | "rho" | "r" | "Rext" | "F0"} InputKey */

// The readings' column for the console's clamp: the value computed in single
// precision has become femmax itself, around 17 τ, long after 4.6 τ.
const clampedColumn = "pari a femmax nel calcolo";
const resultsHiddenMark = "risultati nascosti";
// The bar on rails' speed in each regime: the push's v, the let-go bar's v₀, the pulled bar's terminal vₜ.
/** @type {Record<string, string>} */
const regimeSpeeds = { pushed: "v", letGo: "v₀", pulled: "vₜ" };

export const texts = {
  // The laboratory's inputs, by their key in the address.
  /** @type {Record<InputKey | "d", string>} */
  inputLabels: {
    B: "Campo magnetico B",
    v: "Velocità v",
    L: "Lunghezza L",
    rho: "Resistività ρ",
    r: "Raggio r",
    Rext: "Resistenza esterna Rₑₓₜ",
    F0: "Forza costante F₀",
    d: "Densità d",
  },
  /** @param {string} label @param {string} unit */
  fieldLabel: (label, unit) => `${label} (${unit})`,
  /** @param {string} label */
  sliderLabel: (label) => `${label}, scala logaritmica`,
  reverse: "Inverti il verso",
  /** @param {string} key */
  reverseLabel: (key) => `Inverti il verso di ${key}`,
  material: "Materiale",
  materialPrompt: "Materiale…",
  /** @param {string} name @param {string} value */
  materialOption: (name, value) => `${name} (${value} Ω·m)`,
  /** @param {string} label @param {string} value @param {string} unit */
  printedValue: (label, value, unit) => `${label} = ${value} ${unit}`,
  linkCopied: "Link copiato.",
  /** @param {string} address */
  linkShown: (address) => `Link: ${address}`,

  // Refusals of a link's own writing, before any number is read: the
  // console's refusal of the piece as the link writes it, then what is wrong.
  /** @param {string} refusal */
  badPercent: (refusal) =>
    `${refusal}. Nel link il segno % va seguito da due cifre esadecimali che formino un carattere.`,
  /** @param {string} refusal */
  nulInLink: (refusal) => `${refusal}. Nel link %00 è il carattere nullo, che nessun valore può contenere.`,

  // A link's instants beyond those read.
  /** @param {number} read @param {number} left */
  instantsLeftOut: (read, left) =>
    `Il link contiene ${read + left} istanti: si leggono solo i primi ${read}, ` +
    (left === 1 ? "l'ultimo resta escluso." : `gli altri ${left} restano esclusi.`),

  // The dialogue view.
  sessionEnded: "Sessione terminata. Premi «Ricomincia» per iniziarne una nuova.",
  /** @param {unknown} error */
  programFailed: (error) => `Impossibile avviare il programma: ${error}`,
  /** @param {unknown} error */
  labFailed: (error) => `Impossibile avviare il laboratorio: ${error}`,

  // The curve.
  curveTitle: "Curva di carica: ddp agli estremi nel tempo",
  // An axis's quantity and unit, with the power of ten its labels are multiples of, if any.
  /** @param {string} power */
  timeAxis: (power) => (power === "" ? "t (s)" : `t (× ${power} s)`),
  /** @param {string} power */
  voltAxis: (power) => (power === "" ? "ddp (V)" : `ddp (× ${power} V)`),
  femmaxMark: "femmax",
  timeConstantMark: "τ = RC",
  ddpMaxMark: "t ddpmax",
  // What the marked instants mean: the ddp then, as a share of femmax.
  /** @param {string} percent */
  markPercent: (percent) => `${percent} % di femmax`,
  /** @param {string} percent */
  markPercentShort: (percent) => `${percent} %`,
  beyondScale: "La curva prosegue oltre gli assi bloccati.",

  // The data out: the file's name, and its words in the order the program
  // takes them after the five inputs' names (the headings, yes and no).
  dataFileName: "quendravo-dati.csv",
  dataTableWords: [
    "Grandezza",
    "Valore",
    "Unità",
    "Letture",
    "Istante t (s)",
    "ddp (V)",
    "% di femmax",
    clampedColumn,
    "sì",
    "no",
    "Curva di carica",
    "Grandezze della sbarra",
    "Area di base A",
    "Resistenza R",
    "femmax",
    "Capacità del modello C",
    "Costante di tempo τ",
    "Tempo per la ddpmax 4.6 τ",
    "Distanza fino alla ddpmax",
  ],
  // What tells a kept curve apart from the current bar: each value that differs.
  /** @param {string[]} differences */
  ghostLabel: (differences) => (differences.length === 0 ? "uguale alla sbarra attuale" : differences.join(", ")),
  /** @param {string} key @param {string} value @param {string} unit */
  differingValue: (key, value, unit) => `${key === "rho" ? "ρ" : key} = ${value} ${unit}`,
  /** @param {string} instant @param {string} volts */
  reading: (instant, volts) => `${instant} s: ${volts} V`,
  /** @param {string} instant */
  labReading: (instant) => `t = ${instant} s: ddp = `,
  volts: " V",
  // The console's clamp, which is not "reached": the model's convention is 4.6 τ.
  clamped: ` (${clampedColumn})`,
  // A reading before 0 or past the curve's end is marked at the edge, and says so.
  outsidePlot: ", fuori dal grafico",
  beforeStart: "prima della partenza: il modello prolunga la curva all'indietro",
  yes: "sì",
  no: "no",
  /** @param {string} why */
  noCurve: (why) => `Nessuna curva da disegnare: ${why}.`,
  // Why a curve falls: the same charging, the other end positive.
  reversedPolarity:
    "Con femmax negativa v × B lungo la sbarra punta verso l'altro estremo: " +
    "è quello a caricarsi positivamente, e la ddp scende da 0 a femmax lungo la stessa curva.",
  negativeLength: "Una lunghezza negativa non ha significato fisico: i valori seguono l'aritmetica.",
  /** Why the ends do not charge, for the curve and the picture alike, by the model's kind of charging. */
  /** @type {Record<string, string>} */
  noCharging: {
    noForce: "con B, v o L nulli nessuna forza separa le cariche",
    noValue: "con questi valori la ddp o il tempo di carica non hanno valore",
    noFiniteTime: "con questi valori il tempo di carica non è un numero finito e positivo",
  },

  // The bar on rails: the choice of the circuit, the picture, the curves, the
  // energy, the readings and the report.
  rails: {
    choice: "Circuito",
    /** @type {Record<string, string>} */
    circuits: {
      isolated: "Sbarra isolata",
      pushed: "Sbarra su binari, spinta a velocità costante",
      letGo: "Sbarra su binari, lasciata andare",
      pulled: "Sbarra su binari, tirata da una forza costante",
    },
    title: "La sbarra sui binari",
    // The speed's label as each regime uses it.
    initialSpeed: "Velocità iniziale v₀",
    unusedSpeed: "Tirata, la sbarra parte da ferma: la velocità v non è usata.",
    pictureLabel: "I binari, il resistore e la sbarra, con la corrente e la forza frenante",
    lenz: "La corrente si oppone alla variazione del flusso (legge di Lenz).",
    /** @type {Record<string, string>} */
    senses: {
      anticlockwise: "La corrente convenzionale gira in senso antiorario: sale lungo la sbarra.",
      clockwise: "La corrente convenzionale gira in senso orario: scende lungo la sbarra.",
      none: "Non scorre corrente: il flusso non cambia.",
    },
    fieldInto: "B entra nel foglio (×)",
    fieldOut: "B esce dal foglio (•)",
    braking: "F = B I L",
    pulling: "F₀",
    speedArrow: "v",
    resistor: "Rₑₓₜ",
    speedCurve: "Velocità nel tempo",
    currentCurve: "Corrente nel tempo",
    /** @param {string} power */
    speedAxis: (power) => (power === "" ? "v (m/s)" : `v (× ${power} m/s)`),
    /** @param {string} power */
    currentAxis: (power) => (power === "" ? "I (A)" : `I (× ${power} A)`),
    /** @param {string} power */
    timeAxis: (power) => (power === "" ? "t (s)" : `t (× ${power} s)`),
    // τₘ's label on the curves, in the forms the drawing may take, from the longest: each a list of lines.
    /** @param {string} percent */
    tauLabels: (percent) => [
      [`a t = τₘ il ${percent} % del percorso`],
      [`a t = τₘ il ${percent} %`, "del percorso"],
      [`${percent} %`, "t = τₘ"],
    ],
    /** @param {string} value @param {string} unit @param {string} percent */
    tauSaid: (value, unit, percent) =>
      `A t = τₘ vale ${value} ${unit}: ha percorso il ${percent} % della strada verso il valore finale.`,
    noCurves: "Nessuna curva da disegnare: con B o L nulli, o il circuito aperto, nulla frena la sbarra.",
    energyTitle: "L'energia",
    /** @type {Record<string, string>} */
    energyParts: {
      kinetic: "energia cinetica",
      heatResistor: "calore in Rₑₓₜ",
      heatBar: "calore nella sbarra",
    },
    /** @param {string} total */
    energyLetGo: (total) => `Le tre parti sommano a ½ m v₀² = ${total} J.`,
    /** @param {string} work */
    energyPushed: (work) =>
      `Il lavoro della spinta, ${work} J, diventa tutto calore; l'energia cinetica resta quella di partenza.`,
    /** @param {string} total */
    energyWork: (total) => `Le tre parti sommano al lavoro fatto sulla sbarra, ${total} J.`,
    time: "Tempo simulato",
    speed: "Velocità v",
    current: "Corrente I",
    distance: "Distanza percorsa x",
    /** @param {string} slowdown */
    slowedDown: (slowdown) => `Il tempo scorre ${slowdown} volte più lento che per la sbarra vera.`,
    readingsTitle: "Letture",
    instant: "Istante t (s)",
    addInstant: "Leggi a questo istante",
    clearInstants: "Cancella le letture",
    reportTitle: "Resoconto sui binari",
    play: "Riproduci",
    pause: "Pausa",
    backToStart: "Torna a t = 0",
    clock: "Tempo",
    /** @param {string} seconds @param {string} end */
    playSpan: (seconds, end) => `La riproduzione mostra in ${seconds} s i primi ${end} s del moto, fino a 5 τₘ.`,
    readingHeads: ["t (s)", "v (m/s)", "I (A)", "x (m)", "Eₖ (J)", "calore in Rₑₓₜ (J)", "calore nella sbarra (J)"],
    /** @param {string} material @param {string} density @param {boolean} exact */
    densityNote: (material, density, exact) =>
      `Densità: ${density} kg/m³, ${exact ? "" : "del materiale di resistività più vicina, "}${material}.`,
    // The regime's speed in the report's formulas, and what it is.
    regimeSpeeds,
    // What a bar let go does, reckoned in a regime from the speed it would be let go at.
    /** @param {string} name @param {string} regime */
    letGoName: (name, regime) =>
      `${name}, ${regime === "letGo" ? "" : "se "}lasciata andare a ${regimeSpeeds[regime] ?? "v"}`,
    /** @type {Record<string, string>} */
    regimeNotes: {
      pushed: "Spinta a velocità costante: ogni grandezza resta costante; la spinta dà la forza B I L.",
      letGo: "Lasciata andare: i valori sono quelli dell'istante in cui la si lascia, il più grande.",
      pulled: "Tirata: i valori sono quelli del moto a regime, a velocità vₜ, quando la forza frenante bilancia F₀.",
    },
    notANumber: "nessun valore: con questi dati la formula non dà un numero.",
    infinite: "valore infinito: nulla frena la sbarra (B L nullo o circuito aperto).",
  },

  // The bar on rails' quantities, in its report and as an exercise asks them.
  /** @type {Record<string, string>} */
  railsQuantityNames: {
    mass: "Massa",
    totalResistance: "Resistenza totale",
    mechanicalTime: "Tempo caratteristico meccanico",
    terminalSpeed: "Velocità limite (tirata da F₀)",
    emf: "Forza elettromotrice",
    current: "Corrente",
    brakingForce: "Forza frenante",
    power: "Potenza dissipata",
    resistorPower: "Potenza in Rₑₓₜ",
    barPower: "Potenza nella sbarra",
    resistorVoltage: "Tensione ai capi di Rₑₓₜ",
    stoppingDistance: "Distanza percorsa fino a fermarsi",
    charge: "Carica che attraversa il circuito",
    heat: "Calore dissipato",
    heatResistor: "di cui in Rₑₓₜ",
    heatBar: "di cui nella sbarra",
  },

  // The report: each quantity's name, and why a value has no number.
  /** @type {Record<string, string>} */
  quantityNames: {
    baseArea: "Area di base",
    resistance: "Resistenza",
    femmax: "Forza elettromotrice massima",
    capacitance: "Capacità",
    distanceToDdpMax: "Distanza percorsa fino alla ddpmax",
    timeToDdpMax: "Tempo per raggiungere la ddpmax",
    timeConstant: "Costante di tempo",
  },
  // What the curve does at τ and at t ddpmax, by the model's readings there,
  // around the share of femmax as a formula.
  /** @param {string} ddp @param {string} percent */
  timeConstantReading: (ddp, percent) => [
    `A t = τ la ddp vale ${ddp} V, il ${percent} % di femmax (`,
    "): la curva ne ha percorso quasi due terzi.",
  ],
  /** @param {string} ddp @param {string} percent */
  ddpMaxReading: (ddp, percent) => [
    `A t = 4.6 τ la ddp vale ${ddp} V, il ${percent} % di femmax (`,
    "): da qui, per convenzione, la si considera raggiunta. La colonna «" +
      clampedColumn +
      "» delle letture dice un'altra cosa: che il numero calcolato, in precisione singola, coincide ormai " +
      "con femmax, verso 17 τ.",
  ],
  // What the model implies for the time constant, around its formulas.
  timeConstantNote: [
    "Con ",
    " e ",
    " (la capacità del modello, poiché ",
    " e ",
    ") si ha ",
    ": la costante di tempo dipende solo dal materiale. Cambiare B, v o L cambia femmax e la scala della curva, " +
      "mai i suoi tempi; cambiare r cambia R e C in senso inverso, e né femmax né τ.",
  ],
  /** @param {string} value */
  timeConstantValue: (value) => ` (il modello dà τ = ${value} s)`,
  // With B, v or L zero the model's C is 0 / 0: τ = ρ ε₀ would still hold, but the model gives no τ.
  /** @param {string} why */
  timeConstantWithoutValue: (why) =>
    ` (τ = ρ ε₀ varrebbe anche qui, ma ${why} la capacità del modello, C = E A ε₀ / femmax, è 0 / 0 ` +
    "e il modello non dà un valore di τ)",
  // With L zero instead E is not: C = ε₀ A / L is infinite, and R zero.
  timeConstantZeroLength:
    " (τ = ρ ε₀ varrebbe anche qui, ma con L = 0 la capacità del modello, C = ε₀ A / L, è infinita e R è 0: " +
    "R C è 0 × ∞ e il modello non dà un valore di τ)",
  timeConstantNoValue: " (con questi valori il modello non dà un valore di τ)",
  // What a value without meaning is said as, where a number would stand; the number stays in the hook.
  undefinedValue: "non definito",
  /** @param {string} key */
  noChargeSeparates: (key) => `non definito: con ${key} = 0 nessuna carica si separa`,
  femmaxRoundsToZero: "non definito: femmax è così piccola che il calcolo la arrotonda a 0",
  infinite: "infinito",
  minusInfinite: "meno infinito",
  // Why femmax is zero, inside a sentence.
  /** @param {string} key */
  withZero: (key) => (key === "" ? "con femmax arrotondata a 0" : `con ${key} = 0`),
  // Inputs the console takes though they describe no real bar, said beside their fields.
  /** @type {Record<string, Record<string, string>>} */
  inputWarnings: {
    v: {
      notBelowLight:
        "Nessun corpo raggiunge la velocità della luce (c = 299792458 m/s): il valore è usato lo stesso, come alla console.",
    },
    L: {
      notPositive:
        "Una lunghezza nulla o negativa non ha senso fisico: il valore è usato lo stesso, come alla console.",
    },
    rho: {
      notPositive:
        "Una resistività nulla o negativa non ha senso fisico: il valore è usato lo stesso, come alla console.",
      belowAnyConductor:
        "Nessun conduttore ha una resistività così bassa (l'argento, il più basso, 1.59e-8 Ω·m): " +
        "il valore è usato lo stesso, come alla console.",
    },
    r: {
      notPositive: "Un raggio nullo o negativo non ha senso fisico: il valore è usato lo stesso, come alla console.",
    },
  },
  // The capacitance row's word on what the model assumes, and what follows for a real bar.
  capacitanceLimits:
    "È la capacità del modello: le due facce di base come le armature di un condensatore piano, con il campo " +
    "solo dentro la sbarra. Il campo delle cariche agli estremi si estende anche fuori, e la capacità reale tra " +
    "gli estremi è molto più grande: la carica reale è più lenta. τ = ρ ε₀, che ne segue, è il tempo di " +
    "rilassamento della carica nel conduttore, molto al di sotto del tempo tra due urti di un elettrone " +
    "(nel rame, a stima, circa 10⁻¹⁴ s), dove il modello smette di valere.",
  // Where every computed value stood while they are hidden.
  resultsHiddenMark,
  resultsHiddenAside: ` (${resultsHiddenMark})`,
  /** @param {string} field */
  inducedFieldNote: (field) => [
    "dove E = q · v · B / q",
    ` = ${field} V/m`,
    " è il campo elettrico indotto nella sbarra.",
  ],
  radiusTooLarge: "r² supera il più grande numero rappresentabile.",
  inputNotANumber: "Un valore d'ingresso non è un numero.",
  zeroRadius: "Il raggio è zero: l'area di base è nulla e L / A è una divisione per zero.",
  zeroFemmax: "Con femmax nulla (B, v o L nulli) la capacità è 0 / 0: non ha valore.",
  zeroLengthCapacitance: "Con L = 0 la capacità del modello, ε₀ A / L, è una divisione per zero.",
  overflow: "Il risultato supera il più grande numero rappresentabile, o un fattore è infinito.",
  noValue: "Un fattore non ha valore, oppure il calcolo contiene 0 × ∞ o ∞ / ∞: il risultato non ha valore.",

  // The bar in motion.
  pictureTitle: "La sbarra che si muove nel campo magnetico",
  fieldIn: "B entra nel foglio",
  fieldOut: "B esce dal foglio",
  fieldZero: "B nullo",
  swept: "S = L · v t",
  sweptScale: "S ∝ t: la striscia intera a t",
  /** @param {string} end */
  sweptScaleTime: (end) => ` = ${end} s`,
  /** @param {string} length */
  barLength: (length) => `L = ${length} m`,
  electron: "e⁻",
  /** @param {string} radius */
  radius: (radius) => `r = ${radius} m`,
  velocity: "v",
  magneticForce: "−e v × B",
  electricForce: "−e E",
  upperEnd: "superiore",
  lowerEnd: "inferiore",
  /** @param {string} time @param {string} ddp @param {string} percent @param {string} end */
  moment: (time, ddp, percent, end) =>
    `Al tempo ${time} s la ddp vale ${ddp} V, ${sharePhrase(percent)} di femmax; l'estremo ${end} della sbarra è positivo.`,
  /** @param {string} end */
  positiveEnd: (end) => `L'estremo ${end} della sbarra è positivo: è quello verso cui punta v × B.`,
  notCharging: "La sbarra non si carica.",
  /** @param {string} why */
  stillPicture: (why) => `${why[0].toUpperCase()}${why.slice(1)}: l'immagine resta ferma.`,
  /** @param {string} atoms @param {string} diameter */
  atomScale: (atoms, diameter) => `(${atoms} volte il diametro di un atomo, circa ${diameter} m)`,
  /** @param {string} time */
  timeValue: (time) => `${time} s`,
  reducedMotion: "Movimento ridotto: il tempo avanza solo con il cursore del tempo o trascinando sulla curva.",
  /** @param {string} factor */
  slowedDown: (factor) => `«Riproduci» mostra la carica ${factor} volte più lentamente di come avviene.`,

  // The laboratory's results hidden, for a prediction first.
  hideResults: "Nascondi i risultati",
  showResults: "Mostra i risultati",
  resultsHidden: "Risultati nascosti: fai la tua previsione, poi premi «Mostra i risultati».",

  // The exercises: the teacher's side, the student's, the key, the sheets and the Moodle file.
  exercises: {
    teacherTitle: "Preparare gli esercizi per una classe",
    teacherHint:
      "Ogni studente riceve una sbarra diversa, estratta dal codice della classe e dal numero della variante: " +
      "lo stesso codice e lo stesso numero danno sempre gli stessi valori. Nulla viene salvato: tutto è nel link.",
    askLegend: "Grandezze da calcolare",
    instantsLabel: "ddp negli istanti",
    instantsHint:
      "Multipli della costante di tempo con τ (o tau) oppure tempi in secondi, separati da punto e virgola " +
      "o da spazi, con la virgola o il punto decimale: per esempio 1τ; 0,5τ; 2e-19 s. Al più 100. " +
      "Vuoto per non chiederla.",
    variantsLabel: "Numero di varianti (da 1 a 40)",
    classCodeLabel: "Codice della classe",
    classCodeHint: "Una parola breve, per esempio 4B-2026.",
    materialLabel: "Materiale",
    anyMaterial: "uno qualsiasi dell'elenco",
    fieldMayReverse: "Il campo B può avere verso opposto",
    motionMayReverse: "La velocità v può avere verso opposto",
    toleranceLabel: "Tolleranza (relativa)",
    baseLabel: "Indirizzo della pagina per gli studenti",
    baseHint:
      "Facoltativo. La pagina è aperta da una cartella del computer: un link a un file non funziona sui " +
      "dispositivi degli studenti. Per dare a ogni scheda il suo link e il suo codice QR, scrivere l'indirizzo web " +
      "dove la classe aprirà QUENDRAVO (per esempio quello del sito della scuola); senza, le soluzioni, le schede " +
      "e il file per Moodle si preparano lo stesso, e le schede portano il codice breve.",
    make: "Prepara gli esercizi",
    copyLinks: "Copia tutti i link",
    linksCopied: "Link copiati.",
    printKey: "Stampa le soluzioni",
    printSheets: "Stampa le schede",
    moodle: "Scarica il file per Moodle",
    /** @param {number} count */
    made: (count) => (count === 1 ? "Preparata 1 variante." : `Preparate ${count} varianti.`),
    variantsRange: "Numero di varianti: va da 1 a 40.",
    noCode: "Codice della classe: scriverne uno.",
    nothingAsked: "Grandezze da calcolare: sceglierne almeno una o scrivere un istante.",
    displacementName: "Spostamento fino alla ddpmax, con il suo segno (quello di v)",
    /** @param {string} item */
    instantRefused: (item) =>
      `Istanti: «${item}» non si legge. Scrivere un numero seguito da τ oppure un tempo in secondi, ` +
      "separando gli istanti con un punto e virgola o uno spazio (la virgola è quella decimale).",
    emptyInstant: "Istanti: tra due punti e virgola manca un istante. Toglierne uno o scrivere l'istante mancante.",
    // The teacher's field, capped as the laboratory's link.
    /** @param {number} read @param {number} left */
    instantsLeftOut: (read, left) =>
      `Il campo degli istanti ne contiene ${read + left}: si leggono solo i primi ${read}, ` +
      (left === 1 ? "l'ultimo resta escluso." : `gli altri ${left} restano esclusi.`),
    drawRefused:
      "Con queste impostazioni non si estraggono valori validi (per esempio un istante pari a zero): cambiarle.",
    linksTitle: "Link per gli studenti",
    keyTitle: "Soluzioni",
    /** @param {string} code @param {number} number */
    variantTitle: (code, number) => `Classe ${code}, variante ${number}`,
    // An instant set as a multiple of τ is asked as such: in seconds it would give τ away.
    /** @param {string} amount @param {boolean} ofTau @param {string} instant */
    instantName: (amount, ofTau, instant) =>
      ofTau ? `ddp all'istante t = ${amount} τ` : `ddp all'istante t = ${instant} s`,
    /** @param {string} name */
    sheetMaterial: (name) => `La sbarra è di ${name}.`,
    sheetIntro:
      "Una sbarra conduttrice cilindrica si muove con velocità costante v, perpendicolare a sé stessa, " +
      "in un campo magnetico uniforme B perpendicolare al piano del moto.",
    sheetQuestions: "Calcolare:",
    sheetLink: "Svolgere l'esercizio e verificare le risposte a questo indirizzo:",
    sheetValues: "Dati",
    sheetName: "Nome e cognome",
    sheetDate: "Data",
    sheetWayIn:
      "Per svolgere l'esercizio e verificare le risposte: inquadrare il codice QR con il telefono, oppure aprire " +
      "QUENDRAVO, scheda Esercizi → «Apri un esercizio», e scrivere il codice breve.",
    sheetCodeAlone:
      "Per svolgere l'esercizio e verificare le risposte: aprire QUENDRAVO, scheda Esercizi → «Apri un esercizio», " +
      "e scrivere il codice breve.",
    shortCodeTitle: "Codice breve",
    /** @param {number} number */
    qrLabel: (number) => `Codice QR del link della variante ${number}`,
    // Which of the settings a short code cannot hold, said to the teacher in one line.
    /** @param {string[]} outside "code", "instants", "rails" */
    shortCodeOutside: (outside) =>
      "Nessun codice breve: " +
      [
        outside.includes("rails") ? "non vale per le grandezze della sbarra su binari" : "",
        outside.includes("code") ? "vale solo per codici classe fino a 4 caratteri (A-Z, 0-9, -)" : "",
        outside.includes("instants") ? "al più due istanti, multipli di τ come 0.5τ, 1τ, 4.6τ, 10τ" : "",
      ]
        .filter((said) => said !== "")
        .join(" e con ") +
      "; le schede daranno solo il link.",
    // The sign convention, as the laboratory's picture draws it.
    convention:
      "Convenzione dei segni: B > 0 entra nel foglio, v > 0 verso destra; la ddp è il potenziale dell'estremo " +
      "superiore meno quello dell'estremo inferiore.",
    conventionPicture: "La sbarra verticale, B entrante nel foglio, v verso destra, ddp = V superiore − V inferiore",
    conventionDdp: "ddp = V(sup.) − V(inf.)",
    conventionUpper: "sup.",
    conventionLower: "inf.",
    // A student's way in from paper.
    openTitle: "Apri un esercizio",
    openLabel: "Codice breve della scheda",
    openHint: "Il codice stampato sulla scheda, per esempio 4B7K2Q-XM9PA: maiuscole o minuscole, con o senza trattino.",
    open: "Apri",
    codeRefused:
      "Questo codice non è di nessun esercizio: ricopiarlo dalla scheda controllando ogni carattere " +
      "(un carattere sbagliato non apre un altro esercizio).",
    /** @param {string} code */
    moodleFile: (code) => `quendravo-${code.replace(/[^\w-]+/g, "_")}.xml`,
    /** @param {string} code @param {number} number */
    moodleName: (code, number) => `${code} – variante ${number}`,
    // The category of a class whose code Moodle cannot take as a name ("top", or only slashes).
    /** @param {string} name */
    moodleCategory: (name) => (name === "" ? "Classe" : `Classe ${name}`),
    // The forms of a number that both the page and Moodle read.
    answerForms:
      "Ogni risultato si scrive come 1,39e-15 oppure 1,39×10^-15 (con la virgola o il punto), " +
      "nell'unità indicata e senza prefissi.",
    /** @param {string} character */
    classCodeMarkup: (character) =>
      `Il codice della classe non può contenere «${character}»: Moodle lo toglierebbe dai nomi delle domande.`,
    /** @param {string} name */
    classCodeCharacter: (name) =>
      `Il codice della classe contiene un carattere invisibile o non valido (${name}): riscriverlo senza.`,
    moodleQuestions: "Calcolare le seguenti grandezze, scrivendo il risultato nell'unità indicata:",
    moodleSolution: "Soluzione svolta",

    // The guide's paragraphs on the exercises, for the page's guide.
    guide: {
      teacher:
        "Esercizi, per l'insegnante: scegliere le grandezze da calcolare, gli istanti, il numero di varianti, " +
        "un codice della classe, il materiale e la tolleranza, poi «Prepara gli esercizi». Ogni variante è una " +
        "sbarra diversa con il suo link; si stampano le soluzioni e le schede, e si scarica il file per Moodle: " +
        "Banca delle domande → Importa → formato Moodle XML; poi, nel quiz, una domanda casuale dalla categoria " +
        "che porta il codice della classe. «Compito in classe» toglie agli studenti la verifica e la soluzione. In " +
        "«Risultati della classe» si incollano le righe ricevute: il programma verifica di nuovo ogni risposta, " +
        "segnala le righe modificate, conta gli errori della classe e dà la tabella da stampare o il CSV.",
      student:
        "Esercizi, per lo studente: il link dell'insegnante apre la propria sbarra. Scrivere ogni risultato " +
        "nell'unità indicata, senza prefissi, con la virgola o il punto e l'esponente come e-8 o ×10^-8 (così " +
        "lo legge anche Moodle); «Verifica» dice accanto a ogni risposta se è corretta o quale errore contiene. " +
        "Dopo una verifica con tutte le risposte (oppure con «Mi arrendo», che il risultato riporta) si può vedere " +
        "la soluzione svolta. Le risposte restano salvate nel browser anche passando al Laboratorio o ricaricando " +
        "la pagina; «Ricomincia l'esercizio» le cancella. Alla fine, nome e cognome e «Consegna» danno la riga " +
        "del risultato da copiare e inviare all'insegnante. In un compito in classe non c'è verifica né soluzione.",
    },

    railsLegend: "Sulla sbarra su binari",
    regimeLabel: "Moto della sbarra",
    noRails: "Nessuno: solo la sbarra isolata",

    // The student's side.
    studentTitle: "Esercizio",
    answerLabel: "Risposta",
    check: "Verifica",
    solution: "Mostra la soluzione",
    copyResult: "Copia il risultato",
    resultCopied: "Risultato copiato.",
    /** @param {number} number */
    resultVariant: (number) => `variante ${number}`,
    /** @param {string} line */
    resultShown: (line) => `Risultato: ${line}`,
    /** @param {number} right @param {number} count */
    score: (right, count) => `Risposte corrette: ${right} su ${count}.`,
    giveUp: "Mi arrendo",
    solutionLocked: "La soluzione si può vedere dopo una verifica con tutte le risposte, oppure con «Mi arrendo».",
    handIn: "Consegna",
    nameLabel: "Nome e cognome",
    nameNeeded: "Scrivere nome e cognome prima di consegnare.",
    resultTitle: "Risultato da consegnare",
    resultQr: "Il risultato come codice QR, da leggere con il telefono dell'insegnante",
    resultHint:
      "Copiare questa riga e inviarla all'insegnante così com'è (per messaggio, e-mail o nel compito). " +
      "Il codice di controllo alla fine fa riconoscere una riga modificata o rovinata; non è una firma.",
    testNotice:
      "Compito in classe: le risposte non vengono verificate e la soluzione non si vede. Alla fine scrivere " +
      "nome e cognome e premere «Consegna»: dopo la consegna le risposte non si possono più cambiare.",
    handedIn: "Consegnato. Le risposte non si possono più cambiare.",
    clearExercise: "Ricomincia l'esercizio",
    clearAsk: "Cancellare tutte le risposte e le verifiche di questo esercizio e ricominciare?",
    /** @param {Record<string, string>} verdicts */
    lineVerdicts: (verdicts) =>
      Object.fromEntries(
        Object.entries(verdicts).map(([key, text]) => [
          key,
          text.charAt(0).toLowerCase() + text.slice(1).replace(/\.$/, ""),
        ]),
      ),

    // The teacher's side of the results.
    resultsTitle: "Risultati della classe",
    resultsHint:
      "Incollare qui le righe dei risultati degli studenti, in qualsiasi ordine e anche con altro testo intorno " +
      "(come arrivano da un messaggio o da un'e-mail). Il programma verifica di nuovo ogni risposta così come è " +
      "stata scritta, senza fidarsi dei giudizi nella riga. Una riga con il codice di controllo che non torna è " +
      "segnalata: è stata modificata o si è rovinata (il codice non è una firma).",
    resultsLabel: "Righe dei risultati",
    results: "Leggi i risultati",
    resultsCsv: "Scarica il CSV",
    printResults: "Stampa i risultati",
    /** @param {number} count @param {number} unread */
    resultsRead: (count, unread) =>
      `${count === 1 ? "Letto 1 risultato" : `Letti ${count} risultati`}` +
      (unread === 0 ? "." : `; ${unread === 1 ? "1 riga non si legge" : `${unread} righe non si leggono`}.`),
    resultsNone: "Nel testo incollato non c'è nessuna riga di risultato.",
    studentColumn: "Studente",
    codeColumn: "Classe",
    variantColumn: "Variante",
    rightColumn: "Corrette",
    totalColumn: "Domande",
    seenColumn: "Soluzione",
    flagColumn: "Controllo",
    /** @type {Record<string, string>} */
    seenWords: { no: "non vista", yes: "vista", "gave-up": "vista (si è arreso)" },
    /** @type {Record<string, string>} */
    flagWords: { ok: "ok", check: "da controllare: riga modificata o rovinata" },
    /** @type {Record<string, string>} */
    verdictShort: {
      ok: "corretta",
      "power-of-ten": "potenza di dieci",
      sign: "segno",
      diameter: "diametro",
      "units-of-radius": "unità del raggio",
      "no-pi": "manca π",
      "tau-for-ddpmax": "τ e 4.6 τ",
      "femmax-at-ddpmax": "femmax a 4.6 τ",
      wrong: "non corretta",
      unreadable: "non si legge",
      blank: "nessuna risposta",
    },
    mistakesTitle: "Errori della classe",
    /** @type {Record<string, string>} */
    mistakeNames: {
      "power-of-ten": "potenza di dieci sbagliata",
      sign: "segno sbagliato",
      diameter: "diametro al posto del raggio",
      "units-of-radius": "raggio in millimetri o centimetri al posto dei metri",
      "no-pi": "π dimenticato nell'area di base",
      "tau-for-ddpmax": "τ confuso con il tempo per la ddpmax (4.6 τ)",
      "femmax-at-ddpmax": "femmax al posto della ddp a 4.6 τ",
    },
    /** @param {number} students @param {string} name */
    mistakeCount: (students, name) => `${students} ${students === 1 ? "studente" : "studenti"}: ${name}`,
    /** @param {string} code */
    resultsFile: (code) => `risultati-${code.replace(/[^\w-]+/g, "_") || "classe"}.csv`,
    testModeLabel: "Compito in classe (niente verifica né soluzione: lo studente consegna il risultato)",
    linkRefused: "Il link dell'esercizio non è completo o non si legge: chiederne uno nuovo all'insegnante.",
    // What a student's link gets wrong, by its key.
    /** @type {Record<string, string>} */
    linkFaults: {
      esercizio: "Manca il codice della classe (esercizio=…).",
      variante: "Il numero della variante (variante=…) va scritto in cifre, da 1 al numero di varianti della classe.",
      materiale: "Il materiale (materiale=…) manca o non è nell'elenco (oppure tutti).",
      tolleranza: "La tolleranza (tolleranza=…) è 0.1, 1 o 5.",
      istanti: "Gli istanti (istanti=…) non si leggono.",
      chiedi: "Il link non chiede nessuna grandezza (chiedi=…) né istanti (istanti=…).",
      draw: "Con queste impostazioni non si estrae questa variante (variante=…).",
    },
    // The program's refusals of a link's settings, by the key they concern.
    /** @type {Record<string, string>} */
    linkProgramFaults: { instants: "istanti", emptyInstant: "istanti", asked: "chiedi", draw: "draw" },
    /** @type {Record<string, string>} */
    verdicts: {
      ok: "Corretto.",
      "power-of-ten": "Le cifre sono giuste, ma la potenza di dieci è sbagliata.",
      sign: "Il valore assoluto è giusto, ma il segno è sbagliato.",
      diameter: "È stato usato il diametro al posto del raggio.",
      "units-of-radius": "Il raggio va espresso in metri: è stato usato in millimetri o in centimetri.",
      "no-pi": "Manca π nell'area di base, e quindi in ciò che ne segue.",
      "tau-for-ddpmax": "Sono stati confusi τ = R C e il tempo per la ddpmax, 4.6 τ.",
      "femmax-at-ddpmax": "A 4.6 τ la ddp è il 99 % di femmax, non femmax.",
      "rext-for-rtot": "È stata usata solo Rₑₓₜ: la resistenza totale è R + Rₑₓₜ, con quella della sbarra.",
      "r-for-rtot": "È stata usata solo la resistenza della sbarra: la resistenza totale è R + Rₑₓₜ.",
      "force-sign": "La forza frenante si oppone al moto: il suo segno è opposto a quello di v.",
      "power-rext-only": "Questa è la potenza nel solo resistore, I² Rₑₓₜ: quella dissipata è I² (R + Rₑₓₜ).",
      "bl-not-squared": "Nella formula compare (B L)², al quadrato.",
      wrong: "Non corretto.",
      unreadable: "La risposta non si legge.",
    },
    /** @type {Record<string, string>} */
    refusals: {
      empty: "Nessuna risposta.",
      "not-a-number": "Scrivere un numero, per esempio 1,39e-15 oppure 1,39×10^-15.",
      "bad-exponent": "L'esponente è incompleto: per esempio e-8 oppure ×10^-8.",
      "out-of-range": "Il numero è fuori dall'intervallo dei numeri del programma.",
      "unknown-unit": "Dopo il numero c'è qualcosa che non è un'unità di misura riconosciuta.",
      "wrong-unit": "L'unità di misura non è quella della grandezza richiesta.",
      "prefix-not-allowed": "Il prefisso dell'unità non è ammesso: usare f, p, n, µ, m, k (c solo per le lunghezze).",
    },
  },
  // What a screen reader is told of the curve, and of a check of the answers.
  /**
   * @param {{ femmax: string, tauPercent: string, tau: string, maxPercent: string, ddpMax: string, readings: string[] }} curve
   * @param {boolean} rises
   */
  curveDescription: (curve, rises) =>
    `${rises ? "sale" : "scende"} da 0 a ${curve.femmax} V; ` +
    `al ${curve.tauPercent} % a τ = ${curve.tau} s; al ${curve.maxPercent} % a ${curve.ddpMax} s; ` +
    (curve.readings.length === 0
      ? "nessuna lettura."
      : `${curve.readings.length === 1 ? "1 lettura" : `${curve.readings.length} letture`}: ${curve.readings.join("; ")}.`),
  /** @param {number} number @param {string} instant @param {string} ddp */
  describedReading: (number, instant, ddp) => `${number}, a t = ${instant} s, ${ddp} V`,
  // Under the picture: the strip's scale, while the bar moves, and the bar's length on a scale of decades.
  // After the strip's scale (texts.sweptScale and its time), when there is one.
  /** @param {boolean} afterSwept */
  pictureScales: (afterSwept) =>
    `${afterSwept ? ". " : ""}La lunghezza della sbarra è disegnata in scala logaritmica ` +
    "(ogni fattore 10 di L, lo stesso tratto): la lunghezza vera è quella scritta accanto.",
  // A finished session kept in the pane above the next.
  pastSession: "——— sessione precedente, qui sopra; la nuova comincia qui sotto ———\n",
  /** @param {string} score @param {string[]} verdicts */
  checkSpoken: (score, verdicts) => [score, ...verdicts].join(" "),
  /** @param {string} question @param {string} verdict */
  verdictSpoken: (question, verdict) => `${question}: ${verdict}`,
};

/**
 * A number as a sentence says it: a value without meaning in words, a
 * negative zero as 0; otherwise the program's digits.
 * @param {{ value: number, text: string }} quantity
 */
export function spoken(quantity) {
  const { value, text } = quantity;
  if (Number.isNaN(value)) {
    return texts.undefinedValue;
  }
  if (!Number.isFinite(value)) {
    return value > 0 ? texts.infinite : texts.minusInfinite;
  }
  return value === 0 ? "0" : text;
}

/**
 * What a readout shows: the program's digits, or, for a value without meaning, words, `why` for a
 * NaN (the reason a bar gives, or plain "non definito").
 * @param {{ value: number, text: string }} quantity @param {string} [why]
 */
export function readout(quantity, why = texts.undefinedValue) {
  const { value, text } = quantity;
  if (Number.isNaN(value)) {
    return why;
  }
  if (!Number.isFinite(value)) {
    return value > 0 ? texts.infinite : texts.minusInfinite;
  }
  return text;
}

/**
 * Why a NaN of a bar has no value, for its readouts: a zero femmax separates no charge, by the
 * factor the program names; otherwise none is known.
 * @param {{ charging: { charging: string }, sense?: { zeroFactor: string } }} shown
 */
export function undefinedWhy(shown) {
  if (shown.charging.charging !== "noForce") {
    return texts.undefinedValue;
  }
  const factor = shown.sense?.zeroFactor ?? "";
  return factor === "" ? texts.femmaxRoundsToZero : texts.noChargeSeparates(factor === "rho" ? "ρ" : factor);
}

/**
 * A per cent with its article, as it is read aloud: "lo 0 %", "l'8 %",
 * "l'11 %", "il 63 %".
 * @param {string} percent
 */
function sharePhrase(percent) {
  if (/^0(\D|$)/.test(percent)) {
    return `lo ${percent} %`;
  }
  if (/^(8|11(\D|$)|1(\D|$))/.test(percent)) {
    return `l'${percent} %`;
  }
  if (/^\d/.test(percent)) {
    return `il ${percent} %`;
  }
  return /^-\d/.test(percent) ? `${percent} %` : "una frazione non definita";
}

// The guide, opened from the page's header: what each part shows, the
// model's assumptions and limits, questions to try.
/** A paragraph, or one with a hook (`data-note`) of its own. */
/** @typedef {string | { text: string, note: string }} GuideParagraph */
/** @typedef {{ title: string, paragraphs: GuideParagraph[], questions?: string[] }} GuideSection */
/** @type {GuideSection[]} */
export const guideTexts = [
  {
    title: "Che cosa mostra la pagina",
    paragraphs: [
      "Il «Dialogo» è il programma come alla console: fa le domande una alla volta e, dopo i risultati, " +
        "disegna la curva di carica.",
      "Il «Laboratorio» mostra la stessa sbarra con tutti i valori a portata di mano. In «Valori» ogni grandezza " +
        "ha un campo e un cursore su scala logaritmica; «Inverti il verso» cambia il segno di B o di v, " +
        "«Materiale» dà la resistività di un conduttore.",
      "La «Curva di carica» mostra nel tempo la ddp, la differenza di potenziale tra gli estremi della sbarra; " +
        "femmax è la forza elettromotrice massima, il valore a cui la ddp tende. Un clic sulla curva, " +
        "o un istante scritto nel campo, aggiunge una lettura.",
      "«La sbarra nel campo» mostra la sbarra al tempo scelto con il cursore del tempo o con «Riproduci»: " +
        "la forza su un elettrone, le cariche agli estremi e l'area spazzata fino a quel tempo. " +
        "La lunghezza disegnata segue L e lo spessore segue r, su scala compressa.",
      "«Copia il link» copia un indirizzo che riapre il laboratorio con gli stessi valori e le stesse letture; " +
        "«Stampa» ne fa una pagina A4; «Proiettore» ingrandisce testi e linee con colori chiari ad alto contrasto. " +
        "«Scarica i dati» salva valori, grandezze della sbarra, letture e curva in un file CSV che un foglio di calcolo in italiano apre " +
        "con un doppio clic (punto e virgola tra i campi, virgola decimale).",
    ],
  },
  {
    title: "Il modello",
    paragraphs: [
      "La sbarra è isolata: non fa parte di un circuito e, finita la carica, non vi scorre corrente. " +
        "Si muove a velocità v costante in un campo B uniforme, ed è perpendicolare sia a v sia a B.",
      "Sugli elettroni liberi del metallo agisce la forza magnetica −e v × B, che li porta verso un estremo: " +
        "quello diventa negativo, l'altro, verso cui punta v × B, positivo. Le cariche separate creano " +
        "un campo elettrico indotto E, la cui forza −e E cresce contro la prima finché la bilancia: " +
        "allora E = v B e la ddp vale femmax = B L v.",
      "S è l'area che la sbarra spazza muovendosi: il flusso è Φ = B S e femmax = ΔΦ/Δt = B L v. " +
        "Dove la console parla dei vettori B e S a 0 gradi, S è quest'area, con la normale parallela a B.",
      "La sbarra si carica come un condensatore di capacità C = ε₀ A / L attraverso la propria resistenza " +
        "R = ρ L / A: la ddp sale come femmax (1 − e^(−t/RC)), al 63 % dopo τ = RC e al 99 % dopo 4.6 τ. " +
        "Con B, v o L negativi la carica segue la stessa curva, con l'altro estremo positivo.",
      {
        note: "model-limits",
        text:
          "I limiti del modello. C = ε₀ A / L tratta le due facce di base come le armature di un condensatore " +
          "piano, con il campo solo dentro la sbarra; il campo delle cariche agli estremi si estende invece anche " +
          "fuori, e la capacità reale tra gli estremi di una sbarra è molto più grande: la carica reale è più lenta. " +
          "τ = ρ ε₀ è il tempo di rilassamento della carica in un conduttore: per un metallo circa 10⁻¹⁹ s, molto " +
          "meno del tempo tra due urti di un elettrone (nel rame, a stima, circa 10⁻¹⁴ s), sotto il quale la " +
          "resistività non descrive più il moto delle cariche e il modello smette di valere. Il modello dice che " +
          "la carica è, a ogni effetto, immediata, non come si svolge.",
      },
      "«Raggiunta» ha un solo significato: per convenzione del modello la ddp raggiunge femmax a 4.6 τ, " +
        "quando ne è il 99 %. La colonna «" +
        clampedColumn +
        "» delle letture dice altro: che il numero calcolato, in precisione singola come alla console, " +
        "coincide ormai con femmax, il che avviene solo verso 17 τ.",
    ],
  },
  {
    title: "Tre domande da provare",
    paragraphs: [],
    questions: [
      "Raddoppia L: che cosa cambia nella curva? E nel tempo di carica?",
      "Inverti il verso di B: quale estremo diventa positivo? La carica è più rapida o più lenta?",
      "Cambia il materiale: come cambiano femmax e τ?",
    ],
  },
  {
    title: "La sbarra sui binari",
    paragraphs: [
      "Con «Circuito» la sbarra scorre su due binari chiusi a sinistra da Rₑₓₜ: la fem B L v fa circolare " +
        "I = B L v / (R + Rₑₓₜ). La corrente si oppone alla variazione del flusso (legge di Lenz): sulla sbarra " +
        "agisce la forza B I L, contro il moto. Spinta, la potenza I² (R + Rₑₓₜ) diventa calore; lasciata andare, " +
        "rallenta come v₀ e^(−t/τₘ), τₘ = m (R + Rₑₓₜ) / (B L)², e ½ m v₀² diventa tutta calore; tirata da F₀, " +
        "tende a vₜ = F₀ (R + Rₑₓₜ) / (B L)². La massa è d A L, con la densità del materiale.",
      "Il modello trascura la resistenza dei binari, l'attrito e l'autoinduzione; la carica della sbarra " +
        "(τ = ρ ε₀) è finita molto prima che qualcosa si muova.",
    ],
    questions: [
      "Raddoppia Rₑₓₜ: come cambiano I, la forza frenante e τₘ?",
      "Dimezza B: di quanto cambia τₘ? E la distanza fino a fermarsi?",
      "Oro al posto dell'alluminio, una sbarra più pesante: che cosa cambia, e che cosa no?",
    ],
  },
];

// The guide's part for the teacher and for the student: the exercises' two
// paragraphs, kept with the exercises' texts.
/** @type {GuideSection[]} */
export const guideRoles = [
  { title: "Gli esercizi", paragraphs: [texts.exercises.guide.teacher, texts.exercises.guide.student] },
];

// The page's own words, written into the page when it is made
// (page_texts.mjs), so that they are there before any script runs.
/** @type {Record<string, string>} */
export const pageTexts = {
  topic: "la fem indotta in una sbarra che si muove in un campo magnetico",
  views: "Viste",
  dialogue: "Dialogo",
  laboratory: "Laboratorio",
  answer: "Risposta",
  restart: "Ricomincia",
  openInLab: "Apri nel laboratorio",
  chargingCurve: "Curva di carica",
  curveAfterResults: "La curva compare dopo i risultati.",
  instant: "Istante t (s)",
  addInstant: "Calcola la ddp",
  clearInstants: "Cancella le letture",
  curveHint: "Oppure fai clic sulla curva, o toccala, nell'istante voluto.",
  readings: "Letture",
  barInField: "La sbarra nel campo",
  play: "Riproduci",
  backToStart: "Torna a t = 0",
  time: "Tempo",
  simulatedTime: "Tempo simulato",
  ddpAtEnds: "ddp agli estremi",
  shareOfFemmax: "Frazione di femmax",
  distanceCovered: "Distanza percorsa (v t)",
  sweptArea:
    "S è l'area che la sbarra spazza muovendosi: il flusso di B attraverso di essa è Φ = B S, " +
    "e femmax = ΔΦ/Δt = B L v.",
  values: "Valori",
  copyLink: "Copia il link",
  report: "Resoconto",
  copperBar: "Torna alla sbarra di rame",
  compare: "Confronta",
  keepCurve: "Tieni la curva",
  clearKept: "Togli le curve tenute",
  fixedAxes: "Blocca gli assi",
  downloadData: "Scarica i dati",
  readingInstant: "Istante t (s)",
  readingDdp: "ddp (V)",
  readingPercent: "% di femmax",
  readingReached: clampedColumn,
  resultsHiddenMark,
  guide: "Guida",
  closeGuide: "Chiudi",
  projector: "Proiettore",
  print: "Stampa",
  exercises: "Esercizi",
  exercise: "Esercizio",
  openExercise: "Apri un esercizio",
  hideResults: "Nascondi i risultati",
  listen: "Ascolta la curva",
};
