// Every key of the two links against what README.md says of it: the value
// that stands when a link leaves the key out, which keys a link cannot do
// without, and the limits the README names. The README is what teachers
// read; a default changed in the code alone, or in the README alone, fails here.

import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { describe, test } from "node:test";

import {
  barLink,
  exerciseLink,
  exerciseLinkRead,
  namesExercise,
  projectorIn,
  readBarLink,
  readExerciseLink,
  writeExerciseLink,
} from "../../../src/web/link_schema.js";

// The README's lines joined, so that a sentence wrapped anywhere reads whole.
const readme = readFileSync(new URL("../../../README.md", import.meta.url), "utf8")
  .split("\n")
  .map((line) => line.trim())
  .join(" ");

// The bar on rails' own values, which the README states apart from the copper bar's.
const railsKeys = ["Rext", "F0"];

/** The README's words matching `pattern`, which it must hold. */
function said(pattern) {
  const found = readme.match(pattern);
  assert.ok(found, `README.md no longer says ${pattern}`);
  return found;
}

/** The `key=value` pairs in a stretch of the README. */
function pairsIn(text) {
  return Object.fromEntries([...text.matchAll(/`([^`=]+)=([^`]*)`/g)].map((match) => [match[1], match[2]]));
}

describe("the bar's link as the README states it", () => {
  test("every value left out is the worked copper bar's; the instants read, the projector off", () => {
    const [, stated] = said(/A value left out or empty is the worked copper bar's \(([^)]*)\)/);
    const values = Object.entries(barLink).filter(([name, key]) => key.type === "number" && !railsKeys.includes(name));
    assert.deepEqual(pairsIn(stated), Object.fromEntries(values.map(([name, key]) => [name, key.fallback])));
    assert.equal(Number(said(/its first (\d+) instants are read/)[1]), barLink.t.limits.most);
    assert.equal(barLink.t.fallback, "");
    said(/`proiettore=1` keeps the projector's scheme, which is off without it/);
    assert.equal(barLink.proiettore.limits.on, "1");
    assert.notEqual(barLink.proiettore.fallback, barLink.proiettore.limits.on);
    assert.equal(projectorIn("#B=0.5"), false);
    assert.equal(projectorIn("#B=0.5&proiettore=1"), true);
    assert.equal(readBarLink("#proiettore=1").given, false);
  });

  test("the bar on rails: its three regimes by name, its resistor and pull left out", () => {
    const regimes = [...readme.matchAll(/`circuito=([a-z]+)`/g)].map((match) => match[1]);
    assert.deepEqual(regimes, barLink.circuito.limits.of);
    assert.equal(barLink.circuito.fallback, "");
    const [, stated] = said(/its resistor and pull left out are \(([^)]*)\)/);
    assert.deepEqual(pairsIn(stated), Object.fromEntries(railsKeys.map((name) => [name, barLink[name].fallback])));
  });

  test("the README's example link holds no key the link does not declare", () => {
    const [, example] = said(/`quendravo\.html#([^`]*)`/);
    const keys = example.split("&").map((pair) => pair.split("=")[0]);
    assert.deepEqual(
      keys.filter((key) => !(key in barLink)),
      [],
    );
  });
});

describe("a student's link as the README states it", () => {
  const materials = ["argento", "rame"];
  const [sentence] = said(/A student's link needs .*? is (\S+) when left out\./);

  test("the class code, the variant from 1 and the material are needed; the material may be any", () => {
    const needed = [...sentence.split(";")[0].matchAll(/`(\w+)`/g)].map((match) => match[1]);
    assert.deepEqual(
      needed.filter((key) => key in exerciseLink),
      Object.keys(exerciseLink).filter((key) => exerciseLink[key].fallback === null),
    );
    const [, least, most] = said(/`variante` \(a whole number from (\d+) to (\d+), in decimal digits\)/);
    assert.deepEqual(
      [Number(least), Number(most)],
      [exerciseLink.variante.limits.least, exerciseLink.variante.limits.most],
    );
    assert.equal(said(/`materiale` \(a name in the list, or `(\w+)` for any\)/)[1], exerciseLink.materiale.limits.any);
    for (const left of ["esercizio", "variante", "materiale"]) {
      const full = new Map([
        ["esercizio", "4B"],
        ["variante", "2"],
        ["materiale", "rame"],
      ]);
      full.delete(left);
      const link = `#${[...full].map(([key, text]) => `${key}=${text}`).join("&")}`;
      assert.equal(readExerciseLink(link, materials), null, link);
    }
  });

  test("what asks and reverses nothing when left out, and the tolerance's offer and default", () => {
    const [, reversible] = said(/`chiedi`, `istanti` and `inverti` \(([^)]*)\) ask and reverse nothing/);
    for (const key of ["chiedi", "istanti", "inverti"]) {
      assert.equal(exerciseLink[key].fallback, "", key);
    }
    assert.deepEqual(
      [...reversible.matchAll(/`(\w+)`/g)].map((match) => match[1]),
      exerciseLink.inverti.limits.of,
    );
    const [, offered, fallback] = said(/`tolleranza` \(([^)]*) per cent\) is (\S+) when left out/);
    assert.deepEqual(offered.split(/, | or /), exerciseLink.tolleranza.limits.of);
    assert.equal(exerciseLink.tolleranza.fallback, fallback);
    // Read so: a link that leaves these out takes those values.
    const read = readExerciseLink("#esercizio=4B&variante=2&materiale=tutti", materials);
    assert.deepEqual(read?.settings, {
      code: "4B",
      material: -1,
      reversals: 0,
      instants: "",
      asked: [],
      tolerance: exerciseLink.tolleranza.limits.of.indexOf(fallback),
    });
    // The bar on rails' regime, only where a link names it.
    const [, regimes, regimeLeft] = said(/`circuito` \(([^)]*)\) says how the bar moves, and is `(\w+)` when left out/);
    assert.deepEqual(
      [...regimes.matchAll(/`(\w+)`/g)].map((match) => match[1]),
      exerciseLink.circuito.limits.of,
    );
    assert.equal(exerciseLink.circuito.fallback, regimeLeft);
    const onRails = readExerciseLink(
      "#esercizio=4B&variante=2&materiale=tutti&chiedi=current&circuito=tirata",
      materials,
    );
    assert.equal(onRails?.settings.regime, 2);
    assert.equal(
      writeExerciseLink(onRails.settings, 2, materials),
      "#esercizio=4B&variante=2&chiedi=current&materiale=tutti&tolleranza=1&circuito=tirata",
    );
    // And written so: what the teacher leaves as the defaults stands out of the link but the tolerance.
    assert.equal(
      writeExerciseLink(read.settings, 2, materials),
      `#esercizio=4B&variante=2&materiale=tutti&tolleranza=${fallback}`,
    );
  });
});

