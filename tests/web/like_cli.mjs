// What the page shows after a Convert of one file, against opalwing-cli converting
// the same bytes from a file of the same name.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';

import { changesWithCli, convertWithCli, paneAfter } from './cli_reference.mjs';
import * as act from './page_actions.mjs';

// A 10-character name field up to its first zero byte, one character a byte, without
// the blanks that pad it.
const nameOf = (field) => {
  const end = field.indexOf(0);
  return field.subarray(0, end < 0 ? field.length : end).toString('latin1').replace(/ +$/, '');
};

// What the page shows beside each written sysex file, against the CLI's patch file
// and the input's own voices: a bank's names, each numbered as the input voice it
// came from; a single voice's name; and beside each, what opalwing-cli --changes
// says the conversion changed in it (changes: voice number -> entries).
export async function checkContentsShown(page, outputs, input, changes = new Map()) {
  await page.waitForSelector('#writtenFiles:not([aria-busy])');  // every voice list filled
  const shown = await page.$$eval('#writtenFiles > li:has(button.send)', (items) => items.map((item) => ({
    name: item.querySelector('a').download,
    voice: item.querySelector('span.holds')?.textContent ?? null,
    firstVoice: item.querySelector('ol.voices')?.start ?? null,
    names: Array.from(item.querySelectorAll('ol.voices > li'), (li) => li.querySelector('span.name').textContent),
    changes: Array.from(item.querySelectorAll('ol.voices > li, :scope > details.changes'), (holder) =>
      Array.from(holder.querySelectorAll('details.changes li'), (entry) => entry.textContent).join('; ')),
  })));
  const sysexFiles = outputs.filter((o) => o.name.endsWith('.syx'));
  assert.deepEqual(shown.map((s) => s.name), sysexFiles.map((o) => o.name));
  for (const [i, file] of shown.entries()) {
    const patch = outputs.find((o) => o.name === file.name.replace(/\.syx$/, '.txt')).bytes;
    const lines = patch.toString('latin1').split('\r\n');
    if (sysexFiles[i].bytes[3] === 0) {
      const named = lines.find((line) => line.startsWith(' Patch Name: '));
      assert.equal(file.voice, `voice: ${named.slice(13).replace(/ +$/, '')}`, file.name);
      assert.deepEqual(file.changes, [changes.get(1) ?? ''], `${file.name}: what changed`);
      continue;
    }
    const listed = lines.filter((line) => /^\d\d - /.test(line)).map((line) => line.slice(5).replace(/ +$/, ''));
    assert.deepEqual(file.names, listed, `${file.name}: the names of its patch file`);
    const inputVoice = (number) => nameOf(input.subarray(6 + 128 * (number - 1) + 57).subarray(0, 10));
    assert.deepEqual(file.names, file.names.map((_, slot) => inputVoice(file.firstVoice + slot)),
      `${file.name}: each name numbered as its input voice`);
    assert.deepEqual(file.changes, file.names.map((_, slot) => changes.get(file.firstVoice + slot) ?? ''),
      `${file.name}: what changed in each voice, as opalwing-cli --changes says`);
  }
  const anyBank = sysexFiles.some((o) => o.bytes[3] === 9);
  assert.equal(await page.$eval('#twoBanksNote', (note) => !note.hidden), anyBank, 'why a bank becomes two');
}

// The pane, the files written, what each holds, the status line and Download all.
export async function checkConvertedLikeCli(page, cli, path, name) {
  const expected = convertWithCli(cli, path, name);
  assert.equal(expected.messages.join(''), expected.stdout, `the CLI's log and output for ${path}`);
  assert.equal(await act.paneText(page), paneAfter(expected.messages), `pane for ${path}`);
  assert.deepEqual(await act.writtenFiles(page), expected.outputs, `files written for ${path}`);
  await checkContentsShown(page, expected.outputs, readFileSync(path), changesWithCli(cli, path, name));
  const written = expected.outputs.length;
  // A file the CLI fails (exit status 1) is counted and named as failed, never as done.
  assert.equal(await page.$eval('#statusLine', (line) => line.textContent),
    `Converted 1 file: ${written} file${written === 1 ? '' : 's'} written`
    + (expected.failed ? `, 1 failed: ${name}.` : '.'));
  assert.deepEqual(await page.$$eval('#failedFiles li', (items) => items.map((item) => item.textContent)),
    expected.failed ? [`${name}: not converted; the output and the log say why.`] : []);
  const downloadAll = await page.$eval('#downloadAllButton', (b) => !b.disabled);
  assert.equal(downloadAll, expected.outputs.length > 0, `Download all for ${path}`);
}
