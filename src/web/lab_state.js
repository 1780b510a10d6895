// The page's one state, and the rules that change it: the view on screen,
// the laboratory's bar and its picture's clock, how the page is shown, whose
// the address is, and the student's exercise. Every view is drawn from it: a
// view calls these actions and redraws when told what changed, and never
// writes another view's elements. Nothing here touches the page: the program
// (bridge.js's LabProgram, or a stand-in in a test) reads every number and
// computes every quantity, and is reached only through these actions.

import {
  barValueFallback,
  circuitNames,
  instantsRead,
  namesExercise,
  projectorIn,
  readBarLink,
  exerciseLinkRead,
  readExerciseLink,
  withProjector,
  writeBarLink,
  writeExerciseLink,
} from "./link_schema.js";
import { texts } from "./texts.js";

/** @typedef {import("./bridge.js").LabProgram} LabProgram */
/** @typedef {import("./bridge.js").Quantity} Quantity */
/** @typedef {import("./bridge.js").Read} Read */
/** @typedef {import("./bridge.js").Evaluation} Evaluation */
/** @typedef {import("./bridge.js").Reading} Reading */
/** @typedef {import("./bridge.js").Moment} Moment */
/** @typedef {import("./bridge.js").RailsEvaluation} RailsEvaluation */
/** @typedef {import("./bridge.js").RailsMoment} RailsMoment */
/** @typedef {import("./bridge.js").Bar} Bar */
/** @typedef {import("./bridge.js").Material} Material */
/** @typedef {import("./fragment.js").Piece} Piece */
/** @typedef {import("./bridge.js").ClassSettings} ClassSettings */
/** @typedef {import("./texts.js").InputKey} InputKey */
/** @typedef {"Rext" | "F0"} RailsKey */
/** @typedef {Exclude<InputKey, RailsKey>} BarKey */
/** @typedef {import("./bridge.js").Judged} Judged */
/** @typedef {import("./bridge.js").ResultRecord} ResultRecord */
/** @typedef {import("./bridge.js").ClassResults} ClassResults */
/** @typedef {import("./bridge.js").LineWords} LineWords */

/**
 * A student's work on the exercise: each answer as typed, the verdicts of the last Verifica (none for
 * an answer changed since), whether a Verifica has found every field answered (which lets the
 * solution be seen), whether the solution was seen ("yes", or "gave-up" after «Mi arrendo»), the name
 * given, and the result once handed in.
 * @typedef {object} Work
 * @property {Record<string, string>} answers
 * @property {Record<string, Judged>} verdicts
 * @property {boolean} attempted
 * @property {"no" | "yes" | "gave-up"} seen
 * @property {string} name
 * @property {ResultRecord | null} result
 */

/** @returns {Work} */
export function noWork() {
  return { answers: {}, verdicts: {}, attempted: false, seen: "no", name: "", result: null };
}

/**
 * The laboratory's inputs: the key in the address, the unit, the decades the
 * slider spans, whether it has a sign to reverse, and the worked copper bar's
 * value, which stands when none is given (the link's, declared in link_schema.js).
 * @typedef {{ key: InputKey, unit: string, low: number, high: number, signed: boolean, fallback: string }} Input
 * @type {Array<Input & { key: BarKey }>}
 */
export const inputs = [
  { key: "B", unit: "T", low: -3, high: 1, signed: true, fallback: barValueFallback("B") },
  { key: "v", unit: "m/s", low: -3, high: 3, signed: true, fallback: barValueFallback("v") },
  { key: "L", unit: "m", low: -3, high: 2, signed: false, fallback: barValueFallback("L") },
  { key: "rho", unit: "Ω·m", low: -9, high: -3, signed: false, fallback: barValueFallback("rho") },
  { key: "r", unit: "m", low: -4, high: 0, signed: false, fallback: barValueFallback("r") },
];

// The bar on rails' own inputs, beside the five: the resistor closing the
// rails and the constant pull, both drawn only on rails.
/** @type {Array<Input & { key: RailsKey }>} */
export const railsInputs = [
  { key: "Rext", unit: "Ω", low: -4, high: 4, signed: false, fallback: barValueFallback("Rext") },
  { key: "F0", unit: "N", low: -3, high: 3, signed: true, fallback: barValueFallback("F0") },
];
const everyInput = [...inputs, ...railsInputs];

