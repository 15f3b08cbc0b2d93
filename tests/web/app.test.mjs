// The installed app: Chromium finds the page installable, one visit keeps every file of the
// build so a later start with no network at all plays, and a new build is fetched in the
// background and taken at the next start with the saves untouched.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { Serve, Launch, NewProfile, OpenPage, LoadGame, Probe, ReadStore, WaitFor, WriteStore, StartRace, TapWidget, phone } from './harness.mjs';

const site = process.env.TOSSTIDE_WEB_BUILD;
const repoRoot = path.resolve(path.dirname(new URL(import.meta.url).pathname), '..', '..');

/// Waits until the page's service worker is active and controls it, and its cache holds every
/// file of the build; resolves to the build's version.
async function WaitOffline(opened) {
  return WaitFor(opened.session, `(async () => {
    const registration = await navigator.serviceWorker.getRegistration();
    if (!registration || !registration.active || !navigator.serviceWorker.controller) return null;
    const names = await caches.keys();
    const text = await (await fetch('sw.js', { cache: 'no-store' })).text();
    const version = /buildVersion = "([0-9a-f]+)"/.exec(text)[1];
    const files = JSON.parse(/buildFiles = (\\[[^\\]]*\\])/.exec(text)[1]);
    if (!names.includes('tosstide-' + version)) return null;
    const cache = await caches.open('tosstide-' + version);
    for (const file of files) if (!(await cache.match(file))) return null;
    return version;
  })()`, 'the service worker to keep every file', 120);
}

test('phone: Chromium reports the page installable, with its manifest and icons', async () => {
  const server = await Serve(site);
  const browser = await Launch();
  try {
    const opened = await OpenPage(browser, phone);
    await LoadGame(opened, server.url);
    await WaitOffline(opened);
    const { installabilityErrors } = await opened.session.send('Page.getInstallabilityErrors');
    assert.deepEqual(installabilityErrors, [], JSON.stringify(installabilityErrors));
    const manifest = await opened.session.send('Page.getAppManifest');
    assert.deepEqual(manifest.errors || [], [], 'the manifest parses cleanly');
    const parsed = JSON.parse(manifest.data);
    assert.equal(parsed.orientation, 'portrait');
    assert.ok(['fullscreen', 'standalone'].includes(parsed.display));
    for (const size of ['192x192', '512x512']) {
      for (const purpose of ['any', 'maskable']) {
        assert.ok(parsed.icons.some((icon) => icon.sizes === size && icon.purpose === purpose), `${size} ${purpose}`);
      }
    }
    // Every icon the page names loads as a picture of its stated size.
    const icons = await Probe(opened.session, `Promise.all([...${JSON.stringify(parsed.icons.map((i) => i.src))},
      document.querySelector('link[rel=apple-touch-icon]').getAttribute('href')].map(async (src) => {
        const image = new Image(); image.src = src; await image.decode(); return [src, image.width];
      }))`);
    assert.deepEqual(icons.map(([, width]) => width), [192, 512, 192, 512, 180], JSON.stringify(icons));
    assert.deepEqual(opened.faults, []);
  } finally {
    await browser.close();
    await server.close();
  }
});

