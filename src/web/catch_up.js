// Work a slider's drag may leave behind: what is secondary to the drag (a
// text only printed, the readings' table, the words a screen reader is read,
// the picture of the bar, the report) is done at once when no slider is
// dragged, and otherwise as soon as the page is idle (every frame on a fast
// machine), the drag rests (a whole frame gone by without a move), the slider
// is let go or the page is printed, whichever comes first, so that a drag's
// frames hold only the curve and the values it moves and nothing is left stale.

/** @typedef {import("./lab_state.js").Lab} Lab */

// Safari has no idle callback: there the frames alone tell the rest.
const whenIdle = globalThis.requestIdleCallback ?? (() => 0);

/**
 * Returns `later(key, work)`: the work now, or, while a slider is dragged, at
 * the next catch-up, the last work given for each key replacing the ones
 * before it.
 * @param {Lab} lab
 */
export function catchUpLater(lab) {
  /** @type {Map<string, () => void>} */
  const waiting = new Map();
  // Work given during the drag, counted: a frame that adds none is the drag at rest.
  let given = 0;
  let watching = false;
  let idleAsked = false;
  const catchUp = () => {
    const works = [...waiting.values()];
    waiting.clear();
    for (const work of works) {
      work();
    }
  };
  // The page idle first, as soon as a slowed drag's frames leave it time; the
  // frames otherwise, where the page is never idle. Their count is first taken
  // in the frame after a move, not in the move's own frame: a move handled
  // inside an animation frame's callbacks comes after this check there.
  const watchForRest = () => {
    watching = true;
    let seen = -1;
    const check = () => {
      if (waiting.size === 0 || seen === given) {
        watching = false;
        catchUp();
        return;
      }
      seen = given;
      requestAnimationFrame(check);
    };
    requestAnimationFrame(check);
  };
  addEventListener("beforeprint", catchUp);
  lab.observe((state, changed) => {
    if (changed.has("sliding") && !state.sliding) {
      catchUp();
    }
  });
  /** @param {string} key @param {() => void} work */
  return (key, work) => {
    if (!lab.state.sliding) {
      waiting.delete(key);
      work();
      return;
    }
    waiting.set(key, work);
    given += 1;
    if (!idleAsked) {
      idleAsked = true;
      whenIdle(() => {
        idleAsked = false;
        catchUp();
      });
    }
    if (!watching) {
      watchForRest();
    }
  };
}
