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

// The grid's cell, in the drawing's pixels: fine enough that texts a pixel
// apart stay apart, coarse enough that a label's test is a few hundred cells.
const cellSize = 2;

/**
 * The room a drawing's texts and marks take, as cells of a grid over the
 * drawing: whether a box is clear costs the same however many boxes stand
 * already, so that a thousand readings are placed as fast as one. A box
 * is rounded out to whole cells, so that what stands clear by it does.
 * @param {number} width @param {number} height
 */
export function roomOf(width, height) {
  const columns = Math.max(1, Math.ceil(width / cellSize));
  const rows = Math.max(1, Math.ceil(height / cellSize));
  const cells = new Uint8Array(columns * rows);
  /** @param {number} at @param {number} count */
  const cellAt = (at, count) => Math.min(Math.max(Math.floor(at / cellSize), 0), count);
  /**
   * The cells a box covers within the grid (what lies past the drawing is always clear).
   * @param {Box} box @param {(cell: number) => boolean} each false to stop
   */
  const everyCell = (box, each) => {
    const [left, top, right, bottom] = box;
    if (![left, top, right, bottom].every(Number.isFinite)) {
      return true;
    }
    const lastColumn = cellAt(Math.ceil(right / cellSize) * cellSize - 1e-9, columns - 1);
    const lastRow = cellAt(Math.ceil(bottom / cellSize) * cellSize - 1e-9, rows - 1);
    if (right <= 0 || bottom <= 0 || left >= columns * cellSize || top >= rows * cellSize) {
      return true;
    }
    for (let row = cellAt(top, rows - 1); row <= lastRow; ++row) {
      for (let column = cellAt(left, columns - 1); column <= lastColumn; ++column) {
        if (!each(row * columns + column)) {
          return false;
        }
      }
    }
    return true;
  };
  return {
    /** @param {Box} box */
    clear: (box) => everyCell(box, (cell) => cells[cell] === 0),
    /** @param {Box} box */
    take(box) {
      everyCell(box, (cell) => {
        cells[cell] = 1;
        return true;
      });
    },
  };
}

/** @typedef {ReturnType<typeof roomOf>} Room */
