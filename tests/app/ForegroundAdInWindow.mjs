// The app-open ad in a real X window, as a user meets it: the app runs under Xvfb with a window
// manager (openbox); its window is minimized and restored with xdotool, and the return to the
// front brings the ad, which then covers the window. The app's first activation is scripted to
// get no ad, so the ad seen is the return's.
//   node ForegroundAdInWindow.mjs <tunevale binary>
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { rmSync } from 'node:fs';
import { expectLine, startProcess } from '../import/transfer/transferBrowser.mjs';
import { homePastLaunchPrompts, run, timeout, tryRun, until } from './windowSteps.mjs';

// A private X server on a display number it picks itself.
async function startXvfb() {
  const server = spawn('Xvfb', ['-displayfd', '3', '-screen', '0', '1366x768x24', '-nolisten', 'tcp'],
    { stdio: ['ignore', 'ignore', 'inherit', 'pipe'] });
  let written = '';
  server.stdio[3].on('data', (chunk) => (written += chunk));
  const number = await until('Xvfb to pick a display', () => /^(\d+)\n/.exec(written)?.[1]);
  return { server, display: `:${number}` };
}

const home = homePastLaunchPrompts('tunevale-foreground-');

const { server, display } = await startXvfb();
const xEnv = { ...process.env, DISPLAY: display };
const windowManager = spawn('openbox', [], { env: xEnv, stdio: 'ignore' });
// Watched from the start: a window manager that already quit must not leave the clean-up waiting.
const managerGone = new Promise((resolve) => windowManager.once('exit', resolve));
let app;
try {
  await until('openbox to manage the screen', () => tryRun('xprop', ['-root', '_NET_SUPPORTING_WM_CHECK'], xEnv).includes('window id'));
  app = startProcess(process.argv[2], [], home, timeout, {
    DISPLAY: display, QT_QPA_PLATFORM: 'xcb', TUNEVALE_AUDIO_OUTPUT: 'null',
    TUNEVALE_TEST_ADS: 'app-open:fail,fill', TUNEVALE_TEST_AD_LATENCY_MS: '100',
  });
  // The first activation: its ad fails to load.
  for (const line of ['The app open ad is not ready yet.', 'Start loading ad.'])
    assert.equal((await expectLine(app, /^.*$/))[0], line);
  await expectLine(app, /^App open ad failed to load with error: /);
  const window = await until('the window', () => tryRun('xdotool', ['search', '--onlyvisible', '--name', '^Tunevale$'], xEnv).trim().split('\n')[0]);
  const hidden = () => tryRun('xprop', ['-id', window, '_NET_WM_STATE'], xEnv).includes('_NET_WM_STATE_HIDDEN');

  run('xdotool', ['windowminimize', window], xEnv);
  await until('the window to be minimized', hidden);
  run('xdotool', ['windowactivate', window], xEnv);
  await until('the window to be restored', () => !hidden());

  for (const line of ['The app open ad is not ready yet.', 'Start loading ad.', 'Loading Succeeded.', 'Will show ad.'])
    assert.equal((await expectLine(app, /^.*$/))[0], line);

  // The ad's dark backdrop covers the window, well away from its label in the middle.
  const geometry = Object.fromEntries(run('xdotool', ['getwindowgeometry', '--shell', window], xEnv).trim().split('\n').map((l) => l.split('=')));
  const x = Number(geometry.X) + 8;
  const y = Number(geometry.Y) + Math.round(Number(geometry.HEIGHT) * 0.75);
  await until('the ad to cover the window', () =>
    /#16161C/i.test(tryRun('import', ['-window', 'root', '-crop', `1x1+${x}+${y}`, '-depth', '8', 'txt:-'], xEnv)));
  console.log('minimized and restored in openbox under Xvfb: the return to the front showed the app-open ad');
} finally {
  app?.stop();
  windowManager.kill();
  await managerGone;
  server.kill();
  rmSync(home, { recursive: true, force: true });
}
