// The road of a song through the running app, as a user takes it: Import, WiFi Transfer, the
// switch; headless Chromium uploads two songs through the transfer page and the screen lists them
// by itself; a tap on one there plays it through the silent output with the server stopped first;
// the other shows on the Songs tab, a tap there plays it, and the desktop's media controls (MPRIS
// on the test's own session bus) name it.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { chooseFiles, expectLine, fileRow, startProcess, uploadNow, withBrowser } from './transferBrowser.mjs';

// A property of the app's MPRIS player as the desktop reads it over the session bus.
const mprisPlayer = (name) =>
  execFileSync('dbus-send', ['--session', '--print-reply', '--dest=org.mpris.MediaPlayer2.tunevale', '/org/mpris/MediaPlayer2',
    'org.freedesktop.DBus.Properties.Get', 'string:org.mpris.MediaPlayer2.Player', `string:${name}`], { encoding: 'utf8' });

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
  assert.equal((await expectLine(app, /^songs (.+)$/))[1], `${names[0]}|Songs`);
  assert.equal(mprisPlayer('Metadata').match(/"xesam:title"\s+variant\s+string "([^"]*)"/)?.[1], names[0]);
  assert.match(mprisPlayer('PlaybackStatus'), /variant\s+string "Playing"/);
  app.send('quit');
  console.log('two uploads listed, one played from the transfer screen, the other from the Songs tab and named over MPRIS');
} finally {
  app.stop();
  rmSync(home, { recursive: true, force: true });
}
