// A student's link, without a browser.

import assert from "node:assert/strict";
import { describe, test } from "node:test";

import { readExerciseLink, writeExerciseLink } from "../../../src/web/link_schema.js";

const materials = ["argento", "rame", "oro"];
const settings = {
  code: "4B/fis & co",
  material: 1,
  reversals: 3,
  instants: "1τ,2e-19s",
  asked: ["resistance", "femmax"],
  tolerance: 2,
};

describe("a student's link", () => {
  test("holds the settings and the number, and gives them back whole", () => {
    const link = writeExerciseLink(settings, 7, materials);
    assert.equal(
      link,
      "#esercizio=4B%2Ffis%20%26%20co&variante=7&chiedi=resistance,femmax&istanti=1%CF%84,2e-19s" +
        "&materiale=rame&inverti=B,v&tolleranza=5",
    );
    assert.deepEqual(readExerciseLink(link, materials), { settings, number: 7, test: false });
    const any = { ...settings, material: -1, reversals: 0, instants: "", tolerance: 1 };
    assert.deepEqual(readExerciseLink(writeExerciseLink(any, 1, materials), materials), {
      settings: any,
      number: 1,
      test: false,
    });
    // A class test says so last, and reads back as one.
    const test = writeExerciseLink(settings, 7, materials, true);
    assert.equal(test, `${link}&compito=1`);
    assert.deepEqual(readExerciseLink(test, materials), { settings, number: 7, test: true });
  });

  test("is refused when it is no exercise's or its settings cannot be taken", () => {
    for (const fragment of [
      "#B=0.5&v=10",
      "#esercizio=x&variante=0&materiale=rame",
      "#esercizio=x&variante=2.5&materiale=rame",
      "#esercizio=x&variante=1&materiale=piombo",
      "#esercizio=x&variante=1",
      "#esercizio=x&variante=1&materiale=rame&tolleranza=2",
    ]) {
      assert.equal(readExerciseLink(fragment, materials), null, fragment);
    }
  });
});
