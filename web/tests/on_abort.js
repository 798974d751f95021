// Put before the script of each test program run under Node (--pre-js): a
// failed check aborts, and this names the input the program was on (see
// run_fuzz_replay.cpp) and ends Node at once, without the dump of the
// script's minified line that the uncaught error would bring.
Module.onAbort = what => {
  const on = Module.kitInput ? ` on ${Module.kitInput}` : "";
  process.stderr.write(`failed${on}${what ? ": " + what : ""}\n`);
  process.exit(134);
};
