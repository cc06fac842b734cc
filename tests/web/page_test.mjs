// The page in headless Chromium, against opalwing-cli on the same files.
//   OPALWING_SITE       build/web/site
//   OPALWING_CLI        the Linux build's opalwing-cli
//   OPALWING_MAKE_DUMP  the tests' dump builder program
//   OPALWING_CORPUS     the real-world dumps (optional: that part skips without them)
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { chmodSync, lstatSync, mkdirSync, readdirSync, readFileSync, realpathSync, symlinkSync,
  writeFileSync } from 'node:fs';
import { basename, join } from 'node:path';
import { describe, test } from 'node:test';

import { cliMessagesInPlace, convertWithCli, paneAfter } from './cli_reference.mjs';
import { checkConvertedLikeCli } from './like_cli.mjs';
import { corpusDumps, madeFolder, makeDumps } from './fixtures.mjs';
import { openPage, savedDownload, useSiteInBrowser } from './page_driver.mjs';
import * as act from './page_actions.mjs';

const cli = process.env.OPALWING_CLI;
const work = madeFolder('page-test');
const dumps = makeDumps(process.env.OPALWING_MAKE_DUMP, join(work, 'made'));
const corpus = corpusDumps(process.env.OPALWING_CORPUS);
const harness = useSiteInBrowser(process.env.OPALWING_SITE);

// The members of a saved zip file, read by Python's own zip module: name -> bytes.
const zipMembers = (path) => JSON.parse(execFileSync('python3', ['-c',
  'import json, sys, zipfile; z = zipfile.ZipFile(sys.argv[1]); '
  + 'print(json.dumps({n: list(z.read(n)) for n in z.namelist()}))', path]));

