// The class report's module (equidistant_report.js and .wasm, from
// app/page_report/) as the page and its workers start and call it: compiled
// once by the page, instantiated by each with hooks of its own, which the
// module's C++ calls back on.
'use strict';

// Resolves to a fresh instance of `compiled` (a WebAssembly.Module).
function startReportModule(compiled, hooks) {
  return EquidistantReport({
    ...hooks,
    printErr: (text) => console.error(text),
    instantiateWasm(imports, receiveInstance) {
      WebAssembly.instantiate(compiled, imports).then((instance) => receiveInstance(instance));
      return {};  // the exports come through receiveInstance
    },
  });
}

// Calls the module's export `name` with `args`: numbers as they are, bytes
// (a Uint8Array) as their place in the module's memory and their size, a
// string as the place of its UTF-8 ended by a zero. What was copied in is
// freed after the call.
function callReportModule(module, name, ...args) {
  const copied = [];
  const passed = [];
  for (const arg of args) {
    if (typeof arg === 'number') {
      passed.push(arg);
      continue;
    }
    const bytes = typeof arg === 'string' ? new TextEncoder().encode(`${arg}\0`) : arg;
    const at = module._malloc(Math.max(bytes.length, 1));
    module.HEAPU8.set(bytes, at);
    copied.push(at);
    passed.push(at);
    if (typeof arg !== 'string') passed.push(bytes.length);
  }
  try {
    return module[name](...passed);
  } finally {
    for (const at of copied) module._free(at);
  }
}
