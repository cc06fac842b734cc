// Playing voices in the page, in headless Chromium: Play beside a written voice and
// beside a voice of a listed DX7 dump, the page's keys, the computer's keyboard and a
// MIDI input (fake_midi.mjs) make sound that stops after release; no audio output
// gives a plain message.
//   OPALWING_SITE, OPALWING_MAKE_DUMP as for page_test.mjs
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { join, resolve } from 'node:path';
import { pathToFileURL } from 'node:url';
import { describe, test } from 'node:test';

import { madeFolder, makeDumps } from './fixtures.mjs';
import { openPage, serveSite, useSiteInBrowser } from './page_driver.mjs';
import { installFakeMidi } from './fake_midi.mjs';
import * as act from './page_actions.mjs';

const site = process.env.OPALWING_SITE;
const work = madeFolder('player-test');
const dumps = makeDumps(process.env.OPALWING_MAKE_DUMP, join(work, 'made'));
const harness = useSiteInBrowser(site);
const { instantiatePlayer } = await import(pathToFileURL(resolve(site, 'player_engine.js')));
const engine = await instantiatePlayer(readFileSync(join(site, 'opalwing-player.wasm')));

// Before the page's scripts: whatever the page connects to the speakers also feeds an
// analyser of the test's, and every message posted to the worklet is kept. scenario
// 'no audio' takes the browser's audio away, as a browser without it has none.
function listenToPage(scenario) {
  if (scenario === 'no audio') {
    delete window.AudioContext;
    delete window.AudioWorkletNode;
    return;
  }
  // An output at a rate the engine refuses (it plays from 8000 samples a second up);
  // Chromium opens contexts from 3000.
  if (scenario === 'rate 4000') {
    const Context = window.AudioContext;
    window.AudioContext = class extends Context { constructor() { super({ sampleRate: 4000 }); } };
  }
  // The worklet's file fails to load once, as a dropped connection would have it.
  if (scenario === 'worklet fails once') {
    const addModule = AudioWorklet.prototype.addModule;
    let failed = false;
    AudioWorklet.prototype.addModule = function once(...rest) {
      if (failed) return addModule.apply(this, rest);
      failed = true;
      return Promise.reject(new DOMException('The user aborted a request.', 'AbortError'));
    };
  }
  window.postedToWorklet = [];
  const post = MessagePort.prototype.postMessage;
  MessagePort.prototype.postMessage = function keep(message, ...rest) {
    if (message?.voice) window.postedToWorklet.push({ voice: Array.from(message.voice), index: message.index });
    if (message?.noteOn !== undefined || message?.control !== undefined || message?.bend !== undefined
      || message?.pressure !== undefined) window.postedToWorklet.push({ ...message });
    return post.call(this, message, ...rest);
  };
  const connect = AudioNode.prototype.connect;
  AudioNode.prototype.connect = function tap(target, ...rest) {
    if (target instanceof AudioDestinationNode && !window.soundTap) {
      window.soundTap = this.context.createAnalyser();
      window.soundTap.fftSize = 2048;
      connect.call(this, window.soundTap);
    }
    return connect.call(this, target, ...rest);
  };
  // The loudest sample of the last 2048 the page played, or -1 before any sound path.
  window.loudestNow = () => {
    if (!window.soundTap) return -1;
    const samples = new Float32Array(window.soundTap.fftSize);
    window.soundTap.getFloatTimeDomainData(samples);
    return samples.reduce((most, s) => Math.max(most, Math.abs(s)), 0);
  };
}

const AUDIBLE = 1e-3;
const freshPage = (scenario = 'one port') => openPage(harness.chromium.browser, harness.server.url,
  listenToPage, scenario, { prepare: (page) => page.evaluateOnNewDocument(installFakeMidi, scenario) });

async function soundStarts(page) {
  await page.waitForFunction((level) => window.loudestNow() > level, { timeout: 5000 }, AUDIBLE);
}
// Silent: every sample of the last window exactly zero, as the engine gives once its
// notes have ended.
async function soundStops(page) {
  await page.waitForFunction(() => window.loudestNow() === 0, { timeout: 15000, polling: 100 });
}

async function convertMade(page) {
  await act.openThroughPicker(page, dumps.good);
  await act.click(page, '#convertButton');
  await page.waitForSelector('#writtenFiles button.play');
}

// Play for a voice chooses it (the worklet is given that voice of those bytes) and
// plays it briefly; the preview ends in silence. index: where the voice is in its file.
async function playVoice(page, name, index) {
  await act.click(page, `aria/Play ${name}[role="button"]`);
  await soundStarts(page);
  const posted = await page.evaluate(() => window.postedToWorklet.findLast((message) => message.voice));
  assert.equal(posted.index, index, 'the worklet plays the voice at its place');
  assert.ok(engine.voiceCount(Uint8Array.from(posted.voice)) > index, 'the worklet is given a dump that holds the voice');
  assert.equal(await page.$eval('#chosenVoice', (shown) => shown.textContent), name);
  await soundStops(page);
}

