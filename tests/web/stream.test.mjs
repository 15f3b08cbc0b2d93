// The first frame does not wait for the later content package (other levels, the shop, music,
// flags): with that package held back on a first visit the start screen shows and level 1
// plays; what needs the package waits for it, saying "Loading…", and goes on once it is in.
import { test, after } from 'node:test';
import assert from 'node:assert/strict';
import { Serve, Launch, NewProfile, OpenPage, LoadGame, Probe, WaitFor, WaitFrames, WriteStore, StartRace, TapWidget,
         phone } from './harness.mjs';

const site = process.env.TOSSTIDE_WEB_BUILD;
const server = await Serve(site);
after(() => server.close());

const laterName = 'content-later.data';

/// A page on a fresh profile whose request for the later package is held until `release()`.
async function OpenHeldBack(browser) {
  const opened = await OpenPage(browser, phone);
  const held = [];
  let isReleased = false;
  await opened.page.setRequestInterception(true);
  opened.page.on('request', (request) => {
    if (!isReleased && new URL(request.url()).pathname.endsWith('/' + laterName)) held.push(request);
    else request.continue();
  });
  opened.release = () => { isReleased = true; for (const request of held.splice(0)) request.continue(); };
  opened.held = held;
  return opened;
}

const isWaitingShown = 'getComputedStyle(document.getElementById("waiting")).display !== "none"';

test('phone: with the later package held back a first visit shows the start screen and plays level 1', async () => {
  const browser = await Launch({ profile: NewProfile() });
  try {
    const opened = await OpenHeldBack(browser);
    await LoadGame(opened, server.url);
    assert.equal(await Probe(opened.session, 'Module.dumpFrame().scene'), 'MainLevel');
    assert.equal(await Probe(opened.session, 'Module.dumpRun().level'), 1);
    await StartRace(opened);
    await WaitFrames(opened.session, 120);
    const game = await Probe(opened.session, 'Module.dumpFrame().game');
    assert.ok(game.isGameStarted && !game.isGameFinished, JSON.stringify(game));
    assert.equal(await Probe(opened.session, 'Module.laterArrived'), false, 'the later package is still held back');
    assert.ok(opened.held.length > 0, 'the page asked for the later package');
    assert.equal(await Probe(opened.session, isWaitingShown), false, 'a race on level 1 waits for nothing');
    assert.deepEqual(opened.faults, []);
  } finally {
    await browser.close();
  }
});

test('phone: the shop asked for before the later package came opens once it is in', async () => {
  const browser = await Launch({ profile: NewProfile() });
  try {
    const opened = await OpenHeldBack(browser);
    await LoadGame(opened, server.url);
    if (await Probe(opened.session, 'Module.dumpFrame().screens.includes("instructionScreen")')) {
      await TapWidget(opened, 'InstructionScreen');
    }
    await TapWidget(opened, 'ShopButton');
    await WaitFor(opened.session, isWaitingShown, '"Loading…" over the start screen');
    await WaitFrames(opened.session, 60);
    assert.equal(await Probe(opened.session, 'Module.dumpFrame().scene'), 'MainLevel', 'the shop waits for its files');
    opened.release();
    await WaitFor(opened.session, 'Module.dumpFrame().scene === "ShopScene"', 'the shop to open once its files are in');
    await WaitFor(opened.session, `!(${isWaitingShown})`, '"Loading…" to go');
    assert.deepEqual(opened.faults, []);
  } finally {
    await browser.close();
  }
});

test('phone: a start on a level of the later package waits for it, then plays it', async () => {
  const browser = await Launch({ profile: NewProfile() });
  try {
    const opened = await OpenHeldBack(browser);
    await WriteStore(opened, server.url, { LevelCount: 2 });
    await opened.page.goto(server.url, { waitUntil: 'load' });
    // No frame yet: the cover says what it waits for (a hang guard bounds this wait).
    await WaitFor(opened.session, 'document.getElementById("status").textContent === "Loading the level…"',
                  'the cover to say it loads the level');
    assert.equal(await Probe(opened.session, 'Module.loadToFirstFrameMs'), null);
    opened.release();
    await WaitFor(opened.session, 'Module.loadToFirstFrameMs', 'the first frame once level 2 is in');
    assert.equal(await Probe(opened.session, 'Module.dumpRun().level'), 2);
    await StartRace(opened);
    await WaitFrames(opened.session, 120);
    const game = await Probe(opened.session, 'Module.dumpFrame().game');
    assert.ok(game.isGameStarted && !game.isGameFinished, JSON.stringify(game));
    assert.deepEqual(opened.faults, []);
  } finally {
    await browser.close();
  }
});

test('phone: once the later package is in, the music and the whole font come with it', async () => {
  const browser = await Launch({ profile: NewProfile(), isAutoplayAllowed: true });
  try {
    const opened = await OpenPage(browser, phone);
    await LoadGame(opened, server.url);
    await WaitFor(opened.session, 'Module.laterArrived', 'the later package');
    for (const file of ['/content/levels/15.json', '/content/scenes/ShopScene.json', '/content/sounds/PlainTheme.ogg',
                        '/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf']) {
      assert.ok(await Probe(opened.session, `Module.FS.analyzePath(${JSON.stringify(file)}).exists`), file);
    }
    await StartRace(opened);
    await WaitFor(opened.session, 'Module.dumpFrame().sounds.some((s) => s.name.endsWith("Theme") && s.isPlaying)',
                  'a theme to play');
    assert.deepEqual(opened.faults, []);
  } finally {
    await browser.close();
  }
});
