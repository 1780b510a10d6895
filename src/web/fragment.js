// The address's fragment, which carries a bar: `#B=0.5&v=10&...&t=1e-19,2`.
// Pure: it only splits and decodes; the numbers are read by the program.
// Split by hand, since URLSearchParams would read a + as a space, where the
// program reads a + as a +; and piece by piece, so that a link of any length
// costs no more than one pass over it.

/** The most instants read from a link: each is a reading redrawn with every move of a control. */
export const instantsRead = 100;

// The projector's scheme, kept in the address beside the bar.
const projectorKey = "proiettore";

/**
 * A value of the fragment: its decoded text, or the raw piece and why it
 * cannot be decoded (the name of the text that says so).
 * @typedef {{ text: string, fault?: undefined, raw?: undefined } | { fault: "badPercent" | "nulInLink", raw: string, text?: undefined }} Piece
 */

/**
 * @typedef {object} Fragment
 * @property {Map<string, Piece>} values every key but `t`, with its value
 * @property {Piece[]} instants the first pieces of `t` left not empty, in order, at most instantsRead
 * @property {number} instantsLeft how many more pieces not empty `t` holds, not read
 * @property {boolean} given whether the fragment names anything at all
 */

/**
 * The text of one encoded piece; a percent sign not followed by a character's
 * escape, or an escaped NUL, is refused, never thrown.
 * @param {string} raw
 * @returns {Piece}
 */
function decodePiece(raw) {
  let text;
  try {
    // Without a % there is nothing to decode, and a long link is mostly that.
    text = raw.includes("%") ? decodeURIComponent(raw) : raw;
  } catch {
    return { fault: "badPercent", raw };
  }
  return text.includes("\0") ? { fault: "nulInLink", raw } : { text };
}

/**
 * Calls `visit` with where each piece of `text` between separators starts
 * and ends, in order, leaving out the empty ones; a run of separators is
 * passed over in one search, and a piece is cut out only where it is needed.
 * @param {string} text @param {string} separator
 * @param {RegExp} notSeparator a global search for what is not a separator
 * @param {(start: number, end: number) => boolean} visit false to stop
 * @returns {number} where it stopped
 */
function eachPiece(text, separator, notSeparator, visit) {
  let start = 0;
  while (start < text.length) {
    if (text[start] === separator) {
      notSeparator.lastIndex = start;
      if (!notSeparator.test(text)) {
        break;
      }
      start = notSeparator.lastIndex - 1;
    }
    const found = text.indexOf(separator, start);
    const end = found === -1 ? text.length : found;
    if (!visit(start, end)) {
      return end;
    }
    start = end + 1;
  }
  return text.length;
}

/**
 * How many pieces not empty `text` holds from `from` on, counted character
 * by character, which takes the same time whatever the pieces are.
 * @param {string} text @param {number} from
 */
function countInstants(text, from) {
  const comma = 44;
  let count = 0;
  let inPiece = false;
  for (let i = from; i < text.length; ++i) {
    const separator = text.charCodeAt(i) === comma;
    count += !separator && !inPiece ? 1 : 0;
    inPiece = !separator;
  }
  return count;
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
  let instantsLeft = 0;
  let given = false;
  const text = fragment.replace(/^#/, "");
  eachPiece(text, "&", /[^&]/g, (start, end) => {
    const part = text.slice(start, end);
    const at = part.indexOf("=");
    const key = at > 0 ? decodePiece(part.slice(0, at)).text : undefined;
    if (key === undefined) {
      return true;
    }
    // How the page is shown is no bar to open.
    given ||= key !== projectorKey;
    const raw = part.slice(at + 1);
    if (key !== "t") {
      values.set(key, decodePiece(raw));
      return true;
    }
    // An empty instant is a blank, which the console skips.
    instants = [];
    const stop = eachPiece(raw, ",", /[^,]/g, (from, to) => {
      instants.push(decodePiece(raw.slice(from, to)));
      return instants.length < instantsRead;
    });
    instantsLeft = countInstants(raw, stop);
    return true;
  });
  return { values, instants, instantsLeft, given };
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
