// The student's work kept in the browser, so that a reload, a closed tab or
// a phone's browser dropping the page loses nothing: one entry for each
// class code and variant, written whenever the work changes and read when
// the exercise opens. The entry holds the link it was made for: the same
// code and variant of another set (other settings) is other work. Storage
// refused (a private window, a full quota) only leaves the work unkept.

import { noWork } from "./lab_state.js";

/** @typedef {import("./lab_state.js").Lab} Lab */
/** @typedef {import("./lab_state.js").Work} Work */

const prefix = "quendravo:esercizio:";

/** @param {string} code @param {number} number */
function keyOf(code, number) {
  return prefix + JSON.stringify([code, number]);
}

/** @param {string} key @returns {{ link: string, work: Work } | null} */
function stored(key) {
  try {
    const text = localStorage.getItem(key);
    return text === null ? null : JSON.parse(text);
  } catch {
    return null;
  }
}

/** @param {string} key @param {{ link: string, work: Work } | null} entry */
function store(key, entry) {
  try {
    if (entry === null) {
      localStorage.removeItem(key);
    } else {
      localStorage.setItem(key, JSON.stringify(entry));
    }
  } catch {
    // Nothing kept; the work stays on the page.
  }
}

/**
 * Keeps the work of the exercise open, and brings it back when an exercise opens.
 * @param {Lab} lab
 */
export function keepWork(lab) {
  // The link without the projector's key or the test's, which change no answer.
  const linkOf = () => {
    const exercise = lab.state.exercise;
    return exercise === null ? "" : JSON.stringify([exercise.settings, exercise.number]);
  };
  lab.observe((state, changed) => {
    const exercise = state.exercise;
    if (exercise === null) {
      return;
    }
    const key = keyOf(exercise.settings.code, exercise.number);
    if (changed.has("exercise")) {
      const entry = stored(key);
      if (entry !== null && entry.link === linkOf() && typeof entry.work === "object") {
        lab.restoreWork({ ...noWork(), ...entry.work });
      }
    } else if (changed.has("work")) {
      store(key, { link: linkOf(), work: state.work });
    }
  });
}
