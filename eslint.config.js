// ESLint for the page's scripts and their tests (npx eslint .).
const js = require("@eslint/js");
const globals = require("globals");

module.exports = [
  { ignores: ["build*/", "node_modules/"] },
  js.configs.recommended,
  {
    files: ["src/web/**/*.js"],
    languageOptions: { globals: { ...globals.browser, createQuendravo: "readonly" } },
  },
  {
    // Read by emscripten's linker, not as a module: its globals are the glue's.
    files: ["src/web/page_library.js"],
    languageOptions: {
      sourceType: "script",
      globals: {
        mergeInto: "readonly",
        LibraryManager: "readonly",
        Asyncify: "readonly",
        Module: "readonly",
        HEAPU8: "readonly",
        UTF8ToString: "readonly",
      },
    },
  },
  {
    files: ["tests/web/**/*.mjs", "src/web/*.mjs"],
    languageOptions: { globals: { ...globals.node, ...globals.browser } },
  },
  {
    files: ["eslint.config.js"],
    languageOptions: { sourceType: "commonjs", globals: globals.node },
  },
];
