// A second launch of the app in a real X window, as a user meets it: the app runs on the display
// that tests/support/real-window.sh gives (Xvfb managed by openbox), its window is minimized with
// xdotool, and the app started again on the same home brings that window back to the front and
// ends. The return to the front is the one the app-open ad step reacts to; the ads are scripted
// to fail, so the step is read from the console.
//   real-window.sh -- node SecondLaunchInWindow.mjs <tunevale binary>
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { rmSync } from 'node:fs';
import { expectLine, startProcess } from '../import/transfer/transferBrowser.mjs';
import { homePastLaunchPrompts, run, timeout, tryRun, until } from './windowSteps.mjs';

const home = homePastLaunchPrompts('tunevale-second-launch-');

const xEnv = process.env;
const appEnv = {
  QT_QPA_PLATFORM: 'xcb', TUNEVALE_AUDIO_OUTPUT: 'null', TUNEVALE_TEST_ADS: 'app-open:fail', TUNEVALE_TEST_AD_LATENCY_MS: '100',
};
let app;
try {
  app = startProcess(process.argv[2], [], home, timeout, appEnv);
  await expectLine(app, /^App open ad failed to load with error: /);
  const windows = () => tryRun('xdotool', ['search', '--onlyvisible', '--name', '^Tunevale$'], xEnv).trim().split('\n').filter(Boolean);
  const window = await until('the window', () => windows()[0]);
  const hidden = () => tryRun('xprop', ['-id', window, '_NET_WM_STATE'], xEnv).includes('_NET_WM_STATE_HIDDEN');
  const active = () => {
    const id = /window id # (0x[0-9a-f]+)/.exec(tryRun('xprop', ['-root', '_NET_ACTIVE_WINDOW'], xEnv))?.[1];
    return id !== undefined && Number(id) === Number(window);
  };

  run('xdotool', ['windowminimize', window], xEnv);
  await until('the window to be minimized', hidden);

  const second = spawnSync(process.argv[2], [], {
    env: { ...process.env, TUNEVALE_HOME: home, ...appEnv }, encoding: 'utf8', timeout,
  });
  assert.equal(second.status, 0, `the second launch ended with ${second.status}: ${second.stdout}${second.stderr}`);
  await until('the window to be restored', () => !hidden());
  await until('the window to be active', active);
  assert.deepEqual(windows(), [window], 'one window, the first app\'s');

  // The app came back to the foreground: the app-open ad step ran again.
  for (const line of ['The app open ad is not ready yet.', 'Start loading ad.'])
    assert.equal((await expectLine(app, /^.*$/))[0], line);
  console.log('minimized in openbox: a second launch brought the window back to the front and ended');
} finally {
  app?.stop();
  rmSync(home, { recursive: true, force: true });
}
