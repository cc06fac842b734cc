// The page's side of scripts/bench-web: adds every bank of FOLDER to the page, then
// times Convert (the conversions, the pane and the list shown, the written files read
// back for download) ROUNDS times; prints the best in milliseconds, and the size of
// everything the page loaded, each file as served and gzip-compressed.
//   node bench/web_batch.mjs SITE_FOLDER BANK_FOLDER ROUNDS
import { readdirSync } from 'node:fs';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';

import { openPage, serveSite, startBrowser } from '../tests/web/page_driver.mjs';
import { openThroughPicker } from '../tests/web/page_actions.mjs';

const [site, folder, rounds] = process.argv.slice(2);
const banks = readdirSync(folder).filter((n) => /^Bank\d+\.syx$/.test(n)).sort()
  .map((n) => join(folder, n));
const server = await serveSite(site);
const chromium = await startBrowser();
try {
  const loaded = [];
  const page = await chromium.browser.newPage();
  page.on('response', async (response) => {
    const body = await response.buffer().catch(() => null);
    if (body) loaded.push({ url: response.url(), bytes: body.length, gzipped: gzipSync(body, { level: 9 }).length });
  });
  await page.goto(server.url);
  await page.waitForSelector('body[data-ready="true"]');
  await openThroughPicker(page, banks);
  await page.waitForFunction((n) => document.querySelectorAll('#fileList option').length === n, {}, banks.length);

  let best = Infinity;
  for (let round = 0; round < Number(rounds); ++round) {
    await page.click('#selectAllButton');
    const ms = await page.evaluate(() => {
      const start = performance.now();
      document.getElementById('convertButton').click();
      return performance.now() - start;
    });
    best = Math.min(best, ms);
  }
  const written = await page.$$eval('#writtenFiles a', (links) => links.length);
  console.log(`page_convert_ms ${best.toFixed(1)} files_written ${written}`);
  for (const file of loaded) console.log(`loaded ${file.url} ${file.bytes} ${file.gzipped}`);
  console.log(`loaded_total ${loaded.reduce((s, f) => s + f.bytes, 0)} ${loaded.reduce((s, f) => s + f.gzipped, 0)}`);
} finally {
  await chromium.close();
  server.stop();
}
