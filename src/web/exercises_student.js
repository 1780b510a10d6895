// The student's side: one variant from its link, its values, a field for
// each answer, the program's verdicts, the worked solution after a first
// check, and the line to paste into the class's assignment.

import { resultLine } from "./exercises_result.js";
import { element, questionName, solutionOf, valuesList } from "./exercises_teacher.js";
import { conventionFigure } from "./sign_convention.js";
import { texts } from "./texts.js";

/** @typedef {import("./lab_state.js").Lab} Lab */

/**
 * Shows the state's variant of the class in `box`; false if the link's settings give none.
 * @param {HTMLElement} box @param {Lab} lab the page's state, through which the program judges
 */
export function studentView(box, lab) {
  const e = texts.exercises;
  const exercise = lab.state.exercise;
  const record = exercise === null ? null : lab.variantOf(exercise.settings, exercise.number);
  const variant = record?.variants[0];
  if (exercise === null || record === null || variant === undefined) {
    // The key the link gets wrong, by the state's reading of it or the program's.
    const fault = lab.state.exerciseFault || (record === null ? "" : e.linkProgramFaults[record.refused]) || "";
    const said = [e.linkRefused, e.linkFaults[fault] ?? ""].filter((text) => text !== "").join(" ");
    box.replaceChildren(element("p", { class: "refusal", role: "alert" }, said));
    return false;
  }
  const { settings, number } = exercise;
  const form = element("form", { class: "exercise-answers", autocomplete: "off" });
  const fields = variant.answers.map((answer) => {
    const row = element("p", { class: "exercise-answer" });
    const input = /** @type {HTMLInputElement} */ (
      element("input", {
        type: "text",
        id: `answer-${answer.key}`,
        name: `answer-${answer.key}`,
        // A phone's full keyboard: a number's minus, its e and ^, and a unit's letters.
        inputmode: "text",
        autocapitalize: "off",
        autocorrect: "off",
        spellcheck: "false",
        enterkeyhint: "go",
        "aria-describedby": `verdict-${answer.key}`,
      })
    );
    const verdict = element("span", {
      class: "verdict",
      id: `verdict-${answer.key}`,
      "data-verdict-for": answer.key,
    });
    row.append(
      element("label", { for: input.id }, `${questionName(variant, answer.key)} (${answer.unit})`),
      input,
      verdict,
    );
    form.append(row);
    return { key: answer.key, question: questionName(variant, answer.key), input, verdict };
  });
  const actions = element("p", { class: "exercise-actions" });
  const check = element("button", { type: "submit", "data-action": "check" }, e.check);
  const solution = /** @type {HTMLButtonElement} */ (
    element("button", { type: "button", "data-action": "solution", disabled: "" }, e.solution)
  );
  const copy = /** @type {HTMLButtonElement} */ (
    element("button", { type: "button", "data-action": "copy-result", disabled: "" }, e.copyResult)
  );
  actions.append(check, solution, copy);
  const score = element("p", { class: "exercise-score" });
  // The one region a screen reader hears after a check: the score and every
  // verdict at once, in the fields' order, not one region speaking per field.
  const spoken = element("p", { class: "visually-hidden", role: "status", "data-spoken": "check" });
  const worked = element("section", { class: "exercise-solution", hidden: "" });
  worked.append(element("h3", {}, e.moodleSolution), solutionOf(variant));
  form.append(actions, score, spoken);
  const leftOut =
    record.instantsLeft > 0
      ? [
          element(
            "p",
            { class: "hint" },
            texts.instantsLeftOut(record.variants[0].instants.length, record.instantsLeft),
          ),
        ]
      : [];
  box.replaceChildren(
    element("h2", {}, e.variantTitle(settings.code, number)),
    ...leftOut,
    element("p", {}, e.sheetIntro),
    conventionFigure(),
    valuesList(variant),
    form,
    worked,
  );

  let solutionSeen = false;
  /** @type {import("./exercises_result.js").Checked[]} */
  let checked = [];
  form.addEventListener("submit", (event) => {
    event.preventDefault();
    const verdicts = lab.judge(
      settings,
      number,
      fields.map(({ input }) => input.value),
    );
    checked = fields.map(({ key, input, verdict }, i) => {
      const judged = verdicts[i];
      verdict.dataset.verdict = judged.verdict;
      // An empty answer is said to be missing, not unreadable.
      const reason = judged.verdict === "unreadable" ? (e.refusals[judged.refusal] ?? "") : "";
      verdict.textContent =
        judged.refusal === "empty" ? reason : [e.verdicts[judged.verdict], reason].filter((text) => text).join(" ");
      input.setAttribute("aria-invalid", String(judged.verdict !== "ok"));
      return { key, typed: input.value, verdict: judged.verdict };
    });
    const right = checked.filter((each) => each.verdict === "ok").length;
    score.textContent = e.score(right, checked.length);
    const said = fields.map(({ question, verdict }) => texts.verdictSpoken(question, verdict.textContent ?? ""));
    spoken.textContent = texts.checkSpoken(score.textContent, said);
    score.dataset.solutionSeen = String(solutionSeen);
    solution.disabled = false;
    copy.disabled = false;
  });
  solution.addEventListener("click", () => {
    worked.hidden = false;
    solutionSeen = true;
  });
  copy.addEventListener("click", async () => {
    const seenBefore = score.dataset.solutionSeen === "true";
    const line = resultLine(settings.code, number, checked, seenBefore, e.solutionSeen);
    try {
      await navigator.clipboard.writeText(line);
      score.textContent = e.resultCopied;
    } catch {
      score.textContent = e.resultShown(line);
    }
    spoken.textContent = score.textContent;
  });
  return true;
}
