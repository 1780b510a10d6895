// The dialogue's view: the console pane, the input line, the key wait at
// the farewell, the restart, and the charging curve of the bar the dialogue
// reported. Each run has its own instance of the program and its own record
// here; a run replaced by a restart no longer reaches the page.

import { startRun } from "./bridge.js";
import { curveNotes, curvePicture, readingText, showNoCurve, widthOf } from "./curve_drawing.js";
import { byId, inputById } from "./dom.js";
import { texts } from "./texts.js";

/** @typedef {import("./bridge.js").Quantity} Quantity */
/** @typedef {import("./bridge.js").Reading} Reading */
/** @typedef {import("./bridge.js").Curve} Curve */

/**
 * @typedef {object} Run
 * @property {string[]} queued lines typed ahead
 * @property {Uint8Array} pending what is left of the line being read
 * @property {(() => void) | null} awaitingLine
 * @property {(() => void) | null} awaitingKey
 * @property {Record<string, TextDecoder>} decoders one for each stream
 * @property {Curve | null} curve
 * @property {import("./curve_drawing.js").CurvePicture | null} picture the curve as drawn, to add readings to
 * @property {HTMLOListElement | null} listed the readings' list under it
 * @property {Reading[]} readings
 * @property {Record<string, Quantity> | null} inputs the bar's five values, as the dialogue wrote them
 * @property {boolean} ended
 */

const encoder = new TextEncoder();
// Keys that send nothing on a terminal, so they do not end the key wait.
const silentKeys = new Set(["Shift", "Control", "Alt", "AltGraph", "Meta", "CapsLock", "NumLock", "ScrollLock", "Fn"]);

/**
 * @param {(inputs: Record<string, Quantity>, readings: Reading[]) => void} openInLab
 *   takes the reported bar and its readings to the laboratory
 */