test('phone: after one visit the game starts and plays with no network at all', async () => {
  const profile = NewProfile();
  let server = await Serve(site);
  let browser = await Launch({ profile });
  try {
    const opened = await OpenPage(browser, phone);
    await LoadGame(opened, server.url);
    await WaitOffline(opened);
    await browser.close();
    const url = server.url;
    await server.close();
    server = null;

    // Nothing listens at the address now, and the page is told it is offline too.
    browser = await Launch({ profile });
    const again = await OpenPage(browser, phone);
    await again.session.send('Network.enable');
    await again.session.send('Network.emulateNetworkConditions', { offline: true, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
    await LoadGame(again, url + '?seed=4');
    assert.equal(await Probe(again.session, 'Module.dumpRun().level'), 1);
    assert.equal(await Probe(again.session, 'Module.dumpRun().seed'), 4, 'the address options still apply');
    await StartRace(again);
    const frame = await Probe(again.session, 'Module.framesDrawn');
    await WaitFor(again.session, `Module.framesDrawn > ${frame + 60}`, 'the race to go on offline', 3600);
    assert.deepEqual(again.faults, []);
  } finally {
    await browser.close();
    if (server) await server.close();
  }
});

test('phone: a new build is fetched in the background and taken at the next start, saves kept', async () => {
  // A site of its own, so that it can be rebuilt while a page of the old one is open.
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'tosstide-update-'));
  const live = path.join(work, 'site');
  const source = path.join(work, 'build');
  fs.mkdirSync(source);
  for (const name of ['index.html', 'index.js', 'index.wasm', 'index.data']) fs.copyFileSync(path.join(site, name), path.join(source, name));
  execFileSync('python3', [path.join(repoRoot, 'tools', 'webship.py'), source, live]);
  const server = await Serve(live);
  const browser = await Launch({ profile: NewProfile() });
  try {
    let opened = await OpenPage(browser, phone);
    await LoadGame(opened, server.url);
    const oldVersion = await WaitOffline(opened);
    // Progress as a won first race leaves it.
    await Probe(opened.session, `new Promise((done) => {
      const request = indexedDB.open('tosstide', 1);
      request.onsuccess = () => {
        const transaction = request.result.transaction('values', 'readwrite');
        transaction.objectStore('values').put(2, 'LevelCount');
        transaction.oncomplete = () => { request.result.close(); done(true); };
      };
    })`);

    // The next build: the page differs by a mark.
    const page = fs.readFileSync(path.join(source, 'index.html'), 'utf8');
    fs.writeFileSync(path.join(source, 'index.html'), page.replace('</body>', '<!-- the second build -->\n</body>'));
    execFileSync('python3', [path.join(repoRoot, 'tools', 'webship.py'), source, live]);

    // A start while the old build runs: still the old page, the new worker waits behind it.
    await opened.page.reload({ waitUntil: 'load' });
    await WaitFor(opened.session, 'Module.loadToFirstFrameMs', 'the first frame of the old build', 5400);
    assert.equal(await Probe(opened.session, 'document.documentElement.outerHTML.includes("the second build")'), false);
    await WaitFor(opened.session, `navigator.serviceWorker.getRegistration().then((r) => r && r.waiting !== null)`,
                  'the new build to be fetched and wait', 120);
    await opened.page.close();

    // The next start, with no page of the old build open: the new one, on the same saves.
    opened = await OpenPage(browser, phone);
    await LoadGame(opened, server.url);
    const newVersion = await WaitOffline(opened);
    assert.notEqual(newVersion, oldVersion);
    assert.equal(await Probe(opened.session, 'document.documentElement.outerHTML.includes("the second build")'), true);
    assert.equal(await Probe(opened.session, 'Module.dumpRun().level'), 2, 'the saved progress plays on');
    assert.equal((await ReadStore(opened.session)).LevelCount, 2);
    assert.deepEqual(await Probe(opened.session, 'caches.keys()'), ['tosstide-' + newVersion], 'the old build\'s files are dropped');
    assert.deepEqual(opened.faults, []);
  } finally {
    await browser.close();
    await server.close();
    fs.rmSync(work, { recursive: true, force: true });
  }
});

test('phone: the screen is kept awake while a race runs, and let go when it ends', async () => {
  const server = await Serve(site);
  const browser = await Launch({ isAutoplayAllowed: true });
  try {
    const opened = await OpenPage(browser, phone);
    await opened.session.send('Browser.grantPermissions', { permissions: ['wakeLockScreen'], origin: server.url.replace(/\/$/, '') });
    await LoadGame(opened, server.url + '?autoplay&solo&seed=1');
    await WaitFor(opened.session, 'Module.wakeLockState === "held"', 'the wake lock during the race', 1800);
    assert.equal(await Probe(opened.session, 'Module.dumpFrame().game.isGameStarted'), true);
    await WaitFor(opened.session, 'Module.dumpFrame().game.isGameFinished', 'the race to end', 14400);
    await WaitFor(opened.session, 'Module.wakeLockState === "released"', 'the wake lock let go after the race', 600);
    // The browser's answer to the request to keep the saves is known to the page.
    await WaitFor(opened.session, 'Module.storagePersisted !== null', 'the answer about keeping the saves', 600);
    assert.deepEqual(opened.faults, []);
  } finally {
    await browser.close();
    await server.close();
  }
});

