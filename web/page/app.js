// The page: the file list, the editor, «Ассемблировать» (mras on the edited
// file) and «Отладка» (mrdb on its .dbg in the 80 × 25 screen).
"use strict";

const $ = id => document.getElementById(id);
const kHelpDir = "/usr/share/kr580kit";
const kTextKinds = /\.(asm|lst|prn|sym|hex)$/i;

// Keys a browser or the system may keep for itself, and those the status row
// and the dialogs name: [label, code, key, modifiers (1 Shift, 2 Ctrl, 4 Alt)].
const kKeyBar = [
  ["F1", "F1", "", 0], ["F2", "F2", "", 0], ["F3", "F3", "", 0], ["F4", "F4", "", 0], ["F5", "F5", "", 0],
  ["F7", "F7", "", 0], ["F8", "F8", "", 0], ["F9", "F9", "", 0], ["F10", "F10", "", 0],
  ["Ctrl+F8", "F8", "", 2], ["Ctrl+F9", "F9", "", 2],
  ["Alt+F4", "F4", "", 4], ["Alt+F8", "F8", "", 4], ["Alt+F9", "F9", "", 4],
  ["Alt+M", "KeyM", "", 4], ["Alt+F", "KeyF", "", 4], ["Alt+R", "KeyR", "", 4], ["Alt+C", "KeyC", "", 4],
  ["Alt+G", "KeyG", "", 4], ["Alt+L", "KeyL", "", 4], ["Alt+O", "KeyO", "", 4], ["Alt+P", "KeyP", "", 4],
  ["Alt+Q", "KeyQ", "", 4], ["Alt+S", "KeyS", "", 4], ["Alt+V", "KeyV", "", 4], ["Alt+X", "KeyX", "", 4],
  ["Alt+F5", "F5", "", 4], ["Ctrl+F2", "F2", "", 2], ["Ctrl+G", "KeyG", "", 2],
  ["Esc", "Escape", "", 0], ["Enter", "Enter", "", 0], ["Tab", "Tab", "", 0], ["Shift+Tab", "Tab", "", 1],
  ["Ins", "Insert", "", 0], ["Del", "Delete", "", 0], ["Home", "Home", "", 0], ["End", "End", "", 0],
  ["PgUp", "PageUp", "", 0], ["PgDn", "PageDown", "", 0],
  ["Up", "ArrowUp", "", 0], ["Dn", "ArrowDown", "", 0], ["Left", "ArrowLeft", "", 0], ["Right", "ArrowRight", "", 0],
  ["Space", "Space", " ", 0], ["+", "NumpadAdd", "+", 0], ["-", "NumpadSubtract", "-", 0],
];

const page = {
  store: null,
  current: "",          // the edited file
  savedText: "",        // its text as last read or written
  wasm: {},             // module name → compiled WebAssembly.Module
  help: null,           // [[path, bytes]] of the help files
  screen: null,
  debugger: null,       // the running mrdb instance
  busy: false,
};

function setStatus(text) { $("status").textContent = text; }

// A file's text as mras reads it: UTF-8, or CP866 or CP1251 by its bytes.
// The editor saves it as UTF-8 once it is changed.
function bytesToText(bytes) {
  return new TextDecoder(page.store.encodingOf(bytes)).decode(bytes);
}

// ---- the file list ----

function refreshFiles() {
  const list = $("files");
  list.textContent = "";
  for (const name of page.store.names()) {
    const li = document.createElement("li");
    if (name === page.current) li.className = "current";
    const open = document.createElement("button");
    open.type = "button";
    open.className = "name";
    open.textContent = name;
    open.addEventListener("click", () => openFile(name));
    const download = document.createElement("button");
    download.type = "button";
    download.textContent = "Скачать";
    download.setAttribute("aria-label", `Скачать ${name}`);
    download.addEventListener("click", () => downloadFile(name));
    const remove = document.createElement("button");
    remove.type = "button";
    remove.textContent = "Удалить";
    remove.setAttribute("aria-label", `Удалить ${name}`);
    remove.addEventListener("click", () => {
      if (!confirm(`Удалить ${name}?`)) return;
      page.store.remove(name);
      if (name === page.current) showFile("");
      refreshFiles();
    });
    li.append(open, download, remove);
    list.appendChild(li);
  }
}

function downloadFile(name) {
  const blob = new Blob([page.store.read(name)], { type: "application/octet-stream" });
  const a = document.createElement("a");
  a.href = URL.createObjectURL(blob);
  a.download = name;
  document.body.appendChild(a);
  a.click();
  a.remove();
  setTimeout(() => URL.revokeObjectURL(a.href), 10000);
}

