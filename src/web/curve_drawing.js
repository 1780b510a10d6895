// The charging curve as a picture, for the dialogue's view and the
// laboratory's alike: its axes at the program's round ticks, the marks of
// femmax, of the time constant and of t ddpmax, and the readings.

import { note, svg } from "./dom.js";
import { texts } from "./texts.js";

/** @typedef {import("./bridge.js").Curve} Curve */
/** @typedef {import("./bridge.js").Charging} Charging */
/** @typedef {import("./bridge.js").Reading} Reading */

// Margins of the plot in CSS pixels; the drawing is as wide as its box, so
// that its text keeps its size on every screen.
const margin = { left: 64, right: 16, top: 22, bottom: 48 };
// Head room above femmax, as a fraction of it.
const voltHeadroom = 1.12;

/**
 * A picture as drawn, to draw on again: the picture, the group of what
 * moves in it, the time at a horizontal position within it, for picking, and
 * where the cursor's line stands at a time.
 * @typedef {object} CurvePicture
 * @property {SVGElement} picture
 * @property {SVGElement} marks
 * @property {SVGElement} line the current curve
 * @property {string} key
 * @property {string} marksKey
 * @property {string} curvePoints
 * @property {boolean} unchanged
 * @property {(offsetX: number) => number} timeAt
 * @property {(time: number) => Record<string, number>} cursorAt
 */

/** @param {HTMLElement} container */
export function widthOf(container) {
  return Math.max(300, Math.floor(container.clientWidth || 560));
}

/** @param {Element} container @param {Charging} charging */
export function showNoCurve(container, charging) {
  container.replaceChildren(note("no-curve", texts.noCurve(texts.noCharging[charging.charging] ?? "")));
}

/** The line under a falling curve that says why it falls. */
/** @param {Curve} curve */
export function curveNotes(curve) {
  return curve.femmax < 0 ? [note("curve-note", texts.reversedPolarity)] : [];
}

// A label's width, roughly, at the marks' 12 px.
/** @param {string} text */
const labelWidth = (text) => text.length * 7.2 + 6;

/** @param {Reading} reading */
export function readingText(reading) {
  const text = texts.reading(reading.instant.text, reading.ddp.text);
  return reading.clamped ? `${text}${texts.clamped}` : text;
}

/** A curve drawn faintly beside the current one, and what tells it apart. */
/** @typedef {{ curve: Curve, label: string }} Ghost */

/**
 * What else a picture holds: the curve whose axes stay while they are fixed
 * (null: the current curve's), and the curves kept to compare with.
 * @typedef {{ frame?: Curve | null, ghosts?: Ghost[] }} Comparison
 */

// Each picture's clipping of its plot area has an id of its own.
let clipCount = 0;

/**
 * A previous picture with the same axes is drawn on again, so that a moved
 * control lays out only what it changed.
 * @param {Curve} curve @param {Reading[]} readings @param {number} width
 * @param {CurvePicture | null} [previous]
 * @param {Comparison} [comparison]
 * @returns {CurvePicture}
 */
