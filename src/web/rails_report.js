// The bar on rails' report: each quantity's name, its formula, the formula
// with the written values put in, its value and unit, as the isolated bar's
// report writes them. The speed in the formulas is the regime's: the push's
// v, the let-go bar's v₀, the pulled bar's terminal vₜ.

import { setText } from "./dom.js";
import { fraction, math, mi, mn, mo, product, row as mrow, sub, sup } from "./math_formula.js";
import { factors, numbersOf, rewriteNumbers } from "./report_view.js";
import { texts } from "./texts.js";

/** @typedef {import("./bridge.js").Quantity} Quantity */
/** @typedef {Record<string, Quantity>} Report */
/** @typedef {import("./math_formula.js").MathNode} MathNode */
/** @typedef {import("./report_view.js").Numbers} Numbers */
/** @typedef {import("./report_view.js").Slot} Slot */

const times = "×";
const named = (/** @type {string} */ base, /** @type {string} */ index) => sub(mi(base), mi(index));
const rTot = () => named("R", "tot");
const rExt = () => named("R", "ext");
const bl = () => mrow(mo("("), product([mi("B"), mi("L")]), mo(")"));
/** @param {Numbers} n */
const blValues = (n) => mrow(mo("("), product(factors(n, "B", "L"), times), mo(")"));
const half = () => fraction(mn("1"), mn("2"));

/**
 * @typedef {object} RailsRow
 * @property {string} key @property {string} unit
 * @property {boolean} hook whether its value carries the page's data-quantity hook
 * @property {(v: MathNode) => MathNode[]} formula the quantity and its formula, `v` the regime's speed
 * @property {(n: Numbers, v: MathNode) => MathNode[]} values the formula with the written values put in
 */

/** @type {RailsRow[]} */
const rows = [
  {
    key: "baseArea",
    unit: "m²",
    hook: false,
    formula: () => [mi("A"), mo("="), product([mi("π"), sup(mi("r"), mn("2"))])],
    values: (n) => [product(factors(n, "pi", "radiusSquared"), times)],
  },
  {
    key: "mass",
    unit: "kg",
    hook: true,
    formula: () => [mi("m"), mo("="), product([mi("d"), mi("A"), mi("L")])],
    values: (n) => [product(factors(n, "density", "baseArea", "L"), times)],
  },
  {
    key: "resistance",
    unit: "Ω",
    hook: false,
    formula: () => [mi("R"), mo("="), fraction(product([mi("ρ"), mi("L")]), mi("A"))],
    values: (n) => [fraction(product(factors(n, "rho", "L"), times), n("baseArea"))],
  },
  {
    key: "totalResistance",
    unit: "Ω",
    hook: false,
    formula: () => [rTot(), mo("="), mi("R"), mo("+"), rExt()],
    values: (n) => [n("resistance"), mo("+"), n("Rext", true)],
  },
  {
    key: "mechanicalTime",
    unit: "s",
    hook: true,
    formula: () => [sub(mi("τ"), mi("m")), mo("="), fraction(product([mi("m"), rTot()]), sup(bl(), mn("2")))],
    values: (n) => [fraction(product(factors(n, "mass", "totalResistance"), times), sup(blValues(n), mn("2")))],
  },
  {
    key: "terminalSpeed",
    unit: "m/s",
    hook: true,
    formula: () => [
      sub(mi("v"), mi("t")),
      mo("="),
      fraction(product([sub(mi("F"), mn("0")), rTot()]), sup(bl(), mn("2"))),
    ],
    values: (n) => [fraction(product(factors(n, "F0", "totalResistance"), times), sup(blValues(n), mn("2")))],
  },
  {
    key: "emf",
    unit: "V",
    hook: false,
    formula: (v) => [mi("fem"), mo("="), product([mi("B"), mi("L"), v])],
    values: (n) => [product(factors(n, "B", "L", "speed"), times)],
  },
  {
    key: "current",
    unit: "A",
    hook: true,
    formula: () => [mi("I"), mo("="), fraction(mi("fem"), rTot())],
    values: (n) => [fraction(n("emf"), n("totalResistance"))],
  },
  {
    key: "brakingForce",
    unit: "N",
    hook: true,
    formula: () => [mi("F"), mo("="), mo("−"), product([mi("B"), mi("I"), mi("L")])],
    values: (n) => [mo("−"), product(factors(n, "B", "current", "L"), times)],
  },
  {
    key: "power",
    unit: "W",
    hook: true,
    formula: () => [mi("P"), mo("="), product([sup(mi("I"), mn("2")), rTot()])],
    values: (n) => [product([sup(n("current", true), mn("2")), n("totalResistance", true)], times)],
  },
  {
    key: "resistorPower",
    unit: "W",
    hook: false,
    formula: () => [sub(mi("P"), mi("ext")), mo("="), product([sup(mi("I"), mn("2")), rExt()])],
    values: (n) => [product([sup(n("current", true), mn("2")), n("Rext", true)], times)],
  },
  {
    key: "barPower",
    unit: "W",
    hook: false,
    formula: () => [sub(mi("P"), mi("R")), mo("="), product([sup(mi("I"), mn("2")), mi("R")])],
    values: (n) => [product([sup(n("current", true), mn("2")), n("resistance", true)], times)],
  },
  {
    key: "resistorVoltage",
    unit: "V",
    hook: true,
    formula: () => [sub(mi("V"), mi("R")), mo("="), product([mi("I"), rExt()])],
    values: (n) => [product(factors(n, "current", "Rext"), times)],
  },
  {
    key: "stoppingDistance",
    unit: "m",
    hook: true,
    formula: (v) => [mi("d"), mo("="), product([v, sub(mi("τ"), mi("m"))])],
    values: (n) => [product(factors(n, "speed", "mechanicalTime"), times)],
  },
  {
    key: "charge",
    unit: "C",
    hook: true,
    formula: (v) => [mi("q"), mo("="), fraction(product([mi("m"), v]), product([mi("B"), mi("L")]))],
    values: (n) => [fraction(product(factors(n, "mass", "speed"), times), product(factors(n, "B", "L"), times))],
  },
  {
    key: "heat",
    unit: "J",
    hook: true,
    formula: (v) => [mi("Q"), mo("="), product([half(), mi("m"), sup(v, mn("2"))])],
    values: (n) => [product([half(), n("mass", true), sup(n("speed", true), mn("2"))], times)],
  },
  {
    key: "heatResistor",
    unit: "J",
    hook: false,
    formula: () => [sub(mi("Q"), mi("ext")), mo("="), product([mi("Q"), fraction(rExt(), rTot())])],
    values: (n) => [product([n("heat", true), fraction(n("Rext"), n("totalResistance"))], times)],
  },
  {
    key: "heatBar",
    unit: "J",
    hook: false,
    formula: () => [sub(mi("Q"), mi("R")), mo("="), product([mi("Q"), fraction(mi("R"), rTot())])],
    values: (n) => [product([n("heat", true), fraction(n("resistance"), n("totalResistance"))], times)],
  },
];

