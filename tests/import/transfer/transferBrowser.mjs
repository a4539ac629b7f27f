// What the browser tests of the transfer page share: a child process read line by line, headless
// Chromium, and the page's upload steps as a person takes them.
import { chromium } from 'playwright-core';
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { createInterface } from 'node:readline';

// Starts `binary` with `args` in `home` (TUNEVALE_HOME) offscreen, unless `env` says otherwise;
// `nextLine()` gives each line it prints, failing when it exits first or prints nothing for
// `timeout` ms; `send(line)` writes one line to it.
export function startProcess(binary, args, home, timeout = 60000, env = {}) {
  const child = spawn(binary, args, {
    env: { ...process.env, TUNEVALE_HOME: home, QT_QPA_PLATFORM: 'offscreen', ...env },
    stdio: ['pipe', 'pipe', 'inherit'],
  });
  const lines = [];
  const waiting = [];
  let exited = null;
  createInterface({ input: child.stdout }).on('line', (line) => {
    const next = waiting.shift();
    if (next) next.resolve(line);
    else lines.push(line);
  });
  child.on('exit', (code) => {
    exited = code;
    for (const next of waiting.splice(0)) next.reject(new Error(`${path.basename(binary)} exited with ${code}`));
  });
  const nextLine = () =>
    new Promise((resolve, reject) => {
      if (lines.length) return resolve(lines.shift());
      if (exited !== null) return reject(new Error(`${path.basename(binary)} exited with ${exited}`));
      const timer = setTimeout(() => reject(new Error(`no line from ${path.basename(binary)} in ${timeout} ms`)), timeout);
      waiting.push({
        resolve: (line) => (clearTimeout(timer), resolve(line)),
        reject: (error) => (clearTimeout(timer), reject(error)),
      });
    });
  const send = (line) => child.stdin.write(line + '\n');
  const stop = () => {
    child.removeAllListeners('exit');
    child.kill();
    // A process stuck on its way out is named, then killed: its open output must not keep the
    // test waiting until its time runs out.
    setTimeout(() => {
      if (child.exitCode !== null || child.signalCode !== null) return;
      console.error(`${path.basename(binary)} did not quit within 5 s of SIGTERM`);
      child.kill('SIGKILL');
    }, 5000).unref();
  };
  return { nextLine, send, stop };
}

// The next line, which must match `pattern`; gives the match. Lines the app prints on its console
// under a tag ("[Keychain] ...") are passed over, and so are those of an app-open ad that fails to
// load, which the app may try as it comes to the front.
export async function expectLine(process, pattern) {
  const passedOver = /^\[\w+\] |^The app open ad is not ready yet\.$|^Start loading ad\.$|^App open ad failed to load with error: /;
  for (;;) {
    const line = await process.nextLine();
    const match = pattern.exec(line);
    if (match) return match;
    if (!passedOver.test(line)) throw new Error(`unexpected output: ${line}`);
  }
}

// Runs `steps(page)` in Debian's headless Chromium with a profile of its own.
export async function withBrowser(steps) {
  const profile = mkdtempSync(path.join(tmpdir(), 'tunevale-chromium-'));
  let context;
  try {
    context = await chromium.launchPersistentContext(profile, {
      executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
      headless: true,
      args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
        '--disable-component-update', '--disable-sync', '--no-proxy-server'],
    });
    const page = context.pages()[0] ?? (await context.newPage());
    page.setDefaultTimeout(20000);
    await steps(page);
  } finally {
    await context?.close();
    rmSync(profile, { recursive: true, force: true });
  }
}

export async function chooseFiles(page, files) {
  const [chooser] = await Promise.all([page.waitForEvent('filechooser'), page.getByText('Select Files to Upload').click()]);
  assert.equal(chooser.isMultiple(), true);
  await chooser.setFiles(files);
}

export async function uploadNow(page, expectedStatus) {
  await page.getByRole('button', { name: 'Upload Now' }).click();
  await page.locator('#status').filter({ hasText: expectedStatus }).waitFor();
}

export const fileRow = (page, name) => page.locator('#fileRows tr').filter({ hasText: name });
