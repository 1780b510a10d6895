// The bar in motion: the picture at the laboratory's time, its readouts, the
// time slider, play and pause. Playing, each frame moves the state's time;
// the words for a screen reader change at most once a second.

import { byId, inputById, setText, svg } from "./dom.js";
import { motionEnd, playSeconds, stillness } from "./lab_state.js";
import { texts } from "./texts.js";

/** @typedef {import("./lab_state.js").Lab} Lab */
/** @typedef {import("./lab_state.js").LabState} LabState */
/** @typedef {import("./bridge.js").Quantity} Quantity */
/** @typedef {import("./bridge.js").Moment} Moment */

// Places for charges at each end of the bar.
const chargePlaces = 12;
const describeEveryMillis = 1000;
const scene = { width: 360, height: 250, barX: 180, barTop: 62, barBottom: 196, carrierY: 129, arrow: 44 };

/** @param {number} x1 @param {number} y1 @param {number} x2 @param {number} y2 @param {string} className */
function arrow(x1, y1, x2, y2, className) {
  const group = svg("g", { class: className });
  const length = Math.hypot(x2 - x1, y2 - y1);
  group.append(svg("line", { x1, y1, x2, y2 }));
  if (length > 0.5) {
    const [ux, uy] = [(x2 - x1) / length, (y2 - y1) / length];
    const head = Math.min(7, length);
    const points = [
      [x2, y2],
      [x2 - ux * head - uy * head * 0.6, y2 - uy * head + ux * head * 0.6],
      [x2 - ux * head + uy * head * 0.6, y2 - uy * head - ux * head * 0.6],
    ];
    group.append(svg("polygon", { points: points.map((point) => point.join(",")).join(" ") }));
  }
  return group;
}

/** @param {SVGElement} picture @param {number} field */
function drawField(picture, field) {
  if (field === 0 || Number.isNaN(field)) {
    return;
  }
  for (let column = 0; column < 8; ++column) {
    for (let row = 0; row < 4; ++row) {
      const [x, y] = [34 + column * 42, 52 + row * 48];
      // None beside the bar, where its charges gather.
      if (Math.abs(x - scene.barX) < 34) {
        continue;
      }
      picture.append(
        field > 0
          ? svg("text", { class: "field-mark", x, y: y + 5, "text-anchor": "middle" }, "×")
          : svg("circle", { class: "field-mark", cx: x, cy: y, r: 2.5 }),
      );
    }
  }
}

/**
 * The bar in the field at one moment: the field's marks, the swept area, the
 * velocity, the forces on a carrier and the charges at the ends.
 * @param {Record<string, Quantity>} report @param {Moment} moment @param {boolean} moving
 */
