// The page around the dialogue: the console pane, the input line, the key
// wait at the farewell, the restart and the charging curve. Every text of the
// dialogue and every number comes from the program (createQuendravo); this
// script only shows them.
"use strict";

(() => {
  const pane = document.getElementById("console");
  const typing = document.getElementById("typing");
  const line = document.getElementById("line");
  const restart = document.getElementById("restart");
  const status = document.getElementById("status");
  const plot = document.getElementById("plot");

  const svgNamespace = "http://www.w3.org/2000/svg";
  const encoder = new TextEncoder();
  // Keys that send nothing on a terminal, so they do not end the key wait.
  const silentKeys = new Set(["Shift", "Control", "Alt", "AltGraph", "Meta", "CapsLock", "NumLock", "ScrollLock", "Fn"]);
  const streamKinds = { 1: "out", 2: "err" };
  const view = { width: 560, height: 340, left: 78, right: 24, top: 24, bottom: 52 };
  // Head room above femmax, as a fraction of it.
  const voltHeadroom = 1.12;

  let current = null;

  function appendToPane(kind, text) {
    const last = pane.lastElementChild;
    if (last !== null && last.className === kind) {
      last.textContent += text;
    } else {
      const span = document.createElement("span");
      span.className = kind;
      span.textContent = text;
      pane.append(span);
    }
    pane.scrollTop = pane.scrollHeight;
  }

  function showPlotNote(text) {
    const note = document.createElement("p");
    note.className = "no-curve";
    note.textContent = text;
    plot.replaceChildren(note);
  }

  function svg(name, attributes, text) {
    const element = document.createElementNS(svgNamespace, name);
    for (const [key, value] of Object.entries(attributes)) {
      element.setAttribute(key, String(value));
    }
    if (text !== undefined) {
      element.textContent = text;
    }
    return element;
  }

  function readingText(reading) {
    const [instant, volts] = reading.labels;
    const text = `${instant} s: ${volts} V`;
    return reading.clamped ? `${text} (femmax raggiunta)` : text;
  }

  function drawCurve(run) {
    const curve = run.curve;
    const plotWidth = view.width - view.left - view.right;
    const plotHeight = view.height - view.top - view.bottom;
    const timeEnd = curve.times[curve.times.length - 1];
    const voltTop = curve.femmax * voltHeadroom;
    const clamp = (value, top) => Math.min(Math.max(value, 0), top);
    const x = (time) => view.left + (clamp(time, timeEnd) / timeEnd) * plotWidth;
    const y = (volts) => view.top + plotHeight - (clamp(volts, voltTop) / voltTop) * plotHeight;
    const bottom = view.top + plotHeight;
    const right = view.left + plotWidth;

    const picture = svg("svg", {
      viewBox: `0 0 ${view.width} ${view.height}`,
      role: "img",
      "aria-labelledby": "plot-title",
    });
    picture.append(svg("title", { id: "plot-title" }, "Curva di carica: ddp agli estremi nel tempo"));
    picture.append(svg("line", { class: "axis", x1: view.left, y1: bottom, x2: right, y2: bottom }));
    picture.append(svg("line", { class: "axis", x1: view.left, y1: view.top, x2: view.left, y2: bottom }));

    curve.timeLabels.forEach((label, i) => {
      const at = x((curve.timeToDdpMax * i) / (curve.timeLabels.length - 1));
      picture.append(svg("line", { class: "tick", x1: at, y1: bottom, x2: at, y2: bottom + 5 }));
      picture.append(svg("text", { x: at, y: bottom + 18, "text-anchor": "middle" }, label));
    });
    curve.voltLabels.forEach((label, i) => {
      const at = y((curve.femmax * i) / (curve.voltLabels.length - 1));
      picture.append(svg("line", { class: "tick", x1: view.left - 5, y1: at, x2: view.left, y2: at }));
      picture.append(svg("text", { x: view.left - 8, y: at + 4, "text-anchor": "end" }, label));
    });
    picture.append(svg("text", { x: view.left + plotWidth / 2, y: view.height - 8, "text-anchor": "middle" }, "t (s)"));
    picture.append(
      svg("text", { x: 14, y: view.top + plotHeight / 2, transform: `rotate(-90 14 ${view.top + plotHeight / 2})`,
        "text-anchor": "middle" }, "ddp (V)"));

    const femmaxAt = y(curve.femmax);
    picture.append(svg("line", { class: "femmax", x1: view.left, y1: femmaxAt, x2: right, y2: femmaxAt }));
    picture.append(svg("text", { x: view.left + 6, y: femmaxAt - 5 }, "femmax"));
    const ddpMaxAt = x(curve.timeToDdpMax);
    picture.append(svg("line", { class: "ddpmax-time", x1: ddpMaxAt, y1: view.top, x2: ddpMaxAt, y2: bottom }));
    picture.append(svg("text", { x: ddpMaxAt - 4, y: view.top + 12, "text-anchor": "end" }, "t ddpmax"));

    const points = Array.from(curve.times, (time, i) => `${x(time).toFixed(2)},${y(curve.volts[i]).toFixed(2)}`);
    picture.append(svg("polyline", { class: "curve-line", points: points.join(" ") }));

    run.readings.forEach((reading, i) => {
      const cx = x(reading.instant);
      const cy = y(reading.volts);
      const marker = svg("circle", { class: reading.clamped ? "reading clamped" : "reading", cx, cy, r: 5 });
      marker.append(svg("title", {}, readingText(reading)));
      picture.append(marker);
      const nearRight = cx > right - 20;
      picture.append(svg("text", { x: nearRight ? cx - 9 : cx + 9, y: cy + 16,
        "text-anchor": nearRight ? "end" : "start" }, String(i + 1)));
    });

    const list = document.createElement("ol");
    list.className = "readings";
    for (const reading of run.readings) {
      const item = document.createElement("li");
      item.className = reading.clamped ? "clamped" : "plain";
      item.textContent = readingText(reading);
      list.append(item);
    }
    plot.replaceChildren(picture, list);
  }

  // The handlers one run of the program calls; a run that has been replaced
  // by a restart no longer reaches the page.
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
          appendToPane(streamKinds[stream], text);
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
      curve(curve) {
        if (isCurrent()) {
          run.curve = curve;
          drawCurve(run);
        }
      },
      noCurve() {
        if (isCurrent()) {
          showPlotNote("Nessuna curva da disegnare: con questi valori la sbarra non si carica.");
        }
      },
      reading(instant, volts, clamped, labels) {
        if (isCurrent() && run.curve !== null) {
          run.readings.push({ instant, volts, clamped, labels });
          drawCurve(run);
        }
      },
      ended() {
        if (isCurrent()) {
          run.ended = true;
          line.disabled = true;
          status.textContent = "Sessione terminata. Ricomincia per una nuova.";
          restart.focus();
        }
      },
    };
  }

  function startRun() {
    const run = {
      queued: [],
      pending: new Uint8Array(0),
      awaitingLine: null,
      awaitingKey: null,
      decoders: { 1: new TextDecoder(), 2: new TextDecoder() },
      curve: null,
      readings: [],
      ended: false,
    };
    current = run;
    pane.replaceChildren();
    status.textContent = "";
    showPlotNote("La curva compare dopo i risultati.");
    line.disabled = false;
    line.value = "";
    line.focus();
    createQuendravo({ page: handlersFor(run) }).catch((error) => {
      status.textContent = `Impossibile avviare il programma: ${error}`;
    });
  }

  function endKeyWait(run) {
    const resolve = run.awaitingKey;
    run.awaitingKey = null;
    status.textContent = "";
    resolve();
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
  document.addEventListener("keydown", (event) => {
    const run = current;
    if (run === null || run.awaitingKey === null || silentKeys.has(event.key)) {
      return;
    }
    event.preventDefault();
    event.stopPropagation();
    endKeyWait(run);
  }, true);

  // A phone's on-screen keyboard may send no usable key event, only input.
  line.addEventListener("input", () => {
    const run = current;
    if (run !== null && run.awaitingKey !== null) {
      line.value = "";
      endKeyWait(run);
    }
  });

  restart.addEventListener("click", startRun);

  startRun();
})();