// What a bar let go does: in the other regimes reckoned from their speed, which the name says.
const letGo = ["stoppingDistance", "charge", "heat"];

/**
 * A quantity's name in a regime: the isolated bar's for those it shares, the rails' own for the others.
 * @param {string} key @param {string} regime
 */
export function railsQuantityName(key, regime) {
  const name = texts.railsQuantityNames[key] ?? texts.quantityNames[key] ?? key;
  return letGo.includes(key) ? texts.rails.letGoName(name, regime) : name;
}

/** @param {Quantity} quantity */
function why(quantity) {
  if (Number.isFinite(quantity.value)) {
    return "";
  }
  return Number.isNaN(quantity.value) ? texts.rails.notANumber : texts.rails.infinite;
}

/**
 * The report's rows in `box`, and what fills them from a report for a regime. The formulas are
 * typeset again when the regime changes, their speed's symbol with it; otherwise only their numbers.
 * The laboratory's carries the hooks; an exercise's worked solution, none.
 * @param {HTMLElement} box @param {boolean} hooks
 * @returns {(q: Report, regime: string) => void}
 */
export function railsReportList(box, hooks) {
  const elements = rows.map((row) => {
    const term = document.createElement("dt");
    const detail = document.createElement("dd");
    const formula = document.createElement("span");
    formula.className = "formula";
    const value = document.createElement("span");
    if (hooks) {
      value.dataset.railsQuantity = row.key;
    }
    if (hooks && row.hook) {
      value.dataset.quantity = row.key;
    }
    const reason = document.createElement("span");
    reason.className = "why";
    const result = document.createElement("span");
    result.className = "result";
    result.append(value, ` ${row.unit}`);
    detail.append(formula, " = ", result, reason);
    box.append(term, detail);
    return { row, term, formula, value, reason, numbers: /** @type {Slot[]} */ ([]), regime: "" };
  });
  return (q, regime) => {
    for (const element of elements) {
      const { row, term, formula, value, reason } = element;
      if (element.regime !== regime) {
        term.textContent = railsQuantityName(row.key, regime);
        /** @type {Slot[]} */
        const noted = [];
        const speed = mi(texts.rails.regimeSpeeds[regime] ?? "v");
        formula.replaceChildren(math(...row.formula(speed), mo("="), ...row.values(numbersOf(q, noted), speed)));
        element.numbers = noted;
        element.regime = regime;
      } else {
        rewriteNumbers(element.numbers, q);
      }
      setText(value, q[row.key].text);
      setText(reason, why(q[row.key]));
    }
  };
}