/**
 * How the bar is: isolated, or on rails pushed at constant speed, let go or pulled by a
 * constant force; in the program's order after the isolated bar.
 * @typedef {"isolated" | "pushed" | "letGo" | "pulled"} Circuit
 * @type {Circuit[]}
 */
export const circuits = ["isolated", "pushed", "letGo", "pulled"];

/** @typedef {RailsEvaluation & { readings: RailsMoment[], farthest: number }} RailsShown */

// The student's time, in seconds, for the picture's whole span.
export const playSeconds = 4;

/** @typedef {{ text: string, value: number }} Entry */
/** @typedef {Evaluation & { readings: Reading[] }} Shown */

/**
 * @typedef {object} LabState
 * @property {"dialogue" | "lab" | "exercises"} view the view on screen
 * @property {boolean} opened whether the laboratory has been shown, and so owns the address
 * @property {Record<BarKey, Entry>} entries each of the bar's inputs' text and the value read from it
 * @property {Record<BarKey, string>} refusals why a value given was not taken, or ""
 * @property {Record<RailsKey, Entry>} railsEntries the rails' resistor and pull, as the bar's entries
 * @property {Record<RailsKey, string>} railsRefusals as the bar's refusals
 * @property {Partial<Record<InputKey, string>>} drafts a text typed in a field and refused, which the field keeps
 * @property {Entry[]} instants the instants asked, in order
 * @property {string} instantRefusal the refusals of the instants given, one a line
 * @property {Shown | null} shown the report, the curve and the readings, once the program runs
 * @property {number} position the picture's time as a share of its span, 0 to 1
 * @property {number} time the picture's time in seconds
 * @property {boolean} playing
 * @property {Moment | null} moment the isolated bar at the picture's time (none on rails)
 * @property {Quantity | null} slowdown how many times slower than the bar the picture plays
 * @property {Material[]} materials the conductors offered for ρ, once the program runs
 * @property {string[]} askable the keys of the quantities an exercise may ask, once the program runs
 * @property {Kept[]} kept the curves kept to compare with, the oldest first
 * @property {import("./bridge.js").Curve | null} frame the curve whose axes stay, while the axes are fixed
 * @property {boolean} resultsHidden whether every computed value is hidden, for a prediction first
 * @property {boolean} sliding whether a slider is being dragged: what is off screen may catch up once it rests
 * @property {boolean} projector whether the page is shown in the projector's scheme
 * @property {string} addressKnown the address's fragment as the page last read or wrote it: any other is the user's
 * @property {{ settings: ClassSettings, number: number, test: boolean } | null} exercise the student's variant,
 *   when the link gives one, and whether it is a class test
 * @property {Circuit} circuit the isolated bar, or the bar on rails and how it moves
 * @property {RailsShown | null} rails on rails: the report, the curves and the readings, and the farthest it goes
 * @property {RailsMoment | null} railsMoment on rails, the bar at the picture's time
 * @property {boolean} exerciseAddress whether the address is a student's link, one that gives a variant or a broken one
 * @property {string} exerciseFault the key of a student's link whose value cannot be taken, or ""
 * @property {Work} work the student's work on it
 * @property {ClassResults | null} classResults the class's result lines the teacher pasted, judged again
 */

/** A curve kept to compare with, and the written inputs of its bar. */
/** @typedef {{ curve: import("./bridge.js").Curve, written: Record<BarKey, string> }} Kept */

// As many curves as a student compares at once, and no more to tell apart.
export const keptAtMost = 5;

/** @typedef {keyof LabState} Part */
/** @typedef {(state: LabState, changed: Set<Part>) => void} Observer */

/** @returns {Record<BarKey, string>} */
function noRefusals() {
  return { B: "", v: "", L: "", rho: "", r: "" };
}

/** @param {InputKey} key @returns {key is RailsKey} */
function isRailsKey(key) {
  return key === "Rext" || key === "F0";
}

/** An input's entry, the bar's or the rails'. @param {LabState} state @param {InputKey} key */
export function entryOf(state, key) {
  return isRailsKey(key) ? state.railsEntries[key] : state.entries[key];
}

/** Why an input's value given was not taken, or "". @param {LabState} state @param {InputKey} key */
export function refusalOf(state, key) {
  return isRailsKey(key) ? state.railsRefusals[key] : state.refusals[key];
}