function motionScene(report, moment, moving) {
  const { width, height, barX, barTop, barBottom, carrierY } = scene;
  const field = report.B.value;
  const speed = report.v.value;
  const radius = Math.abs(report.r.value);
  // The radius on a compressed scale: a decade a few pixels.
  const thickness = Math.min(Math.max(4 + 3 * (Math.log10(radius) + 4), 3), 20) || 3;
  const fraction = moving ? Math.min(Math.max(moment.ddp.value / report.femmax.value, 0), 1) : 0;
  const shown = Math.round(chargePlaces * fraction);
  const plusOnTop = report.femmax.value > 0;
  const ahead = speed < 0 ? -1 : 1;
  const side = -ahead;
  /** @param {number} y */
  const besideBar = (y) => ({
    x: barX + side * (thickness / 2 + 6),
    y,
    "text-anchor": side > 0 ? "start" : "end",
  });

  const picture = svg("svg", {
    viewBox: `0 0 ${width} ${height}`,
    role: "img",
    "aria-labelledby": "motion-title",
    "aria-describedby": "motion-state",
  });
  picture.append(svg("title", { id: "motion-title" }, texts.pictureTitle));
  picture.append(svg("rect", { class: "field-region", x: 10, y: 24, width: width - 20, height: height - 44 }));
  drawField(picture, field);
  const fieldText = field > 0 ? texts.fieldIn : field < 0 ? texts.fieldOut : texts.fieldZero;
  picture.append(svg("text", { x: 16, y: 17 }, fieldText));
  const sweptFrom = ahead > 0 ? 30 : barX + thickness / 2;
  const sweptTo = ahead > 0 ? barX - thickness / 2 : width - 30;
  const sweptHeight = barBottom - barTop;
  picture.append(
    svg("rect", { class: "swept", x: sweptFrom, y: barTop, width: sweptTo - sweptFrom, height: sweptHeight }),
  );
  picture.append(svg("text", { x: (sweptFrom + sweptTo) / 2, y: barBottom - 8, "text-anchor": "middle" }, texts.swept));
  picture.append(
    svg("rect", { class: "bar", x: barX - thickness / 2, y: barTop, width: thickness, height: sweptHeight }),
  );
  picture.append(svg("text", { x: barX + thickness / 2 + 6, y: barBottom - 4 }, texts.radius(report.r.text)));
  if (speed !== 0 && !Number.isNaN(speed)) {
    const start = barX + ahead * (thickness / 2 + 6);
    picture.append(arrow(start, carrierY + 26, start + ahead * 56, carrierY + 26, "velocity"));
    const label = { x: start + ahead * 62, y: carrierY + 30, "text-anchor": ahead > 0 ? "start" : "end" };
    picture.append(svg("text", label, texts.velocity));
  }
  if (moving) {
    const toPlus = plusOnTop ? -1 : 1;
    picture.append(arrow(barX, carrierY, barX, carrierY + toPlus * scene.arrow, "force-magnetic"));
    picture.append(svg("text", besideBar(carrierY + toPlus * 30), texts.magneticForce));
    picture.append(arrow(barX, carrierY, barX, carrierY - toPlus * scene.arrow * fraction, "force-electric"));
    picture.append(svg("text", besideBar(carrierY - toPlus * 24), texts.electricForce));
  }
  picture.append(svg("circle", { class: "carrier", cx: barX, cy: carrierY, r: 4 }));
  const ends = [
    [barTop - 6, -1],
    [barBottom + 14, 1],
  ];
  ends.forEach(([y, away], i) => {
    const sign = (i === 0) === plusOnTop ? "+" : "−";
    for (let place = 0; place < shown; ++place) {
      const at = { x: barX - 25 + (place % 6) * 10, y: y + away * Math.floor(place / 6) * 11, "text-anchor": "middle" };
      const mark = svg("text", { class: sign === "+" ? "charge plus" : "charge minus", ...at }, sign);
      mark.dataset.charge = sign === "+" ? "+" : "-";
      picture.append(mark);
    }
  });
  return picture;
}