// A .asm goes into the editor, a .dbg or .com program into the debugger;
// other text files are shown read-only in the editor.
function openFile(name) {
  if (/\.(dbg|com)$/i.test(name)) { startDebugger(name); return; }
  showFile(name);
}

function showFile(name) {
  page.current = name;
  $("file-name").textContent = name;
  const source = $("source");
  source.value = name && page.store.has(name) ? bytesToText(page.store.read(name)) : "";
  source.readOnly = !/\.asm$/i.test(name);
  page.savedText = source.value;
  localStorage.setItem("kr580-current", name);
  updateLineNumbers();
  refreshFiles();
}

function updateLineNumbers() {
  const lines = $("source").value.split("\n").length;
  let text = "";
  for (let i = 1; i <= lines; ++i) text += i + "\n";
  $("line-numbers").textContent = text;
  $("line-numbers").scrollTop = $("source").scrollTop;
}

// Writes the editor's text when the user changed it: a file only opened
// keeps its bytes (and its code page).
function saveEditor() {
  const text = $("source").value;
  if (!page.current || $("source").readOnly || text === page.savedText) return;
  page.store.write(page.current, new TextEncoder().encode(text));
  page.savedText = text;
}

// Puts the editor's cursor at the start of a line (1-based).
function goToLine(line) {
  const source = $("source");
  const lines = source.value.split("\n");
  let at = 0;
  for (let i = 0; i < line - 1 && i < lines.length; ++i) at += lines[i].length + 1;
  const end = at + (lines[line - 1] || "").length;
  source.focus();
  source.setSelectionRange(at, end);
  const lineHeight = parseFloat(getComputedStyle(source).lineHeight) || 17;
  source.scrollTop = Math.max(0, (line - 5) * lineHeight);
}

async function addFiles(fileList) {
  for (const f of fileList) {
    const name = f.name.replace(/[\/\\]/g, "_");
    page.store.write(name, new Uint8Array(await f.arrayBuffer()));
  }
  refreshFiles();
}

async function loadExamples() {
  const response = await fetch("examples/list.txt");
  const names = response.ok ? (await response.text()).split("\n").filter(Boolean) : [];
  const list = $("examples");
  for (const name of names) {
    const li = document.createElement("li");
    const b = document.createElement("button");
    b.type = "button";
    b.className = "name";
    b.textContent = name;
    b.title = "Скопировать в мои файлы";
    b.addEventListener("click", async () => {
      if (page.store.has(name) && !confirm(`${name} уже есть в ваших файлах. Заменить?`)) return;
      const bytes = new Uint8Array(await (await fetch(`examples/${name}`)).arrayBuffer());
      page.store.write(name, bytes);
      showFile(name);
    });
    li.appendChild(b);
    list.appendChild(li);
  }
  return names;
}

// ---- running the programs ----

async function compiled(name) {
  if (!page.wasm[name]) page.wasm[name] = await WebAssembly.compileStreaming(fetch(`${name}.wasm`));
  return page.wasm[name];
}

async function helpFiles() {
  if (!page.help) {
    page.help = [];
    for (const name of ["mrdb.hlp", "mras.hlp"]) {
      const r = await fetch(name);
      if (r.ok) page.help.push([`${kHelpDir}/${name}`, new Uint8Array(await r.arrayBuffer())]);
    }
  }
  return page.help;
}

// Calls main(argc, argv) of an instance; gives a promise of its status that
// settles when main returns, also after the program waited (Asyncify).
function runMain(instance, name, args) {
  const words = [name, ...args];
  const argv = instance._malloc(4 * (words.length + 1));
  words.forEach((w, i) => {
    const size = instance.lengthBytesUTF8(w) + 1;
    const p = instance._malloc(size);
    instance.stringToUTF8(w, p, size);
    instance.HEAPU32[(argv >> 2) + i] = p;
  });
  instance.HEAPU32[(argv >> 2) + words.length] = 0;
  const exitStatus = e => (e && e.name === "ExitStatus" ? e.status : Promise.reject(e));
  try {
    return instance.ccall("main", "number", ["number", "number"], [words.length, argv], { async: true })
      .catch(exitStatus);
  } catch (e) {
    return Promise.resolve().then(() => exitStatus(e));
  }
}

// Starts one instance of a program with the user's files; gives the
// instance and a promise of its exit status.
async function startProgram(create, wasmName, args, options) {
  const module = await compiled(wasmName);
  const extra = await helpFiles();
  const instance = await create(Object.assign({
    noInitialRun: true,
    instantiateWasm(imports, receive) {
      WebAssembly.instantiate(module, imports).then(i => receive(i));
      return {};
    },
  }, options));
  instance.kitCopied = page.store.copyInto(instance, extra);
  const done = runMain(instance, wasmName, args).catch(e => `error: ${e}`);
  return { instance, done };
}

