// Opens the page in headless Chromium, adds the dumps named on the command line,
// converts them and saves a screenshot of the whole page; then chooses the first
// written voice's original with Play, opens its drawing, holds middle C and saves the
// window with the player docked at its foot (PNG's name with -player), at 1000 px and
// again at 1280 and 390 px (-player-1280, -player-390); then the library at 1280 px and
// at 390 px (-library-1280, -builder-390 and so on).
//   node tests/web/screenshot.mjs SITE_FOLDER PNG DUMP...
import { openPage, serveSite, startBrowser } from './page_driver.mjs';
import { openThroughPicker } from './page_actions.mjs';

const [site, png, ...dumps] = process.argv.slice(2);

// The first written voice's original chosen, its drawing open, middle C held: the window.
async function shootPlayer(page, suffix) {
  await page.waitForSelector('#writtenFiles details.bank');
  await page.$eval('#writtenFiles details.bank', (bank) => { if (!bank.open) bank.querySelector('summary').click(); });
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
    await shown.$eval('#convertButton', (button) => button.click());
    await shootPlayer(shown, suffix);
  }

  // The library at a desktop's 1280 px and a phone's 390 px: the written banks as grids,
  // a search, a bank being built; the phone's in the system's dark setting.
  const shots = [
    { suffix: '-1280', viewport: { width: 1280, height: 900 }, dark: false },
    { suffix: '-390', viewport: { width: 390, height: 844, deviceScaleFactor: 2, isMobile: true, hasTouch: true },
      dark: true },
  ];
  for (const shot of shots) {
    const { page: shown } = await openPage(chromium.browser, server.url, undefined, undefined,
      { prepare: (opened) => opened.setViewport(shot.viewport) });
    if (shot.dark) await shown.emulateMediaFeatures([{ name: 'prefers-color-scheme', value: 'dark' }]);
    await openThroughPicker(shown, dumps);
    await shown.$eval('#convertButton', (button) => button.click());
    await shown.waitForSelector('#writtenFiles button.add');
    await shown.$$eval('#writtenFiles button.add', (buttons) => buttons.slice(0, 5).forEach((b) => b.click()));
    await shown.$eval('#writtenFiles', (list) => list.scrollIntoView());
    await shown.screenshot({ path: png.replace(/\.png$/, `-library${shot.suffix}.png`) });
    await shown.$eval('#builder', (section) => section.scrollIntoView());
    await shown.screenshot({ path: png.replace(/\.png$/, `-builder${shot.suffix}.png`) });
    await shown.$eval('#voiceSearch', (field) => field.scrollIntoView({ block: 'start' }));
    await shown.type('#voiceSearch', 'bass');
    await shown.waitForFunction(() => document.getElementById('searchCount').textContent !== '');
    await shown.screenshot({ path: png.replace(/\.png$/, `-search${shot.suffix}.png`) });
  }
} finally {
  await chromium.close();
  server.stop();
}
