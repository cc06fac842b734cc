// The page as a librarian: banks at a glance, search, duplicates, banks built from
// chosen voices, against opalwing-cli where a file is made.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync, mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { join } from 'node:path';
import { describe, test } from 'node:test';

import { madeFolder, makeDumps } from './fixtures.mjs';
import { openPage, savedDownload, useSiteInBrowser } from './page_driver.mjs';
import { installFakeMidi } from './fake_midi.mjs';
import * as act from './page_actions.mjs';

const cli = process.env.OPALWING_CLI;
const corpus = process.env.OPALWING_CORPUS;
const work = madeFolder('library-test');
const dumps = makeDumps(process.env.OPALWING_MAKE_DUMP, join(work, 'made'));
const harness = useSiteInBrowser(process.env.OPALWING_SITE);
const freshPage = (scenario = 'one port') => openPage(harness.chromium.browser, harness.server.url, installFakeMidi,
  scenario);

async function axeViolations(page) {
  await page.evaluate(readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8'));
  const { violations } = await page.evaluate(() => window.axe.run(document));
  return violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`);
}

// The names of the voices a list shows (not hidden, nor inside something hidden).
const shownNames = (page, selector) => page.$$eval(selector, (items) => items
  .filter((item) => !item.closest('[hidden]'))
  .map((item) => (item.querySelector('span.name') ?? item).textContent.trim()));

async function search(page, text) {
  await page.$eval('#voiceSearch', (field) => { field.value = ''; });
  await page.type('#voiceSearch', text);
  await page.waitForFunction((wanted) => document.getElementById('searchCount').textContent !== ''
    || wanted === '', {}, text);
}

describe('search', () => {
  // The made bank's voices are PIANO 1, BRASS 2, STRINGS 3, BASS 4, PIANO 5 ... BASS 32.
  test('one field filters the opened, the written and the listed voices by name as it is typed', async () => {
    const { page } = await freshPage();
    await act.openThroughPicker(page, dumps.good);
    await page.waitForSelector('#listedVoices:not([aria-busy]) li');
    await search(page, 'brass');
    assert.deepEqual(await shownNames(page, '#listedVoices ol.voices > li'),
      ['BRASS 1', 'BRASS 2', 'BRASS 6', 'BRASS 10', 'BRASS 14', 'BRASS 18', 'BRASS 22', 'BRASS 26', 'BRASS 30']);
    assert.equal(await page.$eval('#searchCount', (shown) => shown.textContent), '9 of 33 voices match.');
    await page.type('#voiceSearch', ' 1');
    await page.waitForFunction(() => document.getElementById('searchCount').textContent === '4 of 33 voices match.');
    assert.deepEqual(await shownNames(page, '#listedVoices ol.voices > li'), ['BRASS 1', 'BRASS 10', 'BRASS 14', 'BRASS 18']);

    // Written while the search stands (with the DX7 cartridge, whose voices keep their
    // names): the banks are searched too, each with a match opened however far it lies,
    // the single voice by its name.
    await page.click('#cartridgeOption');
    await act.click(page, '#convertButton');
    await page.waitForFunction(() => document.getElementById('searchCount').textContent === '9 of 73 voices match.');
    assert.deepEqual(await shownNames(page, '#writtenFiles ol.voices > li'), ['BRASS 10', 'BRASS 14', 'BRASS 18',
      'BRASS 14', 'BRASS 18', 'BRASS 10', 'BRASS 14', 'BRASS 18']);
    assert.deepEqual(await page.$$eval('#writtenFiles > li:not([hidden]) > a', (links) => links.map((l) => l.textContent)),
      ['DX9_Brass.syx', 'DX9_Factory_1.syx', 'DX9_Factory_2.syx', 'DX7_Factory.syx']);
    // Each keeps its number in its bank (the second DX9 bank starts at input voice 13).
    assert.deepEqual(await page.$$eval('#writtenFiles ol.voices > li:not([hidden])', (items) => items.map((i) => i.value)),
      [10, 14, 18, 14, 18, 10, 14, 18]);
    assert.deepEqual(await page.$$eval('#writtenFiles details.bank', (banks) => banks.map((bank) => bank.open)),
      [true, true, true]);
    assert.deepEqual(await axeViolations(page), []);

    // A listed DX7-format dump: its voices are searched as well.
    const written = await act.writtenFiles(page);
    await act.click(page, '#clearListButton');
    await act.dropFiles(page, [{ name: 'Listed.syx', bytes: written.find((f) => f.name === 'DX7_Factory.syx').bytes }]);
    await page.waitForFunction(() => document.querySelectorAll('#fileList option').length === 1);
    await act.click(page, '#convertButton');
    await page.waitForFunction(() => document.getElementById('searchCount').textContent === '3 of 32 voices match.');
    assert.deepEqual(await shownNames(page, '#listedVoices ol.voices > li'), ['BRASS 10', 'BRASS 14', 'BRASS 18']);

    // Emptied, the field shows every voice again.
    await page.$eval('#voiceSearch', (field) => { field.value = ''; field.dispatchEvent(new Event('input')); });
    await page.waitForFunction(() => document.getElementById('searchCount').textContent === '');
    assert.equal((await shownNames(page, '#listedVoices ol.voices > li')).length, 32);
  });
});

describe('the page in the dark', () => {
  test('follows the system\'s dark setting, and axe-core finds no violation there', async () => {
    const { page } = await freshPage();
    await page.emulateMediaFeatures([{ name: 'prefers-color-scheme', value: 'dark' }]);
    await act.openThroughPicker(page, dumps.good);
    await act.click(page, '#convertButton');
    await page.waitForSelector('#writtenFiles button.play');
    const background = await page.$eval('body', (body) => getComputedStyle(body).backgroundColor);
    assert.equal(background, 'rgb(21, 23, 27)');
    assert.deepEqual(await axeViolations(page), []);
  });
});

// A 4-operator bank's voice records (VMEM, 128 bytes from byte 6), names at 57-66.
const VOICE_BYTES = 128;
const NAME_AT = 57;
function withVoices(bank, change) {
  const copy = Buffer.from(bank);
  change(copy);
  const data = copy.subarray(6, 6 + 32 * VOICE_BYTES);
  copy[6 + 32 * VOICE_BYTES] = (128 - (data.reduce((sum, byte) => sum + byte, 0) % 128)) % 128;
  return copy;
}
const renamed = (bank) => withVoices(bank, (copy) => {
  for (let v = 0; v < 32; ++v) copy.write(`COPY ${String(v + 1).padStart(2, '0')}   `, 6 + VOICE_BYTES * v + NAME_AT, 10, 'latin1');
});
const swapped = (bank, a, b) => withVoices(bank, (copy) => {
  const first = Buffer.from(copy.subarray(6 + VOICE_BYTES * a, 6 + VOICE_BYTES * (a + 1)));
  copy.copy(copy, 6 + VOICE_BYTES * a, 6 + VOICE_BYTES * b, 6 + VOICE_BYTES * (b + 1));
  first.copy(copy, 6 + VOICE_BYTES * b);
});

// What opalwing-cli writes for a bank, by output name.
function cliOutputs(name, bytes, ...options) {
  const folder = madeFolder('library-cli');
  writeFileSync(join(folder, name), bytes);
  execFileSync(cli, [...options, name], { cwd: folder });
  return (output) => readFileSync(join(folder, output));
}

// The cell of voice number (from 1) of a written bank, by file name.
const cell = (file, number) => `#writtenFiles > li:has(> a[download="${file}"]) ol.voices > li:nth-child(${number})`;

async function addVoices(page, file, numbers) {
  await act.openBank(page, file);
  for (const number of numbers) await act.click(page, `${cell(file, number)} button.add`);
}

describe('duplicates', () => {
  const presets = corpus && join(corpus, 'Ahlzen__SysexSharp/SysexLibTests/data/Yamaha_DX21_Presets_1.syx');
  test('the same voice in two files under other names is marked, with where else it stands', { skip: !presets
    || !existsSync(presets) ? 'the shared corpus is not beside the project' : false }, async () => {
    const { page } = await freshPage();
    const bank = readFileSync(presets);
    await act.dropFiles(page, [{ name: 'Presets.syx', bytes: bank }, { name: 'Renamed.syx', bytes: renamed(bank) },
      { name: 'Factory.syx', bytes: readFileSync(dumps.good[0]) }]);
    await page.waitForFunction(() => document.querySelectorAll('#fileList option').length === 3);
    // Opened, before any Convert: each opened voice is marked too.
    await page.waitForSelector('#listedVoices:not([aria-busy]) li button.add');
    const opened = await page.$$eval('#listedVoices ol.voices', (lists) => lists.map((list) =>
      Array.from(list.children, (item) => item.dataset.same ?? '')));
    assert.equal(opened.length, 3);
    const presetsList = opened[1];  // Factory.syx, Presets.syx, Renamed.syx: the list's order
    presetsList.forEach((mark, i) => assert.match(mark, new RegExp(`^same as (.*, )?Renamed\\.syx ${i + 1}\\b`),
      `opened voice ${i + 1}`));
    await act.click(page, '#convertButton');
    await page.waitForSelector('#writtenFiles:not([aria-busy])');
    const marks = (file) => page.$$eval(`#writtenFiles > li:has(> a[download="${file}"]) ol.voices > li`,
      (items) => items.map((item) => item.querySelector('.same')?.textContent ?? ''));
    const presetMarks = await marks('DX9_Presets_1.syx');
    presetMarks.forEach((mark, i) => assert.match(mark, new RegExp(`^same as (.*, )?Renamed\\.syx ${i + 1}\\b`),
      `voice ${i + 1}`));
    const renamedMarks = await marks('DX9_Renamed_2.syx');
    renamedMarks.forEach((mark, i) => assert.match(mark, new RegExp(`^same as (.*, )?Presets\\.syx ${i + 13}\\b`)));
    // The made bank's voices differ only in their names: each is all the others.
    assert.equal((await marks('DX9_Factory_1.syx'))[0], 'same as Factory.syx 2, Factory.syx 3, Factory.syx 4 and 28 more');
    assert.deepEqual(await axeViolations(page), []);
  });
});

describe('building a bank', () => {
  test('voices picked from written banks make the bytes opalwing-cli writes for the same voices, reordered too', async () => {
    const { page, downloads } = await freshPage();
    const bank = readFileSync(dumps.good[0]);
    const made = cliOutputs('Factory.syx', bank, '--dx7-cartridge');
    await act.openThroughPicker(page, [dumps.good[0]]);
    await act.click(page, '#convertButton');
    await page.waitForSelector('#writtenFiles button.add');

    // The first 20 voices, as a DX9 bank: the Convert's first bank.
    await addVoices(page, 'DX9_Factory_1.syx', Array.from({ length: 20 }, (_, i) => i + 1));
    assert.equal(await page.$eval('#builtCount', (shown) => shown.textContent), '20 of 20 voices');
    await addVoices(page, 'DX9_Factory_2.syx', [20]);
    assert.equal(await page.$eval('#builtNote', (shown) => shown.textContent),
      'The bank holds 20 voices; BASS 32 was not added.');
    await act.click(page, '#downloadBuiltButton');
    assert.deepEqual(await savedDownload(downloads, 'Built bank.syx'), made('DX9_Factory_1.syx'));

    // All 32 as a cartridge (voices 21-32 from the second bank), named: the cartridge.
    await page.select('#builtKind', 'dx7');
    await addVoices(page, 'DX9_Factory_2.syx', Array.from({ length: 12 }, (_, i) => i + 9));
    await page.$eval('#builtName', (field) => { field.value = 'Mine'; });
    await act.click(page, '#downloadBuiltButton');
    assert.deepEqual(await savedDownload(downloads, 'Mine.syx'), made('DX7_Factory.syx'));

    // Voice 2 moved up with the keyboard: the cartridge of a bank with voices 1 and 2 swapped.
    await page.focus('aria/Move BRASS 2 up[role="button"]');
    await page.keyboard.press('Enter');
    assert.deepEqual(await page.$$eval('#builtVoices li span.name', (names) => names.slice(0, 3).map((n) => n.textContent)),
      ['BRASS 2', 'PIANO 1', 'STRINGS 3']);
    await page.$eval('#builtName', (field) => { field.value = 'Swapped.syx'; });
    await act.click(page, '#downloadBuiltButton');
    assert.deepEqual(await savedDownload(downloads, 'Swapped.syx'),
      cliOutputs('Factory.syx', swapped(bank, 0, 1), '--dx7-cartridge')('DX7_Factory.syx'));

    // Sent, the same bytes go to the port.
    await act.click(page, '#sendBuiltButton');
    await page.waitForFunction(() => window.sentToPorts.length === 1);
    assert.deepEqual(Buffer.from(await page.evaluate(() => window.sentToPorts[0].bytes)),
      readFileSync(join(downloads, 'Swapped.syx')));
    assert.deepEqual(await axeViolations(page), []);
  });

  test('a voice dragged onto the bank joins it, and one the bank holds under another name can be left out', async () => {
    const { page } = await freshPage();
    await act.openThroughPicker(page, [dumps.good[0]]);
    await act.click(page, '#convertButton');
    await page.waitForSelector('#writtenFiles button.add');
    await page.$eval('#builtName', (field) => field.scrollIntoView());
    await page.evaluate((from) => {
      const transfer = new DataTransfer();
      document.querySelector(from).dispatchEvent(new DragEvent('dragstart', { dataTransfer: transfer, bubbles: true }));
      document.getElementById('builtVoices').dispatchEvent(new DragEvent('drop', { dataTransfer: transfer, bubbles: true,
        cancelable: true }));
    }, cell('DX9_Factory_1.syx', 3));
    assert.deepEqual(await page.$$eval('#builtVoices li span.name', (names) => names.map((n) => n.textContent)), ['STRINGS 3']);
    // An opened bank's voice is picked the same way as a written one.
    await act.openThroughPicker(page, [dumps.good[1], dumps.good[0]]);
    await act.click(page, '#listedVoices ol.voices li:nth-child(2) button.add');
    assert.deepEqual(await page.$$eval('#builtVoices li', (items) => items.map((item) => item.textContent.slice(0, 24))),
      ['STRINGS 3 Factory.syx 3↑', 'BRASS 2 Factory.syx 2↑↓✕']);
    await page.click('#leaveDuplicatesOut');
    await act.click(page, `${cell('DX9_Factory_1.syx', 4)} button.add`);
    assert.equal(await page.$eval('#builtNote', (shown) => shown.textContent),
      'BASS 4 was not added: the bank already holds the same voice.');
    assert.equal(await page.$eval('#builtCount', (shown) => shown.textContent), '2 of 20 voices');
  });
});

describe('on a phone', () => {
  const PHONE = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };

  test('every control is at least 44 by 44 px, the bar at the foot is one row, and the black keys stand apart', async () => {
    // The phone's window before the page opens (a change of isMobile reloads the page).
    const { page } = await openPage(harness.chromium.browser, harness.server.url, installFakeMidi, 'one port',
      { prepare: (opened) => opened.setViewport(PHONE) });
    await act.openThroughPicker(page, dumps.good);
    await act.click(page, '#convertButton');
    await page.waitForSelector('#writtenFiles button.add');
    await act.click(page, '#writtenFiles details.changes > summary');
    await act.click(page, '#writtenFiles button.add');
    const small = await page.evaluate(() => [...document.querySelectorAll(
      'button, select, input:not([type="file"]), summary, a, #pianoKeys .key')]
      .filter((control) => !control.closest('[hidden]') && control.getClientRects().length > 0
        && !(control.matches('a.skip') && document.activeElement !== control))
      .map((control) => ({ what: control.id || control.getAttribute('aria-label') || control.textContent.trim().slice(0, 30),
        ...(({ width, height }) => ({ width, height }))(control.getBoundingClientRect()) }))
      .filter(({ width, height }) => width < 44 || height < 44));
    assert.deepEqual(small, []);
    const bar = await page.$eval('#statusBar', (shown) => shown.getBoundingClientRect().height);
    assert.ok(bar <= 70, `the bar takes ${bar} of 844 px`);
    // C sharp and D sharp of the first octave: a gap between them, and each edged.
    const [cSharp, dSharp] = await page.$$eval('#pianoKeys .octave:first-child .black', (keys) =>
      keys.slice(0, 2).map((key) => ({ ...(({ left, right }) => ({ left, right }))(key.getBoundingClientRect()),
        edge: getComputedStyle(key).boxShadow })));
    assert.ok(dSharp.left - cSharp.right >= 2, `black keys ${dSharp.left - cSharp.right} px apart`);
    assert.notEqual(cSharp.edge, 'none');
    assert.deepEqual(await axeViolations(page), []);
  });
});

describe('faults found in use', () => {
  test('after a reload the bar shows the remembered port and its device number, before any Send', async () => {
    const { page } = await freshPage('two ports');
    await act.openThroughPicker(page, [dumps.good[1]]);
    await act.click(page, '#convertButton');
    await act.click(page, 'aria/Send DX9_Brass.syx[role="button"]');
    await page.waitForFunction(() => /^Choose/.test(document.getElementById('statusLine').textContent));
    await page.select('#midiPort', 'b');
    await page.select('#deviceNumber', '5');
    await page.reload();
    await page.waitForSelector('body[data-ready="true"]');
    assert.deepEqual(await page.$$eval('#midiPort option', (options) => options.map((o) => o.textContent)),
      ['MIDISPORT 2x2']);
    assert.equal(await page.$eval('#deviceNumber', (select) => select.value), '5');
  });

  test('the opened voices follow the list\'s order, not the order the files were picked in', async () => {
    const { page } = await freshPage();
    await act.openThroughPicker(page, [dumps.good[0], dumps.good[1]]);  // Factory, then Brass
    await page.waitForSelector('#listedVoices:not([aria-busy]) li');
    assert.equal(await act.listShown(page), 'Brass.syx* Factory.syx*');
    assert.deepEqual(await page.$$eval('#listedVoices p.holds', (titles) => titles.map((t) => t.textContent)),
      ['Brass.syx, opened:', 'Factory.syx, opened:']);
  });

  test('a reload with files in the list or written asks first', async () => {
    const { page } = await freshPage();
    const asked = [];
    page.on('dialog', (dialog) => asked.push(dialog.type()));
    await page.click('#clearOutputButton');  // the user has touched the page
    await page.reload();
    await page.waitForSelector('body[data-ready="true"]');
    assert.deepEqual(asked, [], 'nothing to lose, nothing asked');
    await act.openThroughPicker(page, [dumps.good[1]]);
    await act.click(page, '#convertButton');
    await page.reload();
    await page.waitForSelector('body[data-ready="true"]');
    assert.deepEqual(asked, ['beforeunload']);
  });
});

describe('sending every bank', () => {
  test('one question names every bank, and they go one after the other', async () => {
    const driven = await freshPage();
    const { page } = driven;
    await act.openThroughPicker(page, dumps.good);
    await act.click(page, '#convertButton');
    const written = await act.writtenFiles(page);
    await act.click(page, '#sendAllBanksButton');
    await page.waitForFunction(() => window.sentToPorts.length === 2, { timeout: 10000 });
    assert.deepEqual(driven.dialogs, ['Send these 2 banks to UM-ONE, one after the other?\n\n'
      + 'DX9_Factory_1.syx\nDX9_Factory_2.syx\n\nEach bank replaces the voices in the synthesizer\'s memory.']);
    const bytes = (name) => Array.from(written.find((file) => file.name === name).bytes);
    assert.deepEqual(await page.evaluate(() => window.sentToPorts.map((sent) => sent.bytes)),
      [bytes('DX9_Factory_1.syx'), bytes('DX9_Factory_2.syx')]);
  });
});
