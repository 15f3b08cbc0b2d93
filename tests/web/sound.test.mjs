// Sound and vibration on the phone. Browsers hold Web Audio back until a user gesture: a
// touchstart is none, the touchend that follows is, and then the game's sounds play (tested
// without Chromium's autoplay switch). The vibration presets of a race reach navigator.vibrate
// as the game's patterns, and not at all with vibration switched off.
import { test, after } from 'node:test';
import assert from 'node:assert/strict';
import { Serve, Launch, OpenPage, LoadGame, Probe, RecordSounds, WaitFor, WaitFrames, Drag, StartRace, WriteStore, phone } from './harness.mjs';

const server = await Serve(process.env.TOSSTIDE_WEB_BUILD);
after(async () => { await server.close(); });

test('sound starts after the first touchend, not before, and the browser has nothing to warn of', async () => {
  const browser = await Launch({ isAutoplayAllowed: false });
  try {
    const opened = await OpenPage(browser, phone);
    const warnings = [];
    opened.page.on('console', (message) => { if (/AudioContext/.test(message.text())) warnings.push(message.text()); });
    await LoadGame(opened, server.url);
    // No audio context at all before a gesture: one made then would start refused, with a warning.
    const frame = await Probe(opened.session, 'Module.framesDrawn');
    await WaitFor(opened.session, `Module.framesDrawn > ${frame + 30}`, 'frames before any gesture', 1200);
    assert.equal(await Probe(opened.session, 'Module.audioState()'), 'none', 'no sound before a gesture');
    await opened.session.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x: 195, y: 500, id: 1 }] });
    await WaitFrames(opened.session, 20);
    assert.equal(await Probe(opened.session, 'Module.audioState()'), 'none', 'a touchstart is no gesture');
    await opened.session.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    await WaitFor(opened.session, 'Module.audioState() === "running"', 'the audio context to run after the touchend');
    // That touch was also a tap on the first visit's instructions: they close a frame or two
    // later, and only then is the start screen's PLAY there to tap.
    await WaitFor(opened.session, '!Module.dumpFrame().screens.includes("instructionScreen")', 'the tap to close the instructions');

    // Into the race: the level's theme (an Ogg Vorbis clip, decoded in the page) and a throw
    // play on the running context.
    await StartRace(opened);
    await WaitFor(opened.session, 'Module.dumpFrame().sounds.some((s) => s.name.endsWith("Theme") && s.isPlaying)',
                  'the level\'s theme playing');
    await WaitFor(opened.session, 'Module.dumpFrame().player.canBallThrown', 'a ball ready in hand');
    // The throw's sound lasts a third of a second, a few frames on a slow page: seen at every frame.
    await RecordSounds(opened.session);
    await Drag(opened.session, [195, 700], [195, 560], 8);
    await WaitFor(opened.session, 'Module.soundsHeard.includes("Throw")', 'the throw sound playing');
    assert.equal(await Probe(opened.session, 'Module.audioState()'), 'running');

    // Another tab in front: this one is hidden and silent until it comes back.
    const other = await browser.newPage();
    await other.bringToFront();
    await WaitFor(opened.session, 'document.visibilityState === "hidden"', 'the game\'s tab to be hidden');
    await WaitFor(opened.session, 'Module.audioState() === "suspended"', 'sound to stop in the hidden tab');
    await opened.page.bringToFront();
    await WaitFor(opened.session, 'Module.audioState() === "running"', 'sound back with the tab');
    await other.close();
    assert.deepEqual(warnings, []);
    assert.deepEqual(opened.faults, []);
  } finally {
    await browser.close();
  }
});

test('a race\'s vibration presets reach navigator.vibrate as their patterns', async () => {
  const browser = await Launch({ isAutoplayAllowed: true });
  try {
    const opened = await OpenPage(browser, phone);
    await LoadGame(opened, server.url + '?autoplay&solo&seed=1');
    await WaitFor(opened.session, 'Module.dumpFrame().game.isGameFinished', 'the race to end', 14400);
    const patterns = await Probe(opened.session, 'Module.vibrationPatterns()');
    const played = await Probe(opened.session, 'window.vibrations');
    const names = played.map((pattern) => Object.keys(patterns).find((name) => JSON.stringify(patterns[name]) === JSON.stringify(pattern)));
    assert.ok(!names.includes(undefined), `every vibration is a preset's pattern: ${JSON.stringify(played)}`);
    // Hits and the win, as the desktop's dump of the same race shows them.
    for (const name of ['lightImpact', 'mediumImpact', 'success']) {
      assert.ok(names.includes(name), `${name} among ${names}`);
    }
    assert.deepEqual(opened.faults, []);
  } finally {
    await browser.close();
  }
});

test('with vibration switched off nothing vibrates', async () => {
  const browser = await Launch({ isAutoplayAllowed: true });
  try {
    const opened = await OpenPage(browser, phone);
    await WriteStore(opened, server.url, { VibrationEffectsStatusCount: 1 });
    await LoadGame(opened, server.url + '?autoplay&solo&seed=1');
    await WaitFor(opened.session, 'Module.dumpFrame().player.currentBoxIndex >= 2', 'two boxes cleared', 14400);
    assert.deepEqual(await Probe(opened.session, 'window.vibrations'), []);
    assert.deepEqual(opened.faults, []);
  } finally {
    await browser.close();
  }
});
