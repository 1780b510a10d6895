// The one way to the program (the module createQuendravo makes): every call
// into it, and every record it hands back, read into named JavaScript
// records. The laboratory has an instance of its own, which runs no
// dialogue; each dialogue run has another.

const encoder = new TextEncoder();
const decoder = new TextDecoder();

/** @typedef {{ value: number, text: string }} Quantity */
/** The console's reading of a text: the value and its written form, or the console's refusal. */
/** @typedef {{ accepted: boolean, blank: boolean, value: number, text: string }} Read */
/** An axis's ticks, the power of ten its labels are multiples of ("" for none), and the labels. */
/** @typedef {{ ticks: number[], power: string, labels: string[] }} Axis */
/** A marked instant of the curve: the ddp then, its per cent of femmax, and that per cent to a whole number. */
/** @typedef {{ instant: Quantity, ddp: Quantity, percent: Quantity, wholePercent: Quantity }} Mark */
/**
 * @typedef {object} Curve
 * @property {number[]} times
 * @property {number[]} volts
 * @property {number} femmax
 * @property {number} timeToDdpMax
 * @property {number} timeConstant
 * @property {{ time: Axis, volts: Axis }} axes
 * @property {{ tau: Mark, ddpmax: Mark }} marks
 */
/** How the bar charges, by the model's name for it, and its curve where it has one. */
/** @typedef {{ charging: string, curve: Curve | null }} Charging */
/**
 * The ddp at an instant, and whether the instant comes before the start; the laboratory's readings
 * also give its per cent of femmax.
 * @typedef {{ instant: Quantity, ddp: Quantity, clamped: boolean, beforeStart?: boolean, percent?: Quantity }} Reading
 */
/**
 * The inputs outside physical sense (by their keys, each with why) and which of B, v, L is zero ("" for none).
 * @typedef {{ warnings: Record<string, string>, zeroFactor: string }} Sense
 */
/** The report of a bar and what its values mean. */
/** @typedef {{ report: Record<string, Quantity>, sense: Sense }} BarReport */
/** @typedef {BarReport & { charging: Charging }} Evaluation */
/**
 * @typedef {object} Moment
 * @property {Quantity} time @property {Quantity} ddp @property {Quantity} percent
 * @property {Quantity} distance @property {Quantity} atoms @property {boolean} clamped
 */
/** @typedef {{ B: number, v: number, L: number, rho: number, r: number }} Bar */
/** The bar on rails: the bar, the resistor, the pull and the regime's index (pushed, let go, pulled). */
/** @typedef {Bar & { Rext: number, F0: number, regime: number }} Rails */
/**
 * A curve of the bar on rails, v(t) or I(t): its points, the value it is drawn to (the start's
 * when let go, the steady one otherwise), its axes and the mechanical time, with the value then
 * and how far along its way it is.
 * @typedef {object} RailsCurve
 * @property {number[]} times @property {number[]} values @property {number} scale
 * @property {{ time: Axis, values: Axis }} axes
 * @property {{ instant: Quantity, value: Quantity, percent: Quantity }} tau
 */
/**
 * @typedef {object} RailsEvaluation
 * @property {Record<string, Quantity>} report
 * @property {"anticlockwise" | "clockwise" | "none"} sense which way the current goes round the circuit
 * @property {string} densityMaterial the material whose density the bar has
 * @property {boolean} densityExact whether the bar's resistivity is that material's
 * @property {{ speed: RailsCurve | null, current: RailsCurve | null }} curves
 */
/**
 * @typedef {object} RailsMoment
 * @property {Quantity} time @property {Quantity} speed @property {Quantity} current
 * @property {Quantity} brakingForce @property {Quantity} distance
 * @property {{ kinetic: Quantity, heatResistor: Quantity, heatBar: Quantity, work: Quantity }} energies
 * @property {"anticlockwise" | "clockwise" | "none"} sense
 */
/** A conductor: its name, its resistivity as typed, and that value. */
/** @typedef {{ name: string, text: string, value: number }} Material */
/** @typedef {{ inputs: Record<string, Quantity>, charging: Charging }} DialogueBar */
/**
 * What decides a class's bars: the class code, the material's index in the list (-1 for any), which
 * signs may be reversed (1 the field's, 2 the motion's), the instants as the teacher writes them, the
 * asked quantities' keys, the tolerance's index (0.1 %, 1 %, 5 %) and, for the bar on rails' quantities,
 * the regime's index (pushed, let go, pulled; the push's when left out).
 * @typedef {{ code: string, material: number, reversals: number, instants: string, asked: string[], tolerance: number, regime?: number }} ClassSettings
 */
