// make web-bench: speeds in the system's headless Chromium beside native.
//  - the kit's run core (both models, without and with a marked address)
//    and the computed-goto yardstick, both built by the same emcc, on the
//    benchmark loop (about 10^9 instructions, so that the page's fixed
//    costs weigh little), in one page;
//  - the same yardstick built natively (g++ -O2), and the native mrdb --batch
//    on the same loop;
//  - the shipped page: mrdb's Ctrl+F9 to HLT, how soon a key stops a
//    full-speed run, and the clock rate of the real-time run (Alt+F9).
//
//   node web/bench/run.mjs WEB_BUILD_FOLDER NATIVE_MRDB
import { execFileSync } from "node:child_process";
import { mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { launch, serve } from "../tests/browser.mjs";

const [webBuild, nativeMrdb] = process.argv.slice(2).map(p => resolve(p));
const here = dirname(fileURLToPath(import.meta.url));
const work = mkdtempSync(join(tmpdir(), "kit-web-bench-"));
const kOuter = 16, kMiddle = 255, kRuns = 5;
const kLoop = [0x0E, kOuter, 0x06, kMiddle, 0x11, 0x00, 0x00, 0x1B, 0x7A, 0xB3, 0xC2,
               0x07, 0x00, 0x05, 0xC2, 0x04, 0x00, 0x0D, 0xC2, 0x02, 0x00, 0x76];
const kInstructions = 2 + kOuter * (3 + kMiddle * (3 + 65536 * 4));
const mips = (n, s) => n / s / 1e6;
const fmt = x => x.toFixed(0).padStart(6);

function bestOf(n, f) {
  let top = 0;
  for (let i = 0; i < n; ++i) top = Math.max(top, f());
  return top;
}

function native() {
  const yardstick = join(work, "yardstick");
  execFileSync("g++", ["-O2", "-o", yardstick, join(here, "yardstick.cpp")]);
  const ys = bestOf(kRuns, () => {
    const [n, , s] = execFileSync(yardstick, [String(kOuter), String(kMiddle)]).toString().split(" ").map(Number);
    return mips(n, s);
  });
  const bin = join(work, "loop.bin");
  writeFileSync(bin, Buffer.from(kLoop));
  const mrdb = bestOf(kRuns, () => {
    const t0 = process.hrtime.bigint();
    const out = execFileSync(nativeMrdb, ["--batch", "--max", "0", bin]).toString();
    const s = Number(process.hrtime.bigint() - t0) / 1e9;
    const n = Number(out.match(/instructions=(\d+)/)[1]);
    if (n !== kInstructions) throw new Error(`mrdb --batch ran ${n} instructions`);
    return mips(n, s);
  });
  return { ys, mrdb };
}

async function inBenchPage(browser) {
  const server = await serve(join(webBuild, "bench-site"));
  try {
    const page = await browser.newPage();
    await page.goto(server.url + "bench.html");
    return await page.evaluate((o, m, n) => window.runBench(o, m, n), kOuter, kMiddle, kRuns);
  } finally {
    server.stop();
  }
}

const kLoopSource = `        mvi  c,${kOuter}
l3:     mvi  b,${kMiddle}
l2:     lxi  d,0
l1:     dcx  d
        mov  a,d
        ora  e
        jnz  l1
        dcr  b
        jnz  l2
        dcr  c
        jnz  l3
        hlt
`;
const kSpinSource = `l1:     dcx  d
        mov  a,d
        ora  e
        jmp  l1
`;

// In the shipped page: assemble a source, open the debugger on it.
async function debugSource(page, name, source) {
  await page.evaluate((n, s) => { page.store.write(n, new TextEncoder().encode(s)); showFile(n); }, name, source);
  await page.click("#assemble");
  await page.waitForFunction(() => document.getElementById("asm-output").textContent.includes("ошибок не найдено"));
  await page.click("#debug");
  await page.waitForFunction(() => document.querySelector("#screen").textContent.includes("Код программы"));
}

// Sends a key to the screen and gives the milliseconds until the status row
// shows a text with `expect` in it.
function keyUntilStatus(page, keyInit, expect, afterMs) {
  return page.evaluate((init, want, wait) => new Promise(resolve => {
    const screen = document.getElementById("screen");
    const status = () => screen.lastElementChild.textContent;
    setTimeout(() => {
      const t0 = performance.now();
      screen.dispatchEvent(new KeyboardEvent("keydown", init));
      const check = () => (status().includes(want) ? resolve(performance.now() - t0) : requestAnimationFrame(check));
      check();
    }, wait);
  }), keyInit, expect, afterMs);
}

async function inShippedPage(browser) {
  const server = await serve(join(webBuild, "site"));
  try {
    const page = await browser.newPage();
    await page.goto(server.url);
    await page.waitForFunction(() => window.kitReady === true);
    const ctrlF9 = { code: "F9", key: "F9", ctrlKey: true, bubbles: true };
    const esc = { code: "Escape", key: "Escape", bubbles: true };
    // Ctrl+F9 to the HLT of the loop, the best of three debugger sessions
    // (the first may run before the browser's optimising compiler is done).
    let runMips = 0;
    for (let i = 0; i < 3; ++i) {
      await debugSource(page, "loop.asm", kLoopSource);
      const ms = await keyUntilStatus(page, ctrlF9, "HLT", 0);
      runMips = Math.max(runMips, mips(kInstructions, ms / 1000));
      await page.evaluate(() => sendKey("KeyX", "x", 4));
      await page.waitForFunction(() => !page.debugger);
    }
    // A key during a full-speed run of a loop without end.
    await debugSource(page, "spin.asm", kSpinSource);
    const latencies = [];
    for (let i = 0; i < kRuns; ++i) {
      await page.evaluate(init => document.getElementById("screen").dispatchEvent(new KeyboardEvent("keydown", init)),
                          ctrlF9);
      latencies.push(await keyUntilStatus(page, esc, "Останов", 700));
    }
    // The real-time run for two seconds: the cycle counter against the clock.
    const cycles = () => page.evaluate(() => Number(document.querySelector("#screen").textContent.match(/Такты : (\d+)/)[1]));
    const before = await cycles();
    const t0 = Date.now();
    await page.evaluate(() => sendKey("F9", "F9", 4));
    await new Promise(r => setTimeout(r, 2000));
    await keyUntilStatus(page, esc, "Останов", 0);
    const realMhz = (await cycles() - before) / ((Date.now() - t0) / 1000) / 1e6;
    return { runMips, latencies, realMhz };
  } finally {
    server.stop();
  }
}

const nat = native();
const chromium = await launch(process.env.KIT_CHROMIUM_FLAGS ? process.env.KIT_CHROMIUM_FLAGS.split(" ") : []);
try {
  const bench = await inBenchPage(chromium.browser);
  const shipped = await inShippedPage(chromium.browser);
  const ys = bench.yardstick.mips;
  console.log(`benchmark loop: ${kInstructions} instructions; best of ${kRuns}; M instructions/s`);
  console.log(`${fmt(ys)}  yardstick (computed goto), emcc, Chromium`);
  console.log(`${fmt(bench.kit.mips)}  run core, kit's model, emcc, Chromium     ${(bench.kit.mips / ys).toFixed(2)} x yardstick`);
  console.log(`${fmt(bench.exact.mips)}  run core, exact model, emcc, Chromium   ${(bench.exact.mips / ys).toFixed(2)} x yardstick`);
  console.log(`${fmt(bench.kitMarked.mips)}  the same, kit's model, 0005h marked (as in mrdb)   ${(bench.kitMarked.mips / ys).toFixed(2)} x yardstick`);
  console.log(`${fmt(bench.exactMarked.mips)}  the same, exact model, 0005h marked (as in mrdb)   ${(bench.exactMarked.mips / ys).toFixed(2)} x yardstick`);
  console.log(`${fmt(shipped.runMips)}  mrdb in the page, Ctrl+F9 to HLT, best of 3 (screen included)   ${(shipped.runMips / ys).toFixed(2)} x yardstick`);
  console.log(`${fmt(nat.ys)}  yardstick, g++ -O2, native                 wasm/native ${(ys / nat.ys).toFixed(2)}`);
  console.log(`${fmt(nat.mrdb)}  mrdb --batch, native (process included)    run core in Chromium / native mrdb ${(bench.kit.mips / nat.mrdb).toFixed(2)}`);
  const sorted = [...shipped.latencies].sort((a, b) => a - b);
  console.log(`key to stop during Ctrl+F9: median ${sorted[sorted.length >> 1].toFixed(0)} ms, worst ${sorted[sorted.length - 1].toFixed(0)} ms (of ${sorted.length})`);
  console.log(`real-time run (Alt+F9): ${shipped.realMhz.toFixed(3)} MHz`);
} finally {
  await chromium.close();
  rmSync(work, { recursive: true, force: true });
}
