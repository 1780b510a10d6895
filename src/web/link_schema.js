// Every key of the page's two links, declared once with its type, the value
// that stands when a link leaves it out, and its limits; and the one reader
// and writer of both. The bar's link, `#B=0.5&v=10&...&t=1e-19,2`, opens the
// laboratory on a bar; a student's link, `#esercizio=...&variante=3&...`,
// opens one variant of a class. README.md states these defaults, and a test
// holds the two together. Pure: the numbers are read by the program.

import { readPairs, writePairs } from "./fragment.js";

/** @typedef {import("./fragment.js").Piece} Piece */
/** @typedef {import("./bridge.js").ClassSettings} ClassSettings */

/**
 * A key of a link. `fallback` stands when the link leaves the key out or
 * gives it empty; null when a link without it is no such link.
 * @typedef {object} LinkKey
 * @property {"number" | "numbers" | "flag" | "text" | "whole" | "keys" | "name" | "choice"} type
 *   a number as the console reads it, a list of them, "1" or not, a text, a whole number, keys
 *   joined by commas, a name in the materials' list, one of a few texts
 * @property {string | null} fallback
 * @property {{ most?: number, least?: number, of?: string[], any?: string, on?: string }} limits
 *   the most pieces read (the largest whole number, for a whole number), the least whole number,
 *   the texts taken, the name for any, the flag's "on"
 */

// The values of the laboratory's worked copper bar stand for the bar's values
// left out; the console, not the link, says which numbers it takes.
/** @satisfies {Record<string, LinkKey>} */
export const barLink = {
  B: { type: "number", fallback: "0.5", limits: {} },
  v: { type: "number", fallback: "10", limits: {} },
  L: { type: "number", fallback: "2", limits: {} },
  rho: { type: "number", fallback: "1.7e-8", limits: {} },
  r: { type: "number", fallback: "0.01", limits: {} },
  // The bar on rails, when the link names how it moves (pushed, let go,
  // pulled); without it, the isolated bar. Its resistor and its pull stand
  // for a link that leaves them out as the bar's values do.
  circuito: { type: "choice", fallback: "", limits: { of: ["spinta", "lasciata", "tirata"] } },
  Rext: { type: "number", fallback: "1", limits: {} },
  F0: { type: "number", fallback: "1", limits: {} },
  // Each instant read is a reading redrawn with every move of a control.
  t: { type: "numbers", fallback: "", limits: { most: 100 } },
  // How the page is shown, beside the bar: the projector's scheme.
  proiettore: { type: "flag", fallback: "0", limits: { on: "1" } },
};

/** @satisfies {Record<string, LinkKey>} */
export const exerciseLink = {
  esercizio: { type: "text", fallback: null, limits: {} },
  // At most the largest set's count: a number past it gives no variant of any set.
  variante: { type: "whole", fallback: null, limits: { least: 1, most: 40 } },
  chiedi: { type: "keys", fallback: "", limits: {} },
  istanti: { type: "text", fallback: "", limits: {} },
  materiale: { type: "name", fallback: null, limits: { any: "tutti" } },
  inverti: { type: "keys", fallback: "", limits: { of: ["B", "v"] } },
  // The per cent, by its index across the bridge.
  tolleranza: { type: "choice", fallback: "1", limits: { of: ["0.1", "1", "5"] } },
  // How the bar on rails moves, by the laboratory's names, where its quantities are asked.
  circuito: { type: "choice", fallback: "spinta", limits: { of: barLink.circuito.limits.of } },
  // A class test: the student's page judges nothing and shows no solution until the work is handed in.
  compito: { type: "flag", fallback: "0", limits: { on: "1" } },
};

/** The most instants read from a link. */
export const instantsRead = barLink.t.limits.most;
/** The tolerances offered, by their index across the bridge, and the one a link leaves out. */
export const tolerances = exerciseLink.tolleranza.limits.of;
export const defaultTolerance = exerciseLink.tolleranza.fallback;
export const anyMaterial = exerciseLink.materiale.limits.any;
const reversalKeys = exerciseLink.inverti.limits.of;

/** @typedef {"B" | "v" | "L" | "rho" | "r" | "Rext" | "F0"} BarKey */

/** The rails' regimes as the link names them, in the program's order (pushed, let go, pulled). */
export const circuitNames = barLink.circuito.limits.of;

/** @param {BarKey} key */
export function barValueFallback(key) {
  return barLink[key].fallback;
}

/**
 * @typedef {object} BarGiven
 * @property {Map<string, Piece>} values every key but `t`, with its value
 * @property {Piece[]} instants the first pieces of `t` left not empty, in order, at most instantsRead
 * @property {number} instantsLeft how many more pieces not empty `t` holds, not read
 * @property {boolean} given whether the link names anything at all but how the page is shown
 */

/**
 * @param {string} fragment the address's hash, with or without its `#`
 * @returns {BarGiven}
 */
export function readBarLink(fragment) {
  const { values, list, listLeft, keys } = readPairs(fragment, "t", instantsRead);
  return { values, instants: list, instantsLeft: listLeft, given: keys.some((key) => key !== "proiettore") };
}

/**
 * The bar's link for these values and instants, each text encoded whole; on rails, its regime by
 * the link's name first.
 * @param {Array<[BarKey, string]>} values keys and texts, in order
 * @param {string[]} instants
 * @param {string} [circuit] the link's name of the rails' regime, "" for the isolated bar
 */
