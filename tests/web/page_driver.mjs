// Serves build/web/site on 127.0.0.1, starts the system's Chromium headless and opens
// the page; records every request the page makes, and saves downloads to a folder.
import { spawn } from 'node:child_process';
import { mkdtempSync, readdirSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import puppeteer from 'puppeteer-core';

const CHROMIUM = process.env.CHROMIUM || '/usr/bin/chromium';

export async function serveSite(siteFolder) {
  const server = spawn('python3', ['-u', '-m', 'http.server', '--bind', '127.0.0.1',
    '--directory', siteFolder, '0'], { stdio: ['ignore', 'pipe', 'ignore'] });
  const port = await new Promise((resolve, reject) => {
    server.stdout.on('data', (chunk) => {
      const found = /port (\d+)/.exec(String(chunk));
      if (found) resolve(Number(found[1]));
    });
    server.on('exit', () => reject(new Error('the static server ended')));
  });
  return { url: `http://127.0.0.1:${port}/`, stop: () => server.kill() };
}

export async function startBrowser() {
  const profile = mkdtempSync(join(tmpdir(), 'opalwing-chromium-'));
  const browser = await puppeteer.launch({
    executablePath: CHROMIUM,
    headless: true,
    args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
      '--disable-background-networking', '--disable-component-update', '--disable-sync',
      `--user-data-dir=${profile}`],
  });
  return {
    browser,
    close: async () => { await browser.close(); rmSync(profile, { recursive: true, force: true }); },
  };
}

// A page of its own: `before` runs in it before the page's scripts (a fake Web MIDI).
export async function openPage(browser, url, before, beforeArgument) {
  const page = await browser.newPage();
  const requests = [];
  page.on('request', (request) => requests.push(request.url()));
  const dialogs = [];
  let answer = true;
  page.on('dialog', async (dialog) => {
    dialogs.push(dialog.message());
    await (answer ? dialog.accept() : dialog.dismiss());
  });
  if (before) await page.evaluateOnNewDocument(before, beforeArgument);
  const downloads = mkdtempSync(join(tmpdir(), 'opalwing-downloads-'));
  const session = await page.createCDPSession();
  await session.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });
  await page.goto(url);
  await page.waitForSelector('body[data-ready="true"]');
  return {
    page, requests, dialogs, downloads,
    answerQuestions: (yes) => { answer = yes; },
    // Every request after load that is not the page's own memory (blob: or data:).
    networkRequestsSince: (count) =>
      requests.slice(count).filter((u) => !u.startsWith('blob:') && !u.startsWith('data:')),
  };
}

// The file Chromium saved as name, once it is whole.
export async function savedDownload(folder, name) {
  for (let tries = 0; tries < 200; ++tries) {
    if (readdirSync(folder).includes(name)) return readFileSync(join(folder, name));
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
  throw new Error(`no download named ${name}; saved: ${readdirSync(folder).join(', ')}`);
}