// One program at a time: says so when another still runs.
function busy() {
  if (!page.busy) return false;
  setStatus(page.debugger ? "Сначала закройте отладчик (Alt+X)" : "Подождите: программа ещё работает");
  return true;
}

// mras on the edited file; gives its exit status (-1 when it did not run).
async function assemble() {
  if (busy() || !page.current) return -1;
  if (!/\.asm$/i.test(page.current)) { $("asm-output").textContent = "Выберите файл .asm"; return -1; }
  page.busy = true;
  saveEditor();
  const out = [];
  const print = text => out.push(text);
  setStatus("Ассемблирование…");
  const args = [...($("want-hex").checked ? ["--hex"] : []), ...($("want-prn").checked ? ["--prn"] : []), page.current];
  const { instance, done } = await startProgram(createMras, "mras", args, { print, printErr: print });
  const status = await done;
  page.store.takeBack(instance, instance.kitCopied);
  showOutput(out);
  setStatus(status === 0 ? "Готово" : "Есть ошибки");
  refreshFiles();
  page.busy = false;
  return status;
}

// The console text, each line that names a source line a link to it.
function showOutput(lines) {
  const box = $("asm-output");
  box.textContent = "";
  const text = lines.join("\n");
  const re = /строк[аеи]\s+(\d+)/g;
  let last = 0;
  for (let m; (m = re.exec(text));) {
    const lineStart = text.lastIndexOf("\n", m.index) + 1;
    let lineEnd = text.indexOf("\n", m.index);
    if (lineEnd < 0) lineEnd = text.length;
    if (lineStart < last) continue;
    box.append(text.slice(last, lineStart));
    const a = document.createElement("a");
    a.href = "#";
    a.textContent = text.slice(lineStart, lineEnd);
    const line = Number(m[1]);
    a.dataset.line = String(line);
    a.addEventListener("click", e => { e.preventDefault(); goToLine(line); });
    box.append(a);
    last = lineEnd;
    re.lastIndex = lineEnd;
  }
  box.append(text.slice(last));
}

function modifiers(e) {
  return (e.shiftKey ? 1 : 0) | (e.ctrlKey ? 2 : 0) | (e.altKey ? 4 : 0) | (e.metaKey ? 8 : 0);
}

function sendKey(code, key, mods) {
  const d = page.debugger;
  if (!d) return false;
  // A direct call, not ccall: while the program waits, ccall would take the
  // call for the end of that wait.
  const text = s => {
    const size = d.lengthBytesUTF8(s) + 1;
    const p = d._malloc(size);
    d.stringToUTF8(s, p, size);
    return p;
  };
  const c = text(code), k = text(key);
  const taken = d._kit_web_key(c, k, mods);
  d._free(c);
  d._free(k);
  if (taken && d.kitWake) d.kitWake();
  return taken !== 0;
}

async function startDebugger(dbgName) {
  if (busy()) return;
  page.busy = true;
  saveEditor();
  setStatus("Отладка");
  const view = page.screen;
  let instance = null;
  const source = {
    glyphs: null,
    cells: () => new Uint16Array(instance.HEAPU16.buffer, instance._kit_web_cells(), 80 * 25),
    cursor: () => instance._kit_web_cursor(),
    text: () => instance.UTF8ToString(instance._kit_web_text()),
  };
  const started = await startProgram(createMrdb, "mrdb", dbgName ? [dbgName] : [], {
    print() {}, printErr: t => console.log(t),
    kitPresented() { if (instance) view.changed(); },
    preRun: [m => { instance = m; }],
  });
  // What the debugger writes (mrdb.cfg) is kept while it runs, not only at its end.
  const keeper = setInterval(() => {
    if (page.store.takeBack(instance, instance.kitCopied)) refreshFiles();
  }, 1000);
  instance = started.instance;
  source.glyphs = [];
  for (let b = 0; b < 256; ++b) source.glyphs.push(String.fromCodePoint(instance._kit_web_glyph(b)));
  page.debugger = instance;
  view.attach(source);
  $("screen").focus();
  const status = await started.done;
  clearInterval(keeper);
  view.detach();
  page.debugger = null;
  page.store.takeBack(instance, instance.kitCopied);
  refreshFiles();
  setStatus(status === 0 ? "Отладчик закрыт" : `Отладчик: ${status}`);
  page.busy = false;
}

