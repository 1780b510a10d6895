// The laboratory's report: each quantity's name, its formula, the formula
// with the written values put in, in the order the model works it out, its
// value and unit, and, for a value that is not a number or is infinite, why.

import { byId, setText } from "./dom.js";
import { texts } from "./texts.js";

/** @typedef {import("./bridge.js").Quantity} Quantity */
/** @typedef {Record<string, Quantity>} Report */
/** @typedef {import("./lab_state.js").Lab} Lab */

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
 * @typedef {object} Row
 * @property {string} key @property {string} unit @property {string} formula
 * @property {(q: Report) => string} values
 * @property {(q: Report) => string} why
 * @property {(q: Report) => string} [note]
 */

/** @type {Row[]} */
const rows = [
  {
    key: "baseArea",
    unit: "m²",
    formula: "A = π · r²",
    values: (q) => `${q.pi.text} × ${q.radiusSquared.text}`,
    why: (q) => (isHuge(q.radiusSquared) ? texts.radiusTooLarge : notANumber(q.r)),
  },
  {
    key: "resistance",
    unit: "Ω",
    formula: "R = L / A · ρ",
    values: (q) => `${q.L.text} / ${q.baseArea.text} × ${q.rho.text}`,
    why: (q) => (q.baseArea.value === 0 ? texts.zeroRadius : overflowOrUndefined(q.resistance)),
  },
  {
    key: "femmax",
    unit: "V",
    formula: "femmax = L · v · B",
    values: (q) => `${q.L.text} × ${q.v.text} × ${q.B.text}`,
    why: (q) => overflowOrUndefined(q.femmax),
  },
  {
    key: "capacitance",
    unit: "F",
    formula: "C = E · A · ε₀ / femmax",
    note: (q) => texts.inducedFieldNote(q.inducedField.text),
    values: (q) => `${q.inducedField.text} × ${q.baseArea.text} × ${q.permittivity.text} / ${q.femmax.text}`,
    why: (q) => (q.femmax.value === 0 ? texts.zeroFemmax : overflowOrUndefined(q.capacitance)),
  },
  {
    key: "distanceToDdpMax",
    unit: "m",
    formula: "d = v · t",
    values: (q) => `${q.v.text} × ${q.timeToDdpMax.text}`,
    why: (q) => overflowOrUndefined(q.distanceToDdpMax),
  },
  {
    key: "timeToDdpMax",
    unit: "s",
    formula: "t = 4.6 · R · C",
    values: (q) => `${q.constantsToDdpMax.text} × ${q.resistance.text} × ${q.capacitance.text}`,
    why: (q) => overflowOrUndefined(q.timeToDdpMax),
  },
  {
    key: "timeConstant",
    unit: "s",
    formula: "τ = R · C",
    values: (q) => `${q.resistance.text} × ${q.capacitance.text}`,
    why: (q) => overflowOrUndefined(q.timeConstant),
  },
];

/**
 * The report's rows in `box`, and what fills them from a report: the laboratory's, with its
 * data-quantity hooks, or an exercise's worked solution, which has none of them.
 * @param {HTMLElement} box @param {boolean} hooks
 * @returns {(q: Report) => void}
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
    detail.append(formula, " = ", result, why);
    box.append(term, detail);
    return { row, formula, value, why };
  });
  return (q) => {
    for (const { row, formula, value, why } of elements) {
      setText(formula, `${row.formula} = ${row.values(q)}`);
      setText(value, q[row.key].text);
      const reason = Number.isFinite(q[row.key].value) ? "" : row.why(q);
      const note = row.note === undefined ? "" : row.note(q);
      setText(why, [reason, note].filter((text) => text !== "").join(" "));
    }
  };
}

/** @param {Lab} lab */
export function reportView(lab) {
  const draw = reportList(byId("report"), true);
  lab.observe((state, changed) => {
    const q = state.shown?.report;
    if (!changed.has("shown") || q === undefined) {
      return;
    }
    draw(q);
  });
}
