// The page: it loads on a phone and a desktop, draws the level, fills the screen at the
// device's pixel density, shows its loading progress, keeps touches from scrolling or
// zooming, and says so plainly where WebGL 2 is missing.
import { test, after } from 'node:test';
import assert from 'node:assert/strict';
import { Serve, Launch, OpenPage, LoadGame, Probe, WaitFor, WaitFrames, Drag, Screenshot, PixelAt, StartRace, TapWidget, WriteStore, phone, desktop } from './harness.mjs';

const server = await Serve(process.env.TOSSTIDE_WEB_BUILD);
const browser = await Launch();
after(async () => { await browser.close(); await server.close(); });

/// The level as it stands at the start: sky above, the columns' coloured blocks across the middle.
function ExpectLevelDrawn(shot) {
  // The sky at the top: light blue, as the camera's background colour.
  const [r, g, b] = PixelAt(shot, shot.width / 2, 4);
  assert.ok(b > 180 && b > r + 40 && g > r, `sky at the top, not rgb(${r}, ${g}, ${b})`);
  // Across the middle many distinct colours, not one fill.
  const colours = new Set();
  for (let x = 0; x < shot.width; x += 8) colours.add(PixelAt(shot, x, shot.height * 0.55).map((c) => c >> 5).join());
  assert.ok(colours.size >= 5, `the level's columns across the middle (${colours.size} colours)`);
}

const viewports = [
  { name: 'phone', viewport: phone, backing: [1170, 2532] },
  { name: 'desktop', viewport: desktop, backing: [1280, 800] },
];

for (const { name, viewport, backing } of viewports) {
  test(`${name}: the page loads and draws the level`, async () => {
    const opened = await OpenPage(browser, viewport);
    await LoadGame(opened, server.url);
    const size = await Probe(opened.session, '[Module.canvas.width, Module.canvas.height]');
    assert.deepEqual(size, backing, 'the canvas is its CSS size times the device pixel ratio');
    assert.equal(await Probe(opened.session, 'Module.dumpFrame().scene'), 'MainLevel');
    assert.equal(await Probe(opened.session, 'Module.dumpRun().level'), 1);
    assert.equal(await Probe(opened.session, 'getComputedStyle(document.getElementById("cover")).display'), 'none',
                 'the loading cover is gone');

    // The level under the start screen, in the open once play starts.
    await StartRace(opened, { isMouse: !viewport.hasTouch });
    await WaitFrames(opened.session, 60);  // a second of play: the start screen's fade is over
    const shot = await Screenshot(opened);
    assert.deepEqual([shot.width, shot.height], backing);
    ExpectLevelDrawn(shot);
    assert.deepEqual(opened.faults, []);
    await opened.page.close();
  });
}

test('phone: a lost WebGL context pauses the race with a notice, and comes back drawn, without warnings', async () => {
  const opened = await OpenPage(browser, phone);
  const warnings = [];
  opened.page.on('console', (message) => { if (message.type() === 'warn' || message.type() === 'warning') warnings.push(message.text()); });
  await LoadGame(opened, server.url);
  await StartRace(opened);
  const gl = 'Module.canvas.getContext("webgl2")';
  const notice = 'getComputedStyle(document.getElementById("notice")).display';
  await Probe(opened.session, `(Module.contextSwitch = ${gl}.getExtension('WEBGL_lose_context')).loseContext(), true`);
  await WaitFor(opened.session, `${gl}.isContextLost()`, 'the context to be lost');
  await WaitFor(opened.session, `${notice} === "flex"`, 'the notice over the lost picture');
  assert.match(await Probe(opened.session, 'document.getElementById("notice").textContent'), /paused/);
  // The race stands still while the picture is gone: the page's frames go on, the game's do not.
  const gameFrame = await Probe(opened.session, 'Module.dumpFrame().frame');
  const pageFrames = await Probe(opened.session, 'Module.framesDrawn');
  await WaitFor(opened.session, `Module.framesDrawn > ${pageFrames + 30}`, 'page frames while lost');
  assert.equal(await Probe(opened.session, 'Module.dumpFrame().frame'), gameFrame, 'the race is paused');
  await Probe(opened.session, 'Module.contextSwitch.restoreContext(), true');
  await WaitFor(opened.session, `!${gl}.isContextLost()`, 'the context to come back');
  await WaitFor(opened.session, `${notice} === "none"`, 'the notice to go');
  await WaitFor(opened.session, `Module.dumpFrame().frame > ${gameFrame + 20}`, 'the race to go on');
  ExpectLevelDrawn(await Screenshot(opened));
  assert.deepEqual(warnings.filter((text) => /WebGL|belong to this context/.test(text)), [], 'no GL warnings on the way');
  assert.deepEqual(opened.faults, []);
  await opened.page.close();
});