/** Whether the bar is on rails. @param {LabState} state */
export function onRails(state) {
  return state.circuit !== "isolated";
}

/** The regime's index in the program's order, for a bar on rails. @param {Circuit} circuit */
export function regimeIndex(circuit) {
  return circuits.indexOf(circuit) - 1;
}

/** The picture's span in seconds, for the bar the state shows: isolated or on rails. */
/** @param {LabState} state */
export function clockEnd(state) {
  return onRails(state) ? (state.rails?.report.curveEnd.value ?? 0) : motionEnd(state.shown);
}

/** @param {LabState} state @returns {Bar} */
export function barOf(state) {
  const { B, v, L, rho, r } = state.entries;
  return { B: B.value, v: v.value, L: L.value, rho: rho.value, r: r.value };
}

/** The picture's span in seconds: the curve's, or none for a bar that does not charge. */
/** @param {Shown | null} shown */
export function motionEnd(shown) {
  return shown !== null && shown.charging.curve !== null ? shown.report.curveEnd.value : 0;
}

/** Why nothing charges, or "" when the ends charge along the curve. */
/** @param {Shown} shown */
export function stillness(shown) {
  return texts.noCharging[shown.charging.charging] ?? "";
}

/**
 * The page's state with its actions.
 * @param {string} [address] the address's fragment the page opens on
 */