const freshPage = (before, argument) => openPage(harness.chromium.browser, harness.server.url, before, argument);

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
  await checkConvertedLikeCli(page, cli, path, basename(path));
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

  test('a failure among good files is counted and named, and stays named when the pane has let it go', async () => {
    const { page, answerQuestions } = await freshPage();
    await addFile(page, dumps.good[0], 'picker');
    await act.click(page, '#convertButton');
    await page.waitForSelector('#writtenFiles button.play');
    const dx7Bank = (await act.writtenFiles(page)).find((file) => file.name.endsWith('_1.syx'));
    answerQuestions(true);
    await act.click(page, '#clearListButton');
    await act.dropFiles(page, [{ name: 'junk.syx', bytes: Buffer.from('not a dump') },
      { name: 'listed.syx', bytes: dx7Bank.bytes },
      { name: 'Factory.syx', bytes: readFileSync(dumps.good[0]) }]);
    await page.waitForFunction(() => document.querySelectorAll('#fileList option').length === 3);
    await act.click(page, '#selectAllButton');
    await act.click(page, '#convertButton');
    const written = (await act.writtenFiles(page)).length;
    assert.ok(written > 0);
    assert.equal(await page.$eval('#statusLine', (line) => line.textContent),
      `Converted 3 files: ${written} files written, 1 failed: junk.syx.`);
    assert.deepEqual(await page.$$eval('#failedFiles:not([hidden]) li', (items) => items.map((item) => item.textContent)),
      ['junk.syx: not converted; the output and the log say why.']);
    // A new Convert of good files alone names no failure.
    const factory = await page.$$eval('#fileList option', (options) => options.findIndex((o) => o.textContent === 'Factory.syx'));
    await act.selectEntries(page, [factory]);
    await act.click(page, '#convertButton');
    assert.match(await page.$eval('#statusLine', (line) => line.textContent), /written\.$/);
    assert.equal(await page.$eval('#failedFiles', (list) => list.hidden), true);
  });

  test('with the cartridge option, a bank also becomes the CLI\'s 32-voice DX7 bank, and the option is remembered', async () => {
    const { page } = await freshPage();
    const folder = join(work, 'cartridge');
    mkdirSync(folder, { recursive: true });
    const bank = join(folder, 'Factory.syx');
    writeFileSync(bank, readFileSync(dumps.good[0]));
    execFileSync(cli, ['--dx7-cartridge', 'Factory.syx'], { cwd: folder });
    await page.click('#cartridgeOption');
    await addFile(page, bank, 'picker');
    await act.click(page, '#convertButton');
    const written = await act.writtenFiles(page);
    assert.deepEqual(written.map((file) => file.name), ['DX9_Factory_1.syx', 'DX9_Factory_1.txt', 'DX9_Factory_2.syx',
      'DX9_Factory_2.txt', 'DX7_Factory.syx', 'DX7_Factory.txt']);
    for (const file of written) {
      assert.deepEqual(Buffer.from(file.bytes), readFileSync(join(folder, file.name)), `${file.name} as the CLI wrote it`);
    }
    await page.waitForSelector('#writtenFiles:not([aria-busy])');
    const counts = await page.$$eval('#writtenFiles ol.voices', (lists) => lists.map((list) => list.children.length));
    assert.deepEqual(counts, [20, 20, 32]);
    await page.reload();
    await page.waitForSelector('body[data-ready="true"]');
    assert.equal(await page.$eval('#cartridgeOption', (box) => box.checked), true);
  });

  test('with the cartridge option and leaving out what a cartridge holds, the cartridges are the CLI\'s --distinct-cartridge ones, and the option is remembered', async () => {
    const { page } = await freshPage();
    const folder = join(work, 'distinct');
    mkdirSync(folder, { recursive: true });
    // The made bank is one voice under 32 names. Alpha: that bank with its voice 2 on
    // algorithm 4 (bank voice byte 40), so a cartridge of two voices; Beta: the made
    // bank as it is, every voice in Alpha's cartridge already.
    const made = readFileSync(dumps.good[0]);
    const alpha = Buffer.from(made);
    alpha[6 + 128 + 40] = 0x1b;
    let sum = 0;
    for (let i = 6; i < 4102; i += 1) sum += alpha[i];
    alpha[4102] = (128 - (sum % 128)) % 128;
    writeFileSync(join(folder, 'Alpha.syx'), alpha);
    writeFileSync(join(folder, 'Beta.syx'), made);
    execFileSync(cli, ['--distinct-cartridge', 'Alpha.syx', 'Beta.syx'], { cwd: folder });
    assert.equal(await page.$eval('#distinctCartridgeOption', (box) => box.disabled), true, 'waits for the cartridges');
    await page.click('#cartridgeOption');
    await page.click('#distinctCartridgeOption');
    await act.openThroughPicker(page, [join(folder, 'Alpha.syx'), join(folder, 'Beta.syx')]);
    await act.click(page, '#convertButton');
    const written = await act.writtenFiles(page);
    assert.deepEqual(written.map((file) => file.name), ['DX9_Alpha_1.syx', 'DX9_Alpha_1.txt', 'DX9_Alpha_2.syx',
      'DX9_Alpha_2.txt', 'DX7_Alpha.syx', 'DX7_Alpha.txt', 'DX9_Beta_1.syx', 'DX9_Beta_1.txt', 'DX9_Beta_2.syx',
      'DX9_Beta_2.txt']);
    for (const file of written) {
      assert.deepEqual(Buffer.from(file.bytes), readFileSync(join(folder, file.name)), `${file.name} as the CLI wrote it`);
    }
    const cartridge = written.find((file) => file.name === 'DX7_Alpha.syx').bytes;
    assert.deepEqual([...cartridge.subarray(6 + 2 * 128, 4102)], Array(30 * 128).fill(0x2e), 'filler after two voices');
    assert.match(await act.paneText(page),
      /Every voice of this bank is in a DX7 cartridge already: no cartridge written/);
    await page.reload();
    await page.waitForSelector('body[data-ready="true"]');
    assert.equal(await page.$eval('#distinctCartridgeOption', (box) => box.checked && !box.disabled), true);
    await page.click('#cartridgeOption');
    assert.equal(await page.$eval('#distinctCartridgeOption', (box) => box.checked && box.disabled), true,
      'kept as it was, waiting for the cartridges again');
  });

  test('with the closest-DX9 option, the DX9 banks are the CLI\'s --closest-dx9 banks, and the option is remembered', async () => {
    const { page } = await freshPage();
    const folder = join(work, 'closest');
    mkdirSync(folder, { recursive: true });
    const bank = join(folder, 'Factory.syx');
    writeFileSync(bank, readFileSync(dumps.good[0]));
    execFileSync(cli, ['--closest-dx9', 'Factory.syx'], { cwd: folder });
    await page.click('#closestDx9Option');
    await addFile(page, bank, 'picker');
    await act.click(page, '#convertButton');
    const written = await act.writtenFiles(page);
    assert.deepEqual(written.map((file) => file.name), ['DX9_Factory_1.syx', 'DX9_Factory_1.txt', 'DX9_Factory_2.syx',
      'DX9_Factory_2.txt']);
    for (const file of written) {
      assert.deepEqual(Buffer.from(file.bytes), readFileSync(join(folder, file.name)), `${file.name} as the CLI wrote it`);
    }
    await page.reload();
    await page.waitForSelector('body[data-ready="true"]');
    assert.equal(await page.$eval('#closestDx9Option', (box) => box.checked), true);
  });

  test('a dump with a wrong checksum is converted as usual, with a note that says so', async () => {
    const { page } = await freshPage();
    const bank = readFileSync(dumps.good[0]);
    const wrong = Buffer.from(bank);
    wrong[wrong.length - 2] ^= 1;
    await act.dropFiles(page, [{ name: 'Wrong.syx', bytes: wrong }, { name: 'Right.syx', bytes: bank }]);
    await page.waitForFunction(() => document.querySelectorAll('#fileList option').length === 2);
    await act.click(page, '#convertButton');
    const written = (await act.writtenFiles(page)).map((file) => file.name);
    assert.ok(written.includes('DX9_Wrong_1.syx') && written.includes('DX9_Right_1.syx'), written.join(' '));
    assert.deepEqual(await page.$$eval('#checksumNotes:not([hidden]) li', (items) => items.map((item) => item.textContent)),
      ['Wrong.syx: its checksum does not match its data; it was read all the same.']);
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

  test('files dropped anywhere on the page join the list', async () => {
    const { page } = await freshPage();
    const [bank, single] = dumps.good;
    for (const [i, onto] of ['#outputLabel', '#statusBar'].entries()) {
      const path = [bank, single][i];
      assert.ok(await act.dropFiles(page, [{ name: basename(path), bytes: readFileSync(path) }], onto), onto);
      await page.waitForFunction((n) => document.querySelectorAll('#fileList option').length === n, {}, i + 1);
    }
    assert.equal(await act.listShown(page), 'Brass.syx* Factory.syx*');
  });

  test('inputs of the same name are told apart in the list, the links and the zip alike', async () => {
    const { page, downloads } = await freshPage();
    const [bank, single] = dumps.good;
    const otherBank = join(work, 'Other.syx');
    execFileSync(process.env.OPALWING_MAKE_DUMP, [otherBank, 'bank', 'ORGAN', 'FLUTE']);
    const inputs = [bank, single, otherBank];
    await act.dropFiles(page, inputs.map((path) => ({ name: 'Same.syx', bytes: readFileSync(path) })));
    await page.waitForFunction(() => document.querySelectorAll('#fileList option').length === 3);
    assert.equal(await act.listShown(page), 'Same.syx* Same.syx (2)* Same.syx (3)*');
    await act.click(page, '#convertButton');

    // Each input as the CLI writes it; the third's names meet the first's.
    const [first, second, third] = inputs.map((path) => convertWithCli(cli, path, 'Same.syx').outputs);
    const expected = [...first, ...second,
      ...third.map((o) => ({ ...o, name: o.name.replace(/\.(syx|txt)$/, ' (2).$1') }))];
    const shown = await act.writtenFiles(page);
    assert.deepEqual(shown.map((f) => f.name), expected.map((o) => o.name));
    for (const [i, file] of shown.entries()) assert.deepEqual(file.bytes, expected[i].bytes, file.name);

    await act.click(page, '#downloadAllButton');
    await savedDownload(downloads, 'Opalwing.zip');
    const members = zipMembers(join(downloads, 'Opalwing.zip'));
    assert.deepEqual(Object.keys(members).sort(), expected.map((o) => o.name).sort());
    for (const output of expected) assert.deepEqual(Buffer.from(members[output.name]), output.bytes, output.name);
  });

  test('Download everything saves what every Convert of the visit wrote, a file written again once', async () => {
    const { page, downloads } = await freshPage();
    const [bank, single] = dumps.good;
    assert.equal(await page.$eval('#downloadEverythingButton', (button) => button.hidden), true, 'nothing written yet');
    await act.openThroughPicker(page, [bank, single]);
    await page.waitForFunction(() => document.querySelectorAll('#fileList option').length === 2);
    const position = { bank: await page.$$eval('#fileList option', (o) => o.findIndex((x) => x.textContent.startsWith('Factory'))) };
    position.single = 1 - position.bank;
    const convertOnly = async (which, name) => {
      await act.selectEntries(page, [position[which]]);
      await act.click(page, '#convertButton');
      await page.waitForFunction((n) => document.querySelector('#writtenFiles a')?.download.includes(n), {}, name);
    };
    await convertOnly('bank', 'Factory');
    await convertOnly('single', 'Brass');
    await convertOnly('bank', 'Factory');   // the same input again: its files written again
    const expected = [...convertWithCli(cli, bank, 'Factory.syx').outputs, ...convertWithCli(cli, single, 'Brass.syx').outputs];
    assert.equal(await page.$eval('#downloadEverythingButton', (button) => button.textContent),
      `Download everything written (${expected.length} files)`);
    await act.click(page, '#downloadAllButton');
    await savedDownload(downloads, 'Opalwing.zip');
    assert.equal(Object.keys(zipMembers(join(downloads, 'Opalwing.zip'))).length, expected.length - 2,
      'Download all: the last Convert alone');
    await act.click(page, '#downloadEverythingButton');
    await savedDownload(downloads, 'Opalwing library.zip');
    const members = zipMembers(join(downloads, 'Opalwing library.zip'));
    assert.deepEqual(Object.keys(members).sort(), expected.map((o) => o.name).sort());
    for (const output of expected) assert.deepEqual(Buffer.from(members[output.name]), output.bytes, output.name);
  });

  test('on a phone, each Send button is at least 44 by 44 CSS pixels', async () => {
    const { page } = await openPage(harness.chromium.browser, harness.server.url, null, null, { prepare: (phone) =>
      phone.setViewport({ width: 390, height: 844, isMobile: true, hasTouch: true, deviceScaleFactor: 3 }) });
    await act.openThroughPicker(page, dumps.good);
    await page.waitForFunction(() => document.querySelectorAll('#fileList option').length === 2);
    await act.click(page, '#convertButton');
    const sizes = await page.$$eval('#writtenFiles button.send', (buttons) => buttons.map((b) => {
      const { width, height } = b.getBoundingClientRect();
      return { width, height };
    }));
    assert.equal(sizes.length, 3);
    for (const { width, height } of sizes) assert.ok(width >= 44 && height >= 44, `${width} x ${height}`);
  });
});

