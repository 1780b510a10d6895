// The student's side: one variant from its link, its values, a field for
// each answer, the program's verdicts, the worked solution after a whole
// check or «Mi arrendo», and the result to hand in. Drawn from the page's
// state: the work (answers, verdicts, the solution seen, the result) is the
// state's, kept in the browser by work_store.js, so that a move to the
// laboratory, a reload or Back loses none of it. In a class test nothing is
// judged and no solution shown; «Consegna» gives the result.

import { element } from "./dom.js";
import { questionName, solutionOf, valuesList } from "./exercises_teacher.js";
import { qrDrawing } from "./qr_drawing.js";
import { conventionFigure } from "./sign_convention.js";
import { texts } from "./texts.js";

/** @typedef {import("./lab_state.js").Lab} Lab */
/** @typedef {import("./lab_state.js").LabState} LabState */
/** @typedef {import("./bridge.js").VariantRecord} VariantRecord */
/** @typedef {import("./bridge.js").ClassRecord} ClassRecord */

/**
 * The elements of one exercise drawn, and how to draw its work into them.
 * @param {HTMLElement} box @param {Lab} lab @param {ClassRecord} record @param {VariantRecord} variant
 */
function drawExercise(box, lab, record, variant) {
  const e = texts.exercises;
  const exercise = /** @type {NonNullable<LabState["exercise"]>} */ (lab.state.exercise);
  const { settings, number, test } = exercise;
  const keys = variant.answers.map((answer) => answer.key);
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
    input.addEventListener("input", () => lab.typeAnswer(answer.key, input.value));
    row.append(
      element("label", { for: input.id }, `${questionName(variant, answer.key)} (${answer.unit})`),
      input,
      verdict,
    );
    form.append(row);
    return { key: answer.key, question: questionName(variant, answer.key), input, verdict };
  });
  const actions = element("p", { class: "exercise-actions" });
  /** @param {string} action @param {string} label @param {string} [type] */
  const button = (action, label, type = "button") =>
    /** @type {HTMLButtonElement} */ (element("button", { type, "data-action": action }, label));
  const check = button("check", e.check, "submit");
  const solution = button("solution", e.solution);
  const giveUp = button("give-up", e.giveUp);
  const clear = button("clear-exercise", e.clearExercise);
  actions.append(...(test ? [clear] : [check, solution, giveUp, clear]));
  const score = element("p", { class: "exercise-score" });
  // The one region a screen reader hears: after a check, the score and every
  // verdict at once, in the fields' order, not one region speaking per field;
  // after a hand-in or a copy, what became of it.
  const spoken = element("p", { class: "visually-hidden", role: "status", "data-spoken": "check" });
  const locked = element("p", { class: "hint" }, e.solutionLocked);
  const worked = element("section", { class: "exercise-solution", hidden: "" });
  worked.append(element("h3", {}, e.moodleSolution), solutionOf(variant));
  form.append(actions, score, spoken);

  const handing = element("section", { class: "exercise-result", "aria-labelledby": "exercise-result-title" });
  const nameRow = element("p", { class: "exercise-field" });
  const name = /** @type {HTMLInputElement} */ (
    element("input", { type: "text", id: "student-name", name: "student-name", autocomplete: "name" })
  );
  nameRow.append(element("label", { for: name.id }, e.nameLabel), name);
  const handIn = button("hand-in", e.handIn);
  const copy = button("copy-result", e.copyResult);
  const status = element("p", { class: "exercise-status" });
  /** @param {string} text */
  const say = (text) => {
    status.textContent = text;
    spoken.textContent = text;
  };
  const result = element("p", { class: "result-line", "data-result": "", hidden: "" });
  // The same line as a QR code, for the teacher's phone to read off the student's screen.
  const resultCode = element("div", { class: "result-qr" });
  handing.append(
    element("h3", { id: "exercise-result-title" }, e.resultTitle),
    element("p", { class: "hint" }, e.resultHint),
    nameRow,
    element("p", { class: "exercise-actions" }, ""),
    status,
    result,
    resultCode,
  );
  handing.children[3].append(handIn, copy);
  // The instants a link holds past the most read, said where the exercise begins.
  const leftOut =
    record.instantsLeft > 0
      ? [element("p", { class: "hint" }, texts.instantsLeftOut(variant.instants.length, record.instantsLeft))]
      : [];
  box.replaceChildren(
    element("h2", {}, e.variantTitle(settings.code, number)),
    ...leftOut,
    ...(test ? [element("p", { class: "exercise-test" }, e.testNotice)] : []),
    element("p", {}, e.sheetIntro),
    conventionFigure(),
    valuesList(variant),
    form,
    ...(test ? [] : [locked, worked]),
    handing,
  );

  const words = {
    verdicts: e.lineVerdicts(e.verdicts),
    questions: keys.map((key) => questionName(variant, key)),
  };
  form.addEventListener("submit", (event) => {
    event.preventDefault();
    lab.checkAnswers(keys);
    // Drawn by now: the state's observers ran within the check.
    const verdicts = fields.map(({ question, verdict }) => texts.verdictSpoken(question, verdict.textContent ?? ""));
    spoken.textContent = texts.checkSpoken(score.textContent ?? "", verdicts);
  });
  solution.addEventListener("click", () => lab.seeSolution());
  giveUp.addEventListener("click", () => lab.giveUp());
  clear.addEventListener("click", () => {
    if (confirm(e.clearAsk)) {
      lab.clearWork();
    }
  });
  handIn.addEventListener("click", () => {
    const given = name.value.trim();
    if (given === "") {
      say(e.nameNeeded);
      name.focus();
      return;
    }
    lab.handIn(given, keys, words);
    say(test ? e.handedIn : "");
  });
  copy.addEventListener("click", async () => {
    const line = lab.state.work.result?.line;
    if (line === undefined) {
      return;
    }
    try {
      await navigator.clipboard.writeText(line);
      say(e.resultCopied);
    } catch {
      say(e.resultShown(line));
    }
  });

  /** The work as the state holds it. */
  return () => {
    const work = lab.state.work;
    const handedIn = test && work.result !== null;
    for (const { key, input, verdict } of fields) {
      const typed = work.answers[key] ?? "";
      if (input.value !== typed) {
        input.value = typed;
      }
      input.readOnly = handedIn;
      const judged = test ? undefined : work.verdicts[key];
      if (judged === undefined) {
        delete verdict.dataset.verdict;
        verdict.textContent = "";
        input.removeAttribute("aria-invalid");
        continue;
      }
      verdict.dataset.verdict = judged.verdict;
      // An empty answer is said to be missing, not unreadable.
      const reason = judged.verdict === "unreadable" ? (e.refusals[judged.refusal] ?? "") : "";
      verdict.textContent =
        judged.refusal === "empty" ? reason : [e.verdicts[judged.verdict], reason].filter((text) => text).join(" ");
      input.setAttribute("aria-invalid", String(judged.verdict !== "ok"));
    }
    const judged = keys.map((key) => work.verdicts[key]).filter((each) => each !== undefined);
    const right = judged.filter((each) => each.verdict === "ok").length;
    score.textContent = test || judged.length === 0 ? "" : e.score(right, keys.length);
    score.dataset.solutionSeen = String(work.seen !== "no");
    solution.disabled = !work.attempted || work.seen !== "no";
    giveUp.disabled = work.seen !== "no";
    locked.hidden = work.attempted || work.seen !== "no";
    worked.hidden = test || work.seen === "no";
    clear.hidden = handedIn;
    handIn.disabled = handedIn;
    if (name.value === "" && work.name !== "") {
      name.value = work.name;
    }
    name.readOnly = handedIn;
    result.hidden = work.result === null;
    const line = work.result?.line ?? "";
    if (result.textContent !== line) {
      result.textContent = line;
      resultCode.replaceChildren(...(line === "" ? [] : codeOf(line)));
    }
    copy.disabled = work.result === null;
  };
}

