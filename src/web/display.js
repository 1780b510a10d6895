// How the page is shown rather than what it shows: the projector's scheme,
// kept in the state and so in the address, and the printed page.

import { catchUpLater } from "./catch_up.js";
import { byId, setText } from "./dom.js";
import { texts } from "./texts.js";

/** @typedef {import("./lab_state.js").Lab} Lab */

/** @param {Lab} lab */
export function displayView(lab) {
  const root = document.documentElement;
  const projector = /** @type {HTMLButtonElement} */ (document.querySelector("[data-action=projector]"));
  const printLink = byId("print-link");
  /** @param {boolean} on */
  const drawProjector = (on) => {
    root.classList.toggle("projector", on);
    projector.setAttribute("aria-pressed", String(on));
  };
  drawProjector(lab.state.projector);
  projector.addEventListener("click", () => lab.showProjector(!lab.state.projector));
  document.querySelector("[data-action=print]")?.addEventListener("click", () => print());
  // The printed link opens this bar again, whether the page is printed by
  // the button or by Ctrl-P, and before the address has caught up with it;
  // during a drag, once it rests.
  const later = catchUpLater(lab);
  lab.observe((state, changed) => {
    if (changed.has("projector")) {
      drawProjector(state.projector);
    }
    if (state.shown !== null && (changed.has("shown") || changed.has("opened"))) {
      later("printLink", () =>
        setText(printLink, texts.linkShown(`${location.href.replace(/#.*$/, "")}${lab.fragment()}`)),
      );
    }
  });
}
