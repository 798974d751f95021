// The site served on localhost and the system's Chromium, headless, for the
// page's tests and benchmark.
import { spawn } from "node:child_process";
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import puppeteer from "puppeteer-core";

// python3's http.server on a free port of 127.0.0.1; gives its address and a stop.
export function serve(folder) {
  return new Promise((resolve, reject) => {
    const server = spawn("python3", ["-u", "-m", "http.server", "--bind", "127.0.0.1", "--directory", folder, "0"],
                         { stdio: ["ignore", "pipe", "pipe"] });
    let seen = "";
    const onData = chunk => {
      seen += chunk;
      const m = seen.match(/port (\d+)/);
      if (m) {
        server.stdout.off("data", onData);
        resolve({ url: `http://127.0.0.1:${m[1]}/`, stop: () => server.kill() });
      }
    };
    server.stdout.on("data", onData);
    server.stderr.on("data", () => {});
    server.on("error", reject);
    server.on("exit", code => reject(new Error(`http.server ended (${code}): ${seen}`)));
  });
}

export function chromiumPath() {
  return process.env.CHROMIUM || "/usr/bin/chromium";
}

// Chromium with a new empty profile that is removed at close.
export async function launch(extra = []) {
  const profile = mkdtempSync(join(tmpdir(), "kit-chromium-"));
  const args = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
                "--disable-component-update", "--disable-sync", `--user-data-dir=${profile}`,
                "--window-size=1600,1000", ...extra];
  if (process.getuid?.() === 0) args.push("--no-sandbox");
  const browser = await puppeteer.launch({ executablePath: chromiumPath(), headless: true, args,
                                           defaultViewport: { width: 1600, height: 1000 } });
  return {
    browser,
    async close() {
      await browser.close();
      rmSync(profile, { recursive: true, force: true });
    },
  };
}