/**
 * The result line as a QR code, or none for a line past what a QR code holds.
 * @param {string} line
 */
function codeOf(line) {
  try {
    return [qrDrawing(line, texts.exercises.resultQr)];
  } catch {
    return [];
  }
}

/**
 * Shows the state's exercise in `box`, and its work as it changes; false if the link's settings give
 * no variant.
 * @param {HTMLElement} box @param {Lab} lab the page's state, through which the program judges
 */
export function studentView(box, lab) {
  /** @type {(() => void) | null} */
  let drawWork = null;
  const drawn = () => {
    const e = texts.exercises;
    const exercise = lab.state.exercise;
    const record = exercise === null ? null : lab.variantOf(exercise.settings, exercise.number);
    const variant = record?.variants[0];
    if (exercise === null || record === null || variant === undefined) {
      drawWork = null;
      if (!lab.state.exerciseAddress) {
        box.replaceChildren();
        return false;
      }
      // The key the link gets wrong, by the state's reading of it or the program's.
      const fault = lab.state.exerciseFault || (record === null ? "" : e.linkProgramFaults[record.refused]) || "";
      const said = [e.linkRefused, e.linkFaults[fault] ?? ""].filter((text) => text !== "").join(" ");
      box.replaceChildren(element("p", { class: "refusal", role: "alert" }, said));
      return false;
    }
    drawWork = drawExercise(box, lab, record, variant);
    drawWork();
    return true;
  };
  lab.observe((_, changed) => {
    if (changed.has("exercise") || changed.has("exerciseAddress")) {
      drawn();
    } else if (changed.has("work")) {
      drawWork?.();
    }
  });
  return drawn();
}
