// What the browser tests share: the game's server for the site (build/web/site), headless Chromium on
// SwiftShader (Debian's chromium, driven by puppeteer-core), the phone and desktop
// viewports, touches through the DevTools protocol, and probes of the page's state that
// are no user gesture (a page.evaluate would count as one and hide audio-unlock faults).
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { createRequire } from 'node:module';

// puppeteer-core lives in the set-up's cache folder, not in the source tree.
const nodeModules = process.env.TOSSTIDE_NODE_MODULES ||
  path.join(process.env.TOSSTIDE_CACHE || path.join(os.homedir(), '.cache', 'tosstide'), 'node', 'node_modules');
const puppeteer = createRequire(path.join(nodeModules, 'index.js'))('puppeteer-core');

export const phone = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
export const desktop = { width: 1280, height: 800, deviceScaleFactor: 1, isMobile: false, hasTouch: false };
const phoneAgent = 'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/156.0 Mobile Safari/537.36';

const repoRoot = path.resolve(path.dirname(new URL(import.meta.url).pathname), '..', '..');

/// Serves the site folder `folder` with the game's own server (scripts/serve.py) on 127.0.0.1
/// at a free port; resolves to { url, close }.
export function Serve(folder) {
  const server = spawn('python3', [path.join(repoRoot, 'scripts', 'serve.py'), folder, '--port', '0'],
                       { stdio: ['ignore', 'pipe', 'ignore'] });
  return new Promise((resolve, reject) => {
    let said = '';
    server.on('exit', (code) => reject(new Error(`scripts/serve.py ${folder} ended with ${code}`)));
    server.stdout.on('data', (chunk) => {
      said += chunk;
      const m = /on (http:\/\/[^ ]+\/)\n/.exec(said);
      if (!m) return;
      server.removeAllListeners('exit');
      resolve({
        url: m[1],
        close: () => new Promise((done) => { server.once('exit', () => done()); server.kill(); }),
      });
    });
  });
}

/// Headless Chromium on SwiftShader with its own profile folder (kept across Launch calls
/// with the same `profile`); `isAutoplayAllowed` lifts the browser's audio gesture rule.
// Profile folders made here go when the test process ends: a browser's profile is some 12 MB,
// and a suite run makes hundreds of them.
const madeProfiles = [];
process.on('exit', () => {
  for (const folder of madeProfiles) fs.rmSync(folder, { recursive: true, force: true });
});
function MakeProfile() {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'tosstide-web-'));
  madeProfiles.push(folder);
  return folder;
}

export async function Launch({ profile, isAutoplayAllowed = false } = {}) {
  const args = ['--use-gl=angle', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--no-first-run',
                '--no-default-browser-check', '--disable-background-timer-throttling', '--disable-renderer-backgrounding'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  if (isAutoplayAllowed) args.push('--autoplay-policy=no-user-gesture-required');
  return puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true,
    args,
    ignoreDefaultArgs: ['--mute-audio'],
    userDataDir: profile || MakeProfile(),
    protocolTimeout: 600000,  // a hang guard: one call (a screenshot) on two busy cores can take minutes
  });
}

export function NewProfile() { return MakeProfile(); }

/// A page on `viewport` that records console errors, page errors and navigator.vibrate calls.
export async function OpenPage(browser, viewport) {
  const page = await browser.newPage();
  if (viewport.isMobile) await page.setUserAgent(phoneAgent);
  await page.setViewport(viewport);
  const faults = [];
  page.on('console', (message) => {
    // A page without icon links (the store helper's picture page) asks for /favicon.ico, which
    // the site does not ship; its 404 may come after the helper cleared the faults.
    const isFavicon = (message.location()?.url || '').endsWith('/favicon.ico');
    if (message.type() === 'error' && !isFavicon) faults.push('console: ' + message.text());
  });
  page.on('pageerror', (error) => faults.push('page: ' + error.message));
  page.on('requestfailed', (request) => faults.push('request: ' + request.url() + ' ' + request.failure().errorText));
  await page.evaluateOnNewDocument(() => {
    window.vibrations = [];
    Object.defineProperty(Navigator.prototype, 'vibrate', {
      configurable: true,
      value: function (pattern) { window.vibrations.push(Array.isArray(pattern) ? pattern.slice() : [pattern]); return true; },
    });
  });
  const session = await page.createCDPSession();
  return { page, session, faults };
}

/// Evaluates `expression` in the page without a user gesture; returns its value.
export async function Probe(session, expression) {
  const result = await session.send('Runtime.evaluate', { expression, returnByValue: true, awaitPromise: true, userGesture: false });
  if (result.exceptionDetails) throw new Error(`${expression}: ${result.exceptionDetails.exception?.description || result.exceptionDetails.text}`);
  return result.result.value;
}