export function curvePicture(curve, readings, width, previous = null, comparison = {}) {
  const frame = comparison.frame ?? curve;
  const ghosts = comparison.ghosts ?? [];
  const height = Math.round(Math.min(340, Math.max(220, width * 0.62)));
  const plotWidth = width - margin.left - margin.right;
  const plotHeight = height - margin.top - margin.bottom;
  const { time: timeAxis, volts: voltAxis } = frame.axes;
  const timeEnd = frame.times[frame.times.length - 1];
  // From 0 up past femmax, or, for a negative femmax, down past it.
  const voltEnds = [0, frame.femmax * voltHeadroom, ...voltAxis.ticks];
  const voltLow = Math.min(...voltEnds);
  const voltHigh = Math.max(...voltEnds);
  /** @param {number} value @param {number} top */
  const clamp = (value, top, low = 0) => Math.min(Math.max(value, low), top);
  /** @param {number} time */
  const x = (time) => margin.left + (clamp(time, timeEnd) / timeEnd) * plotWidth;
  /** @param {number} volts */
  const y = (volts) =>
    margin.top + plotHeight - ((clamp(volts, voltHigh, voltLow) - voltLow) / (voltHigh - voltLow)) * plotHeight;
  // Where a curve's point stands, past the plot's edges if it lies there.
  /** @param {number} time */
  const freeX = (time) => margin.left + (time / timeEnd) * plotWidth;
  /** @param {number} volts */
  const freeY = (volts) => margin.top + plotHeight - ((volts - voltLow) / (voltHigh - voltLow)) * plotHeight;
  const bottom = margin.top + plotHeight;
  const right = margin.left + plotWidth;
  // The labels of the time lines stand on the side away from femmax, where
  // the curve is not; femmax's just past the time constant, where neither
  // those labels nor the lines reach it on the narrowest plot.
  const timeLabelAt = curve.femmax > 0 ? bottom - 8 : margin.top + 12;

  // To six digits, as they are written: a span that moved in its last bits
  // only (as r moves it) keeps the picture.
  const key = JSON.stringify([
    width,
    ...[timeEnd, voltLow, voltHigh].map((end) => end.toPrecision(6)),
    timeAxis,
    voltAxis,
  ]);
  const reused = previous !== null && previous.key === key;
  const picture = reused
    ? previous.picture
    : svg("svg", { viewBox: `0 0 ${width} ${height}`, width, height, role: "img" });
  const marks = reused ? previous.marks : svg("g", { class: "marks" });
  /** @param {number} offsetX */
  const timeAt = (offsetX) => clamp(((offsetX - margin.left) / plotWidth) * timeEnd, timeEnd);
  /** @param {number} time */
  const cursorAt = (time) => {
    const at = x(time);
    return { x1: at, x2: at, y1: margin.top, y2: bottom };
  };
  // The marks too stay as they are when nothing in them changed.
  const clipId = reused ? (previous.picture.querySelector("clipPath")?.id ?? "") : `plot-area-${++clipCount}`;
  // By what is drawn, to the pixel, and not by the values: a change that
  // moves nothing on screen (r, which changes neither femmax nor τ) redraws nothing.
  const curvePoints = pointsOf(curve);
  const ghostPoints = ghosts.map((ghost) => [ghost.label, pointsOf(ghost.curve)]);
  const beyond = beyondOf(curve);
  const marksKey = JSON.stringify([
    [x(curve.timeConstant), x(curve.timeToDdpMax), freeY(curve.femmax)].map((at) => at.toFixed(1)),
    [curve.marks.tau.wholePercent.text, curve.marks.ddpmax.wholePercent.text, curve.femmax > 0],
    readings.map((reading) => [
      readingText(reading),
      x(reading.instant.value).toFixed(1),
      freeY(reading.ddp.value).toFixed(1),
    ]),
    ghostPoints,
    beyond === null ? null : [beyond.beyond, beyond.at.toFixed(1)],
  ]);
  const unchanged = reused && previous.marksKey === marksKey;
  // A point of the curve that moved by a tenth of a pixel (as r moves the
  // span in its last bits) moves the curve alone.
  let line = unchanged ? previous.line : null;
  if (line === null) {
    marks.replaceChildren();
    if (!reused) {
      drawAxes();
      picture.append(marks);
    }
    line = drawMarks();
  } else if (previous?.curvePoints !== curvePoints) {
    line.setAttribute("points", curvePoints);
  }
  return { picture, marks, line, key, marksKey, curvePoints, unchanged, timeAt, cursorAt };

  function drawAxes() {
    picture.append(svg("title", {}, texts.curveTitle));
    picture.append(svg("rect", { class: "plot-back", x: 0, y: 0, width, height }));
    const clip = svg("clipPath", { id: clipId });
    clip.append(svg("rect", { x: margin.left, y: margin.top, width: plotWidth, height: plotHeight }));
    picture.append(clip);
    picture.append(svg("line", { class: "axis", x1: margin.left, y1: bottom, x2: right, y2: bottom }));
    picture.append(svg("line", { class: "axis", x1: margin.left, y1: margin.top, x2: margin.left, y2: bottom }));
    timeAxis.ticks.forEach((tick, i) => {
      const at = x(tick);
      picture.append(svg("line", { class: "tick", x1: at, y1: bottom, x2: at, y2: bottom + 5 }));
      picture.append(svg("text", { x: at, y: bottom + 19, "text-anchor": "middle" }, timeAxis.labels[i]));
    });
    voltAxis.ticks.forEach((tick, i) => {
      const at = y(tick);
      picture.append(svg("line", { class: "tick", x1: margin.left - 5, y1: at, x2: margin.left, y2: at }));
      picture.append(svg("text", { x: margin.left - 8, y: at + 4, "text-anchor": "end" }, voltAxis.labels[i]));
    });
    const middle = margin.top + plotHeight / 2;
    picture.append(
      svg(
        "text",
        { x: margin.left + plotWidth / 2, y: height - 8, "text-anchor": "middle" },
        texts.timeAxis(timeAxis.power),
      ),
    );
    picture.append(
      svg(
        "text",
        { x: 16, y: middle, transform: `rotate(-90 16 ${middle})`, "text-anchor": "middle" },
        texts.voltAxis(voltAxis.power),
      ),
    );
  }

  function drawMarks() {
    const plotArea = svg("g", { "clip-path": `url(#${clipId})` });
    marks.append(plotArea);
    // On fixed axes femmax, and a reading, may lie past the plot: they are clipped as the curve is.
    const femmaxAt = freeY(curve.femmax);
    plotArea.append(svg("line", { class: "reference femmax", x1: margin.left, y1: femmaxAt, x2: right, y2: femmaxAt }));
    const constantAt = x(curve.timeConstant);
    plotArea.append(svg("text", { x: constantAt + 6, y: femmaxAt - 5 }, texts.femmaxMark));
    marks.append(
      svg("line", { class: "reference time-constant", x1: constantAt, y1: margin.top, x2: constantAt, y2: bottom }),
    );
    marks.append(svg("text", { x: constantAt + 4, y: timeLabelAt }, texts.timeConstantMark));
    const meaningAt = timeLabelAt + (curve.femmax > 0 ? -14 : 14);
    const tau = curve.marks.tau;
    const ddpMaxAt = x(curve.timeToDdpMax);
    // Where the two lines stand too close for both whole labels, the per cent alone.
    const roomy = ddpMaxAt - constantAt > 2 * labelWidth(texts.markPercent("99"));
    const meaning = roomy ? texts.markPercent : texts.markPercentShort;
    const tauLabel = { x: constantAt + 4, y: meaningAt, class: "mark-meaning", "data-mark": "tau" };
    marks.append(svg("text", tauLabel, meaning(tau.wholePercent.text)));
    marks.append(
      svg("line", { class: "reference ddpmax-time", x1: ddpMaxAt, y1: margin.top, x2: ddpMaxAt, y2: bottom }),
    );
    marks.append(svg("text", { x: ddpMaxAt - 4, y: timeLabelAt, "text-anchor": "end" }, texts.ddpMaxMark));
    const ddpMaxLabel = {
      x: ddpMaxAt - 4,
      y: meaningAt,
      "text-anchor": "end",
      class: "mark-meaning",
      "data-mark": "ddpmax",
    };
    marks.append(svg("text", ddpMaxLabel, meaning(curve.marks.ddpmax.wholePercent.text)));

    drawGhosts(plotArea);
    const curveLine = svg("polyline", { class: "curve-line", "data-curve": "", points: curvePoints });
    plotArea.append(curveLine);
    markBeyond();

    readings.forEach((reading, i) => {
      const cx = x(reading.instant.value);
      const cy = freeY(reading.ddp.value);
      const marker = svg("circle", { class: reading.clamped ? "reading clamped" : "reading", cx, cy, r: 5 });
      marker.append(svg("title", {}, readingText(reading)));
      plotArea.append(marker);
      const nearRight = cx > right - 20;
      // Below the mark, unless a flat line at a negative femmax leaves no room above the time axis.
      const label = {
        x: nearRight ? cx - 9 : cx + 9,
        y: curve.femmax > 0 ? cy + 16 : cy - 9,
        "text-anchor": nearRight ? "end" : "start",
      };
      plotArea.append(svg("text", label, String(i + 1)));
    });
    return curveLine;
  }

  /** @param {Curve} drawn */
  function pointsOf(drawn) {
    return drawn.times.map((time, i) => `${freeX(time).toFixed(1)},${freeY(drawn.volts[i]).toFixed(1)}`).join(" ");
  }

  /** Each kept curve, faint, its label at its end, clear of the labels before it. */
  /** @param {SVGElement} plotArea */
  function drawGhosts(plotArea) {
    /** @type {number[]} */
    const labelled = [];
    for (const [i, ghost] of ghosts.entries()) {
      const line = svg("polyline", { class: "ghost-line", "data-ghost": ghost.label, points: ghostPoints[i][1] });
      line.append(svg("title", {}, ghost.label));
      plotArea.append(line);
      // At the curve's end, or, for one that leaves the plot, where it leaves it.
      const leaving = ghost.curve.volts.findIndex((volts) => volts > voltHigh || volts < voltLow);
      const last = leaving >= 0 ? leaving : ghost.curve.volts.length - 1;
      // One that leaves past the top is named in the margin above the plot.
      let at =
        leaving >= 0 && curve.femmax > 0
          ? margin.top - 6
          : clamp(freeY(ghost.curve.volts[last]), bottom - 4, margin.top + 14) - 4;
      while (labelled.some((taken) => Math.abs(taken - at) < 13)) {
        at += 13;
      }
      labelled.push(at);
      const endX = Math.min(freeX(ghost.curve.times[last]), right) - 4;
      const anchor = endX - labelWidth(ghost.label) < margin.left ? "start" : "end";
      const label = { x: anchor === "end" ? endX : endX + 8, y: at, "text-anchor": anchor, class: "ghost-label" };
      marks.append(svg("text", label, ghost.label));
    }
  }

  /**
   * Where the current curve leaves the fixed axes: which way, and where along the edge.
   * @param {Curve} drawn
   * @returns {{ beyond: "top" | "bottom" | "right", at: number } | null}
   */
  function beyondOf(drawn) {
    const leaving = drawn.volts.findIndex((volts) => volts > voltHigh || volts < voltLow);
    if (leaving >= 0) {
      const at = clamp(freeX(drawn.times[leaving]), right - 6, margin.left + 6);
      return { beyond: drawn.volts[leaving] > voltHigh ? "top" : "bottom", at };
    }
    if (drawn.times[drawn.times.length - 1] > timeEnd * 1.0001) {
      return { beyond: "right", at: clamp(freeY(drawn.volts[drawn.volts.length - 1]), bottom - 6, margin.top + 6) };
    }
    return null;
  }

  /** Where the current curve leaves the fixed axes, an arrow says it goes on. */
  function markBeyond() {
    if (beyond === null) {
      return;
    }
    const { at } = beyond;
    let d = `M ${right} ${at - 6} L ${right + 8} ${at} L ${right} ${at + 6} Z`;
    if (beyond.beyond !== "right") {
      const edge = beyond.beyond === "top" ? margin.top : bottom;
      const tip = beyond.beyond === "top" ? edge - 8 : edge + 8;
      d = `M ${at - 6} ${edge} L ${at} ${tip} L ${at + 6} ${edge} Z`;
    }
    const arrow = svg("path", { class: "beyond", "data-beyond": beyond.beyond, d });
    arrow.append(svg("title", {}, texts.beyondScale));
    marks.append(arrow);
  }
}