export function createLab(address = "") {
  /** @type {LabProgram | null} */
  let running = null;
  /** @type {LabState} */
  const state = {
    view: "dialogue",
    opened: false,
    entries: /** @type {Record<BarKey, Entry>} */ ({}),
    refusals: noRefusals(),
    drafts: {},
    instants: [],
    instantRefusal: "",
    shown: null,
    position: 0,
    time: 0,
    playing: false,
    moment: null,
    slowdown: null,
    materials: [],
    askable: [],
    kept: [],
    frame: null,
    resultsHidden: false,
    sliding: false,
    projector: projectorIn(address),
    addressKnown: address,
    exercise: null,
    circuit: "isolated",
    railsEntries: /** @type {Record<RailsKey, Entry>} */ ({}),
    railsRefusals: { Rext: "", F0: "" },
    rails: null,
    railsMoment: null,
    exerciseAddress: false,
    exerciseFault: "",
    work: noWork(),
    classResults: null,
  };
  /** @type {Observer[]} */
  const observers = [];

  /** @returns {LabProgram} */
  const program = () => {
    if (running === null) {
      throw new Error("the laboratory's program has not started");
    }
    return running;
  };

  /** @param {InputKey} key */
  const fallbackOf = (key) => {
    const text = everyInput.find((input) => input.key === key)?.fallback ?? "";
    return { text, value: program().read(text).value };
  };

  /** The moment and the time it is drawn at, from the position; for a still bar, t = 0. */
  const moveTime = () => {
    if (state.shown === null) {
      return;
    }
    const end = clockEnd(state);
    if (end === 0) {
      state.time = 0;
      state.playing = false;
    }
    // One bar is shown at a time: the other's moment is not worked out.
    const rails = onRails(state);
    state.moment = rails ? null : program().momentAt(barOf(state), state.time);
    state.railsMoment = rails ? program().railsMomentAt(railsOf(state), state.time) : null;
    return rails;
  };

  /** The bar on rails the state gives. */
  /** @param {LabState} now */
  const railsOf = (now) => ({
    ...barOf(now),
    Rext: now.railsEntries.Rext.value,
    F0: now.railsEntries.F0.value,
    regime: regimeIndex(now.circuit),
  });

  const evaluateRails = () => {
    if (!onRails(state)) {
      state.rails = null;
      return;
    }
    const rails = railsOf(state);
    const instants = state.instants;
    const evaluation = program().railsEvaluate(rails);
    const end = evaluation.report.curveEnd.value;
    state.rails = workedWhenRead(evaluation, {
      readings: () => instants.map((instant) => program().railsMomentAt(rails, instant.value)),
      farthest: () => (end > 0 ? Math.abs(program().railsMomentAt(rails, end).distance.value) : 0),
    });
  };

  const evaluate = () => {
    const bar = barOf(state);
    const instants = state.instants;
    const evaluation = program().evaluate(bar);
    state.shown = workedWhenRead(evaluation, {
      charging: () => program().charging(bar),
      readings: () => instants.map((instant) => program().readingAt(bar, instant.value)),
    });
    evaluateRails();
    const end = clockEnd(state);
    state.slowdown = end > 0 ? program().snap(playSeconds / end) : null;
    state.time = end * state.position;
    moveTime();
  };

  /**
   * Applies the changes, works out what follows from them and tells every
   * observer what changed.
   * @param {Partial<LabState>} changes
   */
  const update = (changes) => {
    const changed = /** @type {Set<Part>} */ (new Set(Object.keys(changes)));
    Object.assign(state, changes);
    const ready =
      running !== null &&
      Object.keys(state.entries).length === inputs.length &&
      Object.keys(state.railsEntries).length === railsInputs.length;
    const railsChanged = changed.has("railsEntries") || changed.has("circuit");
    const redone = changed.has("entries") || changed.has("instants") || railsChanged;
    if (ready && (redone || state.shown === null)) {
      evaluate();
      changed.add("shown").add("time").add("moment").add("slowdown");
      // The isolated bar's changes alone, but where the rails' part of the state moved.
      if (onRails(state) || railsChanged) {
        changed.add("rails").add("railsMoment");
      }
    } else if (ready && changed.has("time")) {
      changed.add("moment");
      if (moveTime()) {
        changed.add("railsMoment");
      }
    }
    for (const observer of observers) {
      observer(state, changed);
    }
  };

  /** @param {InputKey} key @param {Entry} entry */
  const setEntry = (key, entry, sliding = false) =>
    isRailsKey(key)
      ? update({
          railsEntries: { ...state.railsEntries, [key]: entry },
          railsRefusals: { ...state.railsRefusals, [key]: "" },
          drafts: { ...state.drafts, [key]: undefined },
          sliding,
        })
      : update({
          entries: { ...state.entries, [key]: entry },
          refusals: { ...state.refusals, [key]: "" },
          drafts: { ...state.drafts, [key]: undefined },
          sliding,
        });

  /** The refusal of an input's text, in the bar's part or the rails'. @param {InputKey} key @param {string} why */
  const refusedAs = (key, why) =>
    isRailsKey(key)
      ? { railsRefusals: { ...state.railsRefusals, [key]: why } }
      : { refusals: { ...state.refusals, [key]: why } };

  return {
    state,
    /** @param {Observer} observer */
    observe(observer) {
      observers.push(observer);
    },
    /**
     * Once the program runs: the worked bar, until something else is given.
     * @param {LabProgram} started
     */
    start(started) {
      running = started;
      const entries = /** @type {Record<BarKey, Entry>} */ ({});
      for (const input of inputs) {
        entries[input.key] = state.entries[input.key] ?? fallbackOf(input.key);
      }
      const railsEntries = /** @type {Record<RailsKey, Entry>} */ ({});
      for (const input of railsInputs) {
        railsEntries[input.key] = state.railsEntries[input.key] ?? fallbackOf(input.key);
      }
      update({ entries, railsEntries, materials: program().materials(), askable: program().askable() });
    },
    /**
     * A field's text, taken if the console takes it; otherwise the field keeps
     * it and says why.
     * @param {InputKey} key @param {string} text
     */
    typeValue(key, text) {
      const read = program().read(text);
      if (read.accepted) {
        setEntry(key, { text, value: read.value });
      } else {
        update({ ...refusedAs(key, read.text), drafts: { ...state.drafts, [key]: text } });
      }
    },
    /**
     * A field's text while it is typed: taken as soon as the console takes
     * it; otherwise kept in the field, with no refusal until it is left.
     * @param {InputKey} key @param {string} text
     */
    typingValue(key, text) {
      const read = program().read(text);
      if (read.accepted) {
        setEntry(key, { text, value: read.value });
      } else {
        update({ ...refusedAs(key, ""), drafts: { ...state.drafts, [key]: text } });
      }
    },
    /** The worked copper bar's five values again. */
    copperBar() {
      const entries = /** @type {Record<BarKey, Entry>} */ ({});
      for (const input of inputs) {
        entries[input.key] = fallbackOf(input.key);
      }
      update({ entries, refusals: noRefusals(), drafts: {} });
    },
    /** The current curve kept as a trace to compare with; the oldest goes past keptAtMost. */
    keepCurve() {
      const curve = state.shown?.charging.curve ?? null;
      if (state.shown === null || curve === null) {
        return;
      }
      const report = state.shown.report;
      const written = /** @type {Record<BarKey, string>} */ ({});
      for (const input of inputs) {
        written[input.key] = report[input.key].text;
      }
      update({ kept: [...state.kept, { curve, written }].slice(-keptAtMost) });
    },
    clearKept() {
      update({ kept: [] });
    },
    /** The axes stay as they are now, or follow the curve again. */
    /** @param {boolean} fixed */
    fixAxes(fixed) {
      update({ frame: fixed ? (state.shown?.charging.curve ?? null) : null });
    },
    /** A value from a slider, a reversal or a material: the nearest whose written form reads back. */
    /** @param {InputKey} key @param {number} value */
    snapValue(key, value) {
      const read = program().snap(value);
      setEntry(key, { text: read.text, value: read.value });
    },
    /** A slider's position: the value at its stop, with the sign the value has. */
    /** @param {InputKey} key @param {number} position @param {number} lowDecade */
    slideValue(key, position, lowDecade) {
      const read = program().slide(position, lowDecade);
      const reversed = everyInput.find((input) => input.key === key)?.signed && entryOf(state, key).value < 0;
      const signed = reversed ? program().snap(-read.value) : read;
      setEntry(key, { text: signed.text, value: signed.value }, true);
    },
    /** The slider let go. */
    slideEnded() {
      if (state.sliding) {
        update({ sliding: false });
      }
    },
    /** @param {InputKey} key @param {string} text */
    chooseValue(key, text) {
      const read = program().read(text);
      setEntry(key, { text: read.text, value: read.value });
    },
    /** How many stops the sliders have in each decade. */
    sliderStops() {
      return program().sliderStops();
    },
    /** The position of a slider spanning these decades nearest to a value. */
    /** @param {number} value @param {number} lowDecade @param {number} highDecade */
    sliderPosition(value, lowDecade, highDecade) {
      return program().sliderPosition(value, lowDecade, highDecade);
    },
    /** The material whose resistivity is this value, by its resistivity as typed, or "". */
    /** @param {number} value */
    materialOf(value) {
      return state.materials.find((material) => material.value === value)?.text ?? "";
    },
    /** @param {string} text @returns {Read} */
    typeInstant(text) {
      const read = program().read(text);
      if (read.accepted) {
        update({ instants: [...state.instants, { text, value: read.value }], instantRefusal: "" });
      } else {
        update({ instantRefusal: read.text });
      }
      return read;
    },
    /** @param {number} time */
    pickInstant(time) {
      const read = program().snap(time);
      update({ instants: [...state.instants, { text: read.text, value: read.value }] });
    },
    clearInstants() {
      update({ instants: [] });
    },
    /**
     * The bar a link gives. A value left blank, as an empty answer at the
     * console, lets the worked bar's value stand; a refused one does too, and
     * says why. A link that gives nothing changes nothing. Returns whether
     * the link gives anything.
     * @param {string} fragment
     */
    adoptFragment(fragment) {
      const given = readBarLink(fragment);
      if (!given.given) {
        return false;
      }
      // The link's own fault, after the console's refusal of the piece as written.
      /** @param {Piece | undefined} piece */
      const brokenLink = (piece) =>
        piece?.fault === undefined ? undefined : texts[piece.fault](program().read(piece.raw).text);
      /** @type {Record<string, Entry>} */
      const entries = {};
      /** @type {Record<string, string>} */
      const refusals = { ...noRefusals(), Rext: "", F0: "" };
      for (const input of everyInput) {
        const piece = given.values.get(input.key);
        const read = piece?.text === undefined ? null : program().read(piece.text);
        if (piece?.text !== undefined && read?.accepted) {
          entries[input.key] = { text: piece.text, value: read.value };
        } else {
          entries[input.key] = fallbackOf(input.key);
          refusals[input.key] = brokenLink(piece) ?? (read === null || read.blank ? "" : read.text);
        }
      }
      /** @type {Entry[]} */
      const instants = [];
      const instantRefusals = [];
      for (const piece of given.instants) {
        const read = piece.text === undefined ? null : program().read(piece.text);
        if (piece.text !== undefined && read?.accepted) {
          instants.push({ text: piece.text, value: read.value });
        } else if (piece.fault !== undefined || !read?.blank) {
          instantRefusals.push(brokenLink(piece) ?? read?.text);
        }
      }
      if (given.instantsLeft > 0) {
        instantRefusals.push(texts.instantsLeftOut(instantsRead, given.instantsLeft));
      }
      // A regime the link does not name is the isolated bar's.
      const named = circuitNames.indexOf(given.values.get("circuito")?.text ?? "");
      const circuit = circuits[named + 1];
      const { Rext, F0, ...barEntries } = entries;
      const { Rext: RextRefused, F0: F0Refused, ...barRefusals } = refusals;
      const railsEntries = { Rext, F0 };
      const railsRefusals = { Rext: RextRefused, F0: F0Refused };
      /** @type {Partial<LabState>} */
      const changes = {
        entries: /** @type {Record<BarKey, Entry>} */ (barEntries),
        refusals: /** @type {Record<BarKey, string>} */ (barRefusals),
        drafts: {},
        instants,
        instantRefusal: instantRefusals.join("\n"),
      };
      // The rails' part only where it moves, so that an isolated bar's link changes what it did.
      const same = (/** @type {unknown} */ a, /** @type {unknown} */ b) => JSON.stringify(a) === JSON.stringify(b);
      if (circuit !== state.circuit) {
        changes.circuit = circuit;
      }
      if (!same(railsEntries, state.railsEntries) || !same(railsRefusals, state.railsRefusals)) {
        Object.assign(changes, { railsEntries, railsRefusals });
      }
      update(changes);
      return true;
    },
    /** The fragment that gives the bar in force. */
    fragment() {
      if (!onRails(state)) {
        return writeBarLink(
          inputs.map((input) => [input.key, state.entries[input.key].text]),
          state.instants.map((instant) => instant.text),
        );
      }
      // On rails the pull is written only for the pulled bar, which alone it moves.
      const keys = state.circuit === "pulled" ? everyInput : everyInput.filter((input) => input.key !== "F0");
      return writeBarLink(
        keys.map((input) => [input.key, entryOf(state, input.key).text]),
        state.instants.map((instant) => instant.text),
        circuitNames[regimeIndex(state.circuit)],
      );
    },
    /**
     * The dialogue's bar, by the texts it wrote, and the instants it was asked.
     * @param {Record<string, Quantity>} written @param {Entry[]} instants
     */
    adoptBar(written, instants) {
      const entries = /** @type {Record<BarKey, Entry>} */ ({});
      for (const input of inputs) {
        const text = written[input.key].text;
        entries[input.key] = { text, value: program().read(text).value };
      }
      update({ entries, refusals: noRefusals(), drafts: {}, instants });
    },
    /** @param {boolean} hidden */
    hideResults(hidden) {
      update({ resultsHidden: hidden });
    },
    /** @param {"dialogue" | "lab" | "exercises"} view */
    showView(view) {
      update(view === "lab" ? { view, opened: true } : { view });
    },
    /**
     * The picture's clock: playing, `millis` of the student's time move the
     * picture's time on, the whole span in playSeconds; at the end it stops.
     * @param {number} millis
     */
    step(millis) {
      if (!state.playing) {
        return;
      }
      const position = state.position + millis / (playSeconds * 1000);
      this.moveTo(position, position < 1);
    },
    /** @param {boolean} on */
    showProjector(on) {
      update({ projector: on });
    },
    /**
     * The address the page writes: the bar's link once the laboratory has been shown, the
     * projector's key with it or alone; "" for none.
     */
    address() {
      if (state.exercise !== null && state.view !== "lab") {
        return withProjector(this.exerciseFragment(), state.projector);
      }
      const bar = state.opened && state.shown !== null ? this.fragment() : "";
      return withProjector(bar, state.projector);
    },
    /** The student's link of the exercise open, or "" for none. */
    exerciseFragment() {
      const exercise = state.exercise;
      if (exercise === null) {
        return "";
      }
      const materials = state.materials.map((material) => material.name);
      return writeExerciseLink(exercise.settings, exercise.number, materials, exercise.test);
    },
    /** Whether the address is still the one the page last read or wrote, and so the page's to write. */
    /** @param {string} fragment */
    ownsAddress(fragment) {
      return fragment === state.addressKnown;
    },
    /**
     * The address as read or written: no view draws it, so no observer is told.
     * @param {string} fragment
     */
    addressIs(fragment) {
      state.addressKnown = fragment;
    },
    /**
     * The student's variant a link gives, kept in the state (null for a broken one); false for an
     * address that is no student's link.
     * @param {string} fragment
     */
    adoptExercise(fragment) {
      // A student's link whose settings cannot be taken is still the student's: it is refused
      // with a message where the exercise would be, never opened as the laboratory.
      const exerciseAddress = namesExercise(fragment);
      const read = exerciseLinkRead(
        exerciseAddress ? fragment : "",
        state.materials.map((material) => material.name),
      );
      // The same exercise again (Back from the laboratory) keeps its work as it is.
      if (read.exercise !== null && this.isExercise(read.exercise)) {
        return true;
      }
      update({
        exercise: read.exercise,
        exerciseAddress,
        exerciseFault: exerciseAddress ? read.fault : "",
        work: noWork(),
      });
      return exerciseAddress;
    },
    /**
     * Whether a link's exercise is the one open: the same settings, variant and test.
     * @param {{ settings: ClassSettings, number: number, test: boolean }} exercise
     */
    isExercise(exercise) {
      return state.exercise !== null && JSON.stringify(exercise) === JSON.stringify(state.exercise);
    },
    /** The work kept from before, for the exercise open. */
    /** @param {Work} work */
    restoreWork(work) {
      update({ work });
    },
    /** @param {string} key @param {string} text */
    typeAnswer(key, text) {
      const work = state.work;
      if (work.answers[key] === text || (state.exercise?.test && work.result !== null)) {
        return;
      }
      // The verdict was the earlier answer's, and the result is no longer the work's.
      const verdicts = { ...work.verdicts };
      delete verdicts[key];
      update({ work: { ...work, answers: { ...work.answers, [key]: text }, verdicts, result: null } });
    },
    /**
     * Verifica: every answer judged by the program; none in a class test.
     * @param {string[]} keys the questions' keys, in order
     */
    checkAnswers(keys) {
      const exercise = state.exercise;
      if (exercise === null || exercise.test) {
        return;
      }
      const answers = keys.map((key) => state.work.answers[key] ?? "");
      const judged = program().judge(exercise.settings, exercise.number, answers);
      /** @type {Record<string, Judged>} */
      const verdicts = Object.fromEntries(keys.map((key, i) => [key, judged[i]]));
      const attempted = state.work.attempted || keys.every((key) => verdicts[key].refusal !== "empty");
      update({ work: { ...state.work, verdicts, attempted } });
    },
    /** The worked solution, once a Verifica found every field answered; never in a class test. */
    seeSolution() {
      if (state.exercise !== null && !state.exercise.test && state.work.attempted && state.work.seen === "no") {
        update({ work: { ...state.work, seen: "yes", result: null } });
      }
    },
    /** «Mi arrendo»: the solution without a whole Verifica, which the result says. */
    giveUp() {
      if (state.exercise !== null && !state.exercise.test && state.work.seen === "no") {
        update({ work: { ...state.work, seen: "gave-up", result: null } });
      }
    },
    /**
     * Consegna: the result line of the answers as they stand, under the student's name.
     * @param {string} name @param {string[]} keys the questions' keys, in order @param {LineWords} words
     */
    handIn(name, keys, words) {
      const exercise = state.exercise;
      if (exercise === null) {
        return;
      }
      const seen = { no: 0, yes: 1, "gave-up": 2 }[state.work.seen];
      const answers = keys.map((key) => state.work.answers[key] ?? "");
      // A class test's line tells the student no verdict.
      const said = exercise.test ? { ...words, verdicts: {} } : words;
      const result = program().resultLine(exercise.settings, exercise.number, name, answers, seen, said);
      update({ work: { ...state.work, name, result } });
    },
    /** «Ricomincia l'esercizio»: the work cleared; the name stays. */
    clearWork() {
      if (state.exercise?.test && state.work.result !== null) {
        return;
      }
      update({ work: { ...noWork(), name: state.work.name } });
    },
    /** The class's result lines, pasted by the teacher, judged again by the program. */
    /** @param {string} pasted */
    judgeResults(pasted) {
      update({ classResults: program().classResults(pasted) });
    },
    /** A table of texts as a spreadsheet set to Italian opens it. */
    /** @param {string[][]} rows */
    spreadsheet(rows) {
      return program().spreadsheet(rows);
    },
    /** The student's variant a link gives, or null. */
    /** @param {string} fragment */
    exerciseIn(fragment) {
      return readExerciseLink(
        fragment,
        state.materials.map((material) => material.name),
      );
    },
    /** @param {ClassSettings} settings @param {number} count */
    makeClass(settings, count) {
      return program().makeClass(settings, count);
    },
    /** @param {ClassSettings} settings @param {number} number */
    variantOf(settings, number) {
      return program().variantOf(settings, number);
    },
    /**
     * The answers to every question of a variant, in the order asked, judged at once.
     * @param {ClassSettings} settings @param {number} number @param {string[]} answers
     */
    judge(settings, number, answers) {
      return program().judge(settings, number, answers);
    },
    /** The short codes of variants 1 to `count`, or which settings a code cannot hold. */
    /** @param {ClassSettings} settings @param {number} count */
    shortCodes(settings, count) {
      return program().shortCodes(settings, count);
    },
    /**
     * The student's variant a typed short code gives, kept in the state as a link's is (the observers
     * show it as they show a link's); false for a text that is no code, which changes nothing.
     * @param {string} typed
     */
    adoptShortCode(typed) {
      const exercise = program().exerciseOfShortCode(typed);
      if (exercise !== null) {
        // A short code has no room for the class test: what it opens is never one.
        update({ exercise: { ...exercise, test: false }, exerciseAddress: true, exerciseFault: "", work: noWork() });
      }
      return exercise !== null;
    },
    /** Whether the program runs. */
    running() {
      return running !== null;
    },
    /**
     * The bar's inputs, readings and curve as a spreadsheet opens them, with these words.
     * @param {string[]} words
     */
    dataTable(words) {
      const instants = (state.shown?.readings ?? []).map((reading) => reading.instant.value);
      return program().dataTable(barOf(state), instants, words);
    },
    /** The isolated bar, or the bar on rails and how it moves. */
    /** @param {Circuit} circuit */
    chooseCircuit(circuit) {
      if (circuit !== state.circuit) {
        update({ circuit, position: 0, playing: false });
      }
    },
    /** The picture's time as a share of its span; playing or not. */
    /** @param {number} position @param {boolean} playing */
    moveTo(position, playing) {
      const end = clockEnd(state);
      const share = Math.min(Math.max(position, 0), 1);
      update({ position: share, time: end * share, playing: playing && end > 0 });
    },
    /** A time picked on the curve: the picture stops there. */
    /** @param {number} time */
    moveToTime(time) {
      const end = clockEnd(state);
      if (end > 0) {
        update({ position: Math.min(Math.max(time, 0), end) / end, time, playing: false });
      }
    },
    /** @param {boolean} playing */
    play(playing) {
      update({ playing: playing && clockEnd(state) > 0 });
    },
    /** The play button: a pause while playing, else a play from where the clock stands, from 0 once it has ended. */
    playOrPause() {
      if (state.playing) {
        update({ playing: false });
        return;
      }
      const end = clockEnd(state);
      update({ ...(state.position >= 1 ? { position: 0, time: 0 } : {}), playing: end > 0 });
    },
  };
}

/**
 * The record with parts added that are worked out when first read, and once: a drag's frames read
 * only what they draw (on rails, the curves), and the readings wait for the catch-up that shows
 * them. Each part is worked from what it was given, so one read late is never stale.
 * @template {object} T
 * @template {object} P
 * @param {T} record
 * @param {{ [K in keyof P]: () => P[K] }} parts
 * @returns {T & P}
 */
function workedWhenRead(record, parts) {
  for (const [key, work] of Object.entries(parts)) {
    /** @type {{ value: unknown } | null} */
    let worked = null;
    Object.defineProperty(record, key, {
      enumerable: true,
      get() {
        worked ??= { value: work() };
        return worked.value;
      },
    });
  }
  return /** @type {T & P} */ (record);
}

/** @typedef {ReturnType<typeof createLab>} Lab */