test('phone: the options move the progress out to a file and back, and the start screen goes full screen', async () => {
  const server = await Serve(site);
  const browser = await Launch();
  const downloads = fs.mkdtempSync(path.join(os.tmpdir(), 'tosstide-downloads-'));
  try {
    const opened = await OpenPage(browser, phone);
    await WriteStore(opened, server.url, { LevelCount: 3, PlayerName: 'Ana', TotalDiamondCount: 120 });
    await LoadGame(opened, server.url);
    await StartScreenShown(opened);

    // The options say whether the browser keeps the saves.
    await TapWidget(opened, 'OptionsButton');
    const persisted = await WaitFor(opened.session, 'Module.storagePersisted !== null && String(Module.storagePersisted)', 'the storage answer', 600);
    const note = `Module.dumpFrame().labels["UI/OptionsScreen/SavesPanel/StorageNote"]`;
    await WaitFor(opened.session, persisted === 'true' ? `${note} === ""` : `${note}.includes("export")`, 'the storage note', 600);

    const browserSession = await browser.target().createCDPSession();
    await browserSession.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads, eventsEnabled: true });
    const finished = new Promise((done) => browserSession.on('Browser.downloadProgress', (e) => { if (e.state === 'completed') done(); }));
    await TapWidget(opened, 'ExportButton');
    await finished;
    const exported = JSON.parse(fs.readFileSync(path.join(downloads, 'tosstide-progress.json'), 'utf8'));
    assert.equal(exported.game, 'tosstide');
    assert.equal(exported.values.LevelCount, 3);
    assert.equal(exported.values.PlayerName, 'Ana');

    // Files that are not progress are named and change nothing.
    const bad = [
      ['not JSON', 'level 3 please', /not JSON/],
      ['another game', JSON.stringify({ game: 'other', version: 1, values: {} }), /not a Tosstide progress file/],
      ['a wrong value', JSON.stringify({ game: 'tosstide', version: 1, values: { LevelCount: { a: 1 } } }), /"LevelCount"/],
    ];
    for (const [what, text, says] of bad) {
      const file = path.join(downloads, 'bad.json');
      fs.writeFileSync(file, text);
      await Probe(opened.session, 'document.getElementById("notice").style.display = "none"');  // the last case's message
      const [chooser] = await Promise.all([opened.page.waitForFileChooser({ timeout: 20000 }), TapWidget(opened, 'ImportButton')]);
      await chooser.accept([file]);
      const message = await WaitFor(opened.session, 'getComputedStyle(document.getElementById("notice")).display === "flex" && document.getElementById("notice").textContent', `the message for ${what}`, 600);
      assert.match(message, says, what);
      assert.equal((await ReadStore(opened.session)).LevelCount, 3, `${what} changed nothing`);
    }

    // Progress from elsewhere: the game starts again on it.
    const other = path.join(downloads, 'other.json');
    fs.writeFileSync(other, JSON.stringify({ ...exported, values: { ...exported.values, LevelCount: 5, PlayerName: 'Bo' } }));
    const [chooser] = await Promise.all([opened.page.waitForFileChooser({ timeout: 20000 }), TapWidget(opened, 'ImportButton')]);
    await Promise.all([opened.page.waitForNavigation({ waitUntil: 'load' }), chooser.accept([other])]);
    await WaitFor(opened.session, 'Module.loadToFirstFrameMs', 'the first frame on the imported progress', 5400);
    assert.equal(await Probe(opened.session, 'Module.dumpRun().level'), 5);
    const values = await ReadStore(opened.session);
    assert.equal(values.PlayerName, 'Bo');
    assert.equal(values.TotalDiamondCount, 120);
    assert.deepEqual(opened.faults, []);

    // Last, since headless Chromium's emulated phone is not quite itself after full screen.
    await StartScreenShown(opened);
    await TapWidget(opened, 'FullscreenButton');
    await WaitFor(opened.session, 'document.fullscreenElement !== null', 'full screen after the tap', 600);
    await TapWidget(opened, 'FullscreenButton');
    await WaitFor(opened.session, 'document.fullscreenElement === null', 'back from full screen', 600);
  } finally {
    await browser.close();
    await server.close();
    fs.rmSync(downloads, { recursive: true, force: true });
  }
});

/// The start screen with the first visit's instructions tapped away.
async function StartScreenShown(opened) {
  if (await Probe(opened.session, 'Module.dumpFrame().screens.includes("instructionScreen")')) {
    await TapWidget(opened, 'InstructionScreen');
    await WaitFor(opened.session, '!Module.dumpFrame().screens.includes("instructionScreen")', 'the instructions to close', 600);
  }
}
