// The address follows the laboratory once it has been shown and its
// controls rest: a slider dragged would otherwise replace it on every move,
// which browsers throttle. The page replaces the address, never adds to the
// history: a move of a control is no place to come back to, while every bar
// the user opens (an address typed, a link followed) has its own entry, which
// Back and Forward bring again. Whose the address is, is the state's: the
// page writes it only while it is the one the page last read or wrote.

import { namesExercise } from "./link_schema.js";
import { texts } from "./texts.js";

/** @typedef {import("./lab_state.js").Lab} Lab */

const addressDelayMillis = 150;

/** @param {Lab} lab */
export function addressView(lab) {
  /** The write the page is about to make, once the controls rest. */
  /** @type {ReturnType<typeof setTimeout> | undefined} */
  let pending;

  // A student's address is never written over: it is what the student was given, and mends a typo by.
  /** @param {string} address */
  const replaceAddress = (address) => {
    if (namesExercise(location.hash)) {
      return;
    }
    // The entry stays the one it was: whether it was the move from an exercise to the laboratory.
    history.replaceState(history.state, "", address);
    lab.addressIs(location.hash);
  };

  // From an exercise to the laboratory, the exercise keeps its entry, which
  // Back brings again; back on the exercise, its own address is written (or
  // the entry left, when the laboratory's was the one added).
  /** @param {import("./lab_state.js").LabState} state */
  const viewMoved = (state) => {
    if (state.exercise === null || !lab.ownsAddress(location.hash)) {
      return;
    }
    const onExercise = lab.exerciseIn(location.hash) !== null;
    if (state.view === "lab" && onExercise) {
      clearTimeout(pending);
      pending = undefined;
      history.pushState({ fromExercise: true }, "", lab.address() || location.pathname + location.search);
      lab.addressIs(location.hash);
    } else if (state.view === "exercises" && !onExercise) {
      if (history.state?.fromExercise) {
        history.back();
      } else {
        replaceAddress(lab.address());
      }
    }
  };

  const writeNow = () => {
    clearTimeout(pending);
    pending = undefined;
    if (lab.ownsAddress(location.hash)) {
      replaceAddress(lab.address());
    }
  };

  // The projector's key stays in the address, with a bar or without one.
  const keep = () => {
    if (lab.state.opened && lab.state.shown !== null) {
      writeNow();
    } else {
      replaceAddress(lab.address() || location.pathname + location.search);
    }
  };

  // Another bar or exercise opened in the same tab (a link followed, Back or Forward); what the
  // page was about to write of the one before is dropped.
  addEventListener("hashchange", () => {
    clearTimeout(pending);
    pending = undefined;
    lab.addressIs(location.hash);
    if (!lab.running()) {
      return;
    }
    if (lab.adoptExercise(location.hash)) {
      lab.showView("exercises");
    } else if (lab.adoptFragment(location.hash)) {
      lab.showView("lab");
    }
  });

  lab.observe((state, changed) => {
    if (changed.has("view")) {
      viewMoved(state);
    }
    if (changed.has("projector")) {
      keep();
    } else if (state.opened && state.shown !== null && (changed.has("shown") || changed.has("opened"))) {
      clearTimeout(pending);
      pending = setTimeout(writeNow, addressDelayMillis);
    }
  });

  return {
    /** Copies the link to the bar; says how it went. */
    async copyLink() {
      if (pending !== undefined) {
        writeNow();
      }
      try {
        await navigator.clipboard.writeText(location.href);
        return texts.linkCopied;
      } catch {
        return texts.linkShown(location.href);
      }
    },
  };
}
