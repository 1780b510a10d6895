// The page's module as its emscripten glue (quendravo-web.js) declares it:
// a global factory, one instance for each run and one for the laboratory.

/** What the page's program calls back, through page_library.js. */
interface QuendravoPageHandlers {
  typedBytes(capacity: number): Promise<Uint8Array>;
  written(stream: string, bytes: Uint8Array): void;
  keyPressed(hint: string): Promise<void>;
  bar(record: string): void;
  reading(record: string): void;
  ended(status: number): void;
}

interface QuendravoModule {
  HEAPU8: Uint8Array;
  _malloc(size: number): number;
  _free(pointer: number): void;
  // Each returns a JSON record the caller frees.
  _quendravo_lab_read(text: number, count: number): number;
  _quendravo_lab_snap(value: number): number;
  _quendravo_lab_materials(): number;
  _quendravo_exercises_askable(): number;
  // The settings, then the count, the number, or the number, the question's key and the answer;
  // each text as its address and its count of bytes.
  _quendravo_exercises_class(...args: number[]): number;
  _quendravo_exercises_variant(...args: number[]): number;
  _quendravo_exercises_judge(...args: number[]): number;
  // The bar on rails: the five values, R_ext, F0 and the regime's index (pushed, let go, pulled),
  // then the time.
  _quendravo_lab_rails_evaluate(...args: number[]): number;
  _quendravo_lab_rails_moment(...args: number[]): number;
  _quendravo_exercises_result(...args: number[]): number;
  _quendravo_exercises_results(text: number, length: number): number;
  _quendravo_exercises_csv(text: number, length: number): number;
  _quendravo_exercises_short_codes(...args: number[]): number;
  _quendravo_exercises_short_code_exercise(typed: number, count: number): number;
  _quendravo_lab_evaluate(
    magneticField: number,
    speed: number,
    length: number,
    resistivity: number,
    radius: number,
  ): number;
  _quendravo_lab_charging(
    magneticField: number,
    speed: number,
    length: number,
    resistivity: number,
    radius: number,
  ): number;
  _quendravo_lab_reading(
    magneticField: number,
    speed: number,
    length: number,
    resistivity: number,
    radius: number,
    instant: number,
  ): number;
  _quendravo_lab_slide(position: number, lowDecade: number): number;
  _quendravo_lab_csv(
    magneticField: number,
    speed: number,
    length: number,
    resistivity: number,
    radius: number,
    instants: number,
    count: number,
    words: number,
    wordsLength: number,
  ): number;
  // These return a number, not a record.
  _quendravo_lab_slider_stops(): number;
  _quendravo_lab_slider_position(value: number, lowDecade: number, highDecade: number): number;
  _quendravo_lab_moment(
    magneticField: number,
    speed: number,
    length: number,
    resistivity: number,
    radius: number,
    time: number,
  ): number;
}

interface QuendravoOptions {
  noInitialRun?: boolean;
  page?: QuendravoPageHandlers;
}

declare function createQuendravo(options: QuendravoOptions): Promise<QuendravoModule>;
