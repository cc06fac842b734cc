// Dumps for the page's tests: made by the tests' builders (opalwing-make-dump), bad
// inputs, and the real-world dumps of the shared corpus when it is there.
import { execFileSync } from 'node:child_process';
import { randomBytes } from 'node:crypto';
import { existsSync, mkdirSync, mkdtempSync, readdirSync, readFileSync, rmSync, statSync, writeFileSync }
  from 'node:fs';
import { tmpdir } from 'node:os';
import { join, relative } from 'node:path';
import { after } from 'node:test';

// A new folder under the system's temporary folder, removed once the tests of the file
// (or of the test) that made it are over.
export function madeFolder(name) {
  const folder = mkdtempSync(join(tmpdir(), `opalwing-${name}-`));
  after(() => rmSync(folder, { recursive: true, force: true }));
  return folder;
}

export function makeDumps(makeDump, folder) {
  mkdirSync(folder, { recursive: true });
  const made = (name, ...args) => {
    execFileSync(makeDump, [join(folder, name), ...args]);
    return join(folder, name);
  };
  const bank = made('Factory.syx', 'bank', 'PIANO', 'BRASS', 'STRINGS', 'BASS');
  const single = made('Brass.syx', 'single', 'BRASS 1');
  const write = (name, bytes) => { writeFileSync(join(folder, name), bytes); return join(folder, name); };
  return {
    good: [bank, single],
    bad: [
      write('notes.txt', 'Not a dump at all\n'),
      write('empty.syx', Buffer.alloc(0)),
      write('noise.syx', randomBytes(1 << 20)),
      write('short bank.syx', readFileSync(bank).subarray(0, 2000)),
    ],
  };
}

// The corpus's 4-operator dumps and a few DX7 ones (listed rather than converted),
// or none when the corpus is not beside the project.
export function corpusDumps(corpus) {
  if (!corpus || !existsSync(corpus)) return [];
  const found = [];
  const walk = (folder) => {
    for (const name of readdirSync(folder).sort()) {
      const path = join(folder, name);
      if (statSync(path).isDirectory()) walk(path);
      else if (/\.syx$/i.test(name)) found.push(path);
    }
  };
  walk(corpus);
  const format = (path) => readFileSync(path)[3];
  const dx7 = found.filter((p) => format(p) === 9).slice(0, 2);
  return [...found.filter((p) => format(p) !== 9), ...dx7]
    .map((path) => ({ path, label: relative(corpus, path) }));
}

// A TX81Z combined voice dump: the additional-parameter message ("LM  8976AE", 23
// bytes) and then the single voice message, as the synthesizer sends them.
export function combinedDump(singleVoice) {
  const data = Buffer.concat([Buffer.from('LM  8976AE', 'latin1'),
    Buffer.from(Array.from({ length: 23 }, (_, i) => (i * 5) % 8))]);
  const checksum = (128 - (data.reduce((sum, byte) => sum + byte, 0) % 128)) % 128;
  const additional = Buffer.concat([Buffer.from([0xf0, 0x43, 0x00, 0x7e, 0x00, 0x21]), data,
    Buffer.from([checksum, 0xf7])]);
  return Buffer.concat([additional, singleVoice]);
}
