// The pages' side of scripts/bench-web: times, as the user waits, Opalwing's page and
// the floor page (bench/web_floor: the same files read, listed and shown, no
// conversion), ROUNDS rounds each, alternating, after one warm-up round each:
//   Open: from the picker handing the files over (the input's change event) to the
//     list painted (the frame after the list holds every file);
//   Convert: from the click to the pane and the written files painted.
// Prints the median of each in milliseconds, the JS heap of each page before and after
// its rounds (after a garbage collection), and the size of everything Opalwing's page
// loaded, each file as served and gzip-compressed. Then fresh pages of each (five, or
// ROUNDS if fewer), their first Open and Convert timed on their own (cold), medians.
//   node bench/web_batch.mjs SITE_FOLDER BANK_FOLDER ROUNDS
import { copyFileSync, mkdtempSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { gzipSync } from 'node:zlib';

import { openPage, serveSite, startBrowser } from '../tests/web/page_driver.mjs';

const [site, folder, rounds] = process.argv.slice(2);
const banks = readdirSync(folder).filter((n) => /^Bank\d+\.syx$/.test(n)).sort()
  .map((n) => join(folder, n));
const floorSource = join(dirname(fileURLToPath(import.meta.url)), 'web_floor');

// In each page before its own scripts: the start of a step is taken in the capturing
// phase, before any handler of the page; its end is the first frame whose callbacks
// find the step done, once that frame has been painted (a message posted from the
// frame's callback is handled after its rendering).
function watchSteps() {
  let started = 0;
  const note = (event) => {
    if (event.target.id === 'filePicker' || event.target.id === 'convertButton') started = performance.now();
  };
  window.addEventListener('change', note, true);
  window.addEventListener('click', note, true);
  // The page's own measures of its steps, as they are made.
  window.benchMeasures = [];
  new PerformanceObserver((found) => {
    for (const entry of found.getEntries()) window.benchMeasures.push([entry.name, entry.duration]);
  }).observe({ type: 'measure' });
  window.benchStepDone = (finished) => new Promise((resolve) => {
    const frame = () => {
      if (!finished()) {
        requestAnimationFrame(frame);
        return;
      }
      const channel = new MessageChannel();
      channel.port1.onmessage = () => resolve(performance.now() - started);
      channel.port2.postMessage(null);
    };
    requestAnimationFrame(frame);
  });
}

const listed = (n) => document.querySelectorAll('#fileList option').length === n;
const converted = (links, paneChars) => document.querySelectorAll('#writtenFiles a').length === links
  && document.getElementById('outputPane').textContent.length === paneChars;

// A desktop's window: in puppeteer's 800 by 600 the status bar at the window's foot
// covers Convert, and a click would land on the bar.
const DESKTOP = { width: 1280, height: 900 };

async function timeOpen(page) {
  await page.setViewport(DESKTOP);
  const done = page.evaluate(`benchStepDone(() => (${listed})(${banks.length}))`);
  const [chooser] = await Promise.all([page.waitForFileChooser(), page.click('#openButton')]);
  await chooser.accept(banks);
  return done;
}

async function timeConvert(page, result) {
  const done = page.evaluate(`benchStepDone(() => (${converted})(${result.written.length}, ${result.pane.length}))`);
  await page.click('#convertButton');
  return done;
}

async function clearList(page) {
  if (await page.$eval('#clearListButton', (b) => b.disabled)) return;
  await page.click('#clearListButton');  // the question is answered Yes
  await page.waitForFunction(`(${listed})(0)`);
}

// JS heap in use after a full garbage collection.
async function heapBytes(page) {
  const session = await page.createCDPSession();
  await session.send('HeapProfiler.collectGarbage');
  await session.detach();
  return (await page.metrics()).JSHeapUsedSize;
}

// What Opalwing's page showed after its Convert: the floor page shows the same.
async function shownResult(page) {
  return page.evaluate(() => ({
    pane: document.getElementById('outputPane').textContent,
    written: Array.from(document.querySelectorAll('#writtenFiles a'), (link) => ({
      name: link.download, bytes: Number(/\((\d+) bytes\)/.exec(link.parentElement.textContent)[1]) })),
  }));
}

// The page's measures of its steps since the last call, by step.
async function takeMeasures(page, step, into) {
  const found = await page.evaluate(() => window.benchMeasures.splice(0));
  for (const [name, ms] of found) (into[`${step}: ${name}`] ??= []).push(ms);
}

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = sorted.length >> 1;
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};

// Fresh pages of each for the cold row.
const COLD_ROUNDS = 5;

