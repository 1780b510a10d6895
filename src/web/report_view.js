// The laboratory's report: each quantity's name, its formula, the formula
// with the written values put in, in the order the model works it out, its
// value and unit, and, for a value that is not a number or is infinite, why.

import { catchUpLater } from "./catch_up.js";
import { byId, setReadout, setText } from "./dom.js";
import { onRails } from "./lab_state.js";
import { fraction, math, mi, mn, mo, mtext, product, row as mrow, sub, sup } from "./math_formula.js";
import { readout, texts, undefinedWhy } from "./texts.js";

/** @typedef {import("./bridge.js").Quantity} Quantity */
/** @typedef {Record<string, Quantity>} Report */
/** @typedef {import("./lab_state.js").Lab} Lab */
/** @typedef {import("./math_formula.js").MathNode} MathNode */
/** @typedef {import("./bridge.js").Curve["marks"]} Marks */

/** @param {Quantity} quantity */
function isHuge(quantity) {
  return Math.abs(quantity.value) === Infinity;
}

/** @param {Quantity} quantity */
function notANumber(quantity) {
  return Number.isNaN(quantity.value) ? texts.inputNotANumber : "";
}

/** @param {Quantity} quantity */
function overflowOrUndefined(quantity) {
  if (isHuge(quantity)) {
    return texts.overflow;
  }
  return Number.isNaN(quantity.value) ? texts.noValue : "";
}

/**
 * A number of a formula: as the program wrote it; a negative one, as a factor of a product, between
 * brackets with a true minus sign ("5 × (−0.8)"); an infinity as ∞, and a value without meaning in
 * words. Its kind tells whether a later value can be written into the same nodes.
 * @param {Quantity} quantity @param {boolean} bracketed
 */
function numberShape(quantity, bracketed) {
  const { value, text } = quantity;
  const negative = value < 0 || text.startsWith("-");
  if (Number.isNaN(value)) {
    return { kind: "word", text: texts.undefinedValue };
  }
  const shown = Number.isFinite(value) ? text : "∞";
  if (bracketed && negative) {
    return { kind: "bracketed", text: `−${shown.replace(/^-/, "")}` };
  }
  return { kind: "plain", text: negative && !Number.isFinite(value) ? "−∞" : shown };
}

/** @param {{ kind: string, text: string }} number */
function numberNodes(number) {
  if (number.kind === "word") {
    return [mtext(number.text)];
  }
  return number.kind === "bracketed" ? [mo("("), mn(number.text), mo(")")] : [mn(number.text)];
}

/**
 * A number of a formula, noted while the formula is first typeset (what it shows, the quantity it
 * writes, whether it stands as a factor of a product), so that a later change rewrites it alone.
 * @typedef {{ node: MathNode, key: string, bracketed: boolean, kind: string, text: string }} Slot
 */

/**
 * The written value of a quantity, as a number of a formula, or as a factor of a product.
 * @typedef {(key: string, inProduct?: boolean) => MathNode} Numbers
 */

/**
 * The numbers of a report, each noted in `noted` when one is given.
 * @param {Report} q @param {Slot[]} [noted]
 * @returns {Numbers}
 */
export function numbersOf(q, noted) {
  return (key, inProduct = false) => {
    const number = numberShape(q[key], inProduct);
    const node = mrow(...numberNodes(number));
    noted?.push({ node, key, bracketed: inProduct, ...number });
    return node;
  };
}

/**
 * Writes the numbers of a formula typeset before again from a later report, a bracket come or gone
 * with a sign.
 * @param {Slot[]} slots @param {Report} q
 */
export function rewriteNumbers(slots, q) {
  for (const slot of slots) {
    const number = numberShape(q[slot.key], slot.bracketed);
    if (number.text === slot.text && number.kind === slot.kind) {
      continue;
    }
    const written = slot.node.querySelector("mn, mtext");
    if (number.kind === slot.kind && written !== null) {
      setText(written, number.text);
    } else {
      slot.node.replaceChildren(...numberNodes(number));
    }
    Object.assign(slot, number);
  }
}

