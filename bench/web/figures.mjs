// The browser build's figures for the README, measured in headless Chromium on SwiftShader:
// download size (plain, gzip and Brotli, as served), load to first frame, and the game's CPU time per frame (its
// update and draw calls inside the animation frame) with the frame rate, on the phone
// viewport and on a desktop one in the same run, while the bot plays level 1. Beside them,
// from the same run: what SwiftShader allows on this machine at the same canvas sizes (a bare
// WebGL 2 page that only clears, and one that also draws a few full-screen quads), and the
// native desktop build's frame of level 1 (bench_render of the release build).
//   node bench/web/figures.mjs [build/web/site] [build/release]   (scripts/web.sh --build-only and
//   cmake --build --preset release --target bench_render first)
// TOSSTIDE_FIGURE_LOADS (default 5) loads are timed; TOSSTIDE_FIGURE_SECONDS (default 10)
// seconds of play are measured per viewport, half that per reference page. The page adapts its
// look as a player's would; the steps it took are printed.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { Serve, Launch, OpenPage, LoadGame, Probe, phone, desktop } from '../../tests/web/harness.mjs';
import { references, MeasureReference } from './reference.mjs';

const folder = path.resolve(process.argv[2] || 'build/web/site');
const release = path.resolve(process.argv[3] || 'build/release');
const loads = Number(process.env.TOSSTIDE_FIGURE_LOADS || 5);
const seconds = Number(process.env.TOSSTIDE_FIGURE_SECONDS || 10);

const median = (values) => { const s = [...values].sort((a, b) => a - b); return s[Math.floor(s.length / 2)]; };
const percentile = (values, p) => { const s = [...values].sort((a, b) => a - b); return s[Math.min(s.length - 1, Math.floor(s.length * p))]; };
const kb = (bytes) => (bytes / 1024).toFixed(0) + ' KB';

// Each shipped file as it is and as its pre-compressed twins (what scripts/serve.py sends).
const shipped = JSON.parse(/buildFiles = (\[[^\]]*\])/.exec(fs.readFileSync(path.join(folder, 'sw.js'), 'utf8'))[1]);
const totals = { plain: 0, gzip: 0, br: 0 };
console.log('file                          size     gzip   brotli');
for (const name of shipped) {
  const size = (suffix) => fs.existsSync(path.join(folder, name + suffix)) ? fs.statSync(path.join(folder, name + suffix)).size : null;
  const plain = size('');
  const gzip = size('.gz') ?? plain;
  const br = size('.br') ?? plain;
  totals.plain += plain;
  totals.gzip += gzip;
  totals.br += br;
  console.log(`${name.padEnd(28)} ${kb(plain).padStart(8)} ${kb(gzip).padStart(8)} ${kb(br).padStart(8)}`);
}
console.log(`${'download'.padEnd(28)} ${kb(totals.plain).padStart(8)} ${kb(totals.gzip).padStart(8)} ${kb(totals.br).padStart(8)}` +
            `  (${(totals.br / 1e6).toFixed(2)} MB with Brotli)`);

const server = await Serve(folder);
const browser = await Launch({ isAutoplayAllowed: true });
try {
  for (const [name, viewport] of [['phone 390x844 @3', phone], ['desktop 1280x800 @1', desktop]]) {
    const firstFrames = [];
    for (let i = 0; i < loads; i++) {
      const opened = await OpenPage(browser, viewport);
      firstFrames.push(await LoadGame(opened, server.url));
      await opened.page.close();
    }
    for (const reference of references) {
      const rate = await MeasureReference(browser, server.url, viewport, reference, seconds / 2);
      console.log(`${name} reference, ${reference.name}: ${rate.toFixed(1)} frames/s`);
    }
    const opened = await OpenPage(browser, viewport);
    const looks = [];  // the look governor's steps, as the page logs them
    opened.page.on('console', (message) => { if (/the look is now/.test(message.text())) looks.push(message.text()); });
    const pageStarted = Date.now();
    await LoadGame(opened, server.url + '?autoplay&seed=1');
    await new Promise((done) => setTimeout(done, 2000));  // past the first frames' shader compiles
    const before = await Probe(opened.session, 'Module.framesDrawn');
    const started = Date.now();
    await new Promise((done) => setTimeout(done, seconds * 2000 / 3));
    // The last third as well: by then the look has settled where the page's frame rate put it.
    const lateBefore = await Probe(opened.session, 'Module.framesDrawn');
    const lateStarted = Date.now();
    await new Promise((done) => setTimeout(done, seconds * 1000 / 3));
    const frames = (await Probe(opened.session, 'Module.framesDrawn')) - before;
    const elapsed = (Date.now() - started) / 1000;
    const lateRate = (before + frames - lateBefore) / ((Date.now() - lateStarted) / 1000);
    const cpu = (await Probe(opened.session, 'Module.frameCpuMs')).slice(-frames);
    const backing = await Probe(opened.session, '[Module.canvas.width, Module.canvas.height].join("x")');
    await opened.page.close();
    const stepped = looks.map((line) => line.replace(/^.*the look is now /, '')).join(' -> ') || 'full throughout';
    console.log(`${name} look: ${stepped} (${((Date.now() - pageStarted) / 1000).toFixed(0)} s from load to the end)`);
    console.log(`${name} (canvas ${backing}): load to first frame median ${median(firstFrames).toFixed(0)} ms ` +
                `(${firstFrames.map((v) => v.toFixed(0)).join(', ')}); frame CPU median ${median(cpu).toFixed(2)} ms, ` +
                `95th percentile ${percentile(cpu, 0.95).toFixed(2)} ms; ${(frames / elapsed).toFixed(1)} frames/s ` +
                `(the last third ${lateRate.toFixed(1)})`);
  }
} finally {
  await browser.close();
  await server.close();
}

// The desktop build's frame of the same level, drawn offscreen (Mesa's software renderer on a
// machine without a GPU): the scene view and the draw, as bench_render prints them.
const benchRender = path.join(release, 'bench', 'bench_render');
if (fs.existsSync(benchRender)) {
  // Level 1 in look 2, the game's own (bench/render.cpp lists the looks).
  const output = execFileSync(benchRender, ['--benchmark_filter=/1(/2)?(/real_time)?$'], {
    env: { ...process.env, SDL_VIDEODRIVER: process.env.SDL_VIDEODRIVER || 'offscreen' }, encoding: 'utf8',
    stdio: ['ignore', 'pipe', 'ignore'],  // Google Benchmark's machine report
  });
  const line = output.split('\n').map((text) => text.trim()).find((text) => text.startsWith('level 1 at'));
  const on = output.split('\n').find((text) => text.startsWith('on '));
  console.log(`desktop build (release), ${line ? line.replace(/; picture differs.*/, '') : 'no level 1 line from bench_render'}` +
              (on ? ` (${on.slice(3)})` : ''));
} else {
  console.log(`desktop build: ${benchRender} is not built (cmake --preset release && cmake --build --preset release --target bench_render)`);
}
