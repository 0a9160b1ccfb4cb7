// Debian's chromium, driven by playwright-core (no browser is downloaded).
import {execFileSync} from 'node:child_process';
import {chromium} from 'playwright-core';

export const CHROMIUM_ARGS = [
  '--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
  '--disable-component-update', '--disable-sync',
];

// The chromium on PATH, or null.
export function findChromium() {
  try {
    return execFileSync('which', ['chromium'], {encoding: 'utf8'}).trim() || null;
  } catch {
    return null;
  }
}

export async function launchChromium() {
  const executablePath = findChromium();
  if (!executablePath) throw new Error('chromium is not on PATH (apt-get install chromium)');
  return chromium.launch({executablePath, args: CHROMIUM_ARGS});
}