/** Factors of a product, by their quantities' keys. @param {Numbers} n @param {...string} keys */
export const factors = (n, ...keys) => keys.map((key) => n(key, true));
const times = "×";
const epsilon0 = () => sub(mi("ε"), mn("0"));

/**
 * @typedef {object} Row
 * @property {string} key @property {string} unit
 * @property {() => MathNode[]} formula the quantity and its formula, by names
 * @property {(n: Numbers) => MathNode[]} values the formula with the written values put in
 * @property {(q: Report) => string} why
 * @property {(q: Report) => string[]} [note] a sentence around a computed value: before, the value, after
 * @property {(marks: Marks) => Array<string | MathNode>} [reading] what the curve does at this instant
 */

/** @type {Row[]} */
const rows = [
  {
    key: "baseArea",
    unit: "m²",
    formula: () => [mi("A"), mo("="), product([mi("π"), sup(mi("r"), mn("2"))])],
    values: (n) => [product(factors(n, "pi", "radiusSquared"), times)],
    why: (q) => (isHuge(q.radiusSquared) ? texts.radiusTooLarge : notANumber(q.r)),
  },
  {
    key: "resistance",
    unit: "Ω",
    formula: () => [mi("R"), mo("="), fraction(product([mi("ρ"), mi("L")]), mi("A"))],
    values: (n) => [fraction(product(factors(n, "rho", "L"), times), n("baseArea"))],
    why: (q) => (q.baseArea.value === 0 ? texts.zeroRadius : overflowOrUndefined(q.resistance)),
  },
  {
    key: "femmax",
    unit: "V",
    formula: () => [mi("femmax"), mo("="), product([mi("L"), mi("v"), mi("B")])],
    values: (n) => [product(factors(n, "L", "v", "B"), times)],
    why: (q) => overflowOrUndefined(q.femmax),
  },
  {
    key: "capacitance",
    unit: "F",
    formula: () => [mi("C"), mo("="), fraction(product([mi("E"), mi("A"), epsilon0()]), mi("femmax"))],
    note: (q) => texts.inducedFieldNote(readout(q.inducedField)),
    values: (n) => [fraction(product(factors(n, "inducedField", "baseArea", "permittivity"), times), n("femmax"))],
    why: (q) => {
      if (q.femmax.value !== 0) {
        return overflowOrUndefined(q.capacitance);
      }
      // With L zero E is not: C = E A ε₀ / femmax is no 0 / 0 but a division by zero.
      return Number.isNaN(q.capacitance.value) ? texts.zeroFemmax : texts.zeroLengthCapacitance;
    },
  },
  {
    key: "distanceToDdpMax",
    unit: "m",
    formula: () => [mi("d"), mo("="), product([mi("v"), mi("t")])],
    values: (n) => [product(factors(n, "v", "timeToDdpMax"), times)],
    why: (q) => overflowOrUndefined(q.distanceToDdpMax),
  },
  {
    key: "timeToDdpMax",
    unit: "s",
    formula: () => [mi("t"), mo("="), product([mn("4.6"), mi("R"), mi("C")])],
    values: (n) => [product(factors(n, "constantsToDdpMax", "resistance", "capacitance"), times)],
    why: (q) => overflowOrUndefined(q.timeToDdpMax),
    reading: (marks) => {
      const [before, after] = texts.ddpMaxReading(marks.ddpmax.ddp.text, marks.ddpmax.percent.text);
      return [before, math(mn("1"), mo("−"), sup(mi("e"), mrow(mo("−"), mn("4.6")))), after];
    },
  },
  {
    key: "timeConstant",
    unit: "s",
    formula: () => [mi("τ"), mo("="), product([mi("R"), mi("C")])],
    values: (n) => [product(factors(n, "resistance", "capacitance"), times)],
    why: (q) => overflowOrUndefined(q.timeConstant),
    reading: (marks) => {
      const [before, after] = texts.timeConstantReading(marks.tau.ddp.text, marks.tau.percent.text);
      return [before, math(mn("1"), mo("−"), fraction(mn("1"), mi("e"))), after];
    },
  },
];

