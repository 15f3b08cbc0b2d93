// The first start on a slow phone link (1.6 Mbps down, 150 ms round trip, emulated by
// Chromium) and on a fast one: the page's big files come compressed, the first frame comes,
// and a start after that visit needs no download at all. The times are printed as figures
// (a test does not hold a busy machine to a clock); what came before the first frame is
// printed beside them (the later content package streams in behind it: stream.test.mjs).
import { test, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { Serve, Launch, NewProfile, OpenPage, LoadGame, StartOnLink, phone } from './harness.mjs';

const site = process.env.TOSSTIDE_WEB_BUILD;
const server = await Serve(site);
after(() => server.close());

/// Loads the game on `link` in `browser`; resolves to { firstFrameMs, wire: { file: bytes } }.
async function Start(browser, link) {
  const { firstFrameMs, wire, faults } = await StartOnLink(browser, server.url, link);
  assert.deepEqual(faults, []);
  return { firstFrameMs, wire };
}

test('phone: the first start on a slow and on a fast link downloads compressed files', async (t) => {
  for (const link of ['slow', 'fast']) {
    const browser = await Launch({ profile: NewProfile() });
    try {
      const { firstFrameMs, wire } = await Start(browser, link);
      for (const name of ['index.js', 'index.wasm', 'index.data']) {
        const plain = fs.statSync(path.join(site, name)).size;
        assert.ok(wire[name] > 0, `${name} came over the network (${JSON.stringify(wire)})`);
        assert.ok(wire[name] < plain * 0.6, `${name} came compressed: ${wire[name]} bytes on the wire of ${plain}`);
      }
      const total = Object.values(wire).reduce((a, b) => a + b, 0);
      t.diagnostic(`${link} link: first frame ${(firstFrameMs / 1000).toFixed(2)} s, ${(total / 1e6).toFixed(2)} MB on the wire: ` +
                   Object.entries(wire).map(([name, bytes]) => `${name} ${(bytes / 1024).toFixed(0)} KiB`).join(', '));
    } finally {
      await browser.close();
    }
  }
});

test('phone: a start after one visit takes nothing from a slow link', async (t) => {
  const profile = NewProfile();
  let browser = await Launch({ profile });
  try {
    const opened = await OpenPage(browser, phone);
    await LoadGame(opened, server.url);
    await opened.session.send('Runtime.evaluate', { expression: 'navigator.serviceWorker.ready', awaitPromise: true });
    await browser.close();
    browser = await Launch({ profile });
    const { firstFrameMs, wire } = await Start(browser, 'slow');
    // Only the worker's own check for a new build may go out.
    assert.deepEqual(Object.keys(wire).filter((name) => name !== 'sw.js'), [], JSON.stringify(wire));
    t.diagnostic(`slow link, after one visit: first frame ${(firstFrameMs / 1000).toFixed(2)} s`);
  } finally {
    await browser.close();
  }
});
