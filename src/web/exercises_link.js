// A student's link: the class's settings and the variant's number in the
// address's fragment, from which the variant's values are drawn again.
// Pure: it only writes and splits the fragment; the program reads the numbers.

import { readFragment } from "./fragment.js";
import { texts } from "./texts.js";

/** @typedef {import("./bridge.js").ClassSettings} ClassSettings */

// The tolerances offered, by their index across the bridge: the per cent as a link writes it.
export const tolerances = ["0.1", "1", "5"];
export const anyMaterial = "tutti";
const reversalKeys = ["B", "v"];

/**
 * The fragment of variant `number`: the class code, the variant, the asked quantities, the
 * instants, the material by its name, the signs that may be reversed and the tolerance.
 * @param {ClassSettings} settings @param {number} number @param {string[]} materials the list's names
 */
export function writeExerciseLink(settings, number, materials) {
  const pairs = [
    ["esercizio", settings.code],
    ["variante", String(number)],
    ["chiedi", settings.asked.join(",")],
    ["istanti", settings.instants],
    ["materiale", materials[settings.material] ?? anyMaterial],
    ["inverti", reversalKeys.filter((_, i) => (settings.reversals & (1 << i)) !== 0).join(",")],
    ["tolleranza", tolerances[settings.tolerance]],
  ];
  return `#${pairs
    .filter(([key, text]) => text !== "" || key === "esercizio")
    // A comma needs no escape inside a value, and the link is shorter to copy by hand.
    .map(([key, text]) => `${key}=${encodeURIComponent(text).replaceAll("%2C", ",")}`)
    .join("&")}`;
}

/**
 * The settings and the number of a link, or null for an address that is no exercise's (or one
 * whose settings cannot be taken: a material not in the list, a tolerance not offered).
 * @param {string} fragment @param {string[]} materials
 * @returns {{ settings: ClassSettings, number: number } | null}
 */
export function readExerciseLink(fragment, materials) {
  const { values } = readFragment(fragment);
  /** @param {string} key */
  const text = (key) => values.get(key)?.text ?? "";
  const code = values.get("esercizio")?.text;
  const number = Number(text("variante"));
  // A material not in the list is refused, never taken for any of them.
  const material = text("materiale") === anyMaterial ? -1 : materials.indexOf(text("materiale"));
  const tolerance = tolerances.indexOf(text("tolleranza") || "1");
  const materialTaken = material >= 0 || text("materiale") === anyMaterial;
  if (code === undefined || !Number.isInteger(number) || number < 1 || !materialTaken || tolerance < 0) {
    return null;
  }
  const reversed = text("inverti").split(",");
  const reversals = reversalKeys.reduce((bits, key, i) => (reversed.includes(key) ? bits | (1 << i) : bits), 0);
  const asked = text("chiedi") === "" ? [] : text("chiedi").split(",");
  return { settings: { code, material, reversals, instants: text("istanti"), asked, tolerance }, number };
}

/** @typedef {{ key: string, typed: string, verdict: string }} Checked */

/**
 * The line a student pastes into the class's assignment: the class code, the variant, each
 * answer as typed with its verdict, the score, and whether the solution had been seen first.
 * @param {string} code @param {number} number @param {Checked[]} checked
 * @param {boolean} solutionSeen @param {(seen: boolean) => string} seenText
 */
export function resultLine(code, number, checked, solutionSeen, seenText) {
  const right = checked.filter((each) => each.verdict === "ok").length;
  const answers = checked.map((each) => `${each.key}: «${each.typed.trim()}» ${each.verdict}`);
  return [
    code,
    texts.exercises.resultVariant(number),
    ...answers,
    `${right}/${checked.length}`,
    seenText(solutionSeen),
  ].join("; ");
}
