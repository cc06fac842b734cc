// Opens the page in headless Chromium, adds the dumps named on the command line,
// converts them and saves a screenshot of the whole page; then chooses the first
// written voice's original with Play, opens its drawing, holds middle C and saves the
// window with the player docked at its foot (PNG's name with -player), at 1000 px and
// again at 1280 and 390 px (-player-1280, -player-390).
//   node tests/web/screenshot.mjs SITE_FOLDER PNG DUMP...
import { openPage, serveSite, startBrowser } from './page_driver.mjs';
import { openThroughPicker } from './page_actions.mjs';

const [site, png, ...dumps] = process.argv.slice(2);

// The first written voice's original chosen, its drawing open, middle C held: the window.
async function shootPlayer(page, suffix) {
  const play = await page.waitForSelector('#writtenFiles button.play.original');
  await play.evaluate((button) => button.scrollIntoView({ block: 'center' }));
  await play.click();
  await page.waitForSelector('#voiceShown:not([hidden])');
  await page.click('#voiceShown summary');
  await page.waitForSelector('figure.operator-graph polyline.other');
  await play.evaluate((button) => button.scrollIntoView({ block: 'start' }));
  await new Promise((resolve) => { setTimeout(resolve, 300); });
  await page.keyboard.down('q');
  await page.screenshot({ path: png.replace(/\.png$/, `-player${suffix}.png`) });
  await page.keyboard.up('q');
}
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
  await shootPlayer(page, '');
  for (const [viewport, suffix] of [[{ width: 1280, height: 800 }, '-1280'],
    [{ width: 390, height: 844, isMobile: true, hasTouch: true, deviceScaleFactor: 2 }, '-390']]) {
    const { page: shown } = await openPage(chromium.browser, server.url, undefined, undefined,
      { prepare: (tab) => tab.setViewport(viewport) });
    await openThroughPicker(shown, dumps);
    await shown.waitForFunction((n) => document.querySelectorAll('#fileList option').length === n, {}, dumps.length);
    await shown.click('#convertButton');
    await shootPlayer(shown, suffix);
  }
} finally {
  await chromium.close();
  server.stop();
}
