// The transfer page as a person uses it, in headless Chromium against the real transfer server:
// upload through the file chooser and by drop, new folder, upload into it, download back.
import assert from 'node:assert/strict';
import { existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { chooseFiles, expectLine, fileRow, startProcess, uploadNow, withBrowser } from './transferBrowser.mjs';

const serverBinary = process.argv[2];
const home = mkdtempSync(path.join(tmpdir(), 'tunevale-page-'));
const store = path.join(home, 'Documents', 'Transfer');

// Distinct bytes per file, so that a mix-up shows.
const bytes = (seed, size) => Buffer.from(Array.from({ length: size }, (_, i) => (i * seed + 13) % 256));
const one = bytes(7, 150000);
const two = bytes(11, 70001);
const three = bytes(13, 4096);
const inner = bytes(17, 200000);

// Names from another device that would run script if the page read them as markup.
const hostileFile = '<img src=x onerror="window.pwned=1">\'".mp3';
const hostileFolder = '"><img src=x onerror="window.pwned=2">';

function startServer() {
  mkdirSync(path.join(store, hostileFolder), { recursive: true });
  writeFileSync(path.join(store, hostileFile), 'x');
  writeFileSync(path.join(store, hostileFolder, 'inside.mp3'), 'y');
  return startProcess(serverBinary, ['0'], home);
}

async function run(page, port) {
  await page.goto(`http://127.0.0.1:${port}/`);
  assert.equal(await page.title(), 'Tunevale – WiFi Transfer');
  assert.equal(await page.locator('#address').textContent(), `http://127.0.0.1:${port}`);
  await fileRow(page, hostileFile).waitFor();
  await page.locator('#folderRows tr').filter({ hasText: hostileFolder }).waitFor();
  assert.equal(await page.locator('#uploadCard').isVisible(), false);

  // Icons are drawn by the page itself: no character of it needs a font that holds pictures.
  assert.equal(await page.evaluate(() => /\p{Extended_Pictographic}/u.test(document.body.innerText)), false);
  assert.equal(await page.evaluate(() => /\p{Extended_Pictographic}/u.test(document.title)), false);
  for (const selector of ['header h1', '#home', '#newFolder', 'label[for=fileInput]', '#uploadNow'])
    assert.equal(await page.locator(selector + ' svg use').count(), 1, selector);
  assert.equal(await fileRow(page, hostileFile).locator('svg use').count(), 2);

  // Sizes follow the app's rule (what Qt's decimal data sizes give in English), not binary units.
  const sizes = [[0, '0 bytes'], [999, '999 bytes'], [1000, '1.0 kB'], [1450, '1.4 kB'], [1550, '1.6 kB'],
    [999949, '999.9 kB'], [999999, '1,000.0 kB'], [1000000, '1.0 MB'], [4200000, '4.2 MB'], [3000000000, '3.0 GB']];
  for (const [bytes, text] of sizes) assert.equal(await page.evaluate((b) => fmtBytes(b), bytes), text, String(bytes));

  // Two files through the file chooser.
  await chooseFiles(page, [
    { name: 'one.mp3', mimeType: 'audio/mpeg', buffer: one },
    { name: 'two.flac', mimeType: 'audio/flac', buffer: two },
  ]);
  assert.equal(await page.locator('#selectedNames').textContent(), '2 file(s) selected: one.mp3, two.flac');
  await uploadNow(page, 'Done! 2 file(s) uploaded.');
  assert.equal(await page.locator('#ovPct').textContent(), '100%');
  await fileRow(page, 'one.mp3').waitFor();
  await fileRow(page, 'two.flac').waitFor();
  // Sizes read as the app shows them.
  assert.equal(await fileRow(page, 'one.mp3').locator('td').nth(1).textContent(), '150.0 kB');
  assert.deepEqual(readFileSync(path.join(store, 'one.mp3')), one);
  assert.deepEqual(readFileSync(path.join(store, 'two.flac')), two);

  // A drop onto the drop zone replaces the chosen file.
  await chooseFiles(page, [{ name: 'placeholder.mp3', mimeType: 'audio/mpeg', buffer: Buffer.from('p') }]);
  const dropped = await page.evaluateHandle((data) => {
    const transfer = new DataTransfer();
    transfer.items.add(new File([new Uint8Array(data)], 'three.m4a', { type: 'audio/mp4' }));
    return transfer;
  }, [...three]);
  await page.dispatchEvent('#dropZone', 'dragenter', { dataTransfer: dropped });
  assert.match(await page.locator('#dropZone').getAttribute('class'), /over/);
  await page.dispatchEvent('#dropZone', 'drop', { dataTransfer: dropped });
  assert.doesNotMatch(await page.locator('#dropZone').getAttribute('class'), /over/);
  assert.equal(await page.locator('#selectedNames').textContent(), '1 file(s) selected: three.m4a');
  await uploadNow(page, 'Done! 1 file(s) uploaded.');
  await fileRow(page, 'three.m4a').waitFor();
  assert.deepEqual(readFileSync(path.join(store, 'three.m4a')), three);
  assert.equal(existsSync(path.join(store, 'placeholder.mp3')), false);

  // A file the store refuses shows as failed.
  await chooseFiles(page, [{ name: 'notes.txt', mimeType: 'text/plain', buffer: Buffer.from('text') }]);
  await uploadNow(page, 'Failed: notes.txt (unsupported file type)');
  assert.match(await page.locator('#status').getAttribute('class'), /failed/);

  // A new folder, then a second try with the same name.
  await page.getByRole('button', { name: 'New Folder', exact: true }).click();
  await page.getByPlaceholder('Folder name (e.g. Rock)').fill('  Rock ');
  await page.getByRole('button', { name: 'Create' }).click();
  await page.locator('#modal').waitFor({ state: 'hidden' });
  await page.locator('#folderRows tr').filter({ hasText: 'Rock' }).waitFor();
  assert.equal(statSync(path.join(store, 'Rock')).isDirectory(), true);
  await page.getByRole('button', { name: 'New Folder', exact: true }).click();
  await page.getByPlaceholder('Folder name (e.g. Rock)').fill('Rock');
  await page.getByPlaceholder('Folder name (e.g. Rock)').press('Enter');
  await page.getByText('Name already taken or invalid.').waitFor();
  await page.getByRole('button', { name: 'Cancel' }).click();
  await page.locator('#modal').waitFor({ state: 'hidden' });

  // Into the folder: its upload goes there.
  await page.locator('#folderRows tr').filter({ hasText: 'Rock' }).click();
  await page.locator('#filesTitle').filter({ hasText: 'Files in Rock' }).waitFor();
  assert.equal(await page.locator('#crumbName').textContent(), 'Rock');
  assert.equal(await page.getByRole('button', { name: 'New Folder', exact: true }).isVisible(), false);
  await page.getByText('No audio files here yet.').waitFor();
  await chooseFiles(page, [{ name: 'inner.wav', mimeType: 'audio/wav', buffer: inner }]);
  assert.equal(await page.locator('#picker').isVisible(), false);
  await uploadNow(page, 'Done! 1 file(s) uploaded.');
  await fileRow(page, 'inner.wav').waitFor();
  assert.deepEqual(readFileSync(path.join(store, 'Rock', 'inner.wav')), inner);
  assert.equal(existsSync(path.join(store, 'inner.wav')), false);

  // Download it back, byte for byte.
  const [download] = await Promise.all([
    page.waitForEvent('download'),
    fileRow(page, 'inner.wav').getByTitle('Download to browser').click(),
  ]);
  assert.equal(download.suggestedFilename(), 'inner.wav');
  assert.deepEqual(readFileSync(await download.path()), inner);

  // Hostile names stay text, in the tables and in the folder view.
  await page.locator('#home').click();
  await page.locator('#folderRows tr').filter({ hasText: hostileFolder }).click();
  await page.locator('#filesTitle').filter({ hasText: 'Files in ' + hostileFolder }).waitFor();
  await fileRow(page, 'inside.mp3').waitFor();
  assert.equal(await page.evaluate(() => window.pwned), undefined);
  assert.equal(await page.locator('img').count(), 0);
}

const server = startServer();
try {
  const port = Number((await expectLine(server, /^listening (\d+)$/))[1]);
  await withBrowser((page) => run(page, port));
  console.log('transfer page: all steps passed');
} finally {
  server.stop();
  rmSync(home, { recursive: true, force: true });
}