export function dialogueView(openInLab) {
  const pane = byId("console");
  const typing = byId("typing");
  const line = inputById("line");
  const restart = byId("restart");
  const toLab = byId("to-lab");
  const status = byId("status");
  const plot = byId("plot");
  // What the plot says until a bar is reported, as the page comes.
  const waiting = [...plot.childNodes];
  /** @type {Run | null} */
  let current = null;
  let scrollAsked = false;
  // How many curves the runs have drawn, each with a clipping of its own.
  let pictures = 0;

  // Each write is a text node of its own, so that nothing written is written
  // again, for the screen reader or the layout.
  /** @param {string} kind @param {string} text */
  function appendToPane(kind, text) {
    const last = pane.lastElementChild;
    if (last !== null && last.className === kind) {
      last.append(text);
    } else {
      const span = document.createElement("span");
      span.className = kind;
      span.textContent = text;
      pane.append(span);
    }
    // Scrolled once a frame: reading the pane's height lays the page out, and a pasted line of a
    // thousand instants writes thousands of times before the next frame.
    if (!scrollAsked) {
      scrollAsked = true;
      requestAnimationFrame(() => {
        scrollAsked = false;
        pane.scrollTop = pane.scrollHeight;
      });
    }
  }

  // The sessions before, each in a block of its own, and a line that says where the new one begins.
  function keepAbove() {
    const past = document.createElement("span");
    past.className = "past-session";
    past.append(...[...pane.childNodes].filter((node) => !(node instanceof Element && node.matches(".past-session"))));
    const rule = document.createElement("span");
    rule.className = "session-rule";
    rule.textContent = texts.pastSession;
    pane.append(past, rule);
  }

  /** @param {Reading} reading */
  function readingItem(reading) {
    const item = document.createElement("li");
    item.className = reading.clamped ? "clamped" : "plain";
    item.textContent = readingText(reading);
    return item;
  }

  // The curve once for its bar; each reading after it is added to the picture and the list, so
  // that a line of a thousand instants costs a thousand small additions, not a thousand pictures.
  /** @param {Run} run @param {Curve} curve */
  function drawCurve(run, curve) {
    run.picture = curvePicture(curve, run.readings, widthOf(plot), null, {
      clipId: `dialogue-plot-area-${++pictures}`,
    });
    const list = document.createElement("ol");
    list.className = "readings";
    list.append(...run.readings.map(readingItem));
    run.listed = list;
    plot.replaceChildren(run.picture.picture, ...curveNotes(curve), list);
  }

  /** @param {Run} run @returns {import("./bridge.js").RunHandlers} */
  function handlersFor(run) {
    const isCurrent = () => run === current;
    return {
      typedBytes(capacity) {
        return new Promise((resolve) => {
          const deliver = () => {
            if (run.pending.length === 0) {
              run.pending = encoder.encode(`${run.queued.shift()}\n`);
            }
            const bytes = run.pending.subarray(0, capacity);
            run.pending = run.pending.subarray(bytes.length);
            resolve(bytes);
          };
          if (run.pending.length > 0 || run.queued.length > 0) {
            deliver();
          } else {
            run.awaitingLine = deliver;
          }
        });
      },
      written(stream, bytes) {
        if (!isCurrent()) {
          return;
        }
        const text = run.decoders[stream].decode(bytes, { stream: true });
        if (text.length > 0) {
          appendToPane(stream, text);
        }
      },
      keyPressed(hint) {
        return new Promise((resolve) => {
          if (isCurrent()) {
            status.textContent = hint;
          }
          run.awaitingKey = resolve;
        });
      },
      bar(bar) {
        if (!isCurrent()) {
          return;
        }
        run.inputs = bar.inputs;
        toLab.hidden = false;
        run.curve = bar.charging.curve;
        run.picture = null;
        run.listed = null;
        if (run.curve === null) {
          showNoCurve(plot, bar.charging);
        } else {
          drawCurve(run, run.curve);
        }
      },
      reading(reading) {
        if (isCurrent()) {
          run.readings.push(reading);
          if (run.picture !== null && run.listed !== null) {
            run.picture.addReading(reading);
            run.listed.append(readingItem(reading));
          }
        }
      },
      ended() {
        if (isCurrent()) {
          run.ended = true;
          line.disabled = true;
          status.textContent = texts.sessionEnded;
          // Not on «Ricomincia»: an Enter more, as the one that ended the
          // key wait, would start a new run over the one just read.
          pane.focus();
        }
      },
    };
  }

  function start() {
    /** @type {Run} */
    const run = {
      queued: [],
      pending: new Uint8Array(0),
      awaitingLine: null,
      awaitingKey: null,
      decoders: { out: new TextDecoder(), err: new TextDecoder() },
      curve: null,
      picture: null,
      listed: null,
      readings: [],
      inputs: null,
      ended: false,
    };
    // A finished session stays above the next; one cut short goes.
    const finished = current !== null && current.ended;
    current = run;
    if (finished) {
      keepAbove();
    } else {
      pane.replaceChildren();
    }
    status.textContent = "";
    toLab.hidden = true;
    plot.replaceChildren(...waiting.map((node) => node.cloneNode(true)));
    line.disabled = false;
    line.value = "";
    line.focus();
    return startRun(handlersFor(run)).catch((error) => {
      status.textContent = texts.programFailed(error);
    });
  }

  /** @param {Run} run */
  function endKeyWait(run) {
    const resolve = run.awaitingKey;
    run.awaitingKey = null;
    status.textContent = "";
    resolve?.();
  }

  // Typed lines are echoed at once and queued, as a terminal does.
  typing.addEventListener("submit", (event) => {
    event.preventDefault();
    const run = current;
    if (run === null || run.ended) {
      return;
    }
    const text = line.value;
    line.value = "";
    appendToPane("echo", `${text}\n`);
    run.queued.push(text);
    if (run.awaitingLine !== null) {
      const deliver = run.awaitingLine;
      run.awaitingLine = null;
      deliver();
    }
  });

  // At the farewell any key ends the run, wherever the focus is; the key is
  // not typed anywhere.
  document.addEventListener(
    "keydown",
    (event) => {
      const run = current;
      if (run === null || run.awaitingKey === null || silentKeys.has(event.key)) {
        return;
      }
      event.preventDefault();
      event.stopPropagation();
      endKeyWait(run);
    },
    true,
  );

  // A phone's on-screen keyboard may send no usable key event, only input.
  line.addEventListener("input", () => {
    const run = current;
    if (run !== null && run.awaitingKey !== null) {
      line.value = "";
      endKeyWait(run);
    }
  });

  restart.addEventListener("click", () => {
    start();
  });

  toLab.addEventListener("click", () => {
    if (current !== null && current.inputs !== null) {
      openInLab(current.inputs, current.readings);
    }
  });

  return { start };
}