describe('Play', () => {
  const voices = [
    { name: 'a single voice written', voice: 'BRASS 1', index: 0 },
    { name: 'the first voice of a bank written', voice: 'PIANO 1', index: 0 },
    { name: 'a later voice of a bank written', voice: 'STRINGS 3', index: 2 },
  ];
  for (const row of voices) {
    test(`${row.name} sounds, then stops`, async () => {
      const { page } = await freshPage();
      await convertMade(page);
      await playVoice(page, row.voice, row.index);
    });
  }

  test('each voice of a DX7 dump that Convert listed', async () => {
    const { page } = await freshPage();
    await convertMade(page);
    const written = (await act.writtenFiles(page)).filter((file) => file.name.endsWith('.syx'));
    await act.click(page, '#clearListButton');
    assert.ok(await act.dropFiles(page, written));
    await page.waitForFunction((n) => document.querySelectorAll('#fileList option').length === n, {}, written.length);
    await act.click(page, '#convertButton');
    // Each voice by the name in its record, as the listing gives it.
    await page.waitForSelector('#listedVoices:not([aria-busy]) li');  // every voice list filled
    const listed = await page.$$eval('#listedVoices li', (items) => items.map((item) => item.textContent));
    const expected = written.flatMap((file) => Array.from({ length: engine.voiceCount(file.bytes) },
      (_, i) => engine.voiceName(file.bytes, i)));
    assert.deepEqual(listed, expected);
    assert.ok(listed.includes('DX9. 4'));
    await playVoice(page, 'DX9. 4', 3);
  });

  test('a listed dump with a wrong checksum or byte count says so beside its voices, which play', async () => {
    const { page } = await freshPage();
    await convertMade(page);
    const bank = (await act.writtenFiles(page)).find((file) => file.name.endsWith('.syx') && file.bytes.length === 4104);
    const wrong = Uint8Array.from(bank.bytes);
    wrong[wrong.length - 2] ^= 1;
    const count = Uint8Array.from(bank.bytes);
    count[4] = 0x7F;
    count[5] = 0x7F;
    await act.click(page, '#clearListButton');
    assert.ok(await act.dropFiles(page, [{ name: 'Wrong.syx', bytes: wrong }, { name: 'Count.syx', bytes: count }]));
    await page.waitForFunction(() => document.querySelectorAll('#fileList option').length === 2);
    await act.click(page, '#convertButton');
    await page.waitForSelector('#listedVoices:not([aria-busy]) li');
    const shown = await page.$$eval('#listedVoices > *', (parts) => parts.map((part) =>
      (part.tagName === 'OL' ? `${part.children.length} voices` : part.textContent)));
    assert.deepEqual(shown, [
      'Count.syx, listed:', "Note: the dump's byte count is not its format's.", '32 voices',
      'Wrong.syx, listed:', "Note: the dump's checksum does not match its data.", '32 voices',
    ]);
    await playVoice(page, engine.voiceName(wrong, 4), 4);
  });
});

// A Standard MIDI File of format 1: each track's events (delta time 0 each), then its
// end; each message as an F0 event and F7 continuations of piece bytes.
function midiFile(tracks, piece) {
  const quantity = (n) => (n < 128 ? [n] : [0x80 | (n >> 7), n & 0x7f]);
  const events = (message) => {
    const out = [];
    for (let at = 1; at < message.length; at += piece) {
      const part = Array.from(message.subarray(at, at + piece));
      out.push(0, at === 1 ? 0xf0 : 0xf7, ...quantity(part.length), ...part);
    }
    return out;
  };
  const chunks = tracks.map((messages) => {
    const body = [...messages.flatMap(events), 0, 0xff, 0x2f, 0];
    const n = body.length;
    return [0x4d, 0x54, 0x72, 0x6b, n >>> 24, (n >> 16) & 0xff, (n >> 8) & 0xff, n & 0xff, ...body];
  });
  return Uint8Array.from([0x4d, 0x54, 0x68, 0x64, 0, 0, 0, 6, 0, 1, 0, tracks.length, 1, 0xe0, ...chunks.flat()]);
}

describe('every dump in a file', () => {
  const bank = readFileSync(dumps.good[0]);    // Factory.syx, a 4-operator bank
  const single = readFileSync(dumps.good[1]);  // Brass.syx, a 4-operator voice
  // A TX81Z performance message between them: no voice dump.
  const performance = Uint8Array.from([0xf0, 0x43, 0x00, 0x7e, 0x00, 0x0c, ...Buffer.from('LM  8976PE'), 0, 0, 0x0e, 0xf7]);
  const many = Buffer.concat([Buffer.from([0x12, 0x34]), bank, performance, single]);
  const mid = midiFile([[single], [bank]], 300);

  test('a file of several dumps and a MIDI file list, play and convert every dump under its position', async () => {
    const { page } = await freshPage();
    assert.ok(await act.dropFiles(page, [{ name: 'Many.syx', bytes: many }, { name: 'Tracks.mid', bytes: mid }]));
    await page.waitForSelector('#listedVoices:not([aria-busy]) li');
    const titles = await page.$$eval('#listedVoices p.holds', (parts) => parts.map((part) => part.textContent));
    assert.deepEqual(titles, ['Many.syx, dump 1, opened:', 'Many.syx, dump 2, opened:',
      'Tracks.mid, dump 1, opened:', 'Tracks.mid, dump 2, opened:']);
    const counts = await page.$$eval('#listedVoices ol', (lists) => lists.map((list) => list.children.length));
    assert.deepEqual(counts, [32, 1, 1, 32]);
    // Voice 5 of the MIDI file's second dump: the worklet is given that dump alone.
    await page.$$eval('#listedVoices ol', (lists) => lists[3].children[4].querySelector('button.play').click());
    await soundStarts(page);
    const posted = await page.evaluate(() => window.postedToWorklet.findLast((message) => message.voice));
    assert.equal(posted.index, 4);
    assert.ok(Buffer.from(posted.voice).equals(bank), 'the bank inside the MIDI file, as a .syx file of it holds it');
    await soundStops(page);

    await page.$eval('#everyDumpOption', (option) => option.click());
    await act.click(page, '#convertButton');
    await page.waitForSelector('#writtenFiles button.play');
    const names = (await act.writtenFiles(page)).map((file) => file.name).filter((name) => name.endsWith('.syx'));
    assert.deepEqual(names, ['DX9_Many_d1_1.syx', 'DX9_Many_d1_2.syx', 'DX9_Many_d2.syx',
      'DX9_Tracks_d1.syx', 'DX9_Tracks_d2_1.syx', 'DX9_Tracks_d2_2.syx']);
    // The option is remembered.
    const again = await page.evaluate(() => window.localStorage.getItem('opalwing.everyDump'));
    assert.equal(again, 'on');
  });
});

