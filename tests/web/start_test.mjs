// The page never stays blank: it says in plain words why it cannot start, and Send
// and Receive say why Web MIDI is not there on a page that is not a secure context.
//   OPALWING_SITE, OPALWING_CLI, OPALWING_MAKE_DUMP as for page_test.mjs
import assert from 'node:assert/strict';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { describe, test } from 'node:test';

import { madeFolder, makeDumps } from './fixtures.mjs';
import { openPage, useSiteInBrowser } from './page_driver.mjs';
import * as act from './page_actions.mjs';

const site = process.env.OPALWING_SITE;
const dumps = makeDumps(process.env.OPALWING_MAKE_DUMP, join(madeFolder('start-test'), 'made'));
const harness = useSiteInBrowser(site);

const missing = (file) => async (page) => {
  await page.setRequestInterception(true);
  page.on('request', (request) => (request.url().endsWith(`/${file}`)
    ? request.respond({ status: 404, body: '' }) : request.continue()));
};

describe('a page that cannot start says why', () => {
  const COULD_NOT_START = /^Opalwing\nOpalwing could not start: a file of the page did not load, or this browser cannot run it\. Reload the page; if it still does not start, use a current browser\. Whoever publishes the page must serve every file of its folder, opalwing\.wasm as application\/wasm\.$/;
  // shown: what the user reads where the page would be.
  const rows = [
    { name: 'JavaScript turned off', prepare: (page) => page.setJavaScriptEnabled(false), scripts: false,
      shown: /^Opalwing\nOpalwing converts your files inside this page, which needs JavaScript: turn JavaScript on for this site, then reload the page\.$/ },
    { name: 'opened as a file', url: () => pathToFileURL(join(site, 'index.html')).href,
      shown: /^Opalwing\nOpalwing cannot start from a file opened in the browser \(file:\/\/\): serve this folder with scripts\/serve-web or any web server, then open the address it gives\.$/ },
    { name: 'opalwing.wasm missing', prepare: missing('opalwing.wasm'), shown: COULD_NOT_START },
    { name: 'opalwing.js missing', prepare: missing('opalwing.js'), shown: COULD_NOT_START },
  ];
  for (const row of rows) {
    test(row.name, async () => {
      const { page } = await openPage(harness.chromium.browser, row.url?.() ?? harness.server.url, null, null,
        { ready: false, prepare: row.prepare });
      if (row.scripts !== false) {
        await page.waitForFunction(() => !document.getElementById('startProblem').hidden);
      }
      const shown = await page.$eval('body', (body) => body.innerText.trim().replace(/\n+/g, '\n'));
      assert.match(shown, row.shown);
      await page.close();
    });
  }
});

describe('a page whose voice player did not load', () => {
  test('Play says the player did not load, and the voice lists say why they are missing', async () => {
    const { page } = await openPage(harness.chromium.browser, harness.server.url, null, null,
      { prepare: missing('opalwing-player.wasm') });
    await act.openThroughPicker(page, dumps.good);
    await page.waitForFunction(() => document.querySelectorAll('#fileList option').length === 2);
    await act.click(page, '#convertButton');
    await act.click(page, 'aria/Play BRASS 1[role="button"]');
    await page.waitForSelector('#playerProblem:not([hidden])');
    assert.match(await page.$eval('#playerProblem', (shown) => shown.textContent), /the voice player \(opalwing-player\.wasm\) could not be loaded/);
    const dx7 = (await act.writtenFiles(page)).filter((file) => file.name.endsWith('.syx'));
    await act.click(page, '#clearListButton');
    await act.dropFiles(page, dx7);
    await page.waitForFunction((n) => document.querySelectorAll('#fileList option').length === n, {}, dx7.length);
    await act.click(page, '#convertButton');
    await page.waitForSelector('#listedVoices .problem');
    assert.match(await page.$eval('#listedVoices', (shown) => shown.textContent),
      /^The voices of these dumps cannot be listed here\. No sound: the voice player \(opalwing-player\.wasm\) could not be loaded/);
    await page.close();
  });
});

describe('Web MIDI on a page that is not a secure context', () => {
  const SECURE = 'Web MIDI needs a secure page: the page must be served over HTTPS or from localhost.';
  test('Send and Receive say that the page must be served over HTTPS or from localhost', async () => {
    const { page } = await openPage(harness.chromium.browser, harness.server.insecureUrl);
    assert.equal(await page.evaluate(() => window.isSecureContext), false);
    await act.openThroughPicker(page, dumps.good);
    await page.waitForFunction(() => document.querySelectorAll('#fileList option').length === 2);
    await act.click(page, '#convertButton');
    const statusAfter = async (selector) => {
      await page.$eval('#statusLine', (line) => { line.textContent = ''; });
      await act.click(page, selector);
      await page.waitForFunction(() => document.getElementById('statusLine').textContent !== '');
      return page.$eval('#statusLine', (line) => line.textContent);
    };
    assert.equal(await statusAfter('aria/Send DX9_Brass.syx[role="button"]'), `Not sent: ${SECURE}`);
    assert.equal(await statusAfter('#receiveButton'), `Not receiving: ${SECURE}`);
    await page.close();
  });
});
