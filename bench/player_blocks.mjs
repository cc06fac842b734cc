// The page's voice player under load, as its audio worklet runs it: sixteen notes of
// a six-operator voice (every operator sounding, feedback and the LFO on) held, and the
// engine's WebAssembly module asked for one 128-frame block after another at 48 kHz.
// Prints the time a block takes (mean, median, 99th percentile, worst) against the
// goal: under a third of the block's own duration, so that the worklet never leaves a
// gap. On a machine shared with other work the wall-clock tail shows the other work
// too; the process's CPU time a block does not.
//   node bench/player_blocks.mjs SITE_FOLDER [SECONDS]
import { readFileSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { pathToFileURL } from 'node:url';

import { dx7SingleVoice } from '../tests/web/dx7_voices.mjs';

const [site, seconds = '20'] = process.argv.slice(2);
const RATE = 48000;
const BLOCK_FRAMES = 128;   // an audio worklet's render quantum
const NOTES = 16;

const { instantiatePlayer } = await import(pathToFileURL(resolve(site, 'player_engine.js')));
const engine = await instantiatePlayer(readFileSync(join(site, 'opalwing-player.wasm')));
engine.start(RATE);
// Held notes at a high sustain level, so that every block costs the same.
engine.chooseVoice(dx7SingleVoice('BENCH', { algorithm: 1, feedback: 6, sustainLevel: 95 }), 0);
for (let n = 0; n < NOTES; ++n) engine.noteOn(48 + n, 100);

const block = new Float32Array(BLOCK_FRAMES);
const blocks = Math.round((Number(seconds) * RATE) / BLOCK_FRAMES);
for (let i = 0; i < RATE / BLOCK_FRAMES; ++i) engine.renderInto(block);  // a second to warm up
const micros = new Float64Array(blocks);
const cpuAtStart = process.cpuUsage();
for (let i = 0; i < blocks; ++i) {
  const start = process.hrtime.bigint();
  engine.renderInto(block);
  micros[i] = Number(process.hrtime.bigint() - start) / 1000;
}
const cpu = process.cpuUsage(cpuAtStart);
const cpuMicrosABlock = (cpu.user + cpu.system) / blocks;
if (engine.silent()) throw new Error('the notes fell silent: the benchmark measured nothing');

micros.sort();
const mean = micros.reduce((sum, t) => sum + t, 0) / blocks;
const budget = (BLOCK_FRAMES / RATE) * 1e6;
console.log(`player_block_frames ${BLOCK_FRAMES} at ${RATE} Hz, ${NOTES} notes, ${blocks} blocks`);
console.log(`player_block_us mean ${mean.toFixed(1)} median ${micros[Math.floor(blocks / 2)].toFixed(1)} p99 ${micros[Math.floor(blocks * 0.99)].toFixed(1)} `
  + `worst ${micros[blocks - 1].toFixed(1)}`);
console.log(`player_block_cpu_us ${cpuMicrosABlock.toFixed(1)}`);
console.log(`block duration ${budget.toFixed(1)} us; goal: under a third, ${(budget / 3).toFixed(1)} us; `
  + `CPU time share ${((100 * cpuMicrosABlock) / budget).toFixed(1)} %`);
