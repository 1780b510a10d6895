// The room a text of the page's drawings takes, estimated from its length
// and size with no layout asked of the browser: a little wider than the
// system's sans serif writes most texts, so that what stands clear by it does.

/** Left, top, right and bottom. */
/** @typedef {number[]} Box */

/** @param {string} text @param {number} size */
export const widthOfText = (text, size) => text.length * size * 0.64;

/**
 * @param {string} text
 * @param {Record<string, string | number>} attributes its x, its baseline's y and its text-anchor
 * @param {number} size
 * @returns {Box}
 */
export function textBox(text, { x, y, "text-anchor": anchor }, size) {
  const width = widthOfText(text, size);
  const left = Number(x) - (anchor === "end" ? width : anchor === "middle" ? width / 2 : 0);
  return [left, Number(y) - 0.95 * size, left + width, Number(y) + 0.26 * size];
}

/** @param {Box} a @param {Box} b */
export const overlaps = (a, b) => a[0] < b[2] && b[0] < a[2] && a[1] < b[3] && b[1] < a[3];