// Waits are bounded by the game's own frames, not by the clock: a busy machine draws them
// slower, never fewer. Only a page that draws nothing at all for this long is given up on
// (a hang guard: a hidden tab or a page still loading draws nothing, and on two busy cores
// loading alone took a minute).
const stallSeconds = Number(process.env.TOSSTIDE_WEB_STALL_SECONDS || 300);

async function FramesDrawn(session) {
  try { return (await Probe(session, 'typeof Module === "object" ? Module.framesDrawn : 0')) || 0; } catch (error) { return 0; }
}

/// Polls `expression` until it is truthy; throws with `what` once the page has drawn `frames`
/// frames without it (600: ten seconds of play at 60 frames a second), or has drawn nothing
/// for `stallSeconds`.
export async function WaitFor(session, expression, what, frames = 600) {
  const first = await FramesDrawn(session);
  let drawn = first;
  let lastDrawnAt = Date.now();
  for (;;) {
    let value = null;
    try { value = await Probe(session, expression); } catch (error) { value = null; }
    if (value) return value;
    const now = await FramesDrawn(session);
    if (now !== drawn) {
      drawn = now;
      lastDrawnAt = Date.now();
    }
    if (drawn - first > frames) throw new Error(`gave up waiting ${frames} frames for ${what}`);
    if (Date.now() - lastDrawnAt > stallSeconds * 1000) {
      throw new Error(`gave up waiting for ${what}: the page drew no frame for ${stallSeconds} s`);
    }
    await new Promise((done) => setTimeout(done, 20));
  }
}

/// Loads the game and waits for its first frame; resolves to the page's load-to-first-frame ms.
export async function LoadGame(opened, url) {
  await opened.page.goto(url, { waitUntil: 'load' });
  return WaitFor(opened.session, 'Module.loadToFirstFrameMs', 'the first frame');
}

/// Network conditions of Chromium's emulation: a slow phone link (1.6 Mbps down, 150 ms round
/// trip) and no limit at all.
export const links = {
  slow: { offline: false, latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 0.75e6 / 8 },
  fast: { offline: false, latency: 0, downloadThroughput: -1, uploadThroughput: -1 },
};

/// Loads the game from `url` on `link` in `browser`, with the browser's cache off; resolves to
/// { firstFrameMs, wire: { file: bytes on the wire before the first frame }, faults }.
export async function StartOnLink(browser, url, link) {
  const opened = await OpenPage(browser, phone);
  const names = new Map();
  const wire = {};
  let isFirstFrameDrawn = false;
  opened.session.on('Network.responseReceived', (event) => {
    if (!event.response.fromServiceWorker) names.set(event.requestId, new URL(event.response.url).pathname.slice(1) || 'index.html');
  });
  opened.session.on('Network.loadingFinished', (event) => {
    if (names.has(event.requestId) && !isFirstFrameDrawn) wire[names.get(event.requestId)] = event.encodedDataLength;
  });
  await opened.session.send('Network.enable');
  await opened.session.send('Network.setCacheDisabled', { cacheDisabled: true });
  await opened.session.send('Network.emulateNetworkConditions', links[link]);
  const firstFrameMs = await LoadGame(opened, url);
  isFirstFrameDrawn = true;
  const faults = opened.faults.slice();
  await opened.page.close();
  return { firstFrameMs, wire, faults };
}

/// Waits until the page has drawn `count` more frames, so that each input lands in a frame of its own.
export async function WaitFrames(session, count) {
  const until = (await FramesDrawn(session)) + count;
  await WaitFor(session, `Module.framesDrawn >= ${until}`, `${count} frames`, count + 1);
}

/// From now on the name of every sound seen playing at a frame's end is kept in
/// `Module.soundsHeard`, read in the same animation frame as the game's own, so that a sound
/// lasting only a few frames is seen however slowly the page draws.
export async function RecordSounds(session) {
  await Probe(session, `(() => {
    Module.soundsHeard = [];
    const record = () => {
      for (const sound of Module.dumpFrame().sounds) {
        if (sound.isPlaying && !Module.soundsHeard.includes(sound.name)) Module.soundsHeard.push(sound.name);
      }
      requestAnimationFrame(record);
    };
    requestAnimationFrame(record);
    return true;
  })()`);
}

