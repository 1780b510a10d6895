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
   * The columns and rows a box covers within the grid, or null for one wholly past it or not
   * finite (what lies past the drawing is always clear). Walked by plain loops: a label is tried
   * at a dozen places of a few hundred cells each, on every move of a slider.
   * @param {Box} box
   */
  const extent = (box) => {
    const [left, top, right, bottom] = box;
    if (![left, top, right, bottom].every(Number.isFinite)) {
      return null;
    }
    if (right <= 0 || bottom <= 0 || left >= columns * cellSize || top >= rows * cellSize) {
      return null;
    }
    return {
      firstColumn: cellAt(left, columns - 1),
      lastColumn: cellAt(Math.ceil(right / cellSize) * cellSize - 1e-9, columns - 1),
      firstRow: cellAt(top, rows - 1),
      lastRow: cellAt(Math.ceil(bottom / cellSize) * cellSize - 1e-9, rows - 1),
    };
  };
  return {
    /** @param {Box} box */
    clear(box) {
      const at = extent(box);
      if (at === null) {
        return true;
      }
      for (let row = at.firstRow; row <= at.lastRow; ++row) {
        const start = row * columns;
        for (let column = at.firstColumn; column <= at.lastColumn; ++column) {
          if (cells[start + column] !== 0) {
            return false;
          }
        }
      }
      return true;
    },
    /** @param {Box} box */
    take(box) {
      const at = extent(box);
      if (at === null) {
        return;
      }
      for (let row = at.firstRow; row <= at.lastRow; ++row) {
        cells.fill(1, row * columns + at.firstColumn, row * columns + at.lastColumn + 1);
      }
    },
  };
}

/** @typedef {ReturnType<typeof roomOf>} Room */