describe("a student's broken link", () => {
  const materials = ["argento", "rame"];
  test("each value not taken is named, the variant read in decimal digits alone", () => {
    const cases = [
      ["esercizio=4B&variante=3&materiale=rame", ""],
      ["esercizio=4B&variante=40&materiale=tutti", ""],
      ["variante=3&materiale=rame", "esercizio"],
      ["esercizio=4B&variante=3", "materiale"],
      ["esercizio=4B&variante=3&materiale=ramee", "materiale"],
      ["esercizio=4B&variante=3&materiale=rame&tolleranza=2", "tolleranza"],
      ...["0", "41", "0x5", "0b11", "4294967297", "1e1", "+3", " 3", "3.0", "", "٣"].map((number) => [
        `esercizio=4B&variante=${encodeURIComponent(number)}&materiale=rame`,
        "variante",
      ]),
    ];
    for (const [link, fault] of cases) {
      const read = exerciseLinkRead(`#${link}`, materials);
      assert.equal(read.fault, fault, link);
      assert.equal(read.exercise === null, fault !== "", link);
      assert.equal(namesExercise(`#${link}`), link.includes("esercizio="), link);
    }
    assert.equal(exerciseLinkRead("#esercizio=4B&variante=07&materiale=rame", materials).exercise?.number, 7);
  });
});