/** @typedef {{ key: string, value: number, text: string, stated: string, unit: string }} StatedInput */
/** @typedef {{ ofTau: boolean, amount: string, instant: Quantity, ddp: Quantity, clamped: boolean }} AskedInstant */
/** @typedef {{ verdict: string, value: Quantity, tolerance: Quantity }} Mistake */
/**
 * A question: its right answer and tolerance, the named mistakes' answers, none of whose intervals
 * meets the right one, and for the distance whether it is asked as a displacement with its sign.
 * @typedef {{ key: string, quantity: string, answer: Quantity, tolerance: Quantity, unit: string, mistakes: Mistake[], displacement: boolean }} Answer
 */
/**
 * @typedef {object} VariantRecord
 * @property {number} number @property {string} material @property {StatedInput[]} inputs
 * @property {AskedInstant[]} instants @property {Answer[]} answers
 * @property {Record<string, Quantity>} worked the numbers of the worked solution, by the report's keys
 * @property {Record<string, Quantity> | null} railsWorked the bar on rails' report, for a class asked its quantities
 * @property {"" | "pushed" | "letGo" | "pulled"} regime how the bar on rails moves, "" for a class asked none of it
 */
/**
 * A class: why nothing was drawn ("" when it was, "instants" with the item not read, "emptyInstant",
 * "asked" when nothing is asked, or "draw"), how many instants past the most read were left out, the
 * instants as a link writes them, and the variants.
 * @typedef {{ refused: string, refusedItem: string, instantsLeft: number, instants: string, variants: VariantRecord[] }} ClassRecord
 */
/** @typedef {{ verdict: string, refusal: string }} Judged */
/** A student's result line, and its score as the program judged its answers. */
/** @typedef {{ line: string, right: number, total: number }} ResultRecord */
/**
 * One student's line judged again: its answer to each question as typed, with the program's verdict
 * (`blank` for none given); `flag` "check" for a line whose check code does not match; `seen` "no",
 * "yes" or "gave-up".
 * @typedef {object} ResultRow
 * @property {string} name @property {string} code @property {number} variant
 * @property {"ok" | "check"} flag @property {"no" | "yes" | "gave-up"} seen
 * @property {number} right @property {number} total
 * @property {Array<{ key: string, typed: string, verdict: string, blank: boolean }>} answers
 */
/**
 * A class's lines: one row each, how many students made each named mistake, and how many lines
 * could not be read.
 * @typedef {{ rows: ResultRow[], counts: Array<{ verdict: string, students: number }>, unread: number }} ClassResults
 */

/** The line's words: each verdict's, by its key, and each question's name, in order. */
/** @typedef {{ verdicts: Record<string, string>, questions: string[] }} LineWords */

// The verdicts in the order the program takes their words.
const verdictOrder = [
  "ok",
  "power-of-ten",
  "sign",
  "diameter",
  "units-of-radius",
  "no-pi",
  "tau-for-ddpmax",
  "femmax-at-ddpmax",
  "wrong",
  "unreadable",
];
/**
 * A class's short codes, variant 1's first; none, and which settings a code cannot hold ("code",
 * "instants"), for settings outside a short code.
 * @typedef {{ codes: string[], outside: string[] }} ShortCodes
 */
/** What a short code holds: the class's settings and the variant; null for a text that is no code. */
/** @typedef {{ settings: ClassSettings, number: number } | null} CodedExercise */

/**
 * A record's JSON; a number JSON cannot hold comes as the string Number() reads.
 * @param {string} json
 * @returns {any}
 */
function parseRecord(json) {
  // Most records hold no such number, and a reviver costs a call for every
  // member: a curve's record has hundreds.
  if (!json.includes('"NaN"') && !json.includes('Infinity"')) {
    return JSON.parse(json);
  }
  return JSON.parse(json, (key, value) => (key === "value" && typeof value === "string" ? Number(value) : value));
}

/**
 * A curve's points come as the unsigned integers of their floats' bits, which the program writes
 * exactly and quickly: read here as the numbers they are.
 * @param {any} charging
 * @returns {Charging}
 */
function chargingWithPoints(charging) {
  const curve = charging.curve;
  if (curve === null) {
    return charging;
  }
  const { timeBits, voltBits, ...rest } = curve;
  return { ...charging, curve: { ...rest, times: floatsOf(timeBits), volts: floatsOf(voltBits) } };
}

/**
 * @template {{ charging: any }} T
 * @param {T} record
 * @returns {T}
 */
function withCurvePoints(record) {
  record.charging = chargingWithPoints(record.charging);
  return record;
}

/** @param {number[]} bits */
function floatsOf(bits) {
  const floats = new Float32Array(new Uint32Array(bits).buffer);
  // A plain loop: Array.from takes four times as long over a typed array.
  /** @type {number[]} */
  const numbers = new Array(floats.length);
  for (let i = 0; i < floats.length; ++i) {
    numbers[i] = floats[i];
  }
  return numbers;
}

