// Songs reach the running app: the app's own transfer screen switches its server on, headless
// Chromium uploads two songs through the transfer page, the screen lists them by itself, and a tap
// on one plays it through the silent output with the server stopped first.
import assert from 'node:assert/strict';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { chooseFiles, expectLine, fileRow, startProcess, uploadNow, withBrowser } from './transferBrowser.mjs';

const home = mkdtempSync(path.join(tmpdir(), 'tunevale-screen-'));
const app = startProcess(process.argv[2], [], home);
try {
  const fixtures = [(await expectLine(app, /^fixture (.+)$/))[1], (await expectLine(app, /^fixture (.+)$/))[1]];
  const names = fixtures.map((file) => path.basename(file));
  const port = Number((await expectLine(app, /^listening (\d+)$/))[1]);

  await withBrowser(async (page) => {
    await page.goto(`http://127.0.0.1:${port}/`);
    await chooseFiles(page, fixtures.map((file) => ({ name: path.basename(file), mimeType: 'audio/mpeg', buffer: readFileSync(file) })));
    await uploadNow(page, 'Done! 2 file(s) uploaded.');
    for (const name of names) await fileRow(page, name).waitFor();
  });
  for (const [index, name] of names.entries())
    assert.deepEqual(readFileSync(path.join(home, 'Documents', 'Transfer', name)), readFileSync(fixtures[index]));

  assert.equal((await expectLine(app, /^listed (.+)$/))[1], names.join('|'));
  app.send('tap');
  assert.equal((await expectLine(app, /^playing (.+)$/))[1], `${names[1]}|Transfer|off`);
  console.log('transfer screen: two uploads listed, one played');
} finally {
  app.stop();
  rmSync(home, { recursive: true, force: true });
}
