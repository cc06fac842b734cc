// Opens the page in headless Chromium, adds the dumps named on the command line,
// converts them and saves a screenshot of the whole page; then chooses the first
// written voice with Play, holds middle C and saves the Play section beside it
// (PNG's name with -player).
//   node tests/web/screenshot.mjs SITE_FOLDER PNG DUMP...
import { openPage, serveSite, startBrowser } from './page_driver.mjs';
import { openThroughPicker } from './page_actions.mjs';

const [site, png, ...dumps] = process.argv.slice(2);
const server = await serveSite(site);
const chromium = await startBrowser();
try {
  const { page } = await openPage(chromium.browser, server.url);
  await page.setViewport({ width: 1000, height: 800 });
  await openThroughPicker(page, dumps);
  await page.waitForFunction((n) => document.querySelectorAll('#fileList option').length === n,
    {}, dumps.length);
  await page.click('#convertButton');
  // The window as tall as the page, so that the status bar sits at its foot.
  const height = await page.evaluate(() => document.documentElement.scrollHeight);
  await page.setViewport({ width: 1000, height });
  await page.screenshot({ path: png });
  await page.setViewport({ width: 1000, height: 800 });
  const play = await page.waitForSelector('#writtenFiles button.play');
  await play.evaluate((button) => button.scrollIntoView({ block: 'center' }));
  await play.click();
  await page.waitForSelector('#writtenFiles button.play[aria-pressed="true"]');
  const player = await page.$('#player');
  await player.evaluate((section) => section.scrollIntoView({ block: 'center' }));
  await page.keyboard.down('q');
  await player.screenshot({ path: png.replace(/\.png$/, '-player.png') });
  await page.keyboard.up('q');
} finally {
  await chromium.close();
  server.stop();
}