// The debugger on the edited program as it is now: an .asm is assembled
// first (a missing or older .dbg is not what the user sees), and its errors
// keep the debugger closed.
async function debugCurrent() {
  if (busy()) return;
  if (!page.current) { startDebugger(""); return; }
  if (/\.asm$/i.test(page.current) && (await assemble()) !== 0) return;
  const dbg = page.current.replace(/\.[^.]*$/, "") + ".dbg";
  startDebugger(page.store.has(dbg) ? dbg : "");
}

function buildKeyBar() {
  const bar = $("keybar");
  for (const [label, code, key, mods] of kKeyBar) {
    const b = document.createElement("button");
    b.type = "button";
    b.textContent = label;
    b.dataset.key = label;
    // The screen keeps the focus: a click on the bar does not take it.
    b.addEventListener("mousedown", e => e.preventDefault());
    b.addEventListener("click", () => { sendKey(code, key, mods); $("screen").focus(); });
    bar.appendChild(b);
  }
}

// Each tab holds a copy of the files and writes the whole copy back, so one
// tab at a time has them: another waits until the first is closed.
function holdFiles() {
  if (!navigator.locks) return Promise.resolve();
  return new Promise(resolve => {
    navigator.locks.request("kr580-files", { ifAvailable: true }, lock => {
      if (lock) { resolve(); return new Promise(() => {}); }
      setStatus("Файлы открыты в другой вкладке: закройте её, и они откроются здесь");
      navigator.locks.request("kr580-files", () => { resolve(); return new Promise(() => {}); });
      return null;
    });
  });
}

async function main() {
  setStatus("Загрузка…");
  page.screen = new ScreenView($("screen"), $("screen-text"));
  buildKeyBar();
  await holdFiles();
  page.store = await FileStore.open();
  const examples = await loadExamples();
  // The first visit starts with the examples in the user's files.
  if (page.store.names().length === 0 && !localStorage.getItem("kr580-seeded")) {
    for (const name of examples) {
      const r = await fetch(`examples/${name}`);
      if (r.ok) page.store.write(name, new Uint8Array(await r.arrayBuffer()));
    }
    localStorage.setItem("kr580-seeded", "1");
  }
  const last = localStorage.getItem("kr580-current");
  showFile(last && page.store.has(last) ? last : page.store.names().find(n => /\.asm$/i.test(n)) || "");

  const source = $("source");
  source.addEventListener("input", () => { saveEditor(); updateLineNumbers(); });
  source.addEventListener("scroll", () => { $("line-numbers").scrollTop = source.scrollTop; });
  // Tab indents as in a text editor; after Esc it leaves the editor as usual.
  let leaving = false;
  source.addEventListener("keydown", e => {
    if (e.key === "Escape") { leaving = true; return; }
    const indent = e.key === "Tab" && !e.shiftKey && !e.ctrlKey && !e.altKey && !e.metaKey && !leaving;
    leaving = false;
    if (!indent || source.readOnly) return;
    e.preventDefault();
    document.execCommand("insertText", false, "\t");
  });
  $("assemble").addEventListener("click", assemble);
  $("debug").addEventListener("click", debugCurrent);
  $("upload").addEventListener("change", e => addFiles(e.target.files));
  for (const id of ["want-hex", "want-prn"]) {
    $(id).checked = localStorage.getItem(`kr580-${id}`) === "1";
    $(id).addEventListener("change", () => localStorage.setItem(`kr580-${id}`, $(id).checked ? "1" : "0"));
  }
  const create = () => {
    const name = $("new-name").value.trim().replace(/[\/\\]/g, "_");
    if (!name) return;
    const full = /\.[a-z0-9]+$/i.test(name) ? name : `${name}.asm`;
    if (!page.store.has(full)) page.store.write(full, new Uint8Array(0));
    $("new-name").value = "";
    showFile(full);
    source.focus();
  };
  $("create").addEventListener("click", create);
  $("new-name").addEventListener("keydown", e => { if (e.key === "Enter") create(); });
  $("screen").addEventListener("keydown", e => {
    if (!page.debugger) return;
    // A lone Alt would open the browser's own menu on some systems.
    if (sendKey(e.code, e.key, modifiers(e)) || e.key === "Alt") e.preventDefault();
  });
  $("screen").addEventListener("keyup", e => { if (page.debugger && e.key === "Alt") e.preventDefault(); });
  // What is not yet in IndexedDB goes there before the page is left.
  addEventListener("pagehide", () => page.store.sync(false).catch(() => {}));
  document.addEventListener("visibilitychange", () => {
    if (document.visibilityState === "hidden") page.store.sync(false).catch(() => {});
  });
  setStatus("Готово");
  window.kitReady = true;
}

main().catch(e => { setStatus(`Ошибка: ${e}`); console.error(e); });
