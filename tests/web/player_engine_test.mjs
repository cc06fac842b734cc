// The page's voice player (opalwing-player.wasm, run here under Node.js as the audio
// worklet runs it) against the native engine (opalwing-render --float) on the same
// dump, voice, note, velocity and rate: the same samples, bit for bit. And the voices
// the player finds in a dump, which the page's Play buttons name.
//   OPALWING_SITE, OPALWING_CLI, OPALWING_MAKE_DUMP as for page_test.mjs;
//   OPALWING_RENDER: the Linux build's opalwing-render
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { copyFileSync, readdirSync, readFileSync, statSync, writeFileSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { pathToFileURL } from 'node:url';
import { describe, test } from 'node:test';

import { dx7SingleVoice } from './dx7_voices.mjs';
import { madeFolder, makeDumps } from './fixtures.mjs';

const site = process.env.OPALWING_SITE;
const render = process.env.OPALWING_RENDER;
const corpus = process.env.OPALWING_CORPUS;
const work = madeFolder('player-engine-test');
const { instantiatePlayer } = await import(pathToFileURL(resolve(site, 'player_engine.js')));
const playerBytes = readFileSync(join(site, 'opalwing-player.wasm'));

// The note as opalwing-render plays it: held for the seconds, released, rendered until
// the engine is silent (at most 5 seconds more) and one block of silence after. The
// worklet's 128-frame quanta here, where the native program asks in other sizes.
const QUANTUM = 128;
const BLOCK = 64;
// The controllers are sent before the note, as opalwing-render sets them.
async function playInWasm(dump, { voice, note, velocity, seconds, rate, controllers = {} }) {
  const engine = await instantiatePlayer(playerBytes);
  engine.start(rate);
  assert.ok(engine.chooseVoice(dump, voice - 1), 'the player takes the voice');
  engine.pitchBend(controllers.bend ?? 8192);
  engine.controlChange(1, controllers.wheel ?? 0);
  if (controllers.breath !== undefined) engine.controlChange(2, controllers.breath);
  engine.channelPressure(controllers.pressure ?? 0);
  if (controllers.sustain) engine.controlChange(64, 127);
  engine.noteOn(note, velocity);
  const chunks = [];
  const renderFrames = (frames) => {
    for (let done = 0; done < frames; done += QUANTUM) {
      const chunk = new Float32Array(Math.min(QUANTUM, frames - done));
      engine.renderInto(chunk);
      chunks.push(chunk);
    }
  };
  renderFrames(Math.floor(seconds * rate));
  engine.noteOff(note);
  let tail = 0;
  for (; !engine.silent() && tail < 5 * rate; tail += BLOCK) renderFrames(Math.min(BLOCK, 5 * rate - tail));
  if (engine.silent()) renderFrames(BLOCK);
  return Buffer.concat(chunks.map((chunk) => Buffer.from(chunk.buffer)));
}

// The float samples of a mono WAV file: its data chunk.
function wavSamples(bytes) {
  for (let at = 12; at + 8 <= bytes.length;) {
    const size = bytes.readUInt32LE(at + 4);
    if (bytes.toString('latin1', at, at + 4) === 'data') return bytes.subarray(at + 8, at + 8 + size);
    at += 8 + size + (size % 2);
  }
  throw new Error('no data chunk');
}

function playNatively(path, { voice, note, velocity, seconds, rate, controllers = {} }) {
  const out = join(work, 'native.wav');
  const options = Object.entries(controllers).flatMap(([name, value]) => (value === true ? [`--${name}`]
    : [`--${name}`, `${value}`]));
  execFileSync(render, [path, '--voice', `${voice}`, '--note', `${note}`, '--velocity', `${velocity}`,
    '--seconds', `${seconds}`, '--rate', `${rate}`, '--float', ...options, '-o', out]);
  return wavSamples(readFileSync(out));
}

function firstDifference(a, b) {
  const length = Math.min(a.length, b.length);
  for (let i = 0; i < length; i += 4) if (a.readUInt32LE(i) !== b.readUInt32LE(i)) return i / 4;
  return length / 4;
}

function writeDump(name, bytes) {
  const path = join(work, name);
  writeFileSync(path, bytes);
  return path;
}

// The made four-operator bank and single voice, converted by opalwing-cli: the voices
// a user plays most.
function convertedDumps() {
  const made = makeDumps(process.env.OPALWING_MAKE_DUMP, join(work, 'made'));
  const folder = join(work, 'converted');
  execFileSync('mkdir', ['-p', folder]);
  for (const path of made.good) copyFileSync(path, join(folder, path.split('/').at(-1)));
  execFileSync(process.env.OPALWING_CLI, readdirSync(folder).map((name) => join(folder, name)), { cwd: folder });
  return { bank: join(folder, 'DX9_Factory_1.syx'), single: join(folder, 'DX9_Brass.syx') };
}

// A few voices of the corpus's DX7 banks, when the corpus is there.
function corpusBanks() {
  if (!corpus) return [];
  const found = [];
  const walk = (folder) => {
    for (const name of readdirSync(folder).sort()) {
      const path = join(folder, name);
      if (statSync(path).isDirectory()) walk(path);
      else if (/\.syx$/i.test(name) && statSync(path).size === 4104 && readFileSync(path)[3] === 9) found.push(path);
    }
  };
  walk(corpus);
  return found.slice(0, 3);
}

const converted = convertedDumps();

// The made four-operator bank with voice 5's controller bytes set (its voice offsets
// 48 bend range 4, 51-52 the wheel's pitch 60 and amplitude 30, 53-56 the breath's),
// its checksum made again.
function bankWithControllers() {
  const bank = Buffer.from(readFileSync(join(work, 'made', 'Factory.syx')));
  const voice = 6 + 4 * 128;
  [[48, 4], [51, 60], [52, 30], [53, 20], [54, 40], [55, 70], [56, 80]].forEach(([at, value]) => {
    bank[voice + at] = value;
  });
  const sum = bank.subarray(6, 6 + 4096).reduce((total, byte) => total + byte, 0);
  bank[6 + 4096] = (128 - (sum % 128)) % 128;
  return writeDump('Controllers.syx', bank);
}
const made = (name, settings) => writeDump(`${name}.syx`, dx7SingleVoice(name, settings));
const cases = [
  { name: 'six operators, algorithm 1, sine LFO', path: made('ALG 1', { algorithm: 1 }),
    voice: 1, note: 60, velocity: 100, seconds: 0.5, rate: 48000 },
  { name: 'six carriers (algorithm 32), feedback 7, at 44.1 kHz', path: made('ALG 32', { algorithm: 32, feedback: 7 }),
    voice: 1, note: 72, velocity: 127, seconds: 0.4, rate: 44100 },
  { name: 'a fixed-frequency operator, sample-and-hold LFO', path: made('FIXED', { algorithm: 16, fixed: true, lfoWave: 5 }),
    voice: 1, note: 36, velocity: 40, seconds: 0.3, rate: 48000 },
  { name: 'transposed, square LFO, a note held at level 0', path: made('LOW', { algorithm: 5, transpose: 12, lfoWave: 3, sustainLevel: 0 }),
    voice: 1, note: 100, velocity: 1, seconds: 0.3, rate: 44100 },
  { name: 'a single voice converted', path: converted.single, voice: 1, note: 60, velocity: 100, seconds: 0.5, rate: 48000 },
  { name: 'voice 3 of a bank converted', path: converted.bank, voice: 3, note: 55, velocity: 90, seconds: 0.5, rate: 48000 },
  { name: 'voice 2 of the four-operator original', path: join(work, 'made', 'Factory.syx'),
    voice: 2, note: 55, velocity: 90, seconds: 0.5, rate: 48000 },
  { name: 'the four-operator single voice original, at 44.1 kHz', path: join(work, 'made', 'Brass.syx'),
    voice: 1, note: 64, velocity: 110, seconds: 0.4, rate: 44100 },
  // The controllers, each as the voice assigns them.
  { name: 'a four-operator voice bent down, the wheel half up, breath', path: bankWithControllers(),
    voice: 5, note: 60, velocity: 100, seconds: 0.4, rate: 48000,
    controllers: { bend: 1000, wheel: 64, breath: 90, pressure: 50 } },
  { name: 'a DX7 voice bent up with the wheel full, held by the sustain pedal', path: made('HELD', { algorithm: 2 }),
    voice: 1, note: 67, velocity: 80, seconds: 0.3, rate: 44100, controllers: { bend: 16383, wheel: 127, sustain: true } },
  ...corpusBanks().flatMap((path, i) => [1, 10, 17].map((voice) => ({
    name: `voice ${voice} of corpus bank ${i + 1}`, path, voice, note: 48 + 5 * i + voice % 12, velocity: 64 + voice,
    seconds: 0.3, rate: i % 2 ? 44100 : 48000 }))),
];

describe('the WebAssembly player and the native engine', () => {
  for (const row of cases) {
    test(`${row.name}: the same samples`, async () => {
      const native = playNatively(row.path, row);
      const wasm = await playInWasm(readFileSync(row.path), row);
      const loudest = new Float32Array(native.buffer.slice(native.byteOffset, native.byteOffset + native.length))
        .reduce((most, s) => Math.max(most, Math.abs(s)), 0);
      assert.ok(loudest > 1e-3, 'the note is heard, so that the comparison means something');
      assert.equal(wasm.length, native.length, 'as many samples');
      assert.ok(wasm.equals(native), `the samples first differ at sample ${firstDifference(wasm, native)}`);
    });
  }
  test('corpus banks', { skip: corpus ? false : 'no corpus beside the project' }, () => {
    assert.ok(corpusBanks().length > 0, 'the corpus holds DX7 banks');
  });
});

describe('the dumps the player finds in a file', () => {
  const single = dx7SingleVoice('E.PIANO 1');
  const bank = readFileSync(converted.bank);
  const roland = Buffer.from([0xf0, 0x41, 0x10, 0x16, 0x12, 0x00, 0x01, 0x02, 0x6d, 0xf7]);
  const rows = [
    { name: 'one dump: itself', file: bank, dumps: [bank] },
    { name: 'a single voice, another maker\'s message, stray bytes and a bank',
      file: Buffer.concat([single, roland, Buffer.from([0x01, 0x7f]), bank]), dumps: [single, bank] },
    { name: 'a bank cut short before a single voice: both, the first not playable',
      file: Buffer.concat([bank.subarray(0, 2000), single]), dumps: [bank.subarray(0, 2000), single] },
    { name: 'no dump', file: Buffer.concat([roland, Buffer.from('text')]), dumps: [] },
  ];
  for (const row of rows) {
    test(row.name, async () => {
      const engine = await instantiatePlayer(playerBytes);
      const found = engine.dumps(row.file);
      assert.deepEqual(found.map((d) => Buffer.from(d).toString('hex')), row.dumps.map((d) => Buffer.from(d).toString('hex')));
      assert.deepEqual(found.map((d) => engine.voiceCount(d)), row.dumps.map((d) => (d.length === 2000 ? 0 : d.length === 163 ? 1 : 32)));
    });
  }
});

describe('the voices the player finds in a dump', () => {
  const single = dx7SingleVoice('E.PIANO 1');
  const bank = readFileSync(converted.bank);
  const fourOperator = readFileSync(join(work, 'made', 'Factory.syx'));
  const rows = [
    { name: 'a DX7 single voice', dump: single, count: 1, names: ['E.PIANO 1'] },
    { name: 'a name with a zero byte ends there', dump: Uint8Array.from(single, (b, i) => (i === 6 + 145 + 4 ? 0 : b)),
      count: 1, names: ['E.PI'] },
    { name: 'a converted bank, its names at their places', dump: bank, count: 32,
      names: ['DX9. 1', 'DX9. 2', 'DX9. 3', 'DX9. 4'] },
    { name: 'a four-operator bank, its own names', dump: fourOperator, count: 32, names: ['PIANO 1', 'BRASS 2', 'STRINGS 3', 'BASS 4'] },
    { name: 'a dump cut short', dump: bank.subarray(0, 2000), count: 0, names: [] },
    { name: 'not a dump', dump: Buffer.from('Not a dump at all\n'), count: 0, names: [] },
    { name: 'longer than a file the scan reads', dump: new Uint8Array(4 * 1024 * 1024 + 1), count: 0, names: [] },
  ];
  for (const row of rows) {
    test(row.name, async () => {
      const engine = await instantiatePlayer(playerBytes);
      engine.start(48000);
      assert.equal(engine.voiceCount(row.dump), row.count);
      assert.deepEqual(row.names.map((_, i) => engine.voiceName(row.dump, i)), row.names);
      assert.equal(engine.voiceName(row.dump, row.count), '', 'nothing past the last voice');
      assert.equal(engine.chooseVoice(row.dump, row.count), false, 'no voice past the last to play');
    });
  }
});
