// The page in headless Chromium, against opalwing-cli on the same files.
//   OPALWING_SITE       build/web/site
//   OPALWING_CLI        the Linux build's opalwing-cli
//   OPALWING_MAKE_DUMP  the tests' dump builder program
//   OPALWING_CORPUS     the real-world dumps (optional: that part skips without them)
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { basename, join } from 'node:path';
import { after, before, describe, test } from 'node:test';

import { convertWithCli, paneAfter } from './cli_reference.mjs';
import { corpusDumps, makeDumps } from './fixtures.mjs';
import { openPage, savedDownload, serveSite, startBrowser } from './page_driver.mjs';
import * as act from './page_actions.mjs';

const cli = process.env.OPALWING_CLI;
const work = mkdtempSync(join(tmpdir(), 'opalwing-page-test-'));
const dumps = makeDumps(process.env.OPALWING_MAKE_DUMP, join(work, 'made'));
const corpus = corpusDumps(process.env.OPALWING_CORPUS);
let server;
let chromium;

before(async () => {
  server = await serveSite(process.env.OPALWING_SITE);
  chromium = await startBrowser();
});
after(async () => {
  await chromium?.close();
  server?.stop();
});

const freshPage = (beforeScripts) => openPage(chromium.browser, server.url, beforeScripts);

// Adds one file through the picker or a drop, and waits until the list shows it.
async function addFile(page, path, how) {
  const count = await page.$$eval('#fileList option', (o) => o.length);
  if (how === 'drop') await act.dropFiles(page, [{ name: basename(path), bytes: readFileSync(path) }]);
  else await act.openThroughPicker(page, [path]);
  await page.waitForFunction((n) => document.querySelectorAll('#fileList option').length > n, {}, count);
}

// Open (which empties the pane), Convert, and the pane and files against the CLI's.
async function checkLikeCli(page, path, how) {
  await addFile(page, path, how);
  await act.click(page, '#convertButton');
  const expected = convertWithCli(cli, path, basename(path));
  assert.equal(expected.messages.join(''), expected.stdout, `the CLI's log and output for ${path}`);
  assert.equal(await act.paneText(page), paneAfter(expected.messages), `pane for ${path}`);
  assert.deepEqual(await act.writtenFiles(page), expected.outputs, `files written for ${path}`);
  const downloadAll = await page.$eval('#downloadAllButton', (b) => !b.disabled);
  assert.equal(downloadAll, expected.outputs.length > 0, `Download all for ${path}`);
}

describe('converting', () => {
  test('made dumps, picked and dropped, give the CLI\'s messages and files', async () => {
    const { page, networkRequestsSince, requests } = await freshPage();
    const loaded = requests.length;
    for (const [i, path] of dumps.good.entries()) {
      await checkLikeCli(page, path, i % 2 ? 'drop' : 'picker');
    }
    assert.deepEqual(networkRequestsSince(loaded), []);
  });

  test('bad input gives the CLI\'s messages and nothing to download', async () => {
    const { page, networkRequestsSince, requests } = await freshPage();
    const loaded = requests.length;
    for (const path of dumps.bad) await checkLikeCli(page, path, 'picker');
    assert.deepEqual(networkRequestsSince(loaded), []);
  });

  test('real-world dumps give the CLI\'s messages and files', async (t) => {
    if (corpus.length === 0) return t.skip('the shared corpus is not beside the project');
    const { page, networkRequestsSince, requests } = await freshPage();
    const loaded = requests.length;
    for (const [i, { path }] of corpus.entries()) {
      await checkLikeCli(page, path, i % 2 ? 'drop' : 'picker');
    }
    assert.deepEqual(networkRequestsSince(loaded), []);
  });

  test('two files of the same name are two entries, each converted beside itself', async () => {
    const { page } = await freshPage();
    const [bank, single] = dumps.good;
    await act.dropFiles(page, [{ name: 'Same.syx', bytes: readFileSync(bank) },
      { name: 'Same.syx', bytes: readFileSync(single) }]);
    await page.waitForFunction(() => document.querySelectorAll('#fileList option').length === 2);
    await act.click(page, '#convertButton');
    const names = (await act.writtenFiles(page)).map((f) => f.name);
    assert.deepEqual(names.sort(), ['DX9_Same.syx', 'DX9_Same.txt', 'DX9_Same_1.syx',
      'DX9_Same_1.txt', 'DX9_Same_2.syx', 'DX9_Same_2.txt']);
  });
});

describe('downloads', () => {
  test('each link, Download all and Download log save what the CLI writes', async () => {
    const { page, downloads } = await freshPage();
    await act.openThroughPicker(page, dumps.good);
    await page.waitForFunction(() => document.querySelectorAll('#fileList option').length === 2);
    await act.click(page, '#convertButton');
    // The list's order: Brass.syx before Factory.syx.
    const expected = [...dumps.good].sort().map((path) => convertWithCli(cli, path, basename(path)));
    const outputs = expected.flatMap((e) => e.outputs);
    for (const output of outputs) {
      await page.click(`#writtenFiles a[download="${output.name}"]`);
      assert.deepEqual(await savedDownload(downloads, output.name), output.bytes, output.name);
    }

    await act.click(page, '#downloadAllButton');
    const zip = join(downloads, 'Opalwing.zip');
    await savedDownload(downloads, 'Opalwing.zip');
    const members = JSON.parse(execFileSync('python3', ['-c',
      'import json, sys, zipfile; z = zipfile.ZipFile(sys.argv[1]); '
      + 'print(json.dumps({n: list(z.read(n)) for n in z.namelist()}))', zip]));
    assert.deepEqual(Object.keys(members).sort(), outputs.map((o) => o.name).sort());
    for (const output of outputs) assert.deepEqual(Buffer.from(members[output.name]), output.bytes);

    await act.click(page, '#downloadLogButton');
    const entries = (await savedDownload(downloads, 'Opalwing.log')).toString('utf8').split('\0');
    assert.equal(entries.pop(), '', 'every entry ends with a zero byte');
    assert.match(entries.shift(), /^------- Log Opened {2}\d\d\/\d\d\/\d{4} \d\d:\d\d:\d\d {2}------- \r\n$/);
    assert.equal(entries.join(''), expected.map((e) => e.stdout).join(''));
    assert.ok(!entries.some((e) => e.includes('Log Closed')), 'a page\'s log has no end');
  });
});