// What stands at an output's name when a bank is converted: the page's module (a
// second one, with a file system of its own) with the thing made in its file system,
// against opalwing-cli with the same thing in its folder.
describe('what stands at an output name', () => {
  const FOLDER = '/files/1';  // the page's folder of a picked file
  const INPUT = 'Factory.syx';
  // Each obstacle: [kind, name, then a file's text and mode, or a link's target].
  const rows = [
    { case: 'a folder at the sysex name is left, the patch file written',
      obstacles: [['folder', 'DX9_Factory_1.syx']] },
    { case: 'a read-only file at the patch name is left as it was',
      obstacles: [['file', 'DX9_Factory_2.txt', 'old', 0o444]] },
    { case: 'a writable file at the name is replaced and keeps its mode',
      obstacles: [['file', 'DX9_Factory_1.syx', 'old', 0o640]], modeOf: 'DX9_Factory_1.syx' },
    { case: 'a link at the name is replaced itself, what it leads to untouched',
      obstacles: [['file', 'kept.txt', 'old', 0o644], ['link', 'DX9_Factory_2.syx', 'kept.txt']] },
    { case: 'a link that leads nowhere is replaced',
      obstacles: [['link', 'DX9_Factory_1.txt', 'missing.txt']] },
  ];

  // In the page: a module of its own converts the input beside the obstacles; its pane,
  // and each entry of the folder: name, kind, bytes of a file, mode bits.
  const convertInPage = (page, input, obstacles) => page.evaluate(async (bytes, made, folder, name) => {
    const { default: createOpalwing } = await import('./opalwing.js');
    const module = await createOpalwing();
    const { FS } = module;
    FS.mkdirTree(folder);
    FS.mkdir('/page');
    FS.chdir('/page');
    FS.writeFile(`${folder}/${name}`, new Uint8Array(bytes));
    for (const [kind, at, content, mode] of made) {
      if (kind === 'folder') FS.mkdir(`${folder}/${at}`);
      else if (kind === 'link') FS.symlink(content, `${folder}/${at}`);
      else {
        FS.writeFile(`${folder}/${at}`, content);
        FS.chmod(`${folder}/${at}`, mode);
      }
    }
    const quiet = () => {};
    module.startPage({ askYesNo: () => true, enableControl: quiet, enableMenuItem: quiet,
      controlHasFocus: () => false, focusNextControl: quiet, setBusy: quiet });
    module.openPickedFiles([`${folder}/${name}`]);
    module.convertSelected(false, false, false, false);
    const entries = FS.readdir(folder).filter((n) => n !== '.' && n !== '..').sort().map((n) => {
      const { mode } = FS.lstat(`${folder}/${n}`);
      const kind = FS.isLink(mode) ? 'link' : FS.isDir(mode) ? 'folder' : 'file';
      return { name: n, kind, mode: mode & 0o777,
        bytes: kind === 'file' ? Array.from(FS.readFile(`${folder}/${n}`)) : null };
    });
    return { pane: module.paneText(), entries };
  }, Array.from(input), obstacles, FOLDER, INPUT);

  // opalwing-cli in a folder of its own, the same way; its messages name that folder
  // where the page's name the page's.
  function convertWithCliBeside(input, obstacles) {
    const folder = madeFolder('cli');
    writeFileSync(join(folder, INPUT), input);
    for (const [kind, at, content, mode] of obstacles) {
      if (kind === 'folder') mkdirSync(join(folder, at));
      else if (kind === 'link') symlinkSync(content, join(folder, at));
      else {
        writeFileSync(join(folder, at), content);
        chmodSync(join(folder, at), mode);
      }
    }
    const messages = cliMessagesInPlace(cli, folder, [INPUT]);
    const entries = readdirSync(folder).filter((n) => n !== 'Opalwing.log').sort().map((n) => {
      const info = lstatSync(join(folder, n));
      const kind = info.isSymbolicLink() ? 'link' : info.isDirectory() ? 'folder' : 'file';
      return { name: n, kind, mode: info.mode & 0o777,
        bytes: kind === 'file' ? Array.from(readFileSync(join(folder, n))) : null };
    });
    const real = realpathSync(folder);
    return { pane: paneAfter(messages.map((m) => m.split(real).join(FOLDER))), entries };
  }

  test('each is refused or replaced as opalwing-cli does, with its messages', async () => {
    const { page } = await freshPage();
    const input = readFileSync(dumps.good[0]);
    for (const row of rows) {
      const shown = await convertInPage(page, input, row.obstacles);
      const expected = convertWithCliBeside(input, row.obstacles);
      assert.equal(shown.pane, expected.pane, `pane: ${row.case}`);
      // A new file's mode is the system's default, which the page's file system does not share.
      const withoutModes = (entries) => entries.map((e) => ({ ...e, mode: e.name === row.modeOf ? e.mode : null }));
      assert.deepEqual(withoutModes(shown.entries), withoutModes(expected.entries), `files: ${row.case}`);
    }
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
      await act.click(page, `#writtenFiles a[download="${output.name}"]`);
      assert.deepEqual(await savedDownload(downloads, output.name), output.bytes, output.name);
    }

    await act.click(page, '#downloadAllButton');
    const zip = join(downloads, 'Opalwing.zip');
    await savedDownload(downloads, 'Opalwing.zip');
    const members = zipMembers(zip);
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

describe('the list', () => {
  const listFile = (name) => {
    const path = join(work, 'list', name);
    execFileSync('mkdir', ['-p', join(work, 'list')]);
    writeFileSync(path, name);
    return path;
  };
  const open = (...names) => async ({ page }) => act.openThroughPicker(page, names.map(listFile));
  const press = (button, answer = true) => async ({ page, answerQuestions }) => {
    answerQuestions(answer);
    await act.click(page, `#${button}`);
  };
  const ALL = 'Select All, Select None, Remove, Clear List, Convert';
  const SELECTED = 'Select None, Remove, Clear List, Convert';
  // status: the one line the status line announces after the action.
  const rows = [
    { action: 'the page opens', do: async () => {}, list: '', enabled: '', status: '' },
    { action: 'Open three files', do: open('c.syx', 'A.syx', 'b.syx'), list: 'A.syx* b.syx* c.syx*', enabled: SELECTED,
      status: 'Opened 3 files: 3 files in the list, 3 selected.' },
    { action: 'Select None', do: press('selectNoneButton'), list: 'A.syx b.syx c.syx', enabled: 'Select All, Clear List',
      status: '0 of 3 files selected.' },
    { action: 'the user selects one', do: ({ page }) => act.selectEntries(page, [1]), list: 'A.syx b.syx* c.syx', enabled: ALL,
      status: '0 of 3 files selected.' },
    { action: 'Open a name equal but for case, and a file again', do: open('B.syx', 'A.syx'),
      list: 'A.syx A.syx (2)* b.syx* B.syx* c.syx', enabled: ALL, status: 'Opened 2 files: 5 files in the list, 3 selected.' },
    { action: 'Remove answered No', do: press('removeButton', false), list: 'A.syx A.syx (2)* b.syx* B.syx* c.syx', enabled: ALL,
      status: 'Nothing was removed.' },
    { action: 'Remove answered Yes', do: press('removeButton'), list: 'A.syx c.syx', enabled: 'Select All, Clear List',
      status: 'Removed 3 files: 2 left in the list.' },
    { action: 'Select All', do: press('selectAllButton'), list: 'A.syx* c.syx*', enabled: SELECTED,
      status: '2 of 2 files selected.' },
    { action: 'Convert', do: press('convertButton'), list: 'A.syx c.syx', enabled: 'Select All, Clear List',
      status: 'Converted 2 files: 0 files written, 2 failed: A.syx, c.syx.' },
    { action: 'Clear Output', do: press('clearOutputButton'), list: 'A.syx c.syx', enabled: 'Select All, Clear List', pane: /^$/,
      status: 'The output is empty.' },
    { action: 'a double-click on an entry', do: ({ page }) => page.click('#fileList option:nth-child(2)', { count: 2 }),
      list: 'A.syx c.syx', enabled: 'Select All, Clear List',
      pane: /^(?![^]*A\.syx)[^]*Opening File 'c\.syx'/, status: 'Converted 1 file: 0 files written, 1 failed: c.syx.' },
    { action: 'Clear List answered No', do: press('clearListButton', false), list: 'A.syx c.syx', enabled: 'Select All, Clear List',
      status: 'The list is kept.' },
    { action: 'Clear List answered Yes', do: press('clearListButton'), list: '', enabled: '', status: 'The list is empty.' },
  ];

  test('each action leaves the list and the buttons as the windows do', async () => {
    const driven = await freshPage();
    for (const row of rows) {
      await row.do(driven);
      assert.equal(await act.listShown(driven.page), row.list, `list after: ${row.action}`);
      assert.equal(await act.enabledButtons(driven.page), row.enabled, `buttons after: ${row.action}`);
      if (row.pane) assert.match(await act.paneText(driven.page), row.pane, row.action);
      assert.equal(await driven.page.$eval('#statusLine', (line) => line.textContent), row.status,
        `status after: ${row.action}`);
    }
    // The summary is announced; the pane, up to 512 lines a command, is not.
    assert.deepEqual(await driven.page.$eval('#outputPane', (pane) => [pane.closest('[aria-live]'),
      pane.closest('[role="status"], [role="log"], [role="alert"]')]), [null, null]);
    assert.equal(await driven.page.$eval('#statusLine', (line) => line.getAttribute('role')), 'status');
    assert.deepEqual(driven.dialogs, ['Remove Items\n\nRemove Selected Items from List ?',
      'Remove Items\n\nRemove Selected Items from List ?', 'Clear\n\nClear the file list ?',
      'Clear\n\nClear the file list ?']);
  });

  test('Convert pressed from the keyboard hands the focus to the next button', async () => {
    const { page } = await freshPage();
    await act.openThroughPicker(page, [dumps.good[0]]);
    await page.focus('#convertButton');
    await page.keyboard.press('Enter');
    await page.waitForFunction(() => document.querySelectorAll('#writtenFiles a').length > 0);
    assert.equal(await page.evaluate(() => document.activeElement.id), 'clearOutputButton');
  });

  test('Convert takes 1024 entries, the pane keeps to 512 lines, and the next Convert the rest', async () => {
    const { page } = await freshPage();
    const folder = join(work, 'many');
    execFileSync('mkdir', ['-p', folder]);
    const single = readFileSync(dumps.good[1]);
    const names = Array.from({ length: 1030 }, (_, i) => `v${String(i + 1).padStart(4, '0')}.syx`);
    for (const name of names) writeFileSync(join(folder, name), single);
    await act.openThroughPicker(page, names.map((name) => join(folder, name)));
    await page.waitForFunction(() => document.querySelectorAll('#fileList option').length === 1030);
    await act.click(page, '#convertButton');
    const rest = names.slice(1024).map((n) => `${n}*`).join(' ');
    assert.equal(await act.listShown(page), [...names.slice(0, 1024), rest].join(' '));
    assert.equal(await page.$eval('#statusLine', (line) => line.textContent),
      'Converted 1024 files: 2048 files written. 6 more are still selected: Convert again for the rest.');

    // The pane as the CLI's messages for the same 1024 files give it under the rule.
    const messages = cliMessagesInPlace(cli, folder, names.slice(0, 1024));
    assert.equal(await act.paneText(page), paneAfter(messages));
    assert.equal(await page.$$eval('#writtenFiles a', (links) => links.length), 2 * 1024);

    await act.click(page, '#convertButton');
    assert.equal(await act.listShown(page), names.join(' '));
    const moreMessages = cliMessagesInPlace(cli, folder, names.slice(1024));
    assert.equal(await act.paneText(page), paneAfter(moreMessages, paneAfter(messages)));
  });

  // A library's voice lists: the first banks made at once, the others one line each
  // until opened, near the view or while the page is idle, none of them open (a library at
  // a glance); a Convert forgets the lists of the one before.
  describe('a library\'s voice lists', () => {
    const folder = join(work, 'library');
    const paths = Array.from({ length: 40 }, (_, i) => join(folder, `Bank${String(i + 1).padStart(2, '0')}.syx`));
    const voiceCounts = (page) => page.$$eval('#writtenFiles ol.voices', (lists) => lists.map((l) => l.children.length));
    async function convertLibrary(page) {
      mkdirSync(folder, { recursive: true });
      for (const path of paths) writeFileSync(path, readFileSync(dumps.good[0]));
      await act.openThroughPicker(page, paths);
      await act.click(page, '#convertButton');
      await page.waitForFunction(() => document.querySelectorAll(
        '#writtenFiles details.bank, #writtenFiles button.bank-line').length === 80);
    }

    test('each bank is one line until opened; with idle never coming, only the one opened is filled', async () => {
      const neverIdle = () => { window.requestIdleCallback = () => 1; window.cancelIdleCallback = () => {}; };
      const { page } = await freshPage(neverIdle);
      await convertLibrary(page);
      const rows = await page.$$eval('#writtenFiles details.bank, #writtenFiles button.bank-line', (shown) =>
        shown.map((row) => ({ whole: row.tagName === 'DETAILS', open: row.open === true,
          height: row.getBoundingClientRect().height, title: (row.querySelector('summary') ?? row).textContent })));
      // The first three made at once; lines near the view have been made whole since.
      assert.deepEqual(rows.slice(0, 3).map((row) => row.whole), [true, true, true], 'the first three banks made whole');
      assert.equal(rows.at(-1).whole, false, 'a bank far from the view is one line');
      assert.deepEqual(rows.map((row) => row.open), Array(80).fill(false), 'a library\'s banks all stand closed');
      assert.equal(rows[0].title, 'Input voices 1–20, as DX9 voices 1–20');
      assert.equal(rows[1].title, 'Input voices 13–32, as DX9 voices 1–20');
      assert.equal(rows[79].title, 'Input voices 13–32, as DX9 voices 1–20');
      assert.ok(rows.every((row) => row.height < 50), `a closed bank is one line: ${rows.map((r) => r.height)}`);
      // Clicked where it stands, far out of view (coming near the view makes it whole too).
      await page.$eval('#writtenFiles > li:nth-last-child(2) button.bank-line', (line) => line.click());
      const lastBank = () => [...document.querySelectorAll('#writtenFiles details.bank')].at(-1);
      await page.waitForFunction(`(${lastBank})().open && (${lastBank})().querySelector('ol.voices').children.length > 0`);
      assert.equal(await page.evaluate(() => document.activeElement.textContent),
        'Input voices 13–32, as DX9 voices 1–20', 'the opened bank\'s title keeps the focus');
      // Lines that came near the view have been made whole meanwhile, closed.
      const banks = await page.$$eval('#writtenFiles details.bank', (shown) => shown.map((bank) =>
        ({ open: bank.open, voices: bank.querySelector('ol.voices').children.length })));
      assert.deepEqual(banks.at(-1), { open: true, voices: 20 }, 'the bank opened');
      assert.ok(banks.slice(0, -1).every((bank) => !bank.open && bank.voices === 0), 'a closed bank waits to be opened');
      assert.ok(await page.$$eval('#writtenFiles button.bank-line', (lines) => lines.length) > 0,
        'the banks far from the view are still one line');
      assert.equal(await page.$eval('#writtenFiles', (list) => list.getAttribute('aria-busy')), 'true');
    });

    test('an Open of a library makes the voice lists near the view only, and a search looks through every one', async () => {
      const { page } = await freshPage();
      mkdirSync(folder, { recursive: true });
      for (const path of paths) writeFileSync(path, readFileSync(dumps.good[0]));
      await act.openThroughPicker(page, paths);
      await page.waitForFunction(() => document.querySelectorAll('#listedVoices > p.holds').length === 40);
      await page.evaluate(() => new Promise((resolve) => { setTimeout(resolve, 300); }));
      const made = await page.$$eval('#listedVoices ol.voices', (lists) => lists.length);
      assert.ok(made >= 3 && made < 40, `${made} opened files' lists made`);
      assert.equal(await page.$eval('#listedVoices', (shown) => shown.getAttribute('aria-busy')), null,
        'lists made on demand leave the list not busy');
      await page.type('#voiceSearch', 'brass 2');
      await page.waitForFunction(() => document.getElementById('searchCount').textContent !== '');
      assert.equal(await page.$$eval('#listedVoices ol.voices', (lists) => lists.length), 40);
      const [shown, total] = (await page.$eval('#searchCount', (count) => count.textContent)).match(/\d+/g).map(Number);
      assert.equal(total, 40 * 32);
      assert.equal(shown % 40, 0, `each file's matches: ${shown}`);
      assert.ok(shown > 0);
    });

    test('the idle fill is asked for only after the written lists have been painted', async () => {
      // Frames counted from the click on Convert; each idle request says how many had run.
      const countFrames = () => {
        const ask = window.requestIdleCallback.bind(window);
        window.idleAsked = [];
        window.requestIdleCallback = (run, options) => {
          window.idleAsked.push(window.framesSinceConvert);
          return ask(run, options);
        };
        document.addEventListener('click', (event) => {
          if (event.target.id !== 'convertButton') return;
          window.framesSinceConvert = 0;
          window.idleAsked = [];
          const frame = () => { window.framesSinceConvert += 1; requestAnimationFrame(frame); };
          requestAnimationFrame(frame);
        }, true);
      };
      const { page } = await freshPage(countFrames);
      await convertLibrary(page);
      await page.waitForSelector('#writtenFiles:not([aria-busy])');
      const asked = await page.evaluate(() => window.idleAsked);
      assert.ok(asked.length > 0, 'the lists were filled while idle');
      assert.ok(asked.every((frames) => frames >= 1), `frames before each idle request: ${asked}`);
    });

    const idleKinds = [
      { name: 'with idle callbacks', before: undefined },
      { name: 'without idle callbacks (as in Safari)',
        before: () => { window.requestIdleCallback = undefined; window.cancelIdleCallback = undefined; } },
    ];
    for (const kind of idleKinds) {
      test(`${kind.name}, every one is filled once`, async () => {
        const { page } = await freshPage(kind.before);
        await convertLibrary(page);
        await page.waitForSelector('#writtenFiles:not([aria-busy])');
        assert.deepEqual(await voiceCounts(page), Array(80).fill(20));
        const named = await page.$$eval('#writtenFiles ol.voices', (lists) => lists.map((l) =>
          Array.from(l.querySelectorAll(':scope > li > span.name'), (name) => name.textContent).join('')));
        // Each input's first bank holds its voices 1-20, its second 13-32.
        assert.ok(named[0].startsWith('PIANO 1BRASS 2') && named[1].startsWith('PIANO 13BRASS 14'), named.slice(0, 2));
        assert.ok(named.every((text, i) => text === named[i % 2]));

        // A Convert while the lists of the one before wait: only the new ones are
        // filled, each once.
        await page.evaluate(() => {
          for (const id of ['selectAllButton', 'convertButton', 'selectAllButton', 'convertButton']) {
            document.getElementById(id).click();
          }
        });
        await page.waitForSelector('#writtenFiles:not([aria-busy])');
        assert.deepEqual(await voiceCounts(page), Array(80).fill(20));
      });
    }
  });
});
