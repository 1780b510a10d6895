// The laboratory's report: each quantity's name, its formula, the formula
// with the written values put in, in the order the model works it out, its
// value and unit, and, for a value that is not a number or is infinite, why.

import { byId, setText } from "./dom.js";
import { fraction, math, mi, mn, mo, product, row as mrow, sub, sup } from "./math_formula.js";
import { texts } from "./texts.js";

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

// While a formula is first typeset, each number in it and the quantity it
// writes, so that a later change rewrites those numbers alone.
/** @type {Array<[MathNode, string]> | null} */
let slots = null;

/** The written value of a quantity, as a number of a formula. */
/** @param {Report} q @param {string} key */
const n = (q, key) => {
  const node = mn(q[key].text);
  slots?.push([node, key]);
  return node;
};
const times = "×";
const epsilon0 = () => sub(mi("ε"), mn("0"));

/**
 * @typedef {object} Row
 * @property {string} key @property {string} unit
 * @property {() => MathNode[]} formula the quantity and its formula, by names
 * @property {(q: Report) => MathNode[]} values the formula with the written values put in
 * @property {(q: Report) => string} why
 * @property {(q: Report) => string} [note]
 * @property {(marks: Marks) => Array<string | MathNode>} [reading] what the curve does at this instant
 */

/** @type {Row[]} */
const rows = [
  {
    key: "baseArea",
    unit: "m²",
    formula: () => [mi("A"), mo("="), product([mi("π"), sup(mi("r"), mn("2"))])],
    values: (q) => [product([n(q, "pi"), n(q, "radiusSquared")], times)],
    why: (q) => (isHuge(q.radiusSquared) ? texts.radiusTooLarge : notANumber(q.r)),
  },
  {
    key: "resistance",
    unit: "Ω",
    formula: () => [mi("R"), mo("="), fraction(product([mi("ρ"), mi("L")]), mi("A"))],
    values: (q) => [fraction(product([n(q, "rho"), n(q, "L")], times), n(q, "baseArea"))],
    why: (q) => (q.baseArea.value === 0 ? texts.zeroRadius : overflowOrUndefined(q.resistance)),
  },
  {
    key: "femmax",
    unit: "V",
    formula: () => [mi("femmax"), mo("="), product([mi("L"), mi("v"), mi("B")])],
    values: (q) => [product([n(q, "L"), n(q, "v"), n(q, "B")], times)],
    why: (q) => overflowOrUndefined(q.femmax),
  },
  {
    key: "capacitance",
    unit: "F",
    formula: () => [mi("C"), mo("="), fraction(product([mi("E"), mi("A"), epsilon0()]), mi("femmax"))],
    note: (q) => texts.inducedFieldNote(q.inducedField.text),
    values: (q) => [
      fraction(product([n(q, "inducedField"), n(q, "baseArea"), n(q, "permittivity")], times), n(q, "femmax")),
    ],
    why: (q) => (q.femmax.value === 0 ? texts.zeroFemmax : overflowOrUndefined(q.capacitance)),
  },
  {
    key: "distanceToDdpMax",
    unit: "m",
    formula: () => [mi("d"), mo("="), product([mi("v"), mi("t")])],
    values: (q) => [product([n(q, "v"), n(q, "timeToDdpMax")], times)],
    why: (q) => overflowOrUndefined(q.distanceToDdpMax),
  },
  {
    key: "timeToDdpMax",
    unit: "s",
    formula: () => [mi("t"), mo("="), product([mn("4.6"), mi("R"), mi("C")])],
    values: (q) => [product([n(q, "constantsToDdpMax"), n(q, "resistance"), n(q, "capacitance")], times)],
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
    values: (q) => [product([n(q, "resistance"), n(q, "capacitance")], times)],
    why: (q) => overflowOrUndefined(q.timeConstant),
    reading: (marks) => {
      const [before, after] = texts.timeConstantReading(marks.tau.ddp.text, marks.tau.percent.text);
      return [before, math(mn("1"), mo("−"), fraction(mn("1"), mi("e"))), after];
    },
  },
];

/**
 * What the model implies for the time constant, once, with its formulas.
 * @param {Report} q
 */
function timeConstantNote(q) {
  const resistance = [mi("R"), mo("="), fraction(product([mi("ρ"), mi("L")]), mi("A"))];
  const capacitance = [mi("C"), mo("="), fraction(product([epsilon0(), mi("A")]), mi("L"))];
  const field = [mi("E"), mo("="), product([mi("v"), mi("B")])];
  const femmax = [mi("femmax"), mo("="), product([mi("L"), mi("v"), mi("B")])];
  const tau = [
    mi("τ"),
    mo("="),
    product([mi("R"), mi("C")]),
    mo("="),
    product([mi("ρ"), epsilon0()]),
    mo("="),
    product([n(q, "rho"), n(q, "permittivity")], times),
  ];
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
    texts.timeConstantValue(q.timeConstant.text),
    parts[5],
  ];
}

/**
 * The report's rows in `box`, and what fills them from a report: the laboratory's, with its
 * data-quantity hooks and the curve's marks, or an exercise's worked solution, which has none of them.
 * @param {HTMLElement} box @param {boolean} hooks
 * @returns {(q: Report, marks?: Marks | null) => void}
 */
export function reportList(box, hooks) {
  const elements = rows.map((row) => {
    const term = document.createElement("dt");
    term.textContent = texts.quantityNames[row.key];
    const detail = document.createElement("dd");
    const formula = document.createElement("span");
    formula.className = "formula";
    const result = document.createElement("span");
    result.className = "result";
    const value = document.createElement("span");
    if (hooks) {
      value.dataset.quantity = row.key;
    }
    result.append(value, ` ${row.unit}`);
    const why = document.createElement("span");
    why.className = "why";
    const reading = document.createElement("span");
    reading.className = "mark-reading";
    detail.append(formula, " = ", result, why, reading);
    box.append(term, detail);
    const numbers = /** @type {Array<[MathNode, string]> | null} */ (null);
    return { row, formula, value, why, reading, numbers, readingKey: "" };
  });
  return (q, marks = null) => {
    for (const element of elements) {
      const { row, formula, value, why, reading } = element;
      // Typeset once; then only its numbers are written again.
      if (element.numbers === null) {
        slots = [];
        formula.replaceChildren(math(...row.formula(), mo("="), ...row.values(q)));
        element.numbers = slots;
        slots = null;
      } else {
        for (const [node, key] of element.numbers) {
          setText(node, q[key].text);
        }
      }
      setText(value, q[row.key].text);
      const reason = Number.isFinite(q[row.key].value) ? "" : row.why(q);
      const extra = row.note === undefined ? "" : row.note(q);
      setText(why, [reason, extra].filter((text) => text !== "").join(" "));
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
}

/** @param {Lab} lab */
export function reportView(lab) {
  const draw = reportList(byId("report"), true);
  const note = byId("time-constant-note");
  let noteWritten = "";
  lab.observe((state, changed) => {
    const q = state.shown?.report;
    if (!changed.has("shown") || q === undefined || state.shown === null) {
      return;
    }
    draw(q, state.shown.charging.curve?.marks ?? null);
    const noteKey = `${q.rho.text} ${q.timeConstant.text}`;
    if (noteKey !== noteWritten) {
      noteWritten = noteKey;
      note.replaceChildren(...timeConstantNote(q));
    }
  });
}
