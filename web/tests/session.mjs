// A student's first session in the page, in headless Chromium: a program
// with one error is written and assembled, the error's link puts the cursor
// on its line, the fixed program is assembled and debugged (F7, F8, a
// breakpoint, Ctrl+F9, registers read off the screen grid), the listing is
// downloaded and compared with the native mras's, and the files are still
// there after the page is opened again.
//
//   node web/tests/session.mjs SITE_FOLDER NATIVE_MRAS [SCREENSHOT.png]
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import test from "node:test";
import { launch, serve } from "./browser.mjs";

const [site, nativeMras, screenshot] = process.argv.slice(2).map(p => resolve(p));
const work = mkdtempSync(join(tmpdir(), "kit-web-test-"));

const kBroken = [
  "; first.asm",
  "        lxi  sp,100h",
  "        mov  q,5",
  "        call add3",
  "        mov  b,a",
  "        mvi  c,7",
  "        hlt",
  "add3:   adi  3",
  "        ret",
  "",
].join("\n");
const kFixedLine = "        mvi  a,5";

const sleep = ms => new Promise(r => setTimeout(r, ms));

// Waits until the condition, evaluated in the page, holds.
async function until(page, fn, arg, what) {
  try {
    await page.waitForFunction(fn, { timeout: 15000, polling: 50 }, arg);
  } catch (e) {
    throw new Error(`not reached: ${what}`);
  }
}

const screenLines = page => page.$$eval("#screen .row", rows => rows.map(r => r.textContent));

// A register as the register window shows it ("A:    08h"), read off the grid.
async function register(page, name) {
  const text = (await screenLines(page)).join("\n");
  const m = text.match(new RegExp(`\\b${name}:\\s+([0-9A-F]+)h`));
  assert.ok(m, `register ${name} on the screen:\n${text}`);
  return m[1];
}

async function waitRegister(page, name, value) {
  await until(page, ([n, v]) => {
    const text = [...document.querySelectorAll("#screen .row")].map(r => r.textContent).join("\n");
    const m = text.match(new RegExp(`\\b${n}:\\s+([0-9A-F]+)h`));
    return m && m[1] === v;
  }, [name, value], `${name} = ${value}h`).catch(async e => {
    throw new Error(`${e.message} on the screen:\n${(await screenLines(page)).join("\n")}`);
  });
  assert.equal(await register(page, name), value);
}

async function assembleAndWait(page) {
  await page.$eval("#asm-output", e => { e.textContent = ""; });
  await page.click("#assemble");
  await until(page, () => document.getElementById("asm-output").textContent.length > 0, null, "mras output");
  return page.$eval("#asm-output", e => e.textContent);
}

