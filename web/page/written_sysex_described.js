// What a written sysex file holds, told from the patch file the conversion wrote
// beside it: the voice names of a bank, with the input voices they came from, or the
// name of a single voice.
const FORMAT_OFFSET = 3;
const BANK_FORMAT = 9;
// The conversion's rule: a DX9 plays 20 voices of a bank, so bank 1 carries input
// voices 1-20 and bank 2 voices 13-32.
const BANK_VOICES = 20;
const BANK_START_STEP = 12;
// A DX7 cartridge (asked for beside the DX9 banks) holds all 32 voices in order.
const CARTRIDGE_PREFIX = 'DX7_';

// A patch text carries a name's bytes as they are; each shows as the character with
// that code, as in the output pane (so not through the browser's "latin1", which is
// windows-1252). A patch text has at most 1023 bytes, few enough to pass as arguments;
// passed as an array (not spread, which steps an iterator byte by byte) it costs an
// eighth, which shows with a library's thousands of patch texts.
function patchLines(bytes) {
  return String.fromCharCode.apply(null, bytes).split('\r\n');
}

// A name is padded with blanks to 10 characters; only those go.
const withoutPadding = (name) => name.replace(/ +$/, '');

function bankNames(lines) {
  return lines.map((line) => /^\d\d - ([^]*)$/.exec(line)?.[1]).filter((name) => name !== undefined)
    .map(withoutPadding);
}

function voiceName(lines) {
  const line = lines.find((l) => l.startsWith(' Patch Name: '));
  return line && withoutPadding(line.slice(' Patch Name: '.length));
}

// sysex: { name, bytes } of a written .syx; patch: the file written after it, or
// undefined. { bank: { firstInputVoice, names } } or { voice: name }, or null when no
// patch file of its name was written.
export function describeWrittenSysex(sysex, patch) {
  const base = sysex.name.replace(/\.syx$/i, '');
  if (!patch || patch.name !== `${base}.txt`) return null;
  const lines = patchLines(patch.bytes);
  if (sysex.bytes[FORMAT_OFFSET] !== BANK_FORMAT) return { voice: voiceName(lines) ?? '' };
  if (base.startsWith(CARTRIDGE_PREFIX)) return { bank: { firstInputVoice: 1, names: bankNames(lines) } };
  const bankNumber = Number(/_(\d+)$/.exec(base)?.[1] ?? 1);
  return { bank: { firstInputVoice: BANK_START_STEP * (bankNumber - 1) + 1,
    names: bankNames(lines).slice(0, BANK_VOICES) } };
}
