// The page around the program: the tabs, and every view wired to the one
// page state (lab_state.js). Every text of the dialogue and every number
// comes from the program (bridge.js), reached through the state; these
// scripts lay them out and draw them.

import { addressView } from "./address_view.js";
import { startLabProgram } from "./bridge.js";
import { controlsView } from "./controls_view.js";
import { curveView } from "./curve_view.js";
import { dialogueView } from "./dialogue_view.js";
import { compareView } from "./compare_view.js";
import { dataView } from "./data_view.js";
import { displayView } from "./display.js";
import { byId, note } from "./dom.js";
import { resultsView } from "./exercises_results.js";
import { openView } from "./exercises_open.js";
import { studentView } from "./exercises_student.js";
import { teacherView } from "./exercises_teacher.js";
import { guideView } from "./guide_view.js";
import { createLab } from "./lab_state.js";
import { writeExerciseLink } from "./link_schema.js";
import { pictureView } from "./picture_view.js";
import { railsView } from "./rails_view.js";
import { reportView } from "./report_view.js";
import { texts } from "./texts.js";
import { keepWork } from "./work_store.js";

const lab = createLab(location.hash);

// The three views, as tabs.
const tabs = [byId("tab-dialogue"), byId("tab-lab"), byId("tab-exercises")];
/** @type {Array<"dialogue" | "lab" | "exercises">} */
const tabViews = ["dialogue", "lab", "exercises"];

lab.observe((state, changed) => {
  if (!changed.has("view")) {
    return;
  }
  tabs.forEach((tab, i) => {
    const selected = tabViews[i] === state.view;
    tab.setAttribute("aria-selected", String(selected));
    tab.tabIndex = selected ? 0 : -1;
    byId(tab.getAttribute("aria-controls") ?? "").hidden = !selected;
  });
});

/** @param {number} i @param {boolean} focus */
function selectTab(i, focus) {
  lab.showView(tabViews[i]);
  if (focus) {
    tabs[i].focus();
  }
}

tabs.forEach((tab, i) => {
  tab.addEventListener("click", () => selectTab(i, false));
  tab.addEventListener("keydown", (event) => {
    /** @type {Record<string, number>} */
    const moves = { ArrowRight: 1, ArrowLeft: -1, Home: -i, End: tabs.length - 1 - i };
    if (event.key in moves) {
      event.preventDefault();
      selectTab((i + moves[event.key] + tabs.length) % tabs.length, true);
    }
  });
});

const address = addressView(lab);
displayView(lab);
guideView();

// Every computed value of the laboratory hidden until the student asks.
const hideButton = /** @type {HTMLButtonElement} */ (document.querySelector("[data-action=hide-results]"));
hideButton.addEventListener("click", () => lab.hideResults(!lab.state.resultsHidden));
lab.observe((state, changed) => {
  if (changed.has("resultsHidden")) {
    byId("view-lab").toggleAttribute("data-results-hidden", state.resultsHidden);
    hideButton.setAttribute("aria-pressed", String(state.resultsHidden));
    hideButton.textContent = state.resultsHidden ? texts.showResults : texts.hideResults;
  }
});

teacherView(byId("exercises-teacher"), lab);
resultsView(byId("exercises-teacher"), lab);
keepWork(lab);
// The student's exercise, drawn from the state whenever it changes.
studentView(byId("exercises-student"), lab);

// A short code opens its exercise as its link would (the state's observer
// below shows it), and the address becomes that link: a reload, or the
// address copied, opens it again.
openView(byId("exercises-open"), lab, () => {
  if (lab.state.exercise === null) {
    return;
  }
  const { settings, number } = lab.state.exercise;
  const names = lab.state.materials.map((material) => material.name);
  history.replaceState(null, "", location.pathname + location.search + writeExerciseLink(settings, number, names));
  lab.addressIs(location.hash);
});

reportView(lab);
controlsView(lab, address.copyLink);
curveView(lab);
compareView(lab);
dataView(lab);
pictureView(lab);
railsView(lab);
const dialogue = dialogueView((inputs, readings) => {
  if (!lab.running()) {
    return;
  }
  lab.adoptBar(
    inputs,
    readings.map((reading) => ({ text: reading.instant.text, value: reading.instant.value })),
  );
  selectTab(1, true);
});

// A student's address shows its exercise, or says why its link gives none; any other address
// shows the teacher's side in its place.
lab.observe((state, changed) => {
  if (!changed.has("exerciseAddress") && !changed.has("exercise")) {
    return;
  }
  byId("exercises-open").hidden = state.exerciseAddress;
  byId("exercises-teacher").hidden = state.exerciseAddress;
  byId("exercises-student").hidden = !state.exerciseAddress;
  if (state.exerciseAddress) {
    selectTab(2, false);
  }
});

function startLab() {
  return startLabProgram()
    .then((started) => {
      lab.start(started);
      if (lab.adoptExercise(location.hash)) {
        // The observer above shows it.
      } else if (lab.adoptFragment(location.hash)) {
        selectTab(1, false);
      }
    })
    .catch((error) => {
      byId("lab-plot").replaceChildren(note("no-curve", texts.labFailed(error)));
    });
}

// A link to a bar opens on the laboratory, which then starts first;
// otherwise the dialogue's first prompt comes first.
if (location.hash.length > 1) {
  startLab().then(dialogue.start);
} else {
  dialogue.start().then(startLab);
}
