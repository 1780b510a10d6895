// A curve of the bar on rails, v(t) or I(t), as a drawing (shapes.js): its
// axes with the program's ticks, the curve, the mechanical time marked with
// what it means, and a cursor at the picture's time. Drawn as wide as its
// box and with the page's curve font, as the isolated bar's curve, so that
// its text keeps its size on every screen, the projector's included.

import { shape } from "./shapes.js";
import { widthOfText } from "./text_room.js";
import { texts } from "./texts.js";

/** @typedef {import("./bridge.js").RailsCurve} RailsCurve */
/** @typedef {import("./shapes.js").Shape} Shape */

/**
 * The drawing's size and its margins, in its box's pixels, for text of `size` px.
 * @typedef {{ width: number, height: number, size: number, left: number, right: number, top: number, bottom: number }} RailsFrame
 */

/**
 * @param {RailsCurve} curve @param {number} width the box's @param {number} size the text's
 * @returns {RailsFrame}
 */
export function railsFrame(curve, width, size) {
  const widest = Math.max(0, ...curve.axes.values.labels.map((label) => widthOfText(label, size)));
  // Tall enough for the value axis's labels to stand apart in the projector's larger text.
  const height = Math.round(Math.min(Math.max(width * 0.72, 11.5 * size, 200), 330));
  // Left, the value axis's name on its side and its widest tick label; below, the time's labels and name.
  return { width, height, size, left: 1.8 * size + widest, right: 0.7 * size, top: 0.8 * size, bottom: 3.2 * size };
}

/** @param {Shape} parent @param {Shape[]} children */
function holding(parent, children) {
  parent.children.push(...children);
  return parent;
}

/**
 * The cursor's line at the picture's time, as the drawing places it.
 * @param {RailsCurve} curve @param {number} time @param {RailsFrame} frame
 */
export function railsCursorPath(curve, time, frame) {
  const plotWidth = frame.width - frame.left - frame.right;
  const timeEnd = curve.times[curve.times.length - 1];
  const x = frame.left + (Math.min(Math.max(time, 0), timeEnd) / timeEnd) * plotWidth;
  return `M${x.toFixed(1)} ${frame.top}V${frame.height - frame.bottom}`;
}

/**
 * @param {RailsCurve} curve @param {string} axisName the value axis's name, with its power of ten
 * @param {string} timeName the time axis's name @param {string} label what the drawing shows
 * @param {number} cursorTime the picture's time @param {boolean} marked whether τₘ is marked
 * @param {RailsFrame} frame
 * @returns {Shape}
 */
export function railsCurveShape(curve, axisName, timeName, label, cursorTime, marked, frame) {
  const { width, height, size } = frame;
  const plotWidth = width - frame.left - frame.right;
  const plotHeight = height - frame.top - frame.bottom;
  const timeEnd = curve.times[curve.times.length - 1];
  const ends = [0, ...curve.axes.values.ticks, ...curve.values.filter(Number.isFinite)];
  const low = Math.min(...ends);
  const high = Math.max(...ends);
  const span = high - low || 1;
  /** @param {number} time */
  const x = (time) => frame.left + (Math.min(Math.max(time, 0), timeEnd) / timeEnd) * plotWidth;
  /** @param {number} value */
  const y = (value) => frame.top + plotHeight - ((value - low) / span) * plotHeight;
  const bottom = frame.top + plotHeight;
  const right = frame.left + plotWidth;
  const svg = shape("svg", {
    viewBox: `0 0 ${width} ${height}`,
    width,
    height,
    role: "img",
    "aria-label": label,
    class: "rails-curve-drawing",
  });
  const axes = shape("path", {
    d: `M${frame.left} ${frame.top}V${bottom}H${right}M${frame.left} ${y(0)}H${right}`,
    class: "axis",
  });
  // Where the labels would stand closer than their width (or, up the value axis, their height),
  // every other one is written.
  const timeLabels = curve.axes.time.labels;
  const timeStep = timeLabels.length > 1 ? x(curve.axes.time.ticks[1]) - x(curve.axes.time.ticks[0]) : width;
  const timeEvery = Math.max(...timeLabels.map((text) => widthOfText(text, size))) + 0.4 * size > timeStep ? 2 : 1;
  const valueTicks = curve.axes.values.ticks;
  const valueStep = valueTicks.length > 1 ? Math.abs(y(valueTicks[1]) - y(valueTicks[0])) : height;
  const valueEvery = valueStep < 1.2 * size ? 2 : 1;
  const timeTicks = curve.axes.time.ticks
    .map((tick, i) =>
      shape(
        "text",
        { x: x(tick), y: bottom + 1.25 * size, "text-anchor": "middle", class: "tick-label" },
        curve.axes.time.labels[i],
      ),
    )
    .filter((_, i) => i % timeEvery === 0);
  const valueLabels = valueTicks
    .map((tick, i) =>
      shape(
        "text",
        { x: frame.left - 0.4 * size, y: y(tick) + 0.35 * size, "text-anchor": "end", class: "tick-label" },
        curve.axes.values.labels[i],
      ),
    )
    .filter((_, i) => i % valueEvery === 0);
  const points = curve.times.map((time, i) => `${x(time).toFixed(1)},${y(curve.values[i]).toFixed(1)}`).join(" ");
  const cursor = shape("path", { d: railsCursorPath(curve, cursorTime, frame), class: "cursor", "data-cursor": "" });
  const middle = (frame.top + bottom) / 2;
  // The parts whose count changes with the bar (the ticks, τₘ's lines) each in a group of its own,
  // so that a move redraws the elements after them in place rather than building them again.
  return holding(svg, [
    axes,
    holding(shape("g", { class: "time-ticks" }), timeTicks),
    holding(shape("g", { class: "value-ticks" }), valueLabels),
    shape(
      "text",
      { x: (frame.left + right) / 2, y: height - 0.45 * size, "text-anchor": "middle", class: "axis-name" },
      timeName,
    ),
    shape(
      "text",
      {
        x: size,
        y: middle,
        transform: `rotate(-90 ${size} ${middle})`,
        "text-anchor": "middle",
        class: "axis-name",
      },
      axisName,
    ),
    shape("polyline", { points, class: "trace" }),
    holding(shape("g", { class: "tau-mark" }), marked ? tauMark() : []),
    cursor,
  ]);

  // τₘ's line, its point on the curve, and its meaning beside the line, clear of it, on the side the
  // curve has left (below a curve that rises on the drawing, above one that falls): the longest of
  // the label's forms that the plot has room for.
  function tauMark() {
    const tauX = x(curve.tau.instant.value);
    const rises = y(curve.values[curve.values.length - 1]) < y(curve.values[0]);
    const gap = 0.5 * size;
    const room = right - tauX - gap;
    const forms = texts.rails.tauLabels(String(Math.round(curve.tau.percent.value)));
    const lines =
      forms.find((form) => form.every((line) => widthOfText(line, size) <= room)) ?? forms[forms.length - 1];
    const row = 1.25 * size;
    const first = rises ? bottom - 0.4 * size - (lines.length - 1) * row : frame.top + 1.1 * size;
    return [
      shape("path", { d: `M${tauX} ${frame.top}V${bottom}`, class: "tau-line" }),
      shape("circle", { cx: tauX, cy: y(curve.tau.value.value), r: 0.3 * size, class: "tau-point" }),
      ...lines.map((line, i) => shape("text", { x: tauX + gap, y: first + i * row, class: "tau-label" }, line)),
    ];
  }
}
