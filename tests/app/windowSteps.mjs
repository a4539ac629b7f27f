// Steps the window tests share: polling for a condition, running the X tools, and a fresh home
// past the onboarding and the two launch prompts, with the app-open ad switched on.
import { execFileSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { setTimeout as delay } from 'node:timers/promises';

export const timeout = 30000;

// Polls `ready` every 50 ms until it gives a value, failing after `timeout` ms.
export async function until(what, ready) {
  const deadline = Date.now() + timeout;
  for (;;) {
    const value = ready();
    if (value) return value;
    if (Date.now() > deadline) throw new Error(`timed out waiting for ${what}`);
    await delay(50);
  }
}

// A command that must end within a few seconds; none of them waits for the window manager, the
// steps poll for what they wait for instead.
export const run = (command, args, env) =>
  execFileSync(command, args, { env, encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore'], timeout: 5000 });
export const tryRun = (command, args, env) => {
  try {
    return run(command, args, env);
  } catch {
    return '';
  }
};

export function homePastLaunchPrompts(name) {
  const home = mkdtempSync(path.join(tmpdir(), name));
  mkdirSync(path.join(home, 'Preferences'));
  writeFileSync(path.join(home, 'Preferences', 'defaults.ini'), [
    '[General]', 'hasSeenOnboarding=true', 'ShowOpenAd=true', 'TunevaleConsentAnswered=true',
    'TunevaleTrackingAuthorizationStatus=denied', '',
  ].join('\n'));
  return home;
}