/// One finger: down at `from`, moving in `steps` frames to `to`, up there (CSS pixels).
export async function Drag(session, from, to, steps = 8) {
  await session.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x: from[0], y: from[1], id: 1 }] });
  await WaitFrames(session, 2);
  for (let i = 1; i <= steps; i++) {
    const x = from[0] + (to[0] - from[0]) * i / steps;
    const y = from[1] + (to[1] - from[1]) * i / steps;
    await session.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: [{ x, y, id: 1 }] });
    await WaitFrames(session, 1);
  }
  await session.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await WaitFrames(session, 2);
}

export async function Tap(session, at) { await Drag(session, at, at, 1); }

/// The mouse as a desktop browser's: press at `from`, move to `to`, release.
export async function MouseDrag(opened, from, to, steps = 8) {
  const { page, session } = opened;
  await page.mouse.move(from[0], from[1]);
  await page.mouse.down();
  await WaitFrames(session, 2);
  for (let i = 1; i <= steps; i++) {
    await page.mouse.move(from[0] + (to[0] - from[0]) * i / steps, from[1] + (to[1] - from[1]) * i / steps);
    await WaitFrames(session, 1);
  }
  await page.mouse.up();
  await WaitFrames(session, 2);
}

/// The canvas as a PNG screenshot, decoded by the page itself into { width, height, rgba }.
export async function Screenshot(opened) {
  const png = await opened.page.screenshot({ encoding: 'base64', captureBeyondViewport: false });
  return opened.page.evaluate(async (data) => {
    const image = new Image();
    image.src = 'data:image/png;base64,' + data;
    await image.decode();
    const canvas = new OffscreenCanvas(image.width, image.height);
    const context = canvas.getContext('2d');
    context.drawImage(image, 0, 0);
    return { width: image.width, height: image.height, rgba: Array.from(context.getImageData(0, 0, image.width, image.height).data) };
  }, png);
}

export function PixelAt(shot, x, y) {
  const i = (Math.floor(y) * shot.width + Math.floor(x)) * 4;
  return shot.rgba.slice(i, i + 3);
}

/// Every value in the game's IndexedDB store as it stands, read by the page: { key: value }.
export function ReadStore(session) {
  return Probe(session, `new Promise((done, fail) => {
    const request = indexedDB.open('tosstide', 1);
    request.onupgradeneeded = () => request.result.createObjectStore('values');
    request.onerror = () => fail(request.error);
    request.onsuccess = () => {
      const values = {};
      const cursor = request.result.transaction('values').objectStore('values').openCursor();
      cursor.onsuccess = () => {
        if (!cursor.result) { request.result.close(); done(values); return; }
        values[cursor.result.key] = cursor.result.value;
        cursor.result.continue();
      };
      cursor.onerror = () => fail(cursor.error);
    };
  })`);
}

/// Writes `values` ({ key: value }) into the game's IndexedDB store before the game is loaded:
/// the page is taken to a file of the same origin that is not the game (its icon) first.
export async function WriteStore(opened, serverUrl, values) {
  await opened.page.goto(serverUrl + 'icons/icon-192.png', { waitUntil: 'load' });
  await Probe(opened.session, `new Promise((done, fail) => {
    const request = indexedDB.open('tosstide', 1);
    request.onupgradeneeded = () => request.result.createObjectStore('values');
    request.onerror = () => fail(request.error);
    request.onsuccess = () => {
      const transaction = request.result.transaction('values', 'readwrite');
      for (const [key, value] of Object.entries(${JSON.stringify(values)})) {
        transaction.objectStore('values').put(value, key);
      }
      transaction.oncomplete = () => { request.result.close(); done(true); };
    };
  })`);
  opened.faults.length = 0;  // the helper page's own requests (its favicon) are not the game's
}

/// Taps the shown widget `name` (a finger, or the mouse with `isMouse`); throws when it is not shown.
export async function TapWidget(opened, name, { isMouse = false } = {}) {
  const centre = await WaitFor(opened.session, `Module.widgetCentre(${JSON.stringify(name)})`, `${name} to be shown`);
  if (isMouse) {
    await MouseDrag(opened, centre, centre, 1);
  } else {
    await Tap(opened.session, centre);
  }
}

/// From the start screen into the race, as a player does: the first visit's instructions
/// are tapped away, then PLAY.
export async function StartRace(opened, { isMouse = false } = {}) {
  if (await Probe(opened.session, 'Module.dumpFrame().screens.includes("instructionScreen")')) {
    await TapWidget(opened, 'InstructionScreen', { isMouse });
    await WaitFor(opened.session, '!Module.dumpFrame().screens.includes("instructionScreen")', 'the instructions to close');
  }
  await TapWidget(opened, 'PlayButton', { isMouse });
  await WaitFor(opened.session, 'Module.dumpFrame().game.isGameStarted', 'play to start after PLAY');
}
