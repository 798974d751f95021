// The debugger's 80 × 25 screen in the page: one row element per screen row,
// runs of one attribute as spans in the PC colours, the cursor underlined.
// The text of the whole screen goes to #screen-text once it has been still
// for 200 ms.
"use strict";

const kRows = 25, kCols = 80;
const kPalette = ["#000000", "#0000aa", "#00aa00", "#00aaaa", "#aa0000", "#aa00aa", "#aa5500", "#aaaaaa",
                  "#555555", "#5555ff", "#55ff55", "#55ffff", "#ff5555", "#ff55ff", "#ffff55", "#ffffff"];

class ScreenView {
  constructor(element, textElement) {
    this.element = element;
    this.textElement = textElement;
    this.rows = [];
    this.shown = [];
    this.source = null;  // {cells(), cursor(), text(), glyphs}
    this.frame = 0;
    this.stillTimer = 0;
    element.textContent = "";
    for (let r = 0; r < kRows; ++r) {
      const row = document.createElement("div");
      row.className = "row";
      row.textContent = " ".repeat(kCols);
      element.appendChild(row);
      this.rows.push(row);
      this.shown.push("");
    }
  }

  attach(source) { this.source = source; this.changed(); }
  detach() { this.changed(); this.draw(); this.source = null; }

  // The program presented a new screen: draw at the next frame, and the
  // text when nothing changed for 200 ms.
  changed() {
    if (!this.frame) this.frame = requestAnimationFrame(() => { this.frame = 0; this.draw(); });
    clearTimeout(this.stillTimer);
    this.stillTimer = setTimeout(() => this.publishText(), 200);
  }

  draw() {
    if (!this.source) return;
    const cells = this.source.cells();
    const cursor = this.source.cursor();
    const glyphs = this.source.glyphs;
    for (let r = 0; r < kRows; ++r) {
      let html = "", run = "", runAttr = -1, runCursor = false;
      const flush = () => {
        if (!run) return;
        const fg = kPalette[runAttr & 15], bg = kPalette[(runAttr >> 4) & 7];
        html += `<span style="color:${fg};background:${bg}"${runCursor ? ' class="cursor"' : ""}>${run}</span>`;
        run = "";
      };
      for (let c = 0; c < kCols; ++c) {
        const cell = cells[r * kCols + c];
        const attr = cell >> 8;
        const isCursor = cursor >= 0 && (cursor >> 8) === r && (cursor & 255) === c;
        if (attr !== runAttr || isCursor || runCursor) { flush(); runAttr = attr; runCursor = isCursor; }
        const ch = glyphs[cell & 255];
        run += ch === "<" ? "&lt;" : ch === "&" ? "&amp;" : ch === ">" ? "&gt;" : ch;
      }
      flush();
      if (html !== this.shown[r]) { this.rows[r].innerHTML = html; this.shown[r] = html; }
    }
  }

  publishText() {
    if (this.source) this.textElement.textContent = this.source.text();
  }

  // The rows as the user sees them (for scripts: the same as #screen-text, at once).
  lines() { return this.rows.map(row => row.textContent); }
}