/// Pixels in the box of half size `half` around `centre` (picture pixels from the top) that are far
/// from grey in `shot` and differ from `other`.
function ColouredChanges(shot, other, centre, half) {
  let count = 0;
  for (let y = Math.max(0, centre[1] - half[1]); y < Math.min(shot.height, centre[1] + half[1]); y++) {
    for (let x = Math.max(0, centre[0] - half[0]); x < Math.min(shot.width, centre[0] + half[0]); x++) {
      const [r, g, b] = PixelAt(shot, x, y);
      const [r2, g2, b2] = PixelAt(other, x, y);
      const isChanged = Math.abs(r - r2) + Math.abs(g - g2) + Math.abs(b - b2) > 90;
      if (Math.max(r, g, b) - Math.min(r, g, b) > 90 && isChanged) count++;
    }
  }
  return count;
}

test('phone: an emoji nickname draws in colour in the field and over the character, from the browser\'s fonts', async () => {
  const runs = {};
  for (const [name, nickname] of [['plain', 'Zo'], ['emoji', 'Zo\u{1F600}\u{1F1EB}\u{1F1F7}']]) {
    const opened = await OpenPage(browser, phone);
    await WriteStore(opened, server.url, { Nickname: nickname, LevelCount: 1 });
    await LoadGame(opened, server.url);
    if (await Probe(opened.session, 'Module.dumpFrame().screens.includes("instructionScreen")')) {
      await TapWidget(opened, 'InstructionScreen');
      await WaitFor(opened.session, '!Module.dumpFrame().screens.includes("instructionScreen")', 'the instructions to close');
    }
    await WaitFrames(opened.session, 30);  // the start screen's fade is over
    const field = await WaitFor(opened.session, 'Module.widgetCentre("NicknameField")', 'the nickname field');
    const start = await Screenshot(opened);
    await TapWidget(opened, 'PlayButton');
    await WaitFor(opened.session, 'Module.dumpFrame().game.isGameStarted', 'play to start after PLAY');
    await WaitFrames(opened.session, 60);
    // The label stands over the player's head: there in the picture, by the camera's projection.
    const head = await Probe(opened.session, `(() => {
      const frame = Module.dumpFrame();
      const m = frame.camera.viewProjection;
      const p = frame.player.position;
      const v = [p[0], p[1] + 2.6, p[2], 1];
      const clip = [0, 1, 2, 3].map((r) => [0, 1, 2, 3].reduce((sum, c) => sum + m[c * 4 + r] * v[c], 0));
      return [(clip[0] / clip[3] * 0.5 + 0.5) * Module.canvas.width, (0.5 - clip[1] / clip[3] * 0.5) * Module.canvas.height];
    })()`);
    const toPicture = start.width / await Probe(opened.session, 'innerWidth');
    runs[name] = { start, race: await Screenshot(opened), field: field.map((c) => Math.round(c * toPicture)), head: head.map(Math.round) };
    assert.deepEqual(opened.faults, []);
    await opened.page.close();
  }
  const { plain, emoji } = runs;
  const inField = ColouredChanges(emoji.start, plain.start, emoji.field, [emoji.start.width / 3, 60]);
  assert.ok(inField > 2000, `the emoji in the field: ${inField} coloured pixels more`);
  const overHead = ColouredChanges(emoji.race, plain.race, emoji.head, [emoji.race.width / 8, 50]);
  assert.ok(overHead > 1500, `the emoji over the character: ${overHead} coloured pixels more`);
});

test('phone: a hidden tab comes back to the pause screen, and a tap goes on with the race', async () => {
  const opened = await OpenPage(browser, phone);
  await LoadGame(opened, server.url);
  await StartRace(opened);
  await WaitFrames(opened.session, 10);
  // What a phone's browser says when the player switches away and back.
  const showTab = (isShown) => `Object.defineProperty(document, 'hidden', { value: ${!isShown}, configurable: true }),
    Object.defineProperty(document, 'visibilityState', { value: '${isShown ? 'visible' : 'hidden'}', configurable: true }),
    document.dispatchEvent(new Event('visibilitychange')), true`;
  await Probe(opened.session, showTab(false));
  await WaitFor(opened.session, 'Module.dumpFrame().screens.includes("pauseScreen")', 'the pause screen');
  await Probe(opened.session, showTab(true));
  const time = await Probe(opened.session, 'Module.dumpFrame().time');
  await WaitFrames(opened.session, 30);
  assert.ok(await Probe(opened.session, 'Module.dumpFrame().screens.includes("pauseScreen")'), 'still paused on return');
  assert.equal(await Probe(opened.session, 'Module.dumpFrame().time'), time, 'the race held');
  await TapWidget(opened, 'PauseScreen');
  await WaitFor(opened.session, '!Module.dumpFrame().screens.includes("pauseScreen")', 'the pause screen to go');
  await WaitFor(opened.session, `Module.dumpFrame().time > ${time}`, 'the race to go on');
  assert.equal(await Probe(opened.session, 'Module.dumpFrame().game.isGameFinished'), false);
  assert.deepEqual(opened.faults, []);
  await opened.page.close();
});

