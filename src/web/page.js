// The page around the program: the dialogue view (the console pane, the
// input line, the key wait at the farewell, the restart and the charging
// curve) and the laboratory (five live controls, the report with its
// formulas, the curve and its readings, the address that carries the bar).
// Every text of the dialogue and every number comes from the program
// (createQuendravo): its reader reads every value typed, its model computes
// every quantity and its writer writes every digit shown. This script only
// lays them out and draws them.
"use strict";

(() => {
  const pane = document.getElementById("console");
  const typing = document.getElementById("typing");
  const line = document.getElementById("line");
  const restart = document.getElementById("restart");
  const toLab = document.getElementById("to-lab");
  const status = document.getElementById("status");
  const plot = document.getElementById("plot");
  const tabs = [document.getElementById("tab-dialogue"), document.getElementById("tab-lab")];
  const labPlot = document.getElementById("lab-plot");
  const labReadings = document.getElementById("lab-readings");
  const controlsBox = document.getElementById("controls");
  const reportBox = document.getElementById("report");
  const instantField = document.getElementById("instant");
  const instantRefusal = document.getElementById("instant-refusal");
  const printValues = document.getElementById("print-values");
  const copyStatus = document.getElementById("copy-status");

  const svgNamespace = "http://www.w3.org/2000/svg";
  const encoder = new TextEncoder();
  // Keys that send nothing on a terminal, so they do not end the key wait.
  const silentKeys = new Set(["Shift", "Control", "Alt", "AltGraph", "Meta", "CapsLock", "NumLock", "ScrollLock", "Fn"]);
  const streamKinds = { 1: "out", 2: "err" };
  // Margins of the plot in CSS pixels; the drawing is as wide as its box, so
  // that its text keeps its size on every screen.
  const margin = { left: 64, right: 16, top: 22, bottom: 48 };
  // Head room above femmax, as a fraction of it.
  const voltHeadroom = 1.12;

  // The laboratory's inputs: the key in the address, the label and unit the
  // page shows, and the decades its slider spans.
  const inputs = [
    { key: "B", label: "Campo magnetico B", unit: "T", low: -3, high: 1, signed: true, fallback: "0.5" },
    { key: "v", label: "Velocità v", unit: "m/s", low: -3, high: 3, signed: true, fallback: "10" },
    { key: "L", label: "Lunghezza L", unit: "m", low: -3, high: 2, signed: false, fallback: "2" },
    { key: "rho", label: "Resistività ρ", unit: "Ω·m", low: -9, high: -3, signed: false, fallback: "1.7e-8" },
    { key: "r", label: "Raggio r", unit: "m", low: -4, high: 0, signed: false, fallback: "0.01" },
  ];
  // Round steps within a decade, evenly spaced on a logarithmic scale.
  const stepsInDecade = [1, 1.5, 2.2, 3.3, 4.7, 6.8];
  const materials = [
    ["argento", "1.59e-8"],
    ["rame", "1.7e-8"],
    ["oro", "2.44e-8"],
    ["alluminio", "2.65e-8"],
    ["tungsteno", "5.6e-8"],
    ["ferro", "9.7e-8"],
    ["costantana", "4.9e-7"],
    ["nicromo", "1.1e-6"],
    ["grafite", "3.5e-5"],
  ];
  // The order of the values the laboratory's report hands over.
  const reportKeys = ["B", "v", "L", "rho", "r", "radiusSquared", "baseArea", "resistance", "femmax", "chargeForce",
    "inducedField", "capacitance", "timeToDdpMax", "distanceToDdpMax", "timeConstant", "pi", "charge",
    "permittivity", "constantsToDdpMax", "curveEnd"];
  // The order of the values of one moment of the bar in motion.
  const momentKeys = ["time", "ddp", "percent", "distance", "atoms", "clamped"];
  // How the ends charge, by the number the model gives each way.
  const chargingKinds = ["alongCurve", "noForce", "noValue", "noFiniteTime"];
  // Why a curve falls: the same charging, the other end positive.
  const reversedPolarity = "Con femmax negativa v × B lungo la sbarra punta verso l'altro estremo: "
    + "è quello a caricarsi positivamente, e la ddp scende da 0 a femmax lungo la stessa curva.";
  const negativeLength = "Una lunghezza negativa non ha significato fisico: i valori seguono l'aritmetica.";
  // Why the ends do not charge, for the curve and the picture alike.
  const noCharging = {
    noForce: "con B, v o L pari a zero nessuna forza separa le cariche",
    noValue: "con questi valori la ddp o il tempo di carica non hanno valore",
    noFiniteTime: "con questi valori il tempo di carica non è un numero finito e positivo",
  };

  let current = null;

  // ---- drawing --------------------------------------------------------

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

  function note(className, text) {
    const paragraph = document.createElement("p");
    paragraph.className = className;
    paragraph.textContent = text;
    return paragraph;
  }

  // What a moved control leaves as it was is not written again, so that the
  // browser does not lay it out again.
  function setText(element, text) {
    if (element.textContent !== text) {
      element.textContent = text;
    }
  }

  function setAttributeTo(element, name, value) {
    if (element.getAttribute(name) !== value) {
      element.setAttribute(name, value);
    }
  }

  function setValue(element, value) {
    if (element.value !== value) {
      element.value = value;
    }
  }

  function showNoCurve(container, charging) {
    container.replaceChildren(note("no-curve", `Nessuna curva da disegnare: ${noCharging[chargingKinds[charging]]}.`));
  }

  // The line under a falling curve that says why it falls.
  function curveNotes(curve) {
    return curve.femmax < 0 ? [note("curve-note", reversedPolarity)] : [];
  }

  function readingText(reading) {
    const [instant, volts] = reading.labels;
    const text = `${instant} s: ${volts} V`;
    return reading.clamped ? `${text} (femmax raggiunta)` : text;
  }

  // The curve, its axes at round ticks, the marks of femmax, of the time
  // constant and of t ddpmax, and the readings; returns the picture, the
  // group of what moves in it, and the time at a horizontal position within
  // it, for picking. A previous picture with the same axes is drawn on
  // again, so that a moved control lays out only what it changed.
  function curvePicture(curve, readings, width, previous = null) {
    const height = Math.round(Math.min(340, Math.max(220, width * 0.62)));
    const plotWidth = width - margin.left - margin.right;
    const plotHeight = height - margin.top - margin.bottom;
    const [timeAxis, voltAxis] = curve.axes;
    const timeEnd = curve.times[curve.times.length - 1];
    // From 0 up past femmax, or, for a negative femmax, down past it.
    const voltEnds = [0, curve.femmax * voltHeadroom, ...voltAxis.ticks];
    const voltLow = Math.min(...voltEnds);
    const voltHigh = Math.max(...voltEnds);
    const clamp = (value, top, low = 0) => Math.min(Math.max(value, low), top);
    const x = (time) => margin.left + (clamp(time, timeEnd) / timeEnd) * plotWidth;
    const y = (volts) => margin.top + plotHeight
      - ((clamp(volts, voltHigh, voltLow) - voltLow) / (voltHigh - voltLow)) * plotHeight;
    const bottom = margin.top + plotHeight;
    const right = margin.left + plotWidth;
    // The labels of the time lines stand on the side away from femmax, where
    // the curve is not; femmax's just past the time constant, where neither
    // those labels nor the lines reach it on the narrowest plot.
    const timeLabelAt = curve.femmax > 0 ? bottom - 8 : margin.top + 12;

    const key = JSON.stringify([width, timeEnd, voltLow, voltHigh, Array.from(timeAxis.ticks), timeAxis.labels,
      timeAxis.prefix, Array.from(voltAxis.ticks), voltAxis.labels, voltAxis.prefix]);
    const reused = previous !== null && previous.key === key;
    const picture = reused ? previous.picture : svg("svg", { viewBox: `0 0 ${width} ${height}`, width, height,
      role: "img" });
    const marks = reused ? previous.marks : svg("g", { class: "marks" });
    const timeAt = (offsetX) => clamp(((offsetX - margin.left) / plotWidth) * timeEnd, timeEnd);
    const cursorAt = (time) => {
      const at = x(time);
      return { x1: at, x2: at, y1: margin.top, y2: bottom };
    };
    // The marks too stay as they are when nothing in them changed.
    const marksKey = JSON.stringify([curve.femmax, curve.timeConstant, curve.timeToDdpMax, Array.from(curve.volts),
      readings]);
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
      const title = svg("title", {}, "Curva di carica: ddp agli estremi nel tempo");
      picture.append(title);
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
      picture.append(svg("text", { x: margin.left + plotWidth / 2, y: height - 8, "text-anchor": "middle" },
        `t (${timeAxis.prefix}s)`));
      picture.append(svg("text", { x: 16, y: margin.top + plotHeight / 2,
        transform: `rotate(-90 16 ${margin.top + plotHeight / 2})`, "text-anchor": "middle" },
      `ddp (${voltAxis.prefix}V)`));
    }

    function drawMarks() {
      const femmaxAt = y(curve.femmax);
      marks.append(svg("line", { class: "reference femmax", x1: margin.left, y1: femmaxAt, x2: right, y2: femmaxAt }));
      const constantAt = x(curve.timeConstant);
      marks.append(svg("text", { x: constantAt + 6, y: femmaxAt - 5 }, "femmax"));
      marks.append(svg("line", { class: "reference time-constant", x1: constantAt, y1: margin.top, x2: constantAt, y2: bottom }));
      marks.append(svg("text", { x: constantAt + 4, y: timeLabelAt }, "τ = RC"));
      const ddpMaxAt = x(curve.timeToDdpMax);
      marks.append(svg("line", { class: "reference ddpmax-time", x1: ddpMaxAt, y1: margin.top, x2: ddpMaxAt, y2: bottom }));
      marks.append(svg("text", { x: ddpMaxAt - 4, y: timeLabelAt, "text-anchor": "end" }, "t ddpmax"));

      const points = Array.from(curve.times, (time, i) => `${x(time).toFixed(2)},${y(curve.volts[i]).toFixed(2)}`);
      marks.append(svg("polyline", { class: "curve-line", points: points.join(" ") }));

      readings.forEach((reading, i) => {
        const cx = x(reading.instant);
        const cy = y(reading.volts);
        const marker = svg("circle", { class: reading.clamped ? "reading clamped" : "reading", cx, cy, r: 5 });
        marker.append(svg("title", {}, readingText(reading)));
        marks.append(marker);
        const nearRight = cx > right - 20;
        // Below the mark, unless a flat line at a negative femmax leaves no room above the time axis.
        marks.append(svg("text", { x: nearRight ? cx - 9 : cx + 9, y: curve.femmax > 0 ? cy + 16 : cy - 9,
          "text-anchor": nearRight ? "end" : "start" }, String(i + 1)));
      });
    }
  }

  function widthOf(container) {
    return Math.max(300, Math.floor(container.clientWidth || 560));
  }

  function drawDialogueCurve(run) {
    const { picture } = curvePicture(run.curve, run.readings, widthOf(plot));
    const list = document.createElement("ol");
    list.className = "readings";
    for (const reading of run.readings) {
      const item = document.createElement("li");
      item.className = reading.clamped ? "clamped" : "plain";
      item.textContent = readingText(reading);
      list.append(item);
    }
    plot.replaceChildren(picture, ...curveNotes(run.curve), list);
  }

  // ---- the dialogue ---------------------------------------------------

  // Each write is a text node of its own, so that nothing written is written
  // again, for the screen reader or the layout.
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
    pane.scrollTop = pane.scrollHeight;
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
      barInputs(texts) {
        if (isCurrent()) {
          run.inputs = texts;
          toLab.hidden = false;
        }
      },
      axis(index, axis) {
        run.axes[index] = axis;
      },
      curve(curve) {
        if (isCurrent()) {
          run.curve = { ...curve, axes: run.axes.slice() };
          drawDialogueCurve(run);
        }
      },
      noCurve(charging) {
        if (isCurrent()) {
          showNoCurve(plot, charging);
        }
      },
      reading(instant, volts, clamped, labels) {
        if (isCurrent()) {
          run.readings.push({ instant, volts, clamped, labels });
          if (run.curve !== null) {
            drawDialogueCurve(run);
          }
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
      axes: [],
      curve: null,
      readings: [],
      inputs: null,
      ended: false,
    };
    current = run;
    pane.replaceChildren();
    status.textContent = "";
    toLab.hidden = true;
    plot.replaceChildren(note("no-curve", "La curva compare dopo i risultati."));
    line.disabled = false;
    line.value = "";
    line.focus();
    return createQuendravo({ page: handlersFor(run) }).catch((error) => {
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

  restart.addEventListener("click", () => {
    startRun();
  });

  // ---- the two views --------------------------------------------------

  function selectView(tab, focus) {
    for (const each of tabs) {
      const selected = each === tab;
      each.setAttribute("aria-selected", String(selected));
      each.tabIndex = selected ? 0 : -1;
      document.getElementById(each.getAttribute("aria-controls")).hidden = !selected;
    }
    if (focus) {
      tab.focus();
    }
    if (tab === tabs[1]) {
      lab.opened = true;
      renderLab();
    }
  }

  tabs.forEach((tab, i) => {
    tab.addEventListener("click", () => selectView(tab, false));
    tab.addEventListener("keydown", (event) => {
      const moves = { ArrowRight: 1, ArrowLeft: -1, Home: -i, End: tabs.length - 1 - i };
      if (event.key in moves) {
        event.preventDefault();
        selectView(tabs[(i + moves[event.key] + tabs.length) % tabs.length], true);
      }
    });
  });

  // ---- the laboratory -------------------------------------------------

  // The laboratory's own instance of the program, which runs no dialogue:
  // each call hands a result to one of these handlers at once.
  const labAnswers = {
    text: new Uint8Array(0),
    instants: [],
    read: null,
    report: null,
    axes: [],
    curve: null,
    charging: null,
    readings: [],
  };
  const labHandlers = {
    get text() {
      return labAnswers.text;
    },
    get instants() {
      return labAnswers.instants;
    },
    read(accepted, value, text) {
      labAnswers.read = { accepted, value, text };
    },
    report(values, written) {
      labAnswers.report = Object.fromEntries(reportKeys.map((key, i) => [key, { value: values[i], text: written[i] }]));
    },
    axis(index, axis) {
      labAnswers.axes[index] = axis;
    },
    curve(curve) {
      labAnswers.curve = { ...curve, axes: labAnswers.axes.slice() };
      labAnswers.charging = curve.charging;
    },
    noCurve(charging) {
      labAnswers.curve = null;
      labAnswers.charging = charging;
    },
    reading(instant, volts, clamped, labels) {
      labAnswers.readings.push({ instant, volts, clamped, labels });
    },
    moment(values, written) {
      labAnswers.moment = Object.fromEntries(momentKeys.map((key, i) => [key, { value: values[i], text: written[i] }]));
    },
  };
  let program = null;

  // The console's reading of a text: { accepted, value, text }, the text being
  // the value's written form or the line the console writes for a refusal.
  function readNumber(text) {
    labAnswers.text = encoder.encode(text);
    program._quendravo_lab_read(labAnswers.text.length);
    return labAnswers.read;
  }

  // The value nearest to `value` whose written form reads back as itself.
  function snapped(value) {
    program._quendravo_lab_snap(value);
    return labAnswers.read;
  }

  // What is in force: for each input its text and the value read from it,
  // and the instants asked, in order.
  const lab = {
    entries: Object.fromEntries(inputs.map((input) => [input.key, null])),
    instants: [],
    controls: {},
    shown: null,
    plotWidth: null,
    timeAt: null,
    // The curve as last drawn, to draw on again.
    drawn: null,
    cursor: null,
    // Whether the laboratory has been shown, and so owns the address.
    opened: false,
  };

  function evaluate() {
    const value = (key) => lab.entries[key].value;
    labAnswers.instants = lab.instants.map((instant) => instant.value);
    labAnswers.readings = [];
    labAnswers.axes = [];
    labAnswers.curve = null;
    program._quendravo_lab_evaluate(value("B"), value("v"), value("L"), value("rho"), value("r"),
      labAnswers.instants.length);
    return { report: labAnswers.report, curve: labAnswers.curve, charging: labAnswers.charging,
      readings: labAnswers.readings };
  }

  // ---- the controls ---------------------------------------------------

  function sliderPosition(input, value) {
    const magnitude = Math.abs(value);
    const last = (input.high - input.low) * stepsInDecade.length;
    if (!(magnitude > 0)) {
      return 0;
    }
    const position = Math.round((Math.log10(magnitude) - input.low) * stepsInDecade.length);
    return Math.min(Math.max(position, 0), last);
  }

  function sliderMagnitude(input, position) {
    const decade = Math.floor(position / stepsInDecade.length);
    return stepsInDecade[position % stepsInDecade.length] * 10 ** (input.low + decade);
  }

  function buildControl(input) {
    const box = document.createElement("div");
    box.className = "control";
    const fieldId = `field-${input.key}`;
    const refusalId = `refusal-${input.key}`;
    const label = document.createElement("label");
    label.htmlFor = fieldId;
    label.textContent = `${input.label} (${input.unit})`;
    const field = document.createElement("input");
    Object.assign(field, { id: fieldId, name: input.key, type: "text", autocomplete: "off", spellcheck: false });
    field.setAttribute("inputmode", "decimal");
    field.setAttribute("aria-describedby", refusalId);
    const slider = document.createElement("input");
    Object.assign(slider, { type: "range", min: 0, max: (input.high - input.low) * stepsInDecade.length, step: 1 });
    slider.setAttribute("aria-label", `${input.label}, scala logaritmica`);
    const refusal = document.createElement("p");
    refusal.id = refusalId;
    refusal.className = "refusal";
    const row = document.createElement("div");
    row.className = "control-row";
    row.append(field, slider);
    box.append(label, row);
    const control = { input, field, slider, refusal };

    if (input.signed) {
      const reverse = document.createElement("button");
      reverse.type = "button";
      reverse.className = "reverse";
      reverse.textContent = "Inverti il verso";
      reverse.setAttribute("aria-label", `Inverti il verso di ${input.key}`);
      reverse.addEventListener("click", () => {
        const turned = snapped(-lab.entries[input.key].value);
        setEntry(input.key, turned.text, turned.value);
      });
      row.append(reverse);
    }
    if (input.key === "rho") {
      const select = document.createElement("select");
      select.id = "material";
      select.setAttribute("aria-label", "Materiale");
      const none = new Option("Materiale…", "");
      select.append(none, ...materials.map(([name, value]) => new Option(`${name} (${value} Ω·m)`, value)));
      select.addEventListener("change", () => {
        if (select.value !== "") {
          const read = readNumber(select.value);
          setEntry(input.key, read.text, read.value);
        }
      });
      control.material = select;
      box.append(select);
    }
    box.append(refusal);

    const commit = () => {
      const read = readNumber(field.value);
      if (read.accepted) {
        setEntry(input.key, field.value, read.value);
      } else {
        showRefusal(control, read.text);
      }
    };
    field.addEventListener("change", commit);
    field.addEventListener("keydown", (event) => {
      if (event.key === "Enter") {
        event.preventDefault();
        commit();
      }
    });
    const slide = () => {
      const sign = input.signed && lab.entries[input.key].value < 0 ? -1 : 1;
      const landed = snapped(sign * sliderMagnitude(input, Number(slider.value)));
      setEntry(input.key, landed.text, landed.value);
    };
    slider.addEventListener("input", slide);
    slider.addEventListener("keydown", (event) => {
      const decade = { PageUp: 1, PageDown: -1 }[event.key];
      if (decade !== undefined) {
        event.preventDefault();
        const moved = Number(slider.value) + decade * stepsInDecade.length;
        slider.value = String(Math.min(Math.max(moved, 0), Number(slider.max)));
        slide();
      }
    });
    controlsBox.append(box);
    return control;
  }

  function showRefusal(control, text) {
    control.field.setAttribute("aria-invalid", "true");
    control.refusal.textContent = text;
  }

  function clearRefusal(control) {
    control.field.removeAttribute("aria-invalid");
    control.refusal.textContent = "";
  }

  function setEntry(key, text, value) {
    lab.entries[key] = { text, value };
    clearRefusal(lab.controls[key]);
    renderLab();
  }

  // ---- the report -----------------------------------------------------

  // The report's rows: each quantity's name, unit, formula, the formula with
  // the written values put in, in the order the model works it out, and, for
  // a value that is not a number or is infinite, why.
  const reportRows = [
    { key: "baseArea", name: "Area di base", unit: "m²", formula: "A = π · r²",
      values: (q) => `${q.pi.text} × ${q.radiusSquared.text}`,
      why: (q) => (isHuge(q.radiusSquared) ? "r² supera il più grande numero rappresentabile." : notANumber(q.r)) },
    { key: "resistance", name: "Resistenza", unit: "Ω", formula: "R = L / A · ρ",
      values: (q) => `${q.L.text} / ${q.baseArea.text} × ${q.rho.text}`,
      why: (q) => (q.baseArea.value === 0 ? "Il raggio è zero: l'area di base è nulla e L / A è una divisione per zero."
        : overflowOrUndefined(q, "resistance")) },
    { key: "femmax", name: "Forza elettromotrice massima", unit: "V", formula: "femmax = L · v · B",
      values: (q) => `${q.L.text} × ${q.v.text} × ${q.B.text}`,
      why: (q) => overflowOrUndefined(q, "femmax") },
    { key: "capacitance", name: "Capacità", unit: "F", formula: "C = E · A · ε₀ / femmax",
      note: (q) => `dove E = q · v · B / q = ${q.inducedField.text} V/m è il campo indotto nella sbarra.`,
      values: (q) => `${q.inducedField.text} × ${q.baseArea.text} × ${q.permittivity.text} / ${q.femmax.text}`,
      why: (q) => (q.femmax.value === 0
        ? "Con femmax nulla (B, v o L zero) la capacità è 0 / 0: non ha valore."
        : overflowOrUndefined(q, "capacitance")) },
    { key: "distanceToDdpMax", name: "Distanza percorsa fino alla ddpmax", unit: "m", formula: "d = v · t",
      values: (q) => `${q.v.text} × ${q.timeToDdpMax.text}`,
      why: (q) => overflowOrUndefined(q, "distanceToDdpMax") },
    { key: "timeToDdpMax", name: "Tempo per raggiungere la ddpmax", unit: "s", formula: "t = 4.6 · R · C",
      values: (q) => `${q.constantsToDdpMax.text} × ${q.resistance.text} × ${q.capacitance.text}`,
      why: (q) => overflowOrUndefined(q, "timeToDdpMax") },
    { key: "timeConstant", name: "Costante di tempo", unit: "s", formula: "τ = R · C",
      values: (q) => `${q.resistance.text} × ${q.capacitance.text}`,
      why: (q) => overflowOrUndefined(q, "timeConstant") },
  ];

  function isHuge(quantity) {
    return Math.abs(quantity.value) === Infinity;
  }

  function notANumber(quantity) {
    return Number.isNaN(quantity.value) ? "Un valore d'ingresso non è un numero." : "";
  }

  function overflowOrUndefined(q, key) {
    const quantity = q[key];
    if (isHuge(quantity)) {
      return "Il risultato supera il più grande numero rappresentabile, o un fattore è infinito.";
    }
    return Number.isNaN(quantity.value)
      ? "Un fattore non ha valore, oppure il calcolo contiene 0 × ∞ o ∞ / ∞: il risultato non ha valore."
      : "";
  }

  function buildReport() {
    const rows = {};
    for (const row of reportRows) {
      const term = document.createElement("dt");
      term.textContent = row.name;
      const detail = document.createElement("dd");
      const formula = document.createElement("span");
      formula.className = "formula";
      const result = document.createElement("span");
      result.className = "result";
      const value = document.createElement("span");
      value.dataset.quantity = row.key;
      result.append(value, ` ${row.unit}`);
      const why = document.createElement("span");
      why.className = "why";
      detail.append(formula, " = ", result, why);
      reportBox.append(term, detail);
      rows[row.key] = { formula, value, why };
    }
    return rows;
  }

  const reportElements = buildReport();

  function showReport(q) {
    for (const row of reportRows) {
      const elements = reportElements[row.key];
      setText(elements.formula, `${row.formula} = ${row.values(q)}`);
      setText(elements.value, q[row.key].text);
      const why = Number.isFinite(q[row.key].value) ? "" : row.why(q);
      const note = row.note === undefined ? "" : row.note(q);
      setText(elements.why, [why, note].filter((text) => text !== "").join(" "));
    }
  }

  // ---- the curve and the readings ------------------------------------

  function showLabCurve(result) {
    if (result.curve === null) {
      showNoCurve(labPlot, result.charging);
      lab.timeAt = null;
      lab.cursor = null;
      lab.drawn = null;
      return;
    }
    lab.plotWidth ??= widthOf(labPlot);
    const previous = lab.drawn;
    lab.drawn = curvePicture(result.curve, result.readings, lab.plotWidth, previous);
    lab.timeAt = lab.drawn.timeAt;
    if (lab.drawn.unchanged) {
      lab.cursor.at = lab.drawn.cursorAt;
    } else {
      lab.cursor = { line: svg("line", { class: "cursor" }), at: lab.drawn.cursorAt };
      lab.drawn.marks.append(lab.cursor.line);
    }
    const notes = curveNotes(result.curve);
    const noted = labPlot.querySelector(".curve-note") !== null;
    if (previous === null || previous.picture !== lab.drawn.picture || noted !== (notes.length > 0)) {
      labPlot.replaceChildren(lab.drawn.picture, ...notes);
    }
  }

  let readingsShown = null;

  function showLabReadings(readings) {
    const key = JSON.stringify(readings);
    if (key === readingsShown) {
      return;
    }
    readingsShown = key;
    labReadings.replaceChildren(...readings.map((reading) => {
      const [instant, volts] = reading.labels;
      const item = document.createElement("li");
      item.className = reading.clamped ? "clamped" : "plain";
      const ddp = document.createElement("span");
      ddp.dataset.instant = instant;
      ddp.dataset.clamped = String(reading.clamped);
      ddp.textContent = volts;
      item.append(`t = ${instant} s: ddp = `, ddp, " V");
      if (reading.clamped) {
        item.append(" (femmax raggiunta)");
      }
      return item;
    }));
  }

  // The time under a pointer on the curve, or null off it.
  function timeUnder(event) {
    const picture = labPlot.querySelector("svg");
    if (lab.timeAt === null || picture === null) {
      return null;
    }
    const box = picture.getBoundingClientRect();
    return lab.timeAt(((event.clientX - box.left) / box.width) * picture.viewBox.baseVal.width);
  }

  // A click picks an instant for a reading; a drag moves the picture's time.
  const dragThreshold = 4;
  let drag = null;
  labPlot.addEventListener("pointerdown", (event) => {
    drag = { x: event.clientX, moved: false };
  });
  labPlot.addEventListener("pointermove", (event) => {
    if (drag === null || (!drag.moved && Math.abs(event.clientX - drag.x) < dragThreshold)) {
      return;
    }
    drag.moved = true;
    const time = timeUnder(event);
    if (time !== null) {
      moveTimeTo(time);
    }
  });
  labPlot.addEventListener("pointerup", () => {
    setTimeout(() => (drag = null));
  });
  labPlot.addEventListener("click", (event) => {
    const time = drag !== null && drag.moved ? null : timeUnder(event);
    drag = null;
    if (time !== null) {
      const picked = snapped(time);
      lab.instants.push({ text: picked.text, value: picked.value });
      renderLab();
    }
  });

  function addTypedInstant() {
    const read = readNumber(instantField.value);
    if (read.accepted) {
      lab.instants.push({ text: instantField.value, value: read.value });
      instantField.value = "";
      instantField.removeAttribute("aria-invalid");
      instantRefusal.textContent = "";
      renderLab();
    } else {
      instantField.setAttribute("aria-invalid", "true");
      instantRefusal.textContent = read.text;
    }
  }

  document.getElementById("add-instant").addEventListener("click", addTypedInstant);
  instantField.addEventListener("keydown", (event) => {
    if (event.key === "Enter") {
      event.preventDefault();
      addTypedInstant();
    }
  });
  document.getElementById("clear-instants").addEventListener("click", () => {
    lab.instants = [];
    renderLab();
  });

  // ---- the bar in motion ---------------------------------------------

  const motionPicture = document.getElementById("motion-picture");
  const motionNote = document.getElementById("motion-note");
  const playButton = document.querySelector("[data-action=play]");
  const timeSlider = document.getElementById("motion-time");
  const readouts = {
    time: document.querySelector("[data-quantity=time]"),
    ddp: document.querySelector("[data-quantity=ddp]"),
    percent: document.getElementById("motion-percent"),
    distance: document.getElementById("motion-distance"),
    scale: document.getElementById("motion-scale"),
  };
  const slowdown = document.getElementById("motion-slowdown");
  const reducedMotion = matchMedia("(prefers-reduced-motion: reduce)");
  // Places for charges at each end of the bar.
  const chargePlaces = 12;
  // The student's time for the time slider's whole span.
  const playMillis = 4000;
  const describeEveryMillis = 1000;
  const sliderSteps = Number(timeSlider.max);
  const scene = { width: 360, height: 250, barX: 180, barTop: 62, barBottom: 196, carrierY: 129, arrow: 44 };
  const motion = { playing: false, startedAt: 0, startPosition: 0, describedAt: -Infinity, end: 0 };

  function momentAt(time) {
    const value = (key) => lab.entries[key].value;
    program._quendravo_lab_moment(value("B"), value("v"), value("L"), value("rho"), value("r"), time);
    return labAnswers.moment;
  }

  function arrow(x1, y1, x2, y2, className) {
    const group = svg("g", { class: className });
    const length = Math.hypot(x2 - x1, y2 - y1);
    group.append(svg("line", { x1, y1, x2, y2 }));
    if (length > 0.5) {
      const [ux, uy] = [(x2 - x1) / length, (y2 - y1) / length];
      const head = Math.min(7, length);
      const points = [[x2, y2], [x2 - ux * head - uy * head * 0.6, y2 - uy * head + ux * head * 0.6],
        [x2 - ux * head + uy * head * 0.6, y2 - uy * head - ux * head * 0.6]];
      group.append(svg("polygon", { points: points.map((point) => point.join(",")).join(" ") }));
    }
    return group;
  }

  // Why nothing moves in the picture, or "" when the ends charge.
  function stillness(charging) {
    const why = noCharging[chargingKinds[charging]];
    return why === undefined ? "" : `${why[0].toUpperCase()}${why.slice(1)}: l'immagine resta ferma.`;
  }

  // The bar in the field at one moment: the field's marks, the swept area,
  // the velocity, the forces on a carrier and the charges at the ends.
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

    const picture = svg("svg", { viewBox: `0 0 ${width} ${height}`, role: "img",
      "aria-labelledby": "motion-title", "aria-describedby": "motion-state" });
    picture.append(svg("title", { id: "motion-title" }, "La sbarra che si muove nel campo magnetico"));
    picture.append(svg("rect", { class: "field-region", x: 10, y: 24, width: width - 20, height: height - 44 }));
    if (field !== 0 && !Number.isNaN(field)) {
      for (let column = 0; column < 8; ++column) {
        for (let row = 0; row < 4; ++row) {
          const [x, y] = [34 + column * 42, 52 + row * 48];
          // None beside the bar, where its charges gather.
          if (Math.abs(x - barX) < 34) {
            continue;
          }
          picture.append(field > 0 ? svg("text", { class: "field-mark", x, y: y + 5, "text-anchor": "middle" }, "×")
            : svg("circle", { class: "field-mark", cx: x, cy: y, r: 2.5 }));
        }
      }
    }
    picture.append(svg("text", { x: 16, y: 17 }, field > 0 ? "B entra nel foglio" : field < 0 ? "B esce dal foglio"
      : "B nullo"));
    const sweptFrom = ahead > 0 ? 30 : barX + thickness / 2;
    const sweptTo = ahead > 0 ? barX - thickness / 2 : width - 30;
    picture.append(svg("rect", { class: "swept", x: sweptFrom, y: barTop, width: sweptTo - sweptFrom,
      height: barBottom - barTop }));
    picture.append(svg("text", { x: (sweptFrom + sweptTo) / 2, y: barBottom - 8, "text-anchor": "middle" },
      "S ∥ B"));
    picture.append(svg("rect", { class: "bar", x: barX - thickness / 2, y: barTop, width: thickness,
      height: barBottom - barTop }));
    picture.append(svg("text", { x: barX + thickness / 2 + 6, y: barBottom - 4 }, `r = ${report.r.text} m`));
    if (speed !== 0 && !Number.isNaN(speed)) {
      const start = barX + ahead * (thickness / 2 + 6);
      picture.append(arrow(start, carrierY + 26, start + ahead * 56, carrierY + 26, "velocity"));
      picture.append(svg("text", { x: start + ahead * 62, y: carrierY + 30,
        "text-anchor": ahead > 0 ? "start" : "end" }, "v"));
    }
    if (moving) {
      const toPlus = plusOnTop ? -1 : 1;
      const side = -ahead;
      picture.append(arrow(barX, carrierY, barX, carrierY + toPlus * scene.arrow, "force-magnetic"));
      picture.append(svg("text", { x: barX + side * (thickness / 2 + 6), y: carrierY + toPlus * 30,
        "text-anchor": side > 0 ? "start" : "end" }, "q v × B"));
      picture.append(arrow(barX, carrierY, barX, carrierY - toPlus * scene.arrow * fraction, "force-electric"));
      picture.append(svg("text", { x: barX + side * (thickness / 2 + 6), y: carrierY - toPlus * 24,
        "text-anchor": side > 0 ? "start" : "end" }, "q E"));
    }
    picture.append(svg("circle", { class: "carrier", cx: barX, cy: carrierY, r: 4 }));
    const ends = [[barTop - 6, -1], [barBottom + 14, 1]];
    ends.forEach(([y, away], i) => {
      const sign = (i === 0) === plusOnTop ? "+" : "−";
      for (let place = 0; place < shown; ++place) {
        const mark = svg("text", { class: sign === "+" ? "charge plus" : "charge minus",
          x: barX - 25 + (place % 6) * 10, y: y + away * Math.floor(place / 6) * 11, "text-anchor": "middle" },
        sign);
        mark.dataset.charge = sign === "+" ? "+" : "-";
        picture.append(mark);
      }
    });
    return picture;
  }

  function describe(report, moment, moving) {
    const top = report.femmax.value > 0 ? "superiore" : "inferiore";
    const state = moving
      ? `Al tempo ${moment.time.text} s la ddp vale ${moment.ddp.text} V, il ${moment.percent.text} % di femmax; `
        + `l'estremo ${top} della sbarra è positivo.`
      : "La sbarra non si carica.";
    document.getElementById("motion-state").textContent = state;
  }

  // Shows the picture and the readouts at `time`; while playing, the words
  // for a screen reader change at most once a second.
  function showMomentAt(time, playing) {
    const report = lab.shown.report;
    const why = stillness(lab.shown.charging);
    const moving = why === "";
    const moment = momentAt(moving ? time : 0);
    motionPicture.replaceChildren(motionScene(report, moment, moving));
    readouts.time.textContent = moment.time.text;
    readouts.ddp.textContent = moment.ddp.text;
    readouts.percent.textContent = moment.percent.text;
    readouts.distance.textContent = moment.distance.text;
    readouts.scale.textContent = `(${moment.atoms.text} volte il diametro di un atomo, circa 1e-10 m)`;
    timeSlider.setAttribute("aria-valuetext", `${moment.time.text} s`);
    if (lab.cursor !== null && lab.cursor !== undefined) {
      for (const [key, value] of Object.entries(lab.cursor.at(moment.time.value))) {
        lab.cursor.line.setAttribute(key, String(value));
      }
    }
    const now = performance.now();
    if (!playing || now - motion.describedAt >= describeEveryMillis) {
      motion.describedAt = now;
      describe(report, moment, moving);
    }
  }

  function timeAtPosition(position) {
    return (motion.end * position) / sliderSteps;
  }

  function showMotion() {
    const report = lab.shown.report;
    const why = stillness(lab.shown.charging);
    motion.end = why === "" ? report.curveEnd.value : 0;
    timeSlider.disabled = why !== "";
    playButton.disabled = why !== "" || reducedMotion.matches;
    const signNote = report.L.value < 0 ? negativeLength : report.femmax.value < 0 ? reversedPolarity : "";
    motionNote.textContent = why !== "" ? why : signNote;
    if (why === "") {
      const factor = snapped(playMillis / 1000 / motion.end);
      slowdown.textContent = reducedMotion.matches
        ? "Movimento ridotto: il tempo avanza solo con il cursore del tempo o trascinando sulla curva."
        : `Riproduci: rallentato ${factor.text} volte.`;
    } else {
      slowdown.textContent = "";
      pause();
    }
    showMomentAt(timeAtPosition(Number(timeSlider.value)), motion.playing);
  }

  // A control moved several times within a frame redraws the picture once,
  // in that frame, after the report and the curve.
  let motionRedraw = null;

  function showMotionSoon() {
    if (motionRedraw === null) {
      motionRedraw = requestAnimationFrame(() => {
        motionRedraw = null;
        showMotion();
      });
    }
  }

  function pause() {
    motion.playing = false;
    playButton.setAttribute("aria-pressed", "false");
  }

  function frame(now) {
    if (!motion.playing) {
      return;
    }
    const position = Math.min(motion.startPosition + ((now - motion.startedAt) / playMillis) * sliderSteps,
      sliderSteps);
    timeSlider.value = String(Math.round(position));
    if (position >= sliderSteps) {
      pause();
    }
    showMomentAt(timeAtPosition(position), motion.playing);
    if (motion.playing) {
      requestAnimationFrame(frame);
    }
  }

  function play() {
    if (Number(timeSlider.value) >= sliderSteps) {
      timeSlider.value = "0";
    }
    motion.playing = true;
    motion.startedAt = performance.now();
    motion.startPosition = Number(timeSlider.value);
    playButton.setAttribute("aria-pressed", "true");
    requestAnimationFrame(frame);
  }

  // The time slider and the curve's cursor move together.
  function moveTimeTo(time) {
    if (motion.end <= 0) {
      return;
    }
    pause();
    timeSlider.value = String(Math.round((Math.min(Math.max(time, 0), motion.end) / motion.end) * sliderSteps));
    showMomentAt(time, false);
  }

  playButton.addEventListener("click", () => (motion.playing ? pause() : play()));
  document.getElementById("motion-reset").addEventListener("click", () => {
    pause();
    timeSlider.value = "0";
    showMomentAt(0, false);
  });
  timeSlider.addEventListener("input", () => {
    pause();
    showMomentAt(timeAtPosition(Number(timeSlider.value)), false);
  });
  document.addEventListener("visibilitychange", () => {
    if (document.hidden) {
      pause();
    }
  });
  reducedMotion.addEventListener("change", () => {
    pause();
    if (lab.shown !== null) {
      showMotion();
    }
  });

  // ---- the address ----------------------------------------------------

  function fragmentOf() {
    const pairs = inputs.map((input) => `${input.key}=${encodeURIComponent(lab.entries[input.key].text)}`);
    if (lab.instants.length > 0) {
      pairs.push(`t=${lab.instants.map((instant) => encodeURIComponent(instant.text)).join(",")}`);
    }
    return `#${pairs.join("&")}`;
  }

  function decoded(text) {
    try {
      return decodeURIComponent(text);
    } catch {
      return text;
    }
  }

  // The pairs of an address's fragment, split by hand: URLSearchParams
  // would read a + as a space.
  function fragmentPairs(fragment) {
    const pairs = new Map();
    for (const part of fragment.replace(/^#/, "").split("&")) {
      const at = part.indexOf("=");
      if (at > 0) {
        pairs.set(decoded(part.slice(0, at)), part.slice(at + 1));
      }
    }
    return pairs;
  }

  // Every value read by the program's reader; a refused one leaves its
  // control on the worked copper bar's value and says why.
  function adoptFragment(fragment) {
    const pairs = fragmentPairs(fragment);
    const refusals = [];
    for (const input of inputs) {
      const given = pairs.has(input.key) ? decoded(pairs.get(input.key)) : null;
      const read = given === null ? null : readNumber(given);
      if (read !== null && read.accepted) {
        lab.entries[input.key] = { text: given, value: read.value };
      } else {
        lab.entries[input.key] = { text: input.fallback, value: readNumber(input.fallback).value };
        if (read !== null) {
          refusals.push([lab.controls[input.key], read.text]);
        }
      }
    }
    lab.instants = [];
    const instantRefusals = [];
    for (const text of pairs.has("t") ? pairs.get("t").split(",") : []) {
      const given = decoded(text);
      const read = readNumber(given);
      if (read.accepted) {
        lab.instants.push({ text: given, value: read.value });
      } else {
        instantRefusals.push(read.text);
      }
    }
    for (const control of Object.values(lab.controls)) {
      clearRefusal(control);
    }
    renderLab();
    for (const [control, text] of refusals) {
      showRefusal(control, text);
    }
    instantRefusal.textContent = instantRefusals.join("\n");
    return pairs.size > 0;
  }

  document.getElementById("copy-link").addEventListener("click", async () => {
    if (addressUpdate !== null) {
      updateAddressNow();
    }
    try {
      await navigator.clipboard.writeText(location.href);
      copyStatus.textContent = "Link copiato.";
    } catch {
      copyStatus.textContent = `Link: ${location.href}`;
    }
  });

  // ---- drawing the laboratory ----------------------------------------

  function showControls() {
    for (const input of inputs) {
      const control = lab.controls[input.key];
      const entry = lab.entries[input.key];
      if (control.field.getAttribute("aria-invalid") !== "true") {
        setValue(control.field, entry.text);
      }
      setValue(control.slider, String(sliderPosition(input, entry.value)));
      setAttributeTo(control.slider, "aria-valuetext", `${lab.shown.report[input.key].text} ${input.unit}`);
      if (control.material !== undefined) {
        const listed = materialValues().find((material) => material.value === entry.value);
        setValue(control.material, listed === undefined ? "" : listed.text);
      }
    }
    setText(printValues, inputs.map((input) =>
      `${input.label} = ${lab.shown.report[input.key].text} ${input.unit}`).join("; "));
  }

  // The address follows the controls once they rest: a slider dragged
  // would otherwise replace it on every move, which browsers throttle.
  const addressDelayMillis = 150;
  let addressUpdate = null;

  function updateAddressNow() {
    clearTimeout(addressUpdate);
    addressUpdate = null;
    history.replaceState(null, "", fragmentOf());
  }

  function updateAddressSoon() {
    clearTimeout(addressUpdate);
    addressUpdate = setTimeout(updateAddressNow, addressDelayMillis);
  }

  let materialsRead = null;

  function materialValues() {
    materialsRead ??= materials.map(([, text]) => ({ text, value: readNumber(text).value }));
    return materialsRead;
  }

  function renderLab() {
    if (program === null) {
      return;
    }
    lab.shown = evaluate();
    showReport(lab.shown.report);
    showControls();
    if (!document.getElementById("view-lab").hidden) {
      showLabCurve(lab.shown);
    }
    showLabReadings(lab.shown.readings);
    showMotionSoon();
    if (lab.opened) {
      updateAddressSoon();
    }
  }

  // The width is kept from the last resize, so that a move of a control
  // does not make the browser lay out the page to learn it.
  new ResizeObserver(([entry]) => {
    const width = Math.floor(entry.contentRect.width);
    lab.plotWidth = width > 0 ? Math.max(300, width) : null;
    if (lab.shown !== null && lab.plotWidth !== null) {
      showLabCurve(lab.shown);
    }
  }).observe(labPlot);

  // The bar the dialogue has just reported, with the instants asked so far.
  toLab.addEventListener("click", () => {
    const run = current;
    if (run === null || run.inputs === null || program === null) {
      return;
    }
    inputs.forEach((input, i) => {
      lab.entries[input.key] = { text: run.inputs[i], value: readNumber(run.inputs[i]).value };
      clearRefusal(lab.controls[input.key]);
    });
    lab.instants = run.readings.map((reading) => ({ text: reading.labels[0], value: reading.instant }));
    selectView(tabs[1], true);
  });

  for (const input of inputs) {
    lab.controls[input.key] = buildControl(input);
  }

  function startLab() {
    return createQuendravo({ noInitialRun: true, page: labHandlers }).then((instance) => {
      program = instance;
      if (adoptFragment(location.hash)) {
        selectView(tabs[1], false);
      }
    }).catch((error) => {
      labPlot.replaceChildren(note("no-curve", `Impossibile avviare il laboratorio: ${error}`));
    });
  }

  // A link to a bar opens on the laboratory, which then starts first;
  // otherwise the dialogue's first prompt comes first.
  if (location.hash.length > 1) {
    startLab().then(startRun);
  } else {
    startRun().then(startLab);
  }
})();