/**
 * @param {QuendravoModule} module
 * @param {number} pointer a record the module handed over, freed here
 */
function taken(module, pointer) {
  const end = module.HEAPU8.indexOf(0, pointer);
  const json = decoder.decode(module.HEAPU8.subarray(pointer, end));
  module._free(pointer);
  return parseRecord(json);
}

/**
 * The laboratory's instance.
 * @returns {Promise<LabProgram>}
 */
export async function startLabProgram() {
  const module = await createQuendravo({ noInitialRun: true });
  /** @param {Bar} bar @returns {[number, number, number, number, number]} */
  const values = (bar) => [bar.B, bar.v, bar.L, bar.rho, bar.r];
  /** @param {Rails} rails @returns {[number, number, number, number, number, number, number, number]} */
  const railsValues = (rails) => [...values(rails), rails.Rext, rails.F0, rails.regime];
  /** @param {RailsCurve & { timeBits?: number[], valueBits?: number[] } | null} curve */
  const railsCurve = (curve) => {
    if (curve === null) {
      return null;
    }
    const { timeBits = [], valueBits = [], ...rest } = curve;
    return { ...rest, times: floatsOf(timeBits), values: floatsOf(valueBits) };
  };
  /** @param {string} text @param {(at: number, length: number) => number} call */
  const withText = (text, call) => {
    const bytes = encoder.encode(text);
    const at = module._malloc(bytes.length + 1);
    module.HEAPU8.set(bytes, at);
    const record = taken(module, call(at, bytes.length));
    module._free(at);
    return record;
  };
  /**
   * Calls an exercises' entry point with the settings first, each text as its bytes and their count.
   * @param {(...args: number[]) => number} entry @param {ClassSettings} settings @param {...(number | string)} rest
   */
  const withSettings = (entry, settings, ...rest) => {
    const { code, material, reversals, instants, asked, tolerance, regime = -1 } = settings;
    /** @type {number[]} */
    const held = [];
    const args = [code, material, reversals, instants, asked.join(","), tolerance, regime, ...rest].flatMap((arg) => {
      if (typeof arg === "number") {
        return [arg];
      }
      const bytes = encoder.encode(arg);
      const at = module._malloc(bytes.length + 1);
      module.HEAPU8.set(bytes, at);
      held.push(at);
      return [at, bytes.length];
    });
    const record = taken(module, entry(...args));
    held.forEach((at) => module._free(at));
    return record;
  };
  return {
    makeClass: (settings, count) => withSettings(module._quendravo_exercises_class, settings, count),
    variantOf: (settings, number) => withSettings(module._quendravo_exercises_variant, settings, number),
    judge(settings, number, answers) {
      // Every answer at once, so that the class is drawn once for them all.
      const bytes = answers.map((answer) => encoder.encode(answer));
      const total = bytes.reduce((sum, each) => sum + each.length, 0);
      const textAt = module._malloc(total + 1);
      const lengthsAt = module._malloc(4 * bytes.length + 4);
      let at = textAt;
      for (const each of bytes) {
        module.HEAPU8.set(each, at);
        at += each.length;
      }
      new Int32Array(module.HEAPU8.buffer, lengthsAt, bytes.length).set(bytes.map((each) => each.length));
      const judged = withSettings(module._quendravo_exercises_judge, settings, number, textAt, lengthsAt, bytes.length);
      module._free(textAt);
      module._free(lengthsAt);
      return judged;
    },
    resultLine(settings, number, name, answers, seen, words) {
      const said = [...verdictOrder.map((verdict) => words.verdicts[verdict] ?? ""), ...words.questions];
      return withSettings(
        module._quendravo_exercises_result,
        settings,
        number,
        name,
        answers.join("\n"),
        seen,
        said.join("\n"),
      );
    },
    classResults: (pasted) => withText(pasted, (at, length) => module._quendravo_exercises_results(at, length)),
    spreadsheet: (rows) =>
      withText(rows.map((cells) => cells.join("\t")).join("\n"), (at, length) =>
        module._quendravo_exercises_csv(at, length),
      ).text,
    shortCodes: (settings, count) => withSettings(module._quendravo_exercises_short_codes, settings, count),
    exerciseOfShortCode(typed) {
      const { found, variant, ...settings } = withText(typed, (at, length) =>
        module._quendravo_exercises_short_code_exercise(at, length),
      );
      return found ? { settings, number: variant } : null;
    },
    read: (text) => withText(text, (at, length) => module._quendravo_lab_read(at, length)),
    sliderStops: () => module._quendravo_lab_slider_stops(),
    slide: (position, lowDecade) => taken(module, module._quendravo_lab_slide(position, lowDecade)),
    sliderPosition: (value, lowDecade, highDecade) =>
      module._quendravo_lab_slider_position(value, lowDecade, highDecade),
    dataTable(bar, instants, words) {
      const at = module._malloc(4 * instants.length + 4);
      new Float32Array(module.HEAPU8.buffer, at, instants.length).set(instants);
      const { text } = withText(words.join("\n"), (wordsAt, length) =>
        module._quendravo_lab_csv(...values(bar), at, instants.length, wordsAt, length),
      );
      module._free(at);
      return text;
    },
    railsEvaluate(rails) {
      const record = taken(module, module._quendravo_lab_rails_evaluate(...railsValues(rails)));
      const { speed, current } = record.curves;
      return { ...record, curves: { speed: railsCurve(speed), current: railsCurve(current) } };
    },
    railsMomentAt(rails, time) {
      const { quantities, energies, sense } = taken(
        module,
        module._quendravo_lab_rails_moment(...railsValues(rails), time),
      );
      return { ...quantities, energies, sense };
    },
    snap: (value) => taken(module, module._quendravo_lab_snap(value)),
    materials: () => taken(module, module._quendravo_lab_materials()),
    askable: () => taken(module, module._quendravo_exercises_askable()),
    evaluate: (bar) => taken(module, module._quendravo_lab_evaluate(...values(bar))),
    charging: (bar) => chargingWithPoints(taken(module, module._quendravo_lab_charging(...values(bar)))),
    readingAt: (bar, instant) => taken(module, module._quendravo_lab_reading(...values(bar), instant)),
    momentAt(bar, time) {
      const { quantities, clamped } = taken(module, module._quendravo_lab_moment(...values(bar), time));
      return { ...quantities, clamped };
    },
  };
}

