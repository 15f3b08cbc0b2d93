// Saved progress in the browser: a won race stores "LevelCount", Next goes on to the next level,
// and a reload, or a browser started again on the same profile, plays it. Values the game cannot use are
// reported and left alone, and the game still starts.
import { test, after } from 'node:test';
import assert from 'node:assert/strict';
import { Serve, Launch, NewProfile, OpenPage, LoadGame, Probe, ReadStore, TapWidget, WaitFor, WriteStore, phone } from './harness.mjs';

const server = await Serve(process.env.TOSSTIDE_WEB_BUILD);
after(async () => { await server.close(); });

test('a won race stores the next level, which a reload and a new browser play', async () => {
  const profile = NewProfile();
  let browser = await Launch({ profile });
  try {
    let opened = await OpenPage(browser, phone);
    // Alone on the course the bot wins at any frame rate.
    await LoadGame(opened, server.url + '?autoplay&solo&seed=1');
    assert.equal(await Probe(opened.session, 'Module.dumpRun().level'), 1);
    await WaitFor(opened.session, 'Module.dumpFrame().game.isGameFinished', 'the race to end', 14400);
    assert.equal(await Probe(opened.session, 'Module.dumpFrame().game.isPlayerWon'), true);
    await WaitFor(opened.session, 'Module.store.isSettled()', 'the save to reach IndexedDB');
    const values = await ReadStore(opened.session);
    assert.equal(values.LevelCount, 2, JSON.stringify(values));
    // Next, as a player goes on (the ranking's, then the won screen's): the run is the second
    // level's from then on.
    for (const screen of ['ranking', 'won screen']) {
      await WaitFor(opened.session, 'Module.widgetCentre("NextButton")', `the ${screen}'s Next`, 7200);
      assert.equal(await Probe(opened.session, 'Module.dumpRun().level'), 1, `level 1 on the ${screen}`);
      const frame = await Probe(opened.session, 'Module.dumpFrame().frame');
      await TapWidget(opened, 'NextButton');
      await WaitFor(opened.session, `Module.dumpFrame().frame > ${frame + 10}`, 'frames after the tap', 1800);
    }
    await WaitFor(opened.session, 'Module.dumpRun().level === 2', 'the run to be level 2 after Next', 1800);
    assert.equal(await Probe(opened.session, 'Module.dumpRun().template'), 'levels/02');
    assert.deepEqual(opened.faults, []);

    await opened.page.reload({ waitUntil: 'load' });
    await WaitFor(opened.session, 'Module.loadToFirstFrameMs', 'the first frame after the reload');
    const run = await Probe(opened.session, 'Module.dumpRun()');
    assert.equal(run.level, 2);
    assert.equal(run.template, 'levels/02');
    await browser.close();

    browser = await Launch({ profile });
    opened = await OpenPage(browser, phone);
    await LoadGame(opened, server.url);
    assert.equal(await Probe(opened.session, 'Module.dumpRun().level'), 2, 'kept across a browser restart');
    assert.deepEqual(opened.faults, []);
  } finally {
    await browser.close();
  }
});

test('values of the wrong type are reported, left alone, and read as absent', async () => {
  const browser = await Launch();
  try {
    const opened = await OpenPage(browser, phone);
    const warnings = [];
    opened.page.on('console', (message) => { if (message.type() === 'warn') warnings.push(message.text()); });
    await WriteStore(opened, server.url, { LevelCount: { broken: true }, SoundEffectsStatusCount: 2.5, PlayerName: 'Ana' });
    await LoadGame(opened, server.url);
    assert.equal(await Probe(opened.session, 'Module.dumpRun().level'), 1, 'an unusable LevelCount reads as absent');
    const warning = warnings.find((text) => text.includes('neither integers nor strings'));
    assert.ok(warning, `a warning names the bad values: ${warnings}`);
    assert.match(warning, /LevelCount/);
    assert.match(warning, /SoundEffectsStatusCount/);
    assert.doesNotMatch(warning, /PlayerName/);
    assert.deepEqual(opened.faults, []);
  } finally {
    await browser.close();
  }
});