/**
 * What stands hidden while the results are: a computed part, and in its place, shown only then,
 * the words that say so.
 * @param {Array<string | Node>} parts @param {string} [mark]
 */
function computed(parts, mark = texts.resultsHiddenMark) {
  const shown = document.createElement("span");
  shown.className = "computed";
  shown.append(...parts);
  const hidden = document.createElement("span");
  hidden.className = "hidden-mark";
  hidden.textContent = mark;
  return [shown, hidden];
}

/**
 * The model's time constant as the note states it: its value, or why the model gives none.
 * @param {Report} q @param {string | null} zeroFactor which of B, v, L is zero ("" for none), for a zero
 *   femmax; null otherwise
 */
function timeConstantValue(q, zeroFactor) {
  if (zeroFactor === "L" && !Number.isNaN(q.capacitance.value)) {
    return texts.timeConstantZeroLength;
  }
  if (zeroFactor !== null) {
    return texts.timeConstantWithoutValue(texts.withZero(zeroFactor));
  }
  const tau = q.timeConstant;
  return Number.isNaN(tau.value) ? texts.timeConstantNoValue : texts.timeConstantValue(readout(tau));
}

/**
 * What the model implies for the time constant, once, with its formulas.
 * @param {Report} q @param {string | null} zeroFactor as timeConstantValue takes it
 */
function timeConstantNote(q, zeroFactor) {
  const resistance = [mi("R"), mo("="), fraction(product([mi("ρ"), mi("L")]), mi("A"))];
  const capacitance = [mi("C"), mo("="), fraction(product([epsilon0(), mi("A")]), mi("L"))];
  const field = [mi("E"), mo("="), product([mi("v"), mi("B")])];
  const femmax = [mi("femmax"), mo("="), product([mi("L"), mi("v"), mi("B")])];
  const tau = [mi("τ"), mo("="), product([mi("R"), mi("C")]), mo("="), product([mi("ρ"), epsilon0()])];
  const tauValues = [mo("="), product(factors(numbersOf(q), "rho", "permittivity"), times)];
  const parts = texts.timeConstantNote;
  return [
    parts[0],
    math(...resistance),
    parts[1],
    math(...capacitance),
    parts[2],
    math(...field),
    parts[3],
    math(...femmax),
    parts[4],
    math(...tau),
    ...computed([math(...tauValues), timeConstantValue(q, zeroFactor)], texts.resultsHiddenAside),
    parts[5],
  ];
}

/**
 * The report's rows in `box`, and what fills them from a report: the laboratory's, with its
 * data-quantity and data-value hooks, the curve's marks and the model's limits, or an exercise's
 * worked solution, which has none of them. A value without meaning is said in words (`why` for a
 * NaN), its digits kept in data-value, and without its unit.
 * @param {HTMLElement} box @param {boolean} hooks
 * @returns {{ draw: (q: Report, marks?: Marks | null, why?: string) => void }}
 */
