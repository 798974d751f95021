// The user's files: one folder (/home/web) of an Emscripten file system kept
// in the browser's IndexedDB. Each run of mras or mrdb is a fresh module
// instance; it gets a copy of the folder before it starts, and what it
// wrote, replaced or removed is taken back when it ends (and while mrdb
// runs, so a saved mrdb.cfg outlives a closed tab).
"use strict";

const kHome = "/home/web";

class FileStore {
  static async open() {
    const fs = new FileStore();
    fs.module = await createMras({ noInitialRun: true, print() {}, printErr() {} });
    const FS = fs.module.FS;
    FS.mkdirTree(kHome);
    FS.mount(fs.module.IDBFS, {}, kHome);
    await fs.sync(true);
    return fs;
  }

  sync(populate) {
    return new Promise((resolve, reject) =>
      this.module.FS.syncfs(populate, err => (err ? reject(err) : resolve())));
  }

  // Writes to IndexedDB soon (several changes in a row make one write).
  persist() {
    clearTimeout(this.persistTimer);
    this.persistTimer = setTimeout(() => this.sync(false).catch(e => console.error(e)), 300);
  }

  names() {
    const FS = this.module.FS;
    return FS.readdir(kHome).filter(n => !n.startsWith(".") && FS.isFile(FS.stat(`${kHome}/${n}`).mode)).sort();
  }
  has(name) { return this.names().includes(name); }
  read(name) { return this.module.FS.readFile(`${kHome}/${name}`); }
  write(name, bytes) { this.module.FS.writeFile(`${kHome}/${name}`, bytes); this.persist(); }
  remove(name) { this.module.FS.unlink(`${kHome}/${name}`); this.persist(); }

  // The code page mras reads a source in: "utf-8", "ibm866" or "windows-1251".
  encodingOf(bytes) {
    const m = this.module;
    const p = m._malloc(bytes.length + 1);
    m.HEAPU8.set(bytes, p);
    const kind = m._kit_source_encoding(p, bytes.length);
    m._free(p);
    return ["utf-8", "ibm866", "windows-1251"][kind] || "utf-8";
  }

  // Puts every file into a run's file system, and the help files beside it.
  copyInto(run, extra) {
    const FS = run.FS;
    FS.mkdirTree(kHome);
    const copied = new Map();
    for (const name of this.names()) {
      const bytes = this.read(name);
      FS.writeFile(`${kHome}/${name}`, bytes);
      copied.set(name, bytes);
    }
    for (const [path, bytes] of extra || []) {
      FS.mkdirTree(path.slice(0, path.lastIndexOf("/")));
      FS.writeFile(path, bytes);
    }
    FS.chdir(kHome);
    return copied;
  }

  // Takes back what a run changed since copied (a map of name → bytes, which
  // is brought up to date). True when anything changed.
  takeBack(run, copied) {
    const FS = run.FS;
    let changed = false;
    let now;
    try { now = FS.readdir(kHome).filter(n => FS.isFile(FS.stat(`${kHome}/${n}`).mode)); } catch (e) { return false; }
    for (const name of now) {
      const bytes = FS.readFile(`${kHome}/${name}`);
      const before = copied.get(name);
      if (before && sameBytes(before, bytes)) continue;
      this.write(name, bytes);
      copied.set(name, bytes);
      changed = true;
    }
    for (const name of [...copied.keys()]) {
      if (now.includes(name)) continue;
      if (this.has(name)) this.remove(name);
      copied.delete(name);
      changed = true;
    }
    return changed;
  }
}

function sameBytes(a, b) {
  if (a.length !== b.length) return false;
  for (let i = 0; i < a.length; ++i) if (a[i] !== b[i]) return false;
  return true;
}
