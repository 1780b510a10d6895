// The address's fragment, which carries a bar: `#B=0.5&v=10&...&t=1e-19,2`.
// Pure: it only splits and decodes; the numbers are read by the program.
// Split by hand, since URLSearchParams would read a + as a space, where the
// program reads a + as a +.

import { texts } from "./texts.js";

// The projector's scheme, kept in the address beside the bar.
export const projectorKey = "proiettore";

/** A value of the fragment: its decoded text, or why it cannot be decoded. */
/** @typedef {{ text: string, refusal?: undefined } | { refusal: string, text?: undefined }} Piece */

/**
 * @typedef {object} Fragment
 * @property {Map<string, Piece>} values every key but `t`, with its value
 * @property {Piece[]} instants the pieces of `t`, in order, blanks kept
 * @property {boolean} given whether the fragment names anything at all
 */

/**
 * The text of one encoded piece; a percent sign not followed by a character's
 * escape, or an escaped NUL, is refused, never thrown.
 * @param {string} raw
 * @returns {Piece}
 */
export function decodePiece(raw) {
  let text;
  try {
    text = decodeURIComponent(raw);
  } catch {
    return { refusal: texts.badPercent(raw) };
  }
  return text.includes("\0") ? { refusal: texts.nulInLink(raw) } : { text };
}

/**
 * @param {string} fragment the address's hash, with or without its `#`
 * @returns {Fragment}
 */
export function readFragment(fragment) {
  /** @type {Map<string, Piece>} */
  const values = new Map();
  /** @type {Piece[]} */
  let instants = [];
  let given = false;
  for (const part of fragment.replace(/^#/, "").split("&")) {
    const at = part.indexOf("=");
    const key = at > 0 ? decodePiece(part.slice(0, at)).text : undefined;
    if (key === undefined) {
      continue;
    }
    // How the page is shown is no bar to open.
    given ||= key !== projectorKey;
    const raw = part.slice(at + 1);
    if (key === "t") {
      instants = raw.split(",").map(decodePiece);
    } else {
      values.set(key, decodePiece(raw));
    }
  }
  return { values, instants, given };
}

/**
 * The fragment for these values and instants, each text encoded whole.
 * @param {Array<[string, string]>} values keys and texts, in order
 * @param {string[]} instants
 * @returns {string}
 */
export function writeFragment(values, instants) {
  const pairs = values.map(([key, text]) => `${key}=${encodeURIComponent(text)}`);
  if (instants.length > 0) {
    pairs.push(`t=${instants.map((text) => encodeURIComponent(text)).join(",")}`);
  }
  return `#${pairs.join("&")}`;
}

/** @param {string} fragment */
export function projectorIn(fragment) {
  return readFragment(fragment).values.get(projectorKey)?.text === "1";
}

/**
 * The fragment with the projector's key, when it is on.
 * @param {string} fragment as writeFragment writes it, or ""
 * @param {boolean} on
 */
export function withProjector(fragment, on) {
  if (!on) {
    return fragment;
  }
  return fragment.length > 1 ? `${fragment}&${projectorKey}=1` : `#${projectorKey}=1`;
}
