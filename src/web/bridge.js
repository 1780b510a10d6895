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
/** @typedef {{ instant: Quantity, ddp: Quantity, clamped: boolean }} Reading */
/** @typedef {{ report: Record<string, Quantity>, charging: Charging }} Evaluation */
/**
 * @typedef {object} Moment
 * @property {Quantity} time @property {Quantity} ddp @property {Quantity} percent
 * @property {Quantity} distance @property {Quantity} atoms @property {boolean} clamped
 */
/** @typedef {{ B: number, v: number, L: number, rho: number, r: number }} Bar */
/** A conductor: its name, its resistivity as typed, and that value. */
/** @typedef {{ name: string, text: string, value: number }} Material */
/** @typedef {{ inputs: Record<string, Quantity>, charging: Charging }} DialogueBar */

/**
 * A record's JSON; a number JSON cannot hold comes as the string Number() reads.
 * @param {string} json
 * @returns {any}
 */
export function parseRecord(json) {
  return JSON.parse(json, (key, value) => (key === "value" && typeof value === "string" ? Number(value) : value));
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
  return {
    read(text) {
      const bytes = encoder.encode(text);
      const at = module._malloc(bytes.length + 1);
      module.HEAPU8.set(bytes, at);
      const read = taken(module, module._quendravo_lab_read(at, bytes.length));
      module._free(at);
      return read;
    },
    snap: (value) => taken(module, module._quendravo_lab_snap(value)),
    materials: () => taken(module, module._quendravo_lab_materials()),
    evaluate: (bar) => taken(module, module._quendravo_lab_evaluate(...values(bar))),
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
 * @property {(value: number) => Read} snap the value nearest whose written form reads back as itself
 * @property {() => Material[]} materials the conductors offered for ρ
 * @property {(bar: Bar) => Evaluation} evaluate the report and the curve
 * @property {(bar: Bar, instant: number) => Reading} readingAt
 * @property {(bar: Bar, time: number) => Moment} momentAt the bar in motion at one time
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
      bar: (record) => handlers.bar(parseRecord(record)),
      reading: (record) => handlers.reading(parseRecord(record)),
    },
  });
}
