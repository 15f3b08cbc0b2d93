// Playing: on the phone taps on the start screen start the race and an upward drag of one finger throws a
// ball, which the game's own state shows; a second finger is not a second pointer. On a
// desktop browser the mouse does the same.
import { test, after } from 'node:test';
import assert from 'node:assert/strict';
import { Serve, Launch, OpenPage, LoadGame, Probe, WaitFor, WaitFrames, Drag, MouseDrag, StartRace, phone, desktop } from './harness.mjs';

const server = await Serve(process.env.TOSSTIDE_WEB_BUILD);
const browser = await Launch();
after(async () => { await browser.close(); await server.close(); });

// A ball of the player's in flight: thrown, moving.
const isPlayerBallFlying = `Module.dumpFrame().balls.some((b) => b.ownerIndex === 0 && Math.hypot(...b.velocity) > 1)`;

test('phone: taps start play and an upward drag throws a ball', async () => {
  const opened = await OpenPage(browser, phone);
  await LoadGame(opened, server.url);
  assert.equal(await Probe(opened.session, 'Module.dumpFrame().game.isGameStarted'), false, 'waits for the tap');
  await StartRace(opened);
  assert.equal(await Probe(opened.session, isPlayerBallFlying), false, 'the starting taps throw nothing');

  await WaitFor(opened.session, 'Module.dumpFrame().player.canBallThrown', 'a ball ready in hand');
  await Drag(opened.session, [195, 700], [195, 560], 8);
  await WaitFor(opened.session, isPlayerBallFlying, 'the thrown ball in flight');
  const frame = await Probe(opened.session, 'Module.dumpFrame()');
  const ball = frame.balls.find((b) => b.ownerIndex === 0 && Math.hypot(...b.velocity) > 1);
  assert.ok(ball.velocity[2] > 0, `an upward drag throws forward (velocity ${ball.velocity})`);
  assert.deepEqual(opened.faults, []);
  await opened.page.close();
});

test('phone: a second finger during a drag is not a second pointer', async () => {
  const opened = await OpenPage(browser, phone);
  await LoadGame(opened, server.url);
  await StartRace(opened);
  await WaitFor(opened.session, 'Module.dumpFrame().player.canBallThrown', 'a ball ready in hand');
  const send = (type, points) => opened.session.send('Input.dispatchTouchEvent', { type, touchPoints: points });
  await send('touchStart', [{ x: 195, y: 700, id: 1 }]);
  await send('touchStart', [{ x: 195, y: 700, id: 1 }, { x: 60, y: 200, id: 2 }]);
  await send('touchMove', [{ x: 195, y: 650, id: 1 }, { x: 60, y: 210, id: 2 }]);
  // The second finger lifts first: the protocol ends a touch left out of the next event's points.
  await send('touchMove', [{ x: 195, y: 640, id: 1 }]);
  await WaitFrames(opened.session, 20);
  assert.equal(await Probe(opened.session, isPlayerBallFlying), false, 'the first finger still holds the throw');
  await send('touchMove', [{ x: 195, y: 560, id: 1 }]);
  await send('touchEnd', []);
  await WaitFor(opened.session, isPlayerBallFlying, 'the ball thrown when the first finger lifts');
  await opened.page.close();
});

test('desktop: clicks start play and a mouse drag throws a ball', async () => {
  const opened = await OpenPage(browser, desktop);
  await LoadGame(opened, server.url);
  await StartRace(opened, { isMouse: true });
  await WaitFor(opened.session, 'Module.dumpFrame().player.canBallThrown', 'a ball ready in hand');
  await MouseDrag(opened, [640, 700], [640, 600], 8);
  await WaitFor(opened.session, isPlayerBallFlying, 'the thrown ball in flight');
  assert.deepEqual(opened.faults, []);
  await opened.page.close();
});