export function writeBarLink(values, instants, circuit = "") {
  /** @type {Array<[string, string | string[]]>} */
  const pairs = circuit === "" ? [...values] : [["circuito", circuit], ...values];
  if (instants.length > 0) {
    pairs.push(["t", instants]);
  }
  return writePairs(pairs);
}

/** @param {string} fragment */
export function projectorIn(fragment) {
  const text = readPairs(fragment, "t", instantsRead).values.get("proiettore")?.text || barLink.proiettore.fallback;
  return text === barLink.proiettore.limits.on;
}

/**
 * The link with the projector's key, when it is on.
 * @param {string} fragment as writeBarLink writes it, or ""
 * @param {boolean} on
 */
export function withProjector(fragment, on) {
  if (!on) {
    return fragment;
  }
  const pair = `proiettore=${barLink.proiettore.limits.on}`;
  return fragment.length > 1 ? `${fragment}&${pair}` : `#${pair}`;
}

/**
 * The link of variant `number`: the class code, the variant, the asked quantities, the
 * instants, the material by its name, the signs that may be reversed, the tolerance and, for a
 * class asked the bar on rails' quantities, its regime. A value left empty is left out, but for
 * the class code; the test's key only for a test.
 * @param {ClassSettings} settings @param {number} number @param {string[]} materials the list's names
 * @param {boolean} [test] whether the exercise is a class test
 */
export function writeExerciseLink(settings, number, materials, test = false) {
  /** @type {Array<[keyof typeof exerciseLink, string]>} */
  const pairs = [
    ["esercizio", settings.code],
    ["variante", String(number)],
    ["chiedi", settings.asked.join(",")],
    ["istanti", settings.instants],
    ["materiale", materials[settings.material] ?? anyMaterial],
    ["inverti", reversalKeys.filter((_, i) => (settings.reversals & (1 << i)) !== 0).join(",")],
    ["tolleranza", tolerances[settings.tolerance]],
    ["circuito", settings.regime === undefined ? "" : (circuitNames[settings.regime] ?? "")],
    ["compito", test ? exerciseLink.compito.limits.on : ""],
  ];
  return writePairs(
    pairs.filter(([key, text]) => text !== "" || key === "esercizio"),
    true,
  );
}

/**
 * A whole number as a link writes it: decimal digits alone, within the key's limits; null for any
 * other text, so that "0x5", "0b11", "1e1", "+3" or 4294967297 never stand for a variant.
 * @param {string} text @param {{ least?: number, most?: number }} limits
 */
export function wholeIn(text, { least = 0, most = Number.MAX_SAFE_INTEGER }) {
  if (!/^[0-9]{1,15}$/.test(text)) {
    return null;
  }
  const number = Number(text);
  return number >= least && number <= most ? number : null;
}

/**
 * Whether an address is a student's link at all, one that names a class: such an address is the
 * student's exercise, opened or refused, never a bar.
 * @param {string} fragment
 */
export function namesExercise(fragment) {
  return readPairs(fragment, "t", instantsRead).values.has("esercizio");
}

/**
 * The settings and the number of a link, or null for an address that is no exercise's (or one
 * whose settings cannot be taken: a material not in the list, a tolerance not offered).
 * @param {string} fragment @param {string[]} materials
 * @returns {{ settings: ClassSettings, number: number, test: boolean } | null}
 */
export function readExerciseLink(fragment, materials) {
  const read = exerciseLinkRead(fragment, materials);
  return read.fault === "" ? read.exercise : null;
}

/**
 * A student's link read: its settings and number, or the first key whose value cannot be taken
 * ("esercizio", "variante", "materiale" or "tolleranza"; "" when every one is).
 * @param {string} fragment @param {string[]} materials
 * @returns {{ exercise: { settings: ClassSettings, number: number, test: boolean } | null, fault: string }}
 */
export function exerciseLinkRead(fragment, materials) {
  const { values } = readPairs(fragment, "t", instantsRead);
  /** @param {keyof typeof exerciseLink} key */
  const text = (key) => values.get(key)?.text || (exerciseLink[key].fallback ?? "");
  const code = values.get("esercizio")?.text;
  const number = wholeIn(text("variante"), exerciseLink.variante.limits);
  // A material not in the list is refused, never taken for any of them.
  const material = text("materiale") === anyMaterial ? -1 : materials.indexOf(text("materiale"));
  const tolerance = tolerances.indexOf(text("tolleranza"));
  const materialTaken = material >= 0 || text("materiale") === anyMaterial;
  const faults = /** @type {Array<[string, boolean]>} */ ([
    ["esercizio", code === undefined],
    ["variante", number === null],
    ["materiale", !materialTaken],
    ["tolleranza", tolerance < 0],
  ]);
  const fault = faults.find(([, wrong]) => wrong)?.[0] ?? "";
  if (code === undefined || number === null || fault !== "") {
    return { exercise: null, fault };
  }
  const reversed = text("inverti").split(",");
  const reversals = reversalKeys.reduce((bits, key, i) => (reversed.includes(key) ? bits | (1 << i) : bits), 0);
  const asked = text("chiedi") === "" ? [] : text("chiedi").split(",");
  /** @type {ClassSettings} */
  const settings = { code, material, reversals, instants: text("istanti"), asked, tolerance };
  // The regime only where the link names it; one not offered is the push's.
  if (values.has("circuito")) {
    settings.regime = Math.max(circuitNames.indexOf(text("circuito")), 0);
  }
  const test = text("compito") === exerciseLink.compito.limits.on;
  return { exercise: { settings, number, test }, fault: "" };
}