test('phone: the interface keeps off the notch and the home bar, and follows the canvas when it is resized', async () => {
  const none = { top: 0, right: 0, bottom: 0, left: 0 };
  const notch = { top: 47, right: 0, bottom: 34, left: 0 };
  const centres = {};
  // A browser of its own: after the tests before it, the shared one has at times refused a new
  // page here ("Session with given id not found").
  const own = await Launch();
  for (const [name, insets] of [['plain', none], ['notched', notch]]) {
    const opened = await OpenPage(own, phone);
    await opened.session.send('Emulation.setSafeAreaInsetsOverride', { insets });
    await LoadGame(opened, server.url);
    // The start screen's options button sits at the bottom, the race's at the top.
    const bottom = await WaitFor(opened.session, 'Module.widgetCentre("OptionsButton")', 'the start screen');
    await StartRace(opened);
    const top = await WaitFor(opened.session, 'Module.widgetCentre("OptionsButton")', 'the race\'s options button');
    centres[name] = { bottom, top };
    if (name === 'plain') {
      // A bigger phone: the layout grows with the canvas, and taps find it where it is drawn.
      const bigger = { ...phone, width: 430, height: 932 };
      await opened.page.setViewport(bigger);
      await WaitFor(opened.session, 'Module.canvas.width === 1290 && Module.canvas.height === 2796', 'the canvas to follow');
      const moved = await WaitFor(opened.session, 'Module.widgetCentre("OptionsButton")', 'the options button');
      assert.ok(Math.abs(moved[0] - top[0] * bigger.width / phone.width) < 1.5, `${moved} after ${top}`);
    }
    assert.deepEqual(opened.faults, []);
    await opened.page.close();
  }
  await own.close();
  const { plain, notched } = centres;
  assert.ok(notched.top[1] - plain.top[1] > notch.top * 0.6, `the top bar below the notch: ${notched.top} vs ${plain.top}`);
  assert.ok(plain.bottom[1] - notched.bottom[1] > notch.bottom * 0.6,
            `the bottom button above the home bar: ${notched.bottom} vs ${plain.bottom}`);
});

test('phone: the loading bar follows the download to its end', async () => {
  const opened = await OpenPage(browser, phone);
  await LoadGame(opened, server.url);
  const shares = await Probe(opened.session, 'Module.loadingProgress');
  assert.ok(shares.length >= 1, 'the download reported its progress');
  assert.equal(shares[shares.length - 1], 1);
  for (let i = 1; i < shares.length; i++) assert.ok(shares[i] >= shares[i - 1], `progress never goes back: ${shares}`);
  await opened.page.close();
});

test('phone: touches neither scroll, zoom nor select the page', async () => {
  const opened = await OpenPage(browser, phone);
  await LoadGame(opened, server.url);
  await Drag(opened.session, [195, 300], [195, 700], 10);
  await Drag(opened.session, [100, 700], [300, 100], 10);
  const state = await Probe(opened.session, `({
    scroll: [window.scrollX, window.scrollY], scale: window.visualViewport.scale,
    selection: String(window.getSelection()),
    canvasTouch: getComputedStyle(Module.canvas).touchAction,
    bodySelect: getComputedStyle(document.body).userSelect,
    overscroll: getComputedStyle(document.documentElement).overscrollBehaviorY,
    viewport: document.querySelector('meta[name=viewport]').content })`);
  assert.deepEqual(state.scroll, [0, 0]);
  assert.equal(state.scale, 1);
  assert.equal(state.selection, '');
  assert.equal(state.canvasTouch, 'none');
  assert.equal(state.bodySelect, 'none');
  assert.equal(state.overscroll, 'none');
  assert.match(state.viewport, /user-scalable=no/);
  assert.deepEqual(opened.faults, []);
  await opened.page.close();
});

test('without WebGL 2 the page says so and loads nothing more', async () => {
  const opened = await OpenPage(browser, phone);
  const requested = [];
  opened.page.on('request', (request) => requested.push(new URL(request.url()).pathname));
  await opened.page.evaluateOnNewDocument(() => {
    const original = HTMLCanvasElement.prototype.getContext;
    HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
      return kind === 'webgl2' ? null : original.call(this, kind, ...rest);
    };
  });
  await opened.page.goto(server.url, { waitUntil: 'load' });
  const message = await Probe(opened.session, 'document.getElementById("status").textContent');
  assert.match(message, /needs WebGL 2/);
  assert.equal(await Probe(opened.session, 'getComputedStyle(document.getElementById("cover")).display'), 'flex');
  assert.ok(!requested.includes('/index.wasm') && !requested.includes('/index.js'), `requested ${requested}`);
  await opened.page.close();
});

test('a bad option in the address is named on the page', async () => {
  const cases = [
    { query: '?level=abc', says: /'level' needs a whole number/ },
    { query: '?level=999', says: /beyond the level list/ },
    { query: '?speed=2', says: /unknown option 'speed'/ },
  ];
  for (const { query, says } of cases) {
    const opened = await OpenPage(browser, phone);
    await opened.page.goto(server.url + query, { waitUntil: 'load' });
    // The fault is shown before any frame: only the hang guard bounds this wait.
    const message = await WaitFor(opened.session,
      'document.getElementById("cover").className === "fault" && document.getElementById("status").textContent', 'a fault shown');
    assert.match(message, says, query);
    await opened.page.close();
  }
});
