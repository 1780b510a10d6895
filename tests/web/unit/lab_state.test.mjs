// The laboratory's state and its rules, on a stand-in for the program: a
// reader that takes plain decimal numbers and refuses the rest.

import assert from "node:assert/strict";
import { describe, test } from "node:test";

import { createLab, keptAtMost, noWork } from "../../../src/web/lab_state.js";

const blanks = /^[ \t\n\r\v\f]*$/;
const decimal = /^[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?$/;

/** What the console would do with the text, as far as these rules care. */
function read(text) {
  const kept = text.replace(/^[ \t\n\r\v\f]+|[ \t\n\r\v\f]+$/g, "");
  if (decimal.test(kept)) {
    const value = Math.fround(Number(kept));
    return { accepted: true, blank: false, value, text: String(value) };
  }
  return { accepted: false, blank: blanks.test(text), value: 0, text: `refused "${kept}"` };
}

const quantity = (value) => ({ value, text: String(value) });

// How many times the stand-in has worked out a curve and a reading.
const worked = { charging: 0, readings: 0 };

const standIn = {
  read,
  snap: (value) => read(String(value)),
  materials: () => [{ name: "rame", text: "1.7e-8", value: Math.fround(1.7e-8) }],
  askable: () => ["resistance", "femmax"],
  evaluate: (bar) => ({
    report: {
      ...Object.fromEntries(Object.entries(bar).map(([key, value]) => [key, quantity(value)])),
      curveEnd: quantity(bar.B === 0 ? NaN : 8),
    },
  }),
  charging: (bar) => {
    worked.charging += 1;
    return bar.B === 0 ? { charging: "noForce", curve: null } : { charging: "alongCurve", curve: {} };
  },
  readingAt: (bar, instant) => {
    worked.readings += 1;
    return { instant: quantity(instant), ddp: quantity(bar.B * instant), clamped: false };
  },
  momentAt: (bar, time) => ({ time: quantity(time), ddp: quantity(bar.B * time), clamped: false }),
  railsEvaluate: () => ({ report: { curveEnd: quantity(4) }, curves: { speed: null, current: null } }),
  railsMomentAt: (rails, time) => ({ time: quantity(time), distance: quantity(rails.v * time) }),
  // "1" is right, anything else wrong, nothing at all empty.
  judge: (settings, number, answers) =>
    answers.map((answer) =>
      answer === ""
        ? { verdict: "unreadable", refusal: "empty" }
        : { verdict: answer === "1" ? "ok" : "wrong", refusal: "" },
    ),
  resultLine: (settings, number, name, answers, seen, words) => ({
    line: JSON.stringify({ name, answers, seen, verdicts: words.verdicts }),
    right: 0,
    total: answers.length,
  }),
};

function startedLab(address = "") {
  const lab = createLab(address);
  const seen = [];
  lab.observe((state, changed) => seen.push([...changed].sort()));
  lab.start(standIn);
  return { lab, seen };
}

const copperTexts = { B: "0.5", v: "10", L: "2", rho: "1.7e-8", r: "0.01" };
const textsOf = (lab) => Object.fromEntries(Object.entries(lab.state.entries).map(([key, entry]) => [key, entry.text]));

describe("a link's bar", () => {
  test("a value left empty or blank lets the worked bar's value stand, with no refusal", () => {
    for (const fragment of ["#B=", "#B=%20%09", "#v=10&B="]) {
      const { lab } = startedLab();
      assert.equal(lab.adoptFragment(fragment), true);
      assert.deepEqual(textsOf(lab), copperTexts, fragment);
      assert.deepEqual(Object.values(lab.state.refusals), ["", "", "", "", ""], fragment);
    }
  });

  test("a refused value stands on the worked bar's and says why: the reader's words, or the link's", () => {
    const { lab } = startedLab();
    lab.adoptFragment("#B=abc&v=%zz&L=3");
    assert.deepEqual(textsOf(lab), { ...copperTexts, L: "3" });
    assert.equal(lab.state.refusals.B, 'refused "abc"');
    // The console's refusal of the piece as written, which names no more of it than a word typed.
    assert.match(lab.state.refusals.v, /^refused "%zz"\. .*%/);
    assert.equal(lab.state.refusals.L, "");
  });

  test("a + reaches the reader as a +", () => {
    const { lab } = startedLab();
    lab.adoptFragment("#B=+0.25&v=%2B4&t=%2B1");
    assert.deepEqual(
      [lab.state.entries.B, lab.state.entries.v],
      [
        { text: "+0.25", value: 0.25 },
        { text: "+4", value: 4 },
      ],
    );
    assert.deepEqual(lab.state.instants, [{ text: "+1", value: 1 }]);
  });

  test("empty instants are blanks, skipped; a refused one is named, one a line", () => {
    const { lab } = startedLab();
    lab.adoptFragment("#t=1,,2,");
    assert.deepEqual(
      lab.state.instants.map((instant) => instant.value),
      [1, 2],
    );
    assert.equal(lab.state.instantRefusal, "");
    lab.adoptFragment("#t=x,3,%");
    assert.deepEqual(
      lab.state.instants.map((instant) => instant.value),
      [3],
    );
    assert.match(lab.state.instantRefusal, /^refused "x"\nrefused "%"\. .*%/);
  });

  test("the instants past those read are left out, and one line says how many", () => {
    const { lab } = startedLab();
    const instants = (count) => Array.from({ length: count }, (_, i) => String(i + 1));
    for (const [count, line] of [
      [100, ""],
      [101, "Il link contiene 101 istanti: si leggono solo i primi 100, l'ultimo resta escluso."],
      [20000, "Il link contiene 20000 istanti: si leggono solo i primi 100, gli altri 19900 restano esclusi."],
    ]) {
      // A refused instant is one of those read.
      lab.adoptFragment(`#t=x,${instants(count - 1).join(",")}`);
      assert.deepEqual(
        lab.state.instants.map((instant) => instant.text),
        instants(99),
      );
      assert.equal(lab.state.instantRefusal, ['refused "x"', line].filter((text) => text !== "").join("\n"));
    }
  });

  test("a link that gives nothing leaves the bar as it is", () => {
    const { lab, seen } = startedLab();
    lab.adoptFragment("#B=2&t=1");
    const before = structuredClone(lab.state);
    const told = seen.length;
    for (const fragment of ["", "#", "#&&", "#=1"]) {
      assert.equal(lab.adoptFragment(fragment), false, fragment);
    }
    assert.deepEqual(lab.state, before);
    assert.equal(seen.length, told);
  });

  test("the fragment written gives back the bar and its instants", () => {
    const { lab } = startedLab();
    lab.adoptFragment("#B=+0.25&v=-3&t=1,%2B2");
    const again = startedLab().lab;
    again.adoptFragment(lab.fragment());
    assert.deepEqual(again.state.entries, lab.state.entries);
    assert.deepEqual(again.state.instants, lab.state.instants);
  });
});

describe("the controls' rules", () => {
  test("a refused text typed stays as typed, with the refusal, until the value is taken", () => {
    const { lab } = startedLab();
    lab.typeValue("B", "1,5");
    assert.deepEqual(
      [lab.state.entries.B.text, lab.state.drafts.B, lab.state.refusals.B],
      ["0.5", "1,5", 'refused "1,5"'],
    );
    lab.typeValue("B", " 1.5 ");
    assert.deepEqual(
      [lab.state.entries.B, lab.state.drafts.B, lab.state.refusals.B],
      [{ text: " 1.5 ", value: 1.5 }, undefined, ""],
    );
  });

  test("a material is named by the resistivity in force, as typed, or by nothing", () => {
    const { lab } = startedLab();
    assert.equal(lab.materialOf(lab.state.entries.rho.value), "1.7e-8");
    lab.typeValue("rho", "2e-8");
    assert.equal(lab.materialOf(lab.state.entries.rho.value), "");
  });

  test("a typed instant is read; a refused one leaves the instants as they were", () => {
    const { lab } = startedLab();
    assert.equal(lab.typeInstant("2").accepted, true);
    assert.equal(lab.typeInstant("").accepted, false);
    assert.deepEqual(lab.state.instants, [{ text: "2", value: 2 }]);
    assert.deepEqual(
      lab.state.shown?.readings.map((reading) => reading.ddp.value),
      [1],
    );
    lab.clearInstants();
    assert.deepEqual(lab.state.shown?.readings, []);
  });
});

describe("the picture's time", () => {
  test("the time is a share of the curve's span, kept as the bar changes", () => {
    const { lab, seen } = startedLab();
    lab.moveTo(0.25, false);
    assert.deepEqual([lab.state.time, lab.state.moment?.time.value], [2, 2]);
    assert.deepEqual(seen.at(-1), ["moment", "playing", "position", "time"]);
    lab.moveToTime(6);
    assert.deepEqual([lab.state.position, lab.state.time], [0.75, 6]);
    lab.snapValue("B", 1);
    assert.equal(lab.state.time, 6);
    assert.ok(seen.at(-1).includes("shown"));
  });

  test("a bar that does not charge stands still at t = 0 and does not play", () => {
    const { lab } = startedLab();
    lab.moveTo(0.5, true);
    assert.equal(lab.state.playing, true);
    lab.typeValue("B", "0");
    assert.deepEqual([lab.state.time, lab.state.playing, lab.state.moment?.time.value], [0, false, 0]);
    lab.play(true);
    assert.equal(lab.state.playing, false);
  });
});

describe("what no view reads", () => {
  test("on rails, the isolated bar's curve and readings are worked out when first read, once, for their own bar", () => {
    const { lab } = startedLab();
    lab.adoptFragment("#circuito=spinta&t=1,2");
    lab.snapValue("B", 3);
    const [charging, readings] = [worked.charging, worked.readings];
    const shown = lab.state.shown;
    lab.snapValue("B", 4);
    assert.deepEqual([worked.charging, worked.readings], [charging, readings], "nothing read, nothing worked out");
    assert.deepEqual(
      shown?.readings.map((reading) => reading.ddp.value),
      [3, 6],
      "the bar of its own move, not the one after",
    );
    assert.equal(shown?.charging.charging, "alongCurve");
    void shown?.readings;
    void shown?.charging;
    assert.deepEqual([worked.charging, worked.readings], [charging + 1, readings + 2]);
  });
});

describe("the picture's clock", () => {
  // The stand-in's span is 8 s, played in 4 s: a second of play is a quarter of it.
  test("playing, each step moves the time on by its share of the span; at the end it stops", () => {
    const { lab, seen } = startedLab();
    lab.step(1000);
    assert.equal(lab.state.time, 0, "a clock that is not playing stands");
    lab.play(true);
    lab.step(1000);
    assert.deepEqual([lab.state.position, lab.state.time, lab.state.moment?.time.value], [0.25, 2, 2]);
    assert.deepEqual(seen.at(-1), ["moment", "playing", "position", "time"]);
    lab.step(500);
    assert.deepEqual([lab.state.position, lab.state.playing], [0.375, true]);
    lab.step(60000);
    assert.deepEqual([lab.state.position, lab.state.time, lab.state.playing], [1, 8, false]);
    const told = seen.length;
    lab.step(1000);
    assert.equal(seen.length, told, "nothing moves once it has stopped");
  });

  test("a bar that does not charge has no clock to play", () => {
    const { lab } = startedLab();
    lab.typeValue("B", "0");
    lab.play(true);
    lab.step(1000);
    assert.deepEqual([lab.state.time, lab.state.playing], [0, false]);
  });

  test("the play button pauses a playing clock, plays a stopped one where it stands, and one at its end from 0", () => {
    const { lab } = startedLab();
    lab.moveTo(0.5, false);
    lab.playOrPause();
    assert.deepEqual([lab.state.position, lab.state.playing], [0.5, true]);
    lab.playOrPause();
    assert.deepEqual([lab.state.position, lab.state.playing], [0.5, false]);
    lab.moveTo(1, false);
    lab.playOrPause();
    assert.deepEqual([lab.state.position, lab.state.time, lab.state.playing], [0, 0, true]);
    lab.typeValue("B", "0");
    lab.playOrPause();
    assert.equal(lab.state.playing, false, "a bar that does not charge has nothing to play");
  });
});

describe("the address", () => {
  test("the projector's key from the link, alone until the laboratory is shown, then after the bar", () => {
    const { lab, seen } = startedLab("#proiettore=1");
    assert.equal(lab.state.projector, true);
    assert.equal(lab.address(), "#proiettore=1");
    lab.showView("lab");
    assert.equal(lab.address(), `${lab.fragment()}&proiettore=1`);
    lab.showProjector(false);
    assert.deepEqual(seen.at(-1), ["projector"]);
    assert.equal(lab.address(), lab.fragment());
    assert.equal(startedLab().lab.address(), "");
  });

  test("is the page's while it is the one last read or written, and telling so tells no view", () => {
    const { lab, seen } = startedLab("#B=2");
    assert.equal(lab.ownsAddress("#B=2"), true);
    assert.equal(lab.ownsAddress("#B=3"), false);
    const told = seen.length;
    lab.addressIs("#B=3");
    assert.equal(lab.ownsAddress("#B=3"), true);
    assert.equal(lab.ownsAddress("#B=2"), false);
    assert.equal(seen.length, told);
  });
});

describe("a student's link", () => {
  test("gives the state its variant; a bar's link gives none and leaves it", () => {
    const { lab } = startedLab();
    assert.equal(lab.adoptExercise("#B=2"), false);
    assert.equal(lab.state.exercise, null);
    // A student's link whose material is not offered is the student's still, with no variant.
    assert.equal(lab.adoptExercise("#esercizio=4B&variante=2&materiale=piombo"), true, "a material not offered");
    assert.equal(lab.state.exercise, null);
    assert.equal(lab.state.exerciseFault, "materiale");
    assert.equal(lab.adoptExercise("#esercizio=4B&variante=2&materiale=rame"), true);
    assert.deepEqual(lab.state.exercise, {
      settings: { code: "4B", material: 0, reversals: 0, instants: "", asked: [], tolerance: 1 },
      number: 2,
      test: false,
    });
  });

  test("the solution after a Verifica with every field answered, or «Mi arrendo»; an answer changed loses its verdict", () => {
    const { lab } = startedLab();
    lab.adoptExercise("#esercizio=4B&variante=2&materiale=rame");
    const keys = ["resistance", "femmax"];
    lab.checkAnswers(keys);
    lab.seeSolution();
    assert.equal(lab.state.work.seen, "no", "every field empty");
    lab.typeAnswer("resistance", "1");
    lab.checkAnswers(keys);
    lab.seeSolution();
    assert.equal(lab.state.work.seen, "no", "one field empty");
    lab.typeAnswer("femmax", "2");
    lab.checkAnswers(keys);
    assert.deepEqual(
      Object.values(lab.state.work.verdicts).map((judged) => judged.verdict),
      ["ok", "wrong"],
    );
    lab.typeAnswer("femmax", "1");
    assert.deepEqual(Object.keys(lab.state.work.verdicts), ["resistance"]);
    lab.seeSolution();
    assert.equal(lab.state.work.seen, "yes");
    // The address is the exercise's while the laboratory is not shown.
    assert.equal(lab.address(), lab.exerciseFragment());
    lab.showView("lab");
    assert.match(lab.address(), /^#B=/);

    const other = startedLab().lab;
    other.adoptExercise("#esercizio=4B&variante=3&materiale=rame");
    other.giveUp();
    assert.equal(other.state.work.seen, "gave-up");
    other.handIn("Ada", keys, { verdicts: { ok: "corretto" }, questions: [] });
    assert.deepEqual(JSON.parse(other.state.work.result?.line ?? ""), {
      name: "Ada",
      answers: ["", ""],
      seen: 2,
      verdicts: { ok: "corretto" },
    });
    other.clearWork();
    assert.deepEqual(other.state.work, { ...noWork(), name: "Ada" });
  });

  test("a class test: nothing judged, no solution, the line without verdicts, and the work locked once handed in", () => {
    const { lab } = startedLab();
    lab.adoptExercise("#esercizio=4B&variante=2&materiale=rame&compito=1");
    assert.equal(lab.state.exercise?.test, true);
    assert.match(lab.exerciseFragment(), /&compito=1$/);
    lab.typeAnswer("resistance", "1");
    lab.checkAnswers(["resistance"]);
    lab.giveUp();
    lab.seeSolution();
    assert.deepEqual([lab.state.work.verdicts, lab.state.work.seen], [{}, "no"]);
    lab.handIn("Ada", ["resistance"], { verdicts: { ok: "corretto" }, questions: [] });
    assert.deepEqual(JSON.parse(lab.state.work.result?.line ?? "").verdicts, {});
    lab.typeAnswer("resistance", "2");
    lab.clearWork();
    assert.equal(lab.state.work.answers.resistance, "1");
  });
});

describe("typing and comparing", () => {
  test("a text typed is taken as soon as it reads, a half-typed one waits without a refusal until the field is left", () => {
    const { lab } = startedLab();
    lab.typingValue("B", "1");
    assert.deepEqual(lab.state.entries.B, { text: "1", value: 1 });
    lab.typingValue("B", "1e");
    assert.deepEqual(lab.state.entries.B, { text: "1", value: 1 });
    assert.deepEqual([lab.state.refusals.B, lab.state.drafts.B], ["", "1e"]);
    lab.typeValue("B", "1e");
    assert.equal(lab.state.refusals.B, 'refused "1e"');
    // Typing again hides the refusal of the text left before.
    lab.typingValue("B", "1e-");
    assert.equal(lab.state.refusals.B, "");
    lab.typingValue("B", "1e-1");
    assert.deepEqual([lab.state.entries.B.value, lab.state.drafts.B], [Math.fround(0.1), undefined]);
  });

  test("the copper bar comes back whole, refusals and drafts cleared, the instants kept", () => {
    const { lab } = startedLab();
    lab.typeInstant("2");
    lab.typeValue("L", "3");
    lab.typeValue("r", "x");
    lab.copperBar();
    assert.deepEqual(textsOf(lab), copperTexts);
    assert.deepEqual([lab.state.refusals.r, lab.state.drafts.r], ["", undefined]);
    assert.deepEqual(
      lab.state.instants.map((instant) => instant.text),
      ["2"],
    );
  });

  test("curves kept carry their bar's written values, the last five; the axes fixed on the curve in force", () => {
    const { lab, seen } = startedLab();
    for (const length of ["1", "2", "3", "4", "5", "6"]) {
      lab.typeValue("L", length);
      lab.keepCurve();
    }
    assert.equal(lab.state.kept.length, keptAtMost);
    assert.deepEqual(
      lab.state.kept.map((kept) => kept.written.L),
      ["2", "3", "4", "5", "6"],
    );
    lab.fixAxes(true);
    assert.equal(lab.state.frame, lab.state.shown?.charging.curve);
    assert.deepEqual(seen.at(-1), ["frame"]);
    lab.fixAxes(false);
    assert.equal(lab.state.frame, null);
    lab.clearKept();
    assert.deepEqual(lab.state.kept, []);
    // A bar with no curve has none to keep.
    lab.typeValue("B", "0");
    lab.keepCurve();
    assert.deepEqual(lab.state.kept, []);
  });
});
