// The page as a librarian: banks at a glance, search, duplicates, banks built from
// chosen voices, against opalwing-cli where a file is made.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { join } from 'node:path';
import { describe, test } from 'node:test';

import { madeFolder, makeDumps } from './fixtures.mjs';
import { openPage, useSiteInBrowser } from './page_driver.mjs';
import { installFakeMidi } from './fake_midi.mjs';
import * as act from './page_actions.mjs';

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
      ['BRASS 2', 'BRASS 6', 'BRASS 10', 'BRASS 14', 'BRASS 18', 'BRASS 22', 'BRASS 26', 'BRASS 30', 'BRASS 1']);
    assert.equal(await page.$eval('#searchCount', (shown) => shown.textContent), '9 of 33 voices match.');
    await page.type('#voiceSearch', ' 1');
    await page.waitForFunction(() => document.getElementById('searchCount').textContent === '4 of 33 voices match.');
    assert.deepEqual(await shownNames(page, '#listedVoices ol.voices > li'), ['BRASS 10', 'BRASS 14', 'BRASS 18', 'BRASS 1']);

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
