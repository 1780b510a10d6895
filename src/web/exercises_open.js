// A student's way in from paper: "Apri un esercizio" and the short code
// printed on the sheet. A code that is no exercise's is refused with a
// message; its check symbol keeps a mistyped code from opening another.

import { element } from "./dom.js";
import { texts } from "./texts.js";

/** @typedef {import("./lab_state.js").Lab} Lab */

/**
 * @param {HTMLElement} box
 * @param {Lab} lab the page's state, which keeps the exercise a code gives
 * @param {() => void} open shows the state's exercise, as its link would
 */
export function openView(box, lab, open) {
  const e = texts.exercises;
  const form = element("form", { class: "exercise-open", autocomplete: "off" });
  const field = element("input", {
    type: "text",
    id: "short-code",
    name: "short-code",
    autocapitalize: "characters",
    autocorrect: "off",
    spellcheck: "false",
    enterkeyhint: "go",
    maxlength: "24",
    "aria-describedby": "short-code-hint short-code-refusal",
  });
  const input = /** @type {HTMLInputElement} */ (field);
  // Not the laboratory's .refusal: the Esercizi view's own line.
  const refusal = element("p", { class: "code-refusal", id: "short-code-refusal", role: "status" });
  const row = element("p", { class: "exercise-field" });
  row.append(
    element("label", { for: input.id }, e.openLabel),
    input,
    element("button", { type: "submit", "data-action": "open-code" }, e.open),
    element("span", { class: "hint", id: "short-code-hint" }, e.openHint),
  );
  form.append(row, refusal);
  box.append(element("h2", {}, e.openTitle), form);
  form.addEventListener("submit", (event) => {
    event.preventDefault();
    if (!lab.running()) {
      return;
    }
    const found = lab.adoptShortCode(input.value);
    input.setAttribute("aria-invalid", String(!found));
    refusal.textContent = found ? "" : e.codeRefused;
    if (found) {
      open();
    }
  });
}