describe('the original beside its conversion', () => {
  const lastVoicePosted = (page) => page.evaluate(() => window.postedToWorklet.findLast((message) => message.voice));
  const sameBytes = (posted, bytes) => Buffer.from(posted.voice).equals(Buffer.from(bytes));

  test('the opened 4-operator voices play before any Convert', async () => {
    const { page } = await freshPage();
    await act.openThroughPicker(page, dumps.good);
    await page.waitForSelector('#listedVoices:not([aria-busy]) li');
    const titles = await page.$$eval('#listedVoices p.holds', (parts) => parts.map((part) => part.textContent));
    assert.deepEqual(titles, ['Brass.syx, opened:', 'Factory.syx, opened:'], 'in the list\'s order');
    const factory = readFileSync(dumps.good[0]);
    await playVoice(page, engine.voiceName(factory, 2), 2);
    assert.ok(sameBytes(await lastVoicePosted(page), factory), 'the worklet is given the opened bank itself');
  });

  test('Play original plays the voice a DX9 voice was written from, and A swaps them while a key is held', async () => {
    const { page } = await freshPage();
    await convertMade(page);
    const factory = readFileSync(dumps.good[0]);
    const written = await act.writtenFiles(page);
    const secondBank = written.find((file) => file.name === 'DX9_Factory_2.syx');
    // The ninth voice of the second DX9 bank is input voice 21, in no other bank.
    await act.openBank(page, 'DX9_Factory_2.syx');
    const name = await page.$$eval('#writtenFiles li', (items) => items.find((item) =>
      item.querySelector('a')?.textContent === 'DX9_Factory_2.syx').querySelectorAll('ol.voices > li')[8].querySelector('span.name').textContent);
    await act.click(page, `aria/Play ${name}, original[role="button"]`);
    await soundStarts(page);
    let posted = await lastVoicePosted(page);
    assert.ok(sameBytes(posted, factory) && posted.index === 20, 'the original: input voice 21');
    assert.equal(await page.$eval('#chosenSide', (shown) => shown.textContent), ', the original');
    assert.equal(await page.$eval('#sendVoiceButton', (button) => button.disabled), true,
      'a 4-operator original is not sent to a DX9');
    await soundStops(page);

    await page.keyboard.down('x');   // note 50, held through both swaps
    await soundStarts(page);
    // The worklet is given the other voice, then the held note again.
    const swapped = async (swap) => {
      const before = await page.evaluate(() => window.postedToWorklet.length);
      await swap();
      await page.waitForFunction((n) => window.postedToWorklet.length >= n + 2, {}, before);
    };
    await swapped(() => page.keyboard.press('a'));
    assert.equal(await page.$eval('#chosenSide', (shown) => shown.textContent), ', the DX9 result');
    posted = await lastVoicePosted(page);
    assert.ok(sameBytes(posted, secondBank.bytes) && posted.index === 8, 'the DX9 result: its ninth voice');
    const after = await page.evaluate(() => window.postedToWorklet.slice(-2));
    assert.deepEqual(after.at(-1), { noteOn: 50, velocity: 100 }, 'the held note starts again on the other voice');
    assert.equal(await page.$eval(`#writtenFiles [aria-label="Play ${name}"]`, (b) => b.getAttribute('aria-pressed')), 'true');
    assert.equal(await page.$eval('#sendVoiceButton', (button) => button.disabled), false);
    await soundStarts(page);
    await swapped(() => act.click(page, '#switchVoiceButton'));
    assert.equal(await page.$eval('#chosenSide', (shown) => shown.textContent), ', the original');
    assert.ok(sameBytes(await lastVoicePosted(page), factory));
    await page.keyboard.up('x');
    await soundStops(page);
  });
});

