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
 * @property {string} key
 * @property {string} marksKey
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

/** @param {Reading} reading */
export function readingText(reading) {
  const text = texts.reading(reading.instant.text, reading.ddp.text);
  return reading.clamped ? `${text}${texts.clamped}` : text;
}

/**
 * A previous picture with the same axes is drawn on again, so that a moved
 * control lays out only what it changed.
 * @param {Curve} curve @param {Reading[]} readings @param {number} width
 * @param {CurvePicture | null} [previous]
 * @returns {CurvePicture}
 */
export function curvePicture(curve, readings, width, previous = null) {
  const height = Math.round(Math.min(340, Math.max(220, width * 0.62)));
  const plotWidth = width - margin.left - margin.right;
  const plotHeight = height - margin.top - margin.bottom;
  const { time: timeAxis, volts: voltAxis } = curve.axes;
  const timeEnd = curve.times[curve.times.length - 1];
  // From 0 up past femmax, or, for a negative femmax, down past it.
  const voltEnds = [0, curve.femmax * voltHeadroom, ...voltAxis.ticks];
  const voltLow = Math.min(...voltEnds);
  const voltHigh = Math.max(...voltEnds);
  /** @param {number} value @param {number} top */
  const clamp = (value, top, low = 0) => Math.min(Math.max(value, low), top);
  /** @param {number} time */
  const x = (time) => margin.left + (clamp(time, timeEnd) / timeEnd) * plotWidth;
  /** @param {number} volts */
  const y = (volts) =>
    margin.top + plotHeight - ((clamp(volts, voltHigh, voltLow) - voltLow) / (voltHigh - voltLow)) * plotHeight;
  const bottom = margin.top + plotHeight;
  const right = margin.left + plotWidth;
  // The labels of the time lines stand on the side away from femmax, where
  // the curve is not; femmax's just past the time constant, where neither
  // those labels nor the lines reach it on the narrowest plot.
  const timeLabelAt = curve.femmax > 0 ? bottom - 8 : margin.top + 12;

  const key = JSON.stringify([width, timeEnd, voltLow, voltHigh, timeAxis, voltAxis]);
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
  const marksKey = JSON.stringify([curve.femmax, curve.timeConstant, curve.timeToDdpMax, curve.volts, readings]);
  const unchanged = reused && previous.marksKey === marksKey;
  if (!unchanged) {
    marks.replaceChildren();
    if (!reused) {
      drawAxes();
      picture.append(marks);
    }
    drawMarks();
  }
  return { picture, marks, key, marksKey, unchanged, timeAt, cursorAt };

  function drawAxes() {
    picture.append(svg("title", {}, texts.curveTitle));
    picture.append(svg("rect", { class: "plot-back", x: 0, y: 0, width, height }));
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
    const femmaxAt = y(curve.femmax);
    marks.append(svg("line", { class: "reference femmax", x1: margin.left, y1: femmaxAt, x2: right, y2: femmaxAt }));
    const constantAt = x(curve.timeConstant);
    marks.append(svg("text", { x: constantAt + 6, y: femmaxAt - 5 }, texts.femmaxMark));
    marks.append(
      svg("line", { class: "reference time-constant", x1: constantAt, y1: margin.top, x2: constantAt, y2: bottom }),
    );
    marks.append(svg("text", { x: constantAt + 4, y: timeLabelAt }, texts.timeConstantMark));
    const meaningAt = timeLabelAt + (curve.femmax > 0 ? -14 : 14);
    const tau = curve.marks.tau;
    const tauLabel = { x: constantAt + 4, y: meaningAt, class: "mark-meaning", "data-mark": "tau" };
    marks.append(svg("text", tauLabel, texts.markPercent(tau.wholePercent.text)));
    const ddpMaxAt = x(curve.timeToDdpMax);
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
    marks.append(svg("text", ddpMaxLabel, texts.markPercent(curve.marks.ddpmax.wholePercent.text)));

    const points = curve.times.map((time, i) => `${x(time).toFixed(2)},${y(curve.volts[i]).toFixed(2)}`);
    marks.append(svg("polyline", { class: "curve-line", points: points.join(" ") }));

    readings.forEach((reading, i) => {
      const cx = x(reading.instant.value);
      const cy = y(reading.ddp.value);
      const marker = svg("circle", { class: reading.clamped ? "reading clamped" : "reading", cx, cy, r: 5 });
      marker.append(svg("title", {}, readingText(reading)));
      marks.append(marker);
      const nearRight = cx > right - 20;
      // Below the mark, unless a flat line at a negative femmax leaves no room above the time axis.
      const label = {
        x: nearRight ? cx - 9 : cx + 9,
        y: curve.femmax > 0 ? cy + 16 : cy - 9,
        "text-anchor": nearRight ? "end" : "start",
      };
      marks.append(svg("text", label, String(i + 1)));
    });
  }
}
