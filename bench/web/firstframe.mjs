// The first visit's first frame on an emulated slow phone link (1.6 Mbps down, 150 ms round
// trip) and on a fast one, for one or more builds' sites in the same run (their loads taken in
// turn, so that the machine's load falls on each alike), with what came over the wire before it.
//   node bench/web/firstframe.mjs SITE [SITE...]    (TOSSTIDE_FIGURE_LOADS loads each, default 3)
import os from 'node:os';
import path from 'node:path';
import { Serve, Launch, NewProfile, StartOnLink } from '../../tests/web/harness.mjs';

const sites = process.argv.slice(2).map((folder) => path.resolve(folder));
if (sites.length === 0) {
  console.error('usage: node bench/web/firstframe.mjs SITE [SITE...]');
  process.exit(2);
}
const loads = Number(process.env.TOSSTIDE_FIGURE_LOADS || 3);
const median = (values) => { const s = [...values].sort((a, b) => a - b); return s[Math.floor(s.length / 2)]; };

const servers = await Promise.all(sites.map((site) => Serve(site)));
const results = sites.map(() => ({ slow: [], fast: [], wire: {} }));
const loadAverages = [];
try {
  for (let round = 0; round < loads; round++) {
    for (const link of ['slow', 'fast']) {
      for (let i = 0; i < sites.length; i++) {
        const browser = await Launch({ profile: NewProfile() });
        try {
          loadAverages.push(os.loadavg()[0]);
          const { firstFrameMs, wire, faults } = await StartOnLink(browser, servers[i].url, link);
          if (faults.length) console.log(`${sites[i]} ${link}: ${faults.join('; ')}`);
          results[i][link].push(firstFrameMs);
          results[i].wire[link] = wire;
        } finally {
          await browser.close();
        }
      }
    }
  }
} finally {
  await Promise.all(servers.map((server) => server.close()));
}
for (let i = 0; i < sites.length; i++) {
  const { slow, fast, wire } = results[i];
  const sum = (files) => Object.values(files).reduce((a, b) => a + b, 0);
  console.log(`${sites[i]}: first frame, slow link median ${(median(slow) / 1000).toFixed(2)} s ` +
              `(${slow.map((v) => (v / 1000).toFixed(2)).join(', ')}), fast link median ${(median(fast) / 1000).toFixed(2)} s ` +
              `(${fast.map((v) => (v / 1000).toFixed(2)).join(', ')}); before it on the slow link ${(sum(wire.slow) / 1024).toFixed(0)} KiB: ` +
              Object.entries(wire.slow).map(([name, bytes]) => `${name} ${(bytes / 1024).toFixed(0)}`).join(', '));
}
console.log(`load average over the loads: ${Math.min(...loadAverages).toFixed(0)}-${Math.max(...loadAverages).toFixed(0)} ` +
            `(${os.cpus().length} cores)`);