export function reportList(box, hooks) {
  // Only the laboratory hides its results: a worked solution, printed or sent to Moodle, has no marks.
  /** @param {Array<string | Node>} parts @param {string} [mark] */
  const hideable = (parts, mark) => (hooks ? computed(parts, mark) : parts);
  const elements = rows.map((row) => {
    const term = document.createElement("dt");
    term.textContent = texts.quantityNames[row.key];
    const detail = document.createElement("dd");
    const formula = document.createElement("span");
    formula.className = "formula";
    const values = document.createElement("span");
    const result = document.createElement("span");
    result.className = "result";
    const value = document.createElement("span");
    if (hooks) {
      value.dataset.quantity = row.key;
    }
    const unit = document.createElement("span");
    result.append(value, unit);
    const why = document.createElement("span");
    why.className = "why";
    const note = document.createElement("span");
    note.className = "why";
    const reading = document.createElement("span");
    reading.className = "mark-reading computed";
    detail.append(formula, ...hideable([values, " = ", result], texts.resultsHiddenAside), why, note, reading);
    if (hooks && row.key === "capacitance") {
      const limits = document.createElement("span");
      limits.className = "model-limits";
      limits.dataset.note = "model-limits";
      limits.textContent = texts.capacitanceLimits;
      detail.append(limits);
    }
    box.append(term, detail);
    const numbers = /** @type {Slot[] | null} */ (null);
    return { row, formula, values, value, unit, why, note, reading, numbers, readingKey: "", noteKey: "" };
  });
  /** @param {Report} q @param {Marks | null} marks @param {string} undefinedWords */
  const draw = (q, marks = null, undefinedWords = texts.undefinedValue) => {
    for (const element of elements) {
      const { row, formula, values, value, unit, why, note, reading } = element;
      // Typeset once; then only its numbers are written again, a bracket come or gone with a sign.
      if (element.numbers === null) {
        formula.replaceChildren(math(...row.formula()));
        /** @type {Slot[]} */
        const noted = [];
        values.replaceChildren(math(mo("="), ...row.values(numbersOf(q, noted))));
        element.numbers = noted;
      } else {
        rewriteNumbers(element.numbers, q);
      }
      const quantity = q[row.key];
      if (hooks) {
        setReadout(value, readout(quantity, undefinedWords), quantity.text);
      } else {
        setText(value, readout(quantity, undefinedWords));
      }
      setText(unit, Number.isFinite(quantity.value) ? ` ${row.unit}` : "");
      const reason = Number.isFinite(quantity.value) ? "" : row.why(q);
      // Where the readout already says why (a zero femmax), the general reason would only blur it.
      const said = Number.isNaN(quantity.value) && undefinedWords !== texts.undefinedValue && reason === texts.noValue;
      setText(why, said ? "" : reason);
      if (row.note !== undefined) {
        const noteKey = row.note(q).join("");
        if (noteKey !== element.noteKey) {
          element.noteKey = noteKey;
          const [before, field, after] = row.note(q);
          note.replaceChildren(before, ...hideable([field], texts.resultsHiddenAside), after);
        }
      }
      // Typeset again only when the readings it states changed.
      const readingKey =
        marks === null || row.reading === undefined
          ? ""
          : [marks.tau, marks.ddpmax].map((mark) => `${mark.ddp.text} ${mark.percent.text}`).join(" ");
      if (readingKey !== element.readingKey) {
        element.readingKey = readingKey;
        reading.replaceChildren(...(marks === null || row.reading === undefined ? [] : row.reading(marks)));
      }
    }
  };
  return { draw };
}

/**
 * The laboratory's report. While a slider is dragged it is left as it was and catches up as soon as
 * the page has time to spare, the drag rests, the slider is let go or the page is printed, so that
 * nothing shown disagrees with the controls once they rest.
 * @param {Lab} lab
 */
export function reportView(lab) {
  const { draw } = reportList(byId("report"), true);
  const note = byId("time-constant-note");
  let noteWritten = "";
  const later = catchUpLater(lab);

  const drawShown = () => {
    const shown = lab.state.shown;
    if (shown === null) {
      return;
    }
    const q = shown.report;
    draw(q, shown.charging.curve?.marks ?? null, undefinedWhy(shown));
    const zeroFactor = shown.charging.charging === "noForce" ? shown.sense.zeroFactor : null;
    const noteKey = `${q.rho.text} ${q.timeConstant.text} ${zeroFactor}`;
    if (noteKey !== noteWritten) {
      noteWritten = noteKey;
      note.replaceChildren(...timeConstantNote(q, zeroFactor));
    }
  };

  lab.observe((state, changed) => {
    // Below the curve and the picture: a drag's frames hold the curve and the values it moves. On
    // rails the report gives way to the rails' own, drawn again on the way back.
    if (changed.has("shown") && state.shown !== null && !onRails(state)) {
      later("report", drawShown);
    }
  });
}