/** @param {Lab} lab */
export function pictureView(lab) {
  const picture = byId("motion-picture");
  const state = byId("motion-state");
  const note = byId("motion-note");
  const playButton = /** @type {HTMLButtonElement} */ (document.querySelector("[data-action=play]"));
  const timeSlider = inputById("motion-time");
  const readouts = {
    time: /** @type {HTMLElement} */ (document.querySelector("[data-quantity=time]")),
    ddp: /** @type {HTMLElement} */ (document.querySelector("[data-quantity=ddp]")),
    percent: byId("motion-percent"),
    distance: byId("motion-distance"),
    scale: byId("motion-scale"),
  };
  const slowdown = byId("motion-slowdown");
  const reducedMotion = matchMedia("(prefers-reduced-motion: reduce)");
  const sliderSteps = Number(timeSlider.max);
  const play = { startedAt: 0, startPosition: 0, describedAt: -Infinity, frame: false };
  /** @type {number | null} */
  let redraw = null;

  /** @param {LabState} lab @param {boolean} moving */
  function describe(lab, moving) {
    const moment = /** @type {Moment} */ (lab.moment);
    const report = lab.shown?.report;
    const top = report !== undefined && report.femmax.value > 0 ? texts.upperEnd : texts.lowerEnd;
    const words = moving
      ? texts.moment(moment.time.text, moment.ddp.text, moment.percent.text, top)
      : texts.notCharging;
    setText(state, words);
  }

  /** The picture and the readouts at the state's time. */
  /** @param {LabState} lab */
  function drawMoment(lab) {
    const shown = lab.shown;
    const moment = lab.moment;
    if (shown === null || moment === null) {
      return;
    }
    const moving = stillness(shown) === "";
    picture.replaceChildren(motionScene(shown.report, moment, moving));
    readouts.time.textContent = moment.time.text;
    readouts.ddp.textContent = moment.ddp.text;
    readouts.percent.textContent = moment.percent.text;
    readouts.distance.textContent = moment.distance.text;
    readouts.scale.textContent = texts.atomScale(moment.atoms.text, shown.report.atomDiameter.text);
    timeSlider.setAttribute("aria-valuetext", texts.timeValue(moment.time.text));
    if (!lab.playing) {
      timeSlider.value = String(Math.round(lab.position * sliderSteps));
    }
    const now = performance.now();
    if (!lab.playing || now - play.describedAt >= describeEveryMillis) {
      play.describedAt = now;
      describe(lab, moving);
    }
  }

  /** What the bar's values decide: whether it moves, the notes, the slowdown. */
  /** @param {LabState} lab */
  function drawBar(lab) {
    const shown = /** @type {import("./lab_state.js").Shown} */ (lab.shown);
    const why = stillness(shown);
    timeSlider.disabled = why !== "";
    playButton.disabled = why !== "" || reducedMotion.matches;
    const report = shown.report;
    const signNote = report.L.value < 0 ? texts.negativeLength : report.femmax.value < 0 ? texts.reversedPolarity : "";
    setText(note, why !== "" ? texts.stillPicture(why) : signNote);
    if (why !== "" || lab.slowdown === null) {
      setText(slowdown, "");
    } else {
      setText(slowdown, reducedMotion.matches ? texts.reducedMotion : texts.slowedDown(lab.slowdown.text));
    }
  }

  // A control moved several times within a frame redraws the picture once,
  // in that frame, after the report and the curve.
  function drawSoon() {
    if (redraw === null) {
      redraw = requestAnimationFrame(() => {
        redraw = null;
        if (lab.state.shown !== null) {
          drawBar(lab.state);
          drawMoment(lab.state);
        }
      });
    }
  }

  /** @param {number} now */
  function frame(now) {
    play.frame = false;
    if (!lab.state.playing) {
      return;
    }
    const position = play.startPosition + (now - play.startedAt) / (playSeconds * 1000);
    timeSlider.value = String(Math.round(Math.min(position, 1) * sliderSteps));
    lab.moveTo(position, position < 1);
  }

  lab.observe((now, changed) => {
    if (changed.has("shown")) {
      drawSoon();
      return;
    }
    if (changed.has("playing")) {
      playButton.setAttribute("aria-pressed", String(now.playing));
      if (now.playing && changed.has("position") === false) {
        play.startedAt = performance.now();
        play.startPosition = now.position;
      }
    }
    if (changed.has("moment")) {
      drawMoment(now);
    }
    if (now.playing && !play.frame) {
      play.frame = true;
      requestAnimationFrame(frame);
    }
  });

  playButton.addEventListener("click", () => {
    if (lab.state.playing) {
      lab.play(false);
      return;
    }
    if (lab.state.position >= 1) {
      lab.moveTo(0, false);
    }
    lab.play(true);
  });
  byId("motion-reset").addEventListener("click", () => lab.moveTo(0, false));
  timeSlider.addEventListener("input", () => lab.moveTo(Number(timeSlider.value) / sliderSteps, false));
  document.addEventListener("visibilitychange", () => {
    if (document.hidden) {
      lab.play(false);
    }
  });
  reducedMotion.addEventListener("change", () => {
    lab.play(false);
    drawSoon();
  });
  return { motionEnd: () => motionEnd(lab.state.shown) };
}