const floorFolder = mkdtempSync(join(tmpdir(), 'opalwing-floor-'));
const chromium = await startBrowser();
const servers = [];
try {
  const loaded = [];
  const server = await serveSite(site);
  servers.push(server);
  const opalwing = await openPage(chromium.browser, server.url, watchSteps, undefined, {
    prepare: (page) => page.on('response', async (response) => {
      const body = await response.buffer().catch(() => null);
      if (body) loaded.push({ url: response.url(), bytes: body.length, gzipped: gzipSync(body, { level: 9 }).length });
    }),
  });

  // The warm-up round of Opalwing's page gives what the floor page shows.
  await opalwing.page.bringToFront();
  await timeOpen(opalwing.page);
  await opalwing.page.click('#convertButton');
  await opalwing.page.waitForFunction(() => document.querySelectorAll('#writtenFiles a').length > 0);
  const result = await shownResult(opalwing.page);
  for (const name of readdirSync(floorSource)) copyFileSync(join(floorSource, name), join(floorFolder, name));
  copyFileSync(join(site, 'style.css'), join(floorFolder, 'style.css'));
  writeFileSync(join(floorFolder, 'result.json'), JSON.stringify(result));
  const floorServer = await serveSite(floorFolder);
  servers.push(floorServer);
  const floor = await openPage(chromium.browser, floorServer.url, watchSteps);
  await floor.page.bringToFront();
  await timeOpen(floor.page);
  await timeConvert(floor.page, result);

  const pages = { page: opalwing.page, floor: floor.page };
  const times = { page: { open: [], convert: [] }, floor: { open: [], convert: [] } };
  const heap = {};
  const steps = {};
  for (const [name, page] of Object.entries(pages)) heap[name] = { before: await heapBytes(page) };
  for (let round = 0; round < Number(rounds); ++round) {
    for (const [name, page] of Object.entries(pages)) {
      await page.bringToFront();
      await clearList(page);
      await takeMeasures(page, 'clear', {});
      times[name].open.push(await timeOpen(page));
      await takeMeasures(page, `${name} open`, steps);
      times[name].convert.push(await timeConvert(page, result));
      await takeMeasures(page, `${name} convert`, steps);
    }
  }
  for (const [name, page] of Object.entries(pages)) heap[name].after = await heapBytes(page);

  // Cold: a fresh page of each (its module started anew, nothing of it run yet) and its
  // first Open and Convert, on their own row rather than among the warm rounds; several
  // fresh pages, alternating, their medians (one is at the mercy of the machine's load).
  const coldRuns = { floor: [], page: [] };
  for (let round = 0; round < Math.min(Number(rounds), COLD_ROUNDS); ++round) {
    for (const [name, url] of [['floor', floorServer.url], ['page', server.url]]) {
      const fresh = await openPage(chromium.browser, url, watchSteps);
      await fresh.page.bringToFront();
      const open = await timeOpen(fresh.page);
      coldRuns[name].push({ open, convert: await timeConvert(fresh.page, result) });
      await fresh.page.close();
    }
  }
  const cold = Object.fromEntries(Object.entries(coldRuns).map(([name, runs]) => [name, {
    open: median(runs.map((run) => run.open)), convert: median(runs.map((run) => run.convert)),
    total: median(runs.map((run) => run.open + run.convert)) }]));

  for (const [name, { open, convert }] of Object.entries(times)) {
    console.log(`${name}_open_ms ${median(open).toFixed(1)} ${name}_convert_ms ${median(convert).toFixed(1)}`
      + ` ${name}_total_ms ${median(open.map((o, i) => o + convert[i])).toFixed(1)}`);
    console.log(`${name}_cold_open_ms ${cold[name].open.toFixed(1)} ${name}_cold_convert_ms ${cold[name].convert.toFixed(1)}`
      + ` ${name}_cold_total_ms ${cold[name].total.toFixed(1)}`);
    console.log(`${name}_heap_bytes ${heap[name].before} ${heap[name].after}`);
  }
  for (const [step, ms] of Object.entries(steps)) console.log(`step ${step} ${median(ms).toFixed(1)}`);
  console.log(`files_written ${result.written.length} pane_lines ${result.pane.split('\n').length}`);
  for (const file of loaded) console.log(`loaded ${file.url} ${file.bytes} ${file.gzipped}`);
  console.log(`loaded_total ${loaded.reduce((s, f) => s + f.bytes, 0)} ${loaded.reduce((s, f) => s + f.gzipped, 0)}`);
} finally {
  await chromium.close();
  for (const server of servers) server.stop();
  rmSync(floorFolder, { recursive: true, force: true });
}