describe('the voice drawn', () => {
  // The drawn envelope of an operator, read back from the page: [[seconds, dB]], and
  // which point is the key off.
  const drawn = (page, operator, side) => page.$eval(`figure.operator-graph[data-operator="${operator}"] polyline.${side}`,
    (line) => ({ points: line.dataset.breakpoints.split(' ').map((pair) => pair.split(',').map(Number)),
      keyOff: Number(line.dataset.keyOff) }));
  const near = (actual, expected, what) => {
    assert.equal(actual.length, expected.length, `${what}: ${JSON.stringify(actual)}`);
    actual.forEach(([s, db], i) => {
      assert.ok(Math.abs(s - expected[i][0]) <= 0.002 + 0.005 * expected[i][0], `${what} point ${i}: ${s} s`);
      assert.ok(Math.abs(db - expected[i][1]) <= 0.15, `${what} point ${i}: ${db} dB`);
    });
  };

  test('the original\'s algorithm and envelopes, the DX9 result\'s overlaid, as the engine has them', async () => {
    const { page } = await freshPage();
    await convertMade(page);
    await act.click(page, 'aria/Play PIANO 1, original[role="button"]');
    await page.waitForSelector('#voiceShown:not([hidden])');
    await act.click(page, '#voiceShown summary');
    await page.waitForSelector('figure.operator-graph polyline.other');
    // The made voices: algorithm 5 (OP2 into OP1, OP4 into OP3, both carriers heard,
    // OP4 fed back), every operator at level 90, ratio 1.00; its OP1 becomes the DX9's
    // OP3, at the DX7 level 97 that stands for a 4-operator 90.
    const wiring = await page.$$eval('svg.algorithm .operator', (boxes) => boxes.map((box) =>
      `${box.dataset.operator}${box.classList.contains('carrier') ? ' carrier' : ''} > ${box.dataset.modulates}`));
    assert.deepEqual(wiring, ['1 carrier > ', '2 > 1', '3 carrier > ', '4 > 3']);
    assert.deepEqual(await page.$eval('svg.algorithm .feedback', (path) => [path.dataset.from, path.dataset.into]), ['4', '4']);
    assert.deepEqual(await page.$$eval('figure.operator-graph figcaption', (captions) => captions[0].textContent),
      'OP1: ratio 1.00, level 90 (the DX9 result, OP3: ratio 1.00, level 97)');
    // Every operator's envelope: attack 31, decay 1 rate 20 to level 12, decay 2 rate 0,
    // release 7, rate scaling 1, at middle C (the chip's key code 15, 15 >> 2 = 3 chip
    // rates more). Attack 62 + 3: full at key on. Decay 1: chip rate 43, 96 dB in
    // 110.2097 s times 7/4 times 2^9, 780.48 dB/s: 9.007 dB (3 dB a step, 383 units at
    // 42.52 a dB) in 11.54 ms. Decay 2 rate 0 holds; the key comes off 0.5 s later.
    // Release: chip rate 7 * 4 + 2 + 3 = 33, 0.87106 dB/s * 5/4 * 2^7 = 139.37 dB/s, the
    // 86.57 dB to silence in 0.6211 s.
    const original = await drawn(page, 1, 'shown');
    near(original.points, [[0, 0], [0.01154, -9.007], [0.51154, -9.007], [1.13269, -95.58]], 'the original\'s OP1');
    assert.equal(original.keyOff, 2);
    // The DX9 result overlaid is the engine's drawing of the written voice, figure for figure.
    const written = await act.writtenFiles(page);
    const bank = written.find((file) => file.name === 'DX9_Factory_1.syx');
    const result = engine.drawVoice(bank.bytes, 0);
    // Algorithm 5 writes OP1-OP4 into the DX7's OP3-OP6.
    for (const [k, into] of [[1, 3], [2, 4], [3, 5], [4, 6]]) {
      near((await drawn(page, k, 'other')).points,
        result.operators[into - 1].points.map((p) => [p.seconds, p.decibels]), `OP${k}'s DX9 result, OP${into}`);
    }
    await page.evaluate(readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8'));
    const { violations } = await page.evaluate(() => window.axe.run(document));
    assert.deepEqual(violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`), []);
  });
});

describe('the cartridge beside the original and the DX9 result', () => {
  const lastVoicePosted = (page) => page.evaluate(() => window.postedToWorklet.findLast((message) => message.voice));
  const sameBytes = (posted, bytes) => Buffer.from(posted.voice).equals(Buffer.from(bytes));

  test('a cartridge voice plays beside its original and its DX9 voice, and A goes round the three', async () => {
    const { page } = await freshPage();
    await page.click('#cartridgeOption');
    await convertMade(page);
    const factory = readFileSync(dumps.good[0]);
    const written = await act.writtenFiles(page);
    const cartridge = written.find((file) => file.name === 'DX7_Factory.syx');
    const secondBank = written.find((file) => file.name === 'DX9_Factory_2.syx');
    await act.openBank(page, 'DX7_Factory.syx');
    // The cartridge's voice 21 is input voice 21, the ninth of the second DX9 bank.
    const item = '#writtenFiles li:has(> a[download="DX7_Factory.syx"]) ol.voices > li:nth-child(21)';
    const name = await page.$eval(`${item} span.name`, (shown) => shown.textContent);
    assert.equal(await page.$$eval(`${item} button.play`, (buttons) => buttons.length), 3);
    await act.click(page, `${item} button.play:not(.original):not(.dx9)`);
    await soundStarts(page);
    let posted = await lastVoicePosted(page);
    assert.ok(sameBytes(posted, cartridge.bytes) && posted.index === 20, 'the cartridge voice');
    assert.equal(await page.$eval('#chosenSide', (shown) => shown.textContent), ', the DX7 cartridge voice');
    await soundStops(page);
    const sides = [];
    for (let turn = 0; turn < 3; ++turn) {
      const before = await page.evaluate(() => window.postedToWorklet.length);
      await page.keyboard.press('a');
      await page.waitForFunction((n) => window.postedToWorklet.length > n, {}, before);
      posted = await lastVoicePosted(page);
      sides.push([await page.$eval('#chosenSide', (shown) => shown.textContent), posted.index,
        sameBytes(posted, secondBank.bytes) ? 'DX9' : sameBytes(posted, factory) ? 'original' : sameBytes(posted, cartridge.bytes) ? 'cartridge' : '?']);
    }
    assert.deepEqual(sides, [[', the DX9 result', 8, 'DX9'], [', the original', 20, 'original'],
      [', the DX7 cartridge voice', 20, 'cartridge']], name);
  });
});

describe('keys', () => {
  const keys = [
    { name: 'a key of the page, pressed with the mouse', note: 64, press: async (page) => {
      const key = await page.$('#pianoKeys [data-note="64"]');
      await key.evaluate((shown) => shown.scrollIntoView({ block: 'center' }));
      const box = await key.boundingBox();
      await page.mouse.move(box.x + box.width / 2, box.y + box.height - 10);
      await page.mouse.down();
      return () => page.mouse.up();
    } },
    { name: 'a key of the page, touched', note: 67, press: async (page) => {
      const key = await page.$('#pianoKeys [data-note="67"]');
      await key.evaluate((shown) => shown.scrollIntoView({ block: 'center' }));
      const box = await key.boundingBox();
      await page.touchscreen.touchStart(box.x + box.width / 2, box.y + box.height - 10);
      return () => page.touchscreen.touchEnd();
    } },
    { name: 'the Z row of the computer keyboard', note: 50, press: async (page) => {
      await page.keyboard.down('x');
      return () => page.keyboard.up('x');
    } },
    { name: 'the Q row, an octave up', note: 72, press: async (page) => {
      await page.keyboard.down('=');
      await page.keyboard.up('=');
      await page.keyboard.down('q');
      return () => page.keyboard.up('q');
    } },
    // Play's own short note is this one: its end must not end the key held.
    { name: 'the Q row on the note Play sounded', note: 60, press: async (page) => {
      await page.keyboard.down('q');
      return () => page.keyboard.up('q');
    } },
  ];
  for (const row of keys) {
    test(`${row.name} plays the chosen voice while held`, async () => {
      const { page } = await freshPage();
      await convertMade(page);
      await playVoice(page, 'PIANO 1', 0);
      const shownDown = () => page.$$eval('#pianoKeys .down', (keys) => keys.map((key) => Number(key.dataset.note)));
      await act.click(page, 'aria/Play PIANO 1[role="button"]');
      await page.waitForSelector(`#pianoKeys [data-note="60"].down`);
      const release = await row.press(page);
      await soundStarts(page);
      // Held: still sounding, and shown held, well after Play's short note has ended.
      await new Promise((resolve) => { setTimeout(resolve, 1500); });
      assert.ok(await page.evaluate(() => window.loudestNow()) > 0, 'a held key keeps sounding');
      assert.deepEqual(await shownDown(), [row.note], 'the key held is shown held');
      await release();
      await soundStops(page);
    });
  }

  test('the octave keys move the computer keyboard and the keys shown together', async () => {
    const { page } = await freshPage();
    await convertMade(page);
    await playVoice(page, 'PIANO 1', 0);
    const shownDown = () => page.$$eval('#pianoKeys .down', (keys) => keys.map((key) => Number(key.dataset.note)));
    const cases = [
      { octaveKeys: [], key: 'z', note: 48 },
      { octaveKeys: ['='], key: 'z', note: 60 },
      { octaveKeys: ['=', '='], key: 'q', note: 84 },
      { octaveKeys: ['-'], key: 'm', note: 47 },
      { octaveKeys: ['-', '-', '-', '-'], key: 'z', note: 12 },  // three octaves at most
    ];
    for (const { octaveKeys, key, note } of cases) {
      await page.reload();
      await page.waitForSelector('body[data-ready="true"]');
      await convertMade(page);
      await playVoice(page, 'PIANO 1', 0);
      for (const octave of octaveKeys) await page.keyboard.press(octave);
      await page.keyboard.down(key);
      assert.deepEqual(await shownDown(), [note], `${octaveKeys.join('')} then ${key}`);
      await page.keyboard.up(key);
    }
  });
});

describe('velocity, volume and the player in reach', () => {
  const noteOns = (page) => page.evaluate(() => window.postedToWorklet.filter((m) => m.noteOn !== undefined).length);
  // The note on that the key played: the page posts it once its output is open.
  async function playedBy(page, press) {
    const before = await noteOns(page);
    await press();
    await page.waitForFunction((n) => window.postedToWorklet.filter((m) => m.noteOn !== undefined).length > n, {}, before);
    return page.evaluate(() => window.postedToWorklet.filter((m) => m.noteOn !== undefined).at(-1));
  }

  test('a key on screen plays louder the nearer its front edge it is struck; the computer\'s keys at the velocity set', async () => {
    const { page } = await freshPage();
    await convertMade(page);
    await playVoice(page, 'PIANO 1', 0);
    const key = await page.$('#pianoKeys [data-note="64"]');
    // 32 at the back edge to 127 at the front, in a straight line: at a quarter of the
    // way 32 + 95 / 4 = 55.75, half way 79.5, nineteen twentieths 122.25.
    for (const { at, velocity } of [{ at: 0.25, velocity: 56 }, { at: 0.5, velocity: 80 }, { at: 0.95, velocity: 122 }]) {
      const box = await key.boundingBox();
      await page.mouse.move(box.x + box.width / 2, box.y + box.height * at);
      assert.deepEqual(await playedBy(page, () => page.mouse.down()), { noteOn: 64, velocity },
        `struck at ${at} of its length`);
      await page.mouse.up();
    }
    await page.$eval('#velocityControl', (control) => {
      control.value = '45';
      control.dispatchEvent(new Event('input', { bubbles: true }));
    });
    assert.equal(await page.$eval('#velocityShown', (shown) => shown.textContent), '45');
    assert.deepEqual(await playedBy(page, () => page.keyboard.down('q')), { noteOn: 60, velocity: 45 });
    await page.keyboard.up('q');
  });

  test('the volume control takes the sound down to silence and back', async () => {
    const { page } = await freshPage();
    await convertMade(page);
    await playVoice(page, 'BRASS 1', 0);
    const setVolume = (value) => page.$eval('#volumeControl', (control, v) => {
      control.value = v;
      control.dispatchEvent(new Event('input', { bubbles: true }));
    }, value);
    await setVolume('0');
    assert.equal(await page.$eval('#volumeShown', (shown) => shown.textContent), '0 %');
    await page.keyboard.down('q');
    await new Promise((resolve) => { setTimeout(resolve, 400); });
    assert.equal(await page.evaluate(() => window.loudestNow()), 0, 'a key held at volume 0 is not heard');
    await setVolume('100');
    await soundStarts(page);
    await page.keyboard.up('q');
    await soundStops(page);
  });

  for (const { width, height } of [{ width: 1280, height: 720 }, { width: 390, height: 844 }]) {
    test(`at ${width} px the keys stand in view beside the Play pressed, wherever it is`, async () => {
      const { page } = await freshPage();
      await page.setViewport({ width, height });
      await convertMade(page);
      // Every written bank opened, as a user opens the ones they play from.
      await page.$$eval('#writtenFiles details.bank', (banks) => banks.forEach((bank) => {
        if (!bank.open) bank.querySelector('summary').click();
      }));
      await page.waitForFunction(() => document.querySelectorAll('#writtenFiles button.play:not(.original)').length >= 21);
      const plays = await page.$$('#writtenFiles button.play:not(.original)');
      assert.ok(plays.length >= 21, 'the written banks\' voices and the single voice');
      for (const play of [plays[0], plays[19], plays.at(-1)]) {
        const name = (await play.evaluate((button) => button.getAttribute('aria-label'))).replace(/^Play /, '');
        // In the window's middle, or on a phone in its upper part, which the docked player
        // (there half the window's height) leaves in view.
        await play.evaluate((button, phone) => {
          button.scrollIntoView({ block: phone ? 'start' : 'center' });
          if (phone) window.scrollBy(0, -window.innerHeight / 5);
        }, width < 500);
        await play.click();
        await page.waitForFunction((shown) => document.getElementById('chosenVoice').textContent === shown, {}, name);
        const inView = (box) => box && box.y >= 0 && box.y + box.height <= height;
        assert.ok(inView(await play.boundingBox()), `${name}: its Play is still in view`);
        const keys = await page.$$('#pianoKeys .white');
        for (const key of [keys[0], keys.at(-1)]) assert.ok(inView(await key.boundingBox()), `${name}: the keys are in view`);
        // A key of the docked player plays as it is, not something beneath it.
        const box = await keys[2].boundingBox();
        const hit = await page.evaluate((x, y) => document.elementFromPoint(x, y)?.dataset.note, box.x + box.width / 2,
          box.y + box.height - 5);
        assert.ok(hit !== undefined, `${name}: the key is not covered`);
      }
    });
  }
});

describe('MIDI input', () => {
  test('note on with velocity plays the chosen voice, note off ends it', async () => {
    const { page } = await freshPage('one port');
    await convertMade(page);
    await playVoice(page, 'BRASS 1', 0);
    await act.click(page, '#playMidiButton');
    await page.waitForFunction(() => /UM-ONE/.test(document.getElementById('playerNote').textContent));
    await page.evaluate(() => window.fakeMidi.deliver('in-a', [0x93, 62, 110]));
    await soundStarts(page);
    assert.deepEqual(await page.evaluate(() => window.postedToWorklet.at(-1)), { noteOn: 62, velocity: 110 },
      'the note is played at the velocity it came with');
    assert.deepEqual(await page.$$eval('#pianoKeys .down', (keys) => keys.map((key) => key.dataset.note)), ['62']);
    // Note on at velocity 0 is a note off, as keyboards send it.
    await page.evaluate(() => window.fakeMidi.deliver('in-a', [0x93, 62, 0]));
    await soundStops(page);
  });
});

describe('MIDI input, the controllers', () => {
  test('the sustain pedal holds a note let go until it rises; bend, wheel and pressure reach the engine', async () => {
    const { page } = await freshPage('one port');
    await convertMade(page);
    await playVoice(page, 'BRASS 1', 0);
    await act.click(page, '#playMidiButton');
    await page.waitForFunction(() => /UM-ONE/.test(document.getElementById('playerNote').textContent));
    await page.evaluate(() => window.fakeMidi.deliver('in-a', [0xb0, 64, 127, 0x90, 62, 100]));
    await soundStarts(page);
    await page.evaluate(() => window.fakeMidi.deliver('in-a', [0x80, 62, 0]));
    await new Promise((resolve) => { setTimeout(resolve, 1500); });
    assert.ok(await page.evaluate(() => window.loudestNow()) > 1e-3, 'held by the pedal after its key off');
    await page.evaluate(() => window.fakeMidi.deliver('in-a', [0xb0, 64, 0]));
    await soundStops(page);
    await page.evaluate(() => window.fakeMidi.deliver('in-a', [0xe2, 0x7f, 0x7f, 0xb2, 1, 100, 0xd2, 90]));
    assert.deepEqual(await page.evaluate(() => window.postedToWorklet.slice(-3)),
      [{ bend: 16383 }, { control: 1, value: 100 }, { pressure: 90 }]);
  });
});

describe('MIDI input, the edges', () => {
  const shownDown = (page) => page.$$eval('#pianoKeys .down', (keys) => keys.map((key) => key.dataset.note));

  test('all notes off, all sound off, an unplugged input and Play from MIDI turned off leave no key lit', async () => {
    for (const end of ['cc123', 'cc120', 'unplug', 'button']) {
      const { page } = await freshPage('one port');
      await convertMade(page);
      await playVoice(page, 'BRASS 1', 0);
      await act.click(page, '#playMidiButton');
      await page.waitForFunction(() => /UM-ONE/.test(document.getElementById('playerNote').textContent));
      await page.evaluate(() => window.fakeMidi.deliver('in-a', [0x90, 60, 100, 64, 100]));
      assert.deepEqual(await shownDown(page), ['60', '64'], end);
      if (end === 'cc123') await page.evaluate(() => window.fakeMidi.deliver('in-a', [0xB0, 123, 0]));
      if (end === 'cc120') await page.evaluate(() => window.fakeMidi.deliver('in-a', [0xB0, 120, 0]));
      if (end === 'unplug') await page.evaluate(() => window.fakeMidi.unplug('in-a'));
      if (end === 'button') await act.click(page, '#playMidiButton');
      assert.deepEqual(await shownDown(page), [], end);
      await soundStops(page);
    }
  });

  test('a note before any voice is chosen lights nothing and the page says to choose one', async () => {
    const { page } = await freshPage('one port');
    await act.click(page, '#playMidiButton');
    await page.waitForFunction(() => /UM-ONE/.test(document.getElementById('playerNote').textContent));
    assert.match(await page.$eval('#playerNote', (n) => n.textContent), /^Listening to UM-ONE: choose a voice/);
    await page.evaluate(() => window.fakeMidi.deliver('in-a', [0x90, 60, 100]));
    assert.deepEqual(await shownDown(page), []);
  });
});

describe('offline', () => {
  test('after one visit, Play sounds with the network gone', async (t) => {
    const server = await serveSite(site);
    t.after(server.stop);
    const { page } = await openPage(harness.chromium.browser, server.url, listenToPage, 'one port',
      { prepare: (tab) => tab.evaluateOnNewDocument(installFakeMidi, 'one port') });
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
    await page.setOfflineMode(true);
    server.stop();
    await page.reload();
    await page.waitForSelector('body[data-ready="true"]');
    await convertMade(page);
    await playVoice(page, 'STRINGS 3', 2);
  });
});

describe('no audio output', () => {
  test('Play says so in plain words', async () => {
    const { page } = await freshPage('no audio');
    await convertMade(page);
    await act.click(page, 'aria/Play BRASS 1[role="button"]');
    await page.waitForSelector('#playerProblem:not([hidden])');
    assert.match(await page.$eval('#playerProblem', (p) => p.textContent), /no audio output/);
  });
});

describe('audio that does not start', () => {
  const problem = (page) => page.$eval('#playerProblem', (p) => (p.hidden ? '' : p.textContent));

  test('a rate the engine refuses is said, never taken for a voice ready to play', async () => {
    const { page } = await freshPage('rate 4000');
    await convertMade(page);
    await act.click(page, 'aria/Play BRASS 1[role="button"]');
    await page.waitForSelector('#playerProblem:not([hidden])');
    assert.equal(await problem(page), 'No sound: the voice player cannot play at the audio output\'s rate of '
      + '4000 samples a second. Choose another rate for the computer\'s sound output, then reload the page.');
    assert.doesNotMatch(await page.$eval('#playerNote', (n) => n.textContent), /^Play it with the keys/);
    assert.equal(await page.$eval('#chosenVoice', (n) => n.textContent), 'none chosen', 'no voice is taken as chosen');
  });

  test('a worklet that did not load is said, and the next Play tries again and sounds', async () => {
    const { page } = await freshPage('worklet fails once');
    await convertMade(page);
    await act.click(page, 'aria/Play BRASS 1[role="button"]');
    await page.waitForSelector('#playerProblem:not([hidden])');
    assert.equal(await problem(page), 'No sound: the page\'s audio worklet (player_worklet.js) did not load '
      + '(AbortError: The user aborted a request.). Press Play to try again; if it still fails, reload the page.');
    await playVoice(page, 'BRASS 1', 0);
    assert.equal(await problem(page), '', 'the problem goes once there is sound');
  });
});

describe('MIDI input that does not open', () => {
  test('an input another program holds is said, and choosing it again once free plays from it', async () => {
    const { page } = await freshPage('one port');
    await convertMade(page);
    await playVoice(page, 'BRASS 1', 0);
    await page.evaluate(() => window.fakeMidi.refuseOpen('in-a', 'InvalidAccessError'));
    await act.click(page, '#playMidiButton');
    await page.waitForFunction(() => /UM-ONE/.test(document.getElementById('playerNote').textContent));
    assert.equal(await page.$eval('#playerNote', (n) => n.textContent), 'Not playing from MIDI: UM-ONE did not '
      + 'open (InvalidAccessError); another program may be using it. Close that program, then choose the input again.');
    // The other program let go: choosing the input again opens it.
    await page.evaluate(() => window.fakeMidi.refuseOpen('in-a', null));
    await page.select('#playMidiInput', 'in-a');
    await page.waitForFunction(() => /^Playing the chosen voice from UM-ONE\.$/.test(document.getElementById('playerNote').textContent));
    await page.evaluate(() => window.fakeMidi.deliver('in-a', [0x90, 62, 100]));
    assert.deepEqual(await page.evaluate(() => window.postedToWorklet.at(-1)), { noteOn: 62, velocity: 100 });
  });
});

describe('on a phone', () => {
  test('every Play button, key and player button is at least 44 by 44 CSS pixels', async () => {
    const { page } = await openPage(harness.chromium.browser, harness.server.url, listenToPage, 'one port', {
      prepare: (phone) => phone.setViewport({ width: 390, height: 844, isMobile: true, hasTouch: true, deviceScaleFactor: 3 }),
    });
    await convertMade(page);
    // An original chosen, so that the switch beside it shows too.
    await act.click(page, 'aria/Play PIANO 1, original[role="button"]');
    await page.waitForSelector('#switchVoiceButton:not([hidden])');
    const sizes = await page.$$eval('button.play, #pianoKeys .key, #player button, #statusBar select, #writtenFiles a', (controls) =>
      controls.map((control) => {
        const { width, height } = control.getBoundingClientRect();
        return { name: control.getAttribute('aria-label') ?? control.dataset.note ?? (control.id || control.textContent), width, height };
      }));
    assert.ok(sizes.some((size) => /^Play /.test(size.name)) && sizes.some((size) => /^\d+$/.test(size.name)));
    const small = sizes.filter(({ width, height }) => width < 44 || height < 44);
    assert.deepEqual(small, [], 'controls smaller than a finger');
  });
});

describe('on a phone', () => {
  const phone = () => openPage(harness.chromium.browser, harness.server.url, listenToPage, 'one port', {
    prepare: (tab) => tab.setViewport({ width: 390, height: 844, isMobile: true, hasTouch: true, deviceScaleFactor: 3 }),
  });

  test('every key is in reach without scrolling sideways, and each plays when touched', async () => {
    const { page } = await phone();
    await convertMade(page);
    await playVoice(page, 'PIANO 1', 0);
    const keys = await page.$$eval('#pianoKeys .key', (shown) => shown.map((key) => {
      const { left, right, top } = key.getBoundingClientRect();
      return { note: Number(key.dataset.note), black: key.classList.contains('black'), left, right, top };
    }));
    assert.equal(keys.length, 25);
    // Two rows, an octave each; the top C ends the second, not a row of its own.
    const rows = new Set(keys.filter((key) => !key.black).map((key) => Math.round(key.top)));
    assert.equal(rows.size, 2, 'the keys stand in two rows');
    const width = await page.evaluate(() => document.documentElement.clientWidth);
    assert.deepEqual(keys.filter((key) => key.left < 0 || key.right > width).map((key) => key.note), [],
      'keys beyond the screen\'s edges');
    for (const { note, black } of keys) {
      const key = await page.$(`#pianoKeys [data-note="${note}"]`);
      await key.evaluate((shown) => shown.scrollIntoView({ block: 'center' }));
      const box = await key.boundingBox();
      // A white key is touched below the black keys, a black key near its top.
      await page.touchscreen.tap(box.x + box.width / 2, black ? box.y + 10 : box.y + box.height - 10);
      const played = await page.evaluate(() => window.postedToWorklet.filter((m) => m.noteOn !== undefined).at(-1));
      assert.equal(played?.noteOn, note, `touching ${note}`);
    }
  });

  test('a finger moved up over the keys scrolls the page and ends its note', async () => {
    const { page } = await phone();
    await convertMade(page);
    await playVoice(page, 'PIANO 1', 0);
    const key = await page.$('#pianoKeys [data-note="52"]');
    await key.evaluate((shown) => shown.scrollIntoView({ block: 'end' }));
    const box = await key.boundingBox();
    const scrolled = await page.evaluate(() => window.scrollY);
    const x = box.x + box.width / 2;
    await page.touchscreen.touchStart(x, box.y + box.height - 10);
    for (let step = 1; step <= 10; ++step) await page.touchscreen.touchMove(x, box.y + box.height - 10 - 25 * step);
    await page.touchscreen.touchEnd();
    await page.waitForFunction((before) => window.scrollY > before, {}, scrolled);
    assert.deepEqual(await page.$$eval('#pianoKeys .down', (down) => down.map((shown) => shown.dataset.note)), []);
    await soundStops(page);
  });

  // The keys take half a phone's window: folded, the player is its voice's line, and
  // stays so at the next visit until the keys are shown again.
  test('the docked player folds to its voice\'s line, and the fold is remembered', async () => {
    const dockHeight = (page) => page.$eval('#playerDock', (dock) => dock.getBoundingClientRect().height);
    const { page } = await phone();
    await convertMade(page);
    await playVoice(page, 'PIANO 1', 0);
    assert.ok(await dockHeight(page) > 844 / 2, 'unfolded, the keys and their controls');
    await page.tap('#foldKeysButton');
    assert.ok(await dockHeight(page) < 844 / 5, `folded: ${await dockHeight(page)} px`);
    assert.equal(await page.$eval('#pianoKeys', (keys) => keys.getBoundingClientRect().height), 0);
    assert.deepEqual(await page.$eval('#foldKeysButton', (b) => [b.textContent, b.getAttribute('aria-expanded')]),
      ['Show the keys', 'false']);
    await page.evaluate(readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8'));
    assert.deepEqual((await page.evaluate(() => window.axe.run(document))).violations, []);

    await page.reload();
    await page.waitForSelector('body[data-ready="true"]');
    const again = page;
    await convertMade(again);
    await playVoice(again, 'PIANO 1', 0);
    assert.ok(await dockHeight(again) < 844 / 5, 'still folded at the next visit');
    await again.tap('#foldKeysButton');
    assert.ok(await dockHeight(again) > 844 / 2, 'the keys shown again');
    assert.equal(await again.$eval('#foldKeysButton', (b) => b.getAttribute('aria-expanded')), 'true');
  });
});

describe('accessibility', () => {
  test('the first Tab stop skips to the keys, and the page\'s parts are named regions', async () => {
    const { page } = await freshPage();
    await page.keyboard.press('Tab');
    assert.equal(await page.evaluate(() => document.activeElement.textContent), 'Skip to the keys');
    await page.keyboard.press('Enter');
    await page.waitForFunction(() => document.activeElement?.id === 'pianoKeys');
    const regions = await page.$$eval('section[aria-labelledby]', (sections) => sections.map((section) =>
      document.getElementById(section.getAttribute('aria-labelledby')).textContent));
    assert.deepEqual(regions.length, 5);
    assert.ok(regions.every((name) => name.length > 0), regions.join(', '));
  });

  test('axe-core finds no violation with a voice chosen and MIDI play on', async () => {
    const { page } = await freshPage('two ports');
    await convertMade(page);
    await playVoice(page, 'BRASS 1', 0);
    await act.click(page, '#playMidiButton');
    await page.evaluate(readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8'));
    const { violations } = await page.evaluate(() => window.axe.run(document));
    assert.deepEqual(violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`), []);
  });
});