/**
 * @typedef {object} LabProgram
 * @property {(text: string) => Read} read the console's reading of a text
 * @property {() => number} sliderStops how many stops a slider has in each decade
 * @property {(position: number, lowDecade: number) => Read} slide the value at a slider's position
 * @property {(value: number, lowDecade: number, highDecade: number) => number} sliderPosition
 *   the slider's position nearest to a value
 * @property {(bar: Bar, instants: number[], words: string[]) => string} dataTable
 *   the bar's inputs, readings and curve as a spreadsheet opens them
 * @property {(rails: Rails) => RailsEvaluation} railsEvaluate the bar on rails' report and curves
 * @property {(rails: Rails, time: number) => RailsMoment} railsMomentAt the bar on rails at one time
 * @property {(value: number) => Read} snap the value nearest whose written form reads back as itself
 * @property {() => Material[]} materials the conductors offered for ρ
 * @property {() => string[]} askable the keys of the quantities an exercise may ask, in the report's order
 * @property {(bar: Bar) => BarReport} evaluate the report and what its values mean
 * @property {(bar: Bar) => Charging} charging how the bar charges, and its curve
 * @property {(bar: Bar, instant: number) => Reading} readingAt
 * @property {(bar: Bar, time: number) => Moment} momentAt the bar in motion at one time
 * @property {(settings: ClassSettings, count: number) => ClassRecord} makeClass variants 1 to count
 * @property {(settings: ClassSettings, number: number) => ClassRecord} variantOf one variant alone
 * @property {(settings: ClassSettings, number: number, answers: string[]) => Judged[]} judge
 *   the answers to every question of a variant, in the order asked
 * @property {(settings: ClassSettings, number: number, name: string, answers: string[], seen: number, words: LineWords) => ResultRecord} resultLine
 *   the line of a student's answers (in the questions' order), whether the solution was seen (0 no, 1 after
 *   a whole check, 2 after giving up), in the page's words
 * @property {(pasted: string) => ClassResults} classResults every result line in a pasted text, judged again
 * @property {(rows: string[][]) => string} spreadsheet a table of texts as a spreadsheet set to Italian opens it
 * @property {(settings: ClassSettings, count: number) => ShortCodes} shortCodes the codes of variants 1 to count
 * @property {(typed: string) => CodedExercise} exerciseOfShortCode the settings and variant of a typed code
 */

/**
 * @typedef {object} RunHandlers
 * @property {(capacity: number) => Promise<Uint8Array>} typedBytes
 * @property {(stream: string, bytes: Uint8Array) => void} written
 * @property {(hint: string) => Promise<void>} keyPressed
 * @property {(bar: DialogueBar) => void} bar
 * @property {(reading: Reading) => void} reading
 * @property {(status: number) => void} ended
 */

/**
 * One run of the dialogue, which ends when the program does.
 * @param {RunHandlers} handlers
 */
export function startRun(handlers) {
  return createQuendravo({
    page: {
      ...handlers,
      bar: (record) => handlers.bar(withCurvePoints(parseRecord(record))),
      reading: (record) => handlers.reading(parseRecord(record)),
    },
  });
}