test("a first session in the page", async t => {
  const server = await serve(site);
  const chromium = await launch();
  t.after(async () => {
    await chromium.close();
    server.stop();
    rmSync(work, { recursive: true, force: true });
  });
  const page = await chromium.browser.newPage();
  const errors = [];
  page.on("pageerror", e => errors.push(e.message));
  await page.goto(server.url);
  await until(page, () => window.kitReady === true, null, "page ready");

  await t.test("the page's fixed parts are there", async () => {
    for (const id of ["screen-text", "source", "asm-output", "files", "file-name", "upload", "keybar"])
      assert.ok(await page.$(`#${id}`), `#${id}`);
    assert.equal(await page.$eval("#screen-text", e => e.getAttribute("aria-live")), "polite");
    const buttons = await page.$$eval("button", bs => bs.map(b => b.textContent));
    assert.ok(buttons.includes("Ассемблировать") && buttons.includes("Отладка"));
    const bar = await page.$$eval("#keybar button", bs => bs.map(b => b.textContent));
    for (const k of ["F1", "F7", "F8", "F9", "F10", "Ctrl+F9", "Alt+F4", "Alt+M", "Alt+F", "Alt+R", "Alt+X"])
      assert.ok(bar.includes(k), `key bar has ${k}`);
    // The first visit brings the examples into the user's files.
    const files = await page.$$eval("#files .name", bs => bs.map(b => b.textContent));
    assert.ok(files.includes("demo.asm"), files.join(" "));
  });

  await t.test("an error is shown and its link finds the line", async () => {
    await page.type("#new-name", "first");
    await page.click("#create");
    assert.equal(await page.$eval("#file-name", e => e.textContent), "first.asm");
    await page.type("#source", kBroken);
    const out = await assembleAndWait(page);
    assert.match(out, /Ошибка в строке 3/);
    await page.click('#asm-output a[data-line="3"]');
    const at = await page.$eval("#source", e => e.value.slice(0, e.selectionStart).split("\n").length);
    assert.equal(at, 3);
    const files = await page.$$eval("#files .name", bs => bs.map(b => b.textContent));
    assert.ok(!files.includes("first.dbg"), "no debug file after an error");
  });

  await t.test("«Отладка» assembles first and stays closed on an error", async () => {
    await page.$eval("#asm-output", e => { e.textContent = ""; });
    await page.click("#debug");
    await until(page, () => document.getElementById("status").textContent === "Есть ошибки", null, "mras ran");
    assert.match(await page.$eval("#asm-output", e => e.textContent), /Ошибка в строке 3/);
    assert.ok(!(await page.$eval("#screen", e => e.textContent)).includes("Код программы"), "no debugger");
    await page.click('#asm-output a[data-line="3"]');
  });

  await t.test("the fixed program assembles", async () => {
    // The link selected line 3: typing replaces it.
    await page.keyboard.type(kFixedLine.trim());
    await page.keyboard.press("Home");
    await page.keyboard.type("        ");
    const text = await page.$eval("#source", e => e.value);
    assert.equal(text.split("\n")[2], kFixedLine);
    const out = await assembleAndWait(page);
    assert.match(out, /ошибок не найдено/);
    await until(page, () => [...document.querySelectorAll("#files .name")].some(b => b.textContent === "first.dbg"),
                null, "first.dbg listed");
  });

  await t.test("debugging: F7, F8, a breakpoint and Ctrl+F9", async () => {
    await page.click("#debug");
    await until(page, () => document.querySelector("#screen").textContent.includes("Код программы"), null, "mrdb screen");
    await page.focus("#screen");
    await waitRegister(page, "PC", "0000");
    await page.keyboard.press("F7");  // LXI SP,100h
    await waitRegister(page, "SP", "0100");
    await page.keyboard.press("F7");  // MVI A,5
    await waitRegister(page, "A", "05");
    await page.keyboard.press("F8");  // CALL add3, stepped over
    await waitRegister(page, "PC", "0008");
    assert.equal(await register(page, "A"), "08");
    // The code window's top line (marked ► ◄) down to MVI C,7 at 0009h, a
    // breakpoint there with Enter, and the full-speed run up to it.
    for (let i = 0; i < 8 && !(await screenLines(page))[3].includes("0009  MVI"); ++i) {
      await page.keyboard.press("ArrowDown");
      await sleep(100);
    }
    assert.match((await screenLines(page))[3], /►\s+0009\s+MVI\s+C, 07/);
    await page.keyboard.press("Enter");
    await page.keyboard.down("Control");
    await page.keyboard.press("F9");
    await page.keyboard.up("Control");
    await waitRegister(page, "PC", "0009");
    assert.equal(await register(page, "B"), "08");
    // The same screen reaches the text for screen readers once it is still.
    await until(page, () => document.getElementById("screen-text").textContent.includes("PC:    0009h"), null,
                "#screen-text follows the screen");
    const shown = (await screenLines(page)).join("\n");
    assert.equal(await page.$eval("#screen-text", e => e.textContent), shown);
    if (screenshot) await page.screenshot({ path: screenshot });
    // F7 from the key bar: MVI C,7.
    await page.click('#keybar button[data-key="F7"]');
    await waitRegister(page, "C", "07");
  });

  await t.test("help and the load picker work on the browser's files", async () => {
    await page.focus("#screen");
    await page.keyboard.press("F1");
    await until(page, () => document.querySelector("#screen").textContent.includes("ОТЛАДЧИК-СИМУЛЯТОР mrdb"), null,
                "the help text").catch(async e => { throw new Error(`${e.message}:\n${(await screenLines(page)).join("\n")}`); });
    await page.keyboard.press("Escape");
    await until(page, () => !document.querySelector("#screen").textContent.includes("ОТЛАДЧИК-СИМУЛЯТОР"), null, "help closed");
    await page.keyboard.down("Alt");
    await page.keyboard.press("KeyL");
    await page.keyboard.up("Alt");
    await until(page, () => /first\s+dbg/.test(document.querySelector("#screen").textContent), null, "first.dbg in the picker")
      .catch(async e => { throw new Error(`${e.message}:\n${(await screenLines(page)).join("\n")}`); });
    await page.keyboard.press("Escape");
    await waitRegister(page, "PC", "000B");
  });

  await t.test("the saved state reaches the user's files", async () => {
    // F10, along the bar to «Опции», down its list to the save item, Enter.
    const highlighted = () => page.$$eval("#screen .row span", spans => spans
      .filter(s => s.style.background === "rgb(0, 0, 0)" && s.textContent.trim()).map(s => s.textContent).join("|"));
    await page.focus("#screen");
    await page.keyboard.press("F10");
    for (let i = 0; i < 6 && !(await highlighted()).includes("Опции"); ++i) {
      await page.keyboard.press("ArrowRight");
      await sleep(50);
    }
    assert.match(await highlighted(), /Опции/);
    await page.keyboard.press("Enter");
    for (let i = 0; i < 12 && !(await highlighted()).includes("Сохранить"); ++i) {
      await page.keyboard.press("ArrowDown");
      await sleep(50);
    }
    assert.match(await highlighted(), /Сохранить состояние/);
    await page.keyboard.press("Enter");
    await until(page, () => [...document.querySelectorAll("#files .name")].some(b => b.textContent === "mrdb.cfg"),
                null, "mrdb.cfg listed");
    await waitRegister(page, "PC", "000B");
  });

  // The bytes of a file as «Скачать» saves it.
  const downloads = join(work, "downloads");
  const download = async name => {
    const cdp = await page.target().createCDPSession();
    await cdp.send("Browser.setDownloadBehavior", { behavior: "allow", downloadPath: downloads });
    await page.click(`button[aria-label="Скачать ${name}"]`);
    const got = join(downloads, name);
    for (let i = 0; i < 100 && !existsSync(got); ++i) await sleep(100);
    assert.ok(existsSync(got), `${name} downloaded`);
    await sleep(100);
    const bytes = readFileSync(got);
    rmSync(got);
    return bytes;
  };
  // mras of this computer on the same source, in a folder of its own.
  const nativeRun = (name, bytes, args) => {
    const folder = mkdtempSync(join(work, "native-"));
    writeFileSync(join(folder, name), bytes);
    execFileSync(nativeMras, [...args, name], { cwd: folder, stdio: "ignore" });
    return kind => readFileSync(join(folder, name.replace(/asm$/, kind)));
  };

  await t.test("the downloaded files are the native mras's", async () => {
    const source = await page.$eval("#source", e => e.value);
    const native = nativeRun("first.asm", source, []);
    for (const kind of ["asm", "lst", "dbg", "sym"])
      assert.deepEqual(await download(`first.${kind}`), native(kind), `first.${kind}`);
  });

  await t.test("the files are there when the page is opened again", async () => {
    await page.focus("#screen");
    await page.keyboard.down("Alt");
    await page.keyboard.press("KeyX");
    await page.keyboard.up("Alt");
    await until(page, () => document.getElementById("status").textContent === "Отладчик закрыт", null, "mrdb ended")
      .catch(async e => { throw new Error(`${e.message}: ${await page.$eval("#status", s => s.textContent)}`); });
    await sleep(600);  // the store writes to IndexedDB shortly after a change
    await page.reload();
    await until(page, () => window.kitReady === true, null, "page ready again");
    const files = await page.$$eval("#files .name", bs => bs.map(b => b.textContent));
    for (const f of ["first.asm", "first.lst", "first.dbg", "mrdb.cfg"]) assert.ok(files.includes(f), `${f} kept`);
    assert.equal((await page.$eval("#source", e => e.value)).split("\n")[2], kFixedLine);
  });

  await t.test("a CP1251 source is shown as mras reads it; .hex and .prn on request", async () => {
    const upload = join(work, "win.asm");
    writeFileSync(upload, Buffer.from("; \xcf\xf0\xe8\xe2\xe5\xf2\n        mvi a,'\xdf'\n        hlt\n", "latin1"));
    await (await page.$("#upload")).uploadFile(upload);
    await until(page, () => [...document.querySelectorAll("#files .name")].some(b => b.textContent === "win.asm"),
                null, "win.asm listed");
    await page.evaluate(() => [...document.querySelectorAll("#files .name")].find(b => b.textContent === "win.asm").click());
    assert.equal(await page.$eval("#source", e => e.value), "; Привет\n        mvi a,'Я'\n        hlt\n");
    await page.click("#want-hex");
    await page.click("#want-prn");
    assert.match(await assembleAndWait(page), /ошибок не найдено/);
    const files = await page.$$eval("#files .name", bs => bs.map(b => b.textContent));
    for (const f of ["win.hex", "win.prn"]) assert.ok(files.includes(f), `${f} written`);
    const native = nativeRun("win.asm", readFileSync(upload), ["--hex", "--prn"]);
    for (const kind of ["asm", "hex", "prn", "lst"])
      assert.deepEqual(await download(`win.${kind}`), native(kind), `win.${kind}`);
    await page.click("#want-hex");
    await page.click("#want-prn");
  });

  await t.test("an uploaded .com opens in the debugger at 0100h", async () => {
    const upload = join(work, "tiny.com");
    writeFileSync(upload, Buffer.from([0x3e, 0x42, 0x76]));  // MVI A,42h; HLT
    await (await page.$("#upload")).uploadFile(upload);
    await until(page, () => [...document.querySelectorAll("#files .name")].some(b => b.textContent === "tiny.com"),
                null, "tiny.com listed");
    await page.evaluate(() => [...document.querySelectorAll("#files .name")].find(b => b.textContent === "tiny.com").click());
    await until(page, () => /0100\s+MVI\s+A, 42/.test(document.querySelector("#screen").textContent), null,
                "tiny.com in the code window");
    await page.keyboard.press("F7");
    await waitRegister(page, "A", "42");
    assert.deepEqual(await download("tiny.com"), readFileSync(upload));
    await page.focus("#screen");
    await page.keyboard.down("Alt");
    await page.keyboard.press("KeyX");
    await page.keyboard.up("Alt");
    await until(page, () => document.getElementById("status").textContent === "Отладчик закрыт", null, "mrdb ended");
  });

  await t.test("a second tab waits for the first to be closed", async () => {
    const second = await chromium.browser.newPage();
    await second.goto(server.url);
    await until(second, () => document.getElementById("status").textContent.includes("другой вкладке"), null,
                "the second tab waits");
    assert.equal(await second.$$eval("#files .name", bs => bs.length), 0);
    await second.close();
    await page.bringToFront();
  });

  await t.test("a console program reads a key and a typed line", async () => {
    const program = ["        org  100h", "        lxi  sp,0f000h", "        mvi  c,1", "        call 5",
                     "        mvi  c,10", "        lxi  d,buf", "        call 5", "        mvi  c,9",
                     "        lxi  d,bye", "        call 5", "        hlt", "bye:    db   13,10,'Пока$'",
                     "buf:    db   20,0", "        ds   20", ""].join("\n");
    await page.type("#new-name", "con");
    await page.click("#create");
    await page.$eval("#source", (e, text) => { e.value = text; e.dispatchEvent(new Event("input")); }, program);
    await page.click("#debug");
    await until(page, () => document.querySelector("#screen").textContent.includes("0100  LXI"), null, "con.dbg loaded");
    // Опции → «Консоль CP/M (CALL 5)», the list's last item.
    await page.keyboard.press("F10");
    for (let i = 0; i < 3; ++i) await page.keyboard.press("ArrowRight");
    await page.keyboard.press("Enter");
    await page.keyboard.press("ArrowUp");
    await page.keyboard.press("Enter");
    await page.keyboard.down("Control");
    await page.keyboard.press("F9");
    await page.keyboard.up("Control");
    await until(page, () => document.querySelector("#screen").textContent.includes("Ввод для программы"), null,
                "the program waits for a key");
    // Keys as a Russian layout gives them: the letter in key, its place in code.
    const cdp = await page.target().createCDPSession();
    for (const [key, code] of [["x", "KeyX"], ["п", "KeyG"], ["р", "KeyH"], [" ", "Space"], ["1", "Digit1"]]) {
      await cdp.send("Input.dispatchKeyEvent", { type: "keyDown", key, code, text: key });
      await cdp.send("Input.dispatchKeyEvent", { type: "keyUp", key, code });
    }
    await until(page, () => document.querySelector("#screen").textContent.includes("xпр 1"), null, "the typed line");
    await page.keyboard.press("Enter");
    await until(page, () => document.querySelector("#screen").textContent.includes("Останов: команда HLT"), null,
                "the program's end");
    await page.keyboard.down("Alt");
    await page.keyboard.press("F5");
    await page.keyboard.up("Alt");
    await until(page, () => /xпр 1\s+Пока/.test(document.querySelector("#screen").textContent), null,
                "the console on the whole screen").catch(async e => {
      throw new Error(`${e.message}:\n${(await screenLines(page)).join("\n")}`);
    });
    await page.keyboard.press("Escape");
  });

  await t.test("Tab in the editor indents; Esc, Tab leaves it", async () => {
    await page.type("#new-name", "tabs");
    await page.click("#create");
    await page.keyboard.type("a:");
    await page.keyboard.press("Tab");
    await page.keyboard.type("nop");
    assert.equal(await page.$eval("#source", e => e.value), "a:\tnop");
    await page.keyboard.press("Escape");
    await page.keyboard.press("Tab");
    assert.notEqual(await page.evaluate(() => document.activeElement.id), "source");
    assert.equal(await page.$eval("#source", e => e.value), "a:\tnop");
  });

  assert.deepEqual(errors, []);
});
