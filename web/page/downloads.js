// The files a Convert wrote, each with a download link (and, for a sysex file, Send
// and what it holds), "Download all" as one zip file, and the log as it stands.
import { zipSync } from './fflate.js';
import { isBank, sendBanks, sendToSynthesizer } from './midi_send.js';
import { describeWrittenSysex } from './written_sysex_described.js';
import { numberedFile, toldApart } from './duplicate_names_numbered.js';
import { playButton, playPairButtons } from './player.js';
import { VoiceLists } from './voice_lists.js';
import { addVoiceButton, makeDraggable } from './bank_builder.js';
import { elsewhere, keysOf, shownSource, voicePlaces } from './voice_duplicates.js';

// The last Convert's voice keys -> where each stands: worked out when a list first asks
// (a library's banks are all closed at first, and their inputs' keys cost the module's time).
let places = () => new Map();

let blobUrls = [];
// Each item of the list to the file it offers: { bytes, shownName, askedPorts }.
const offered = new WeakMap();

function blobUrl(bytes, type) {
  const url = URL.createObjectURL(new Blob([bytes], { type }));
  blobUrls.push(url);
  return url;
}

function download(bytes, name, type) {
  const link = document.createElement('a');
  link.href = URL.createObjectURL(new Blob([bytes], { type }));
  link.download = name;
  link.click();
  setTimeout(() => URL.revokeObjectURL(link.href), 60000);
}

// Two inputs of the same name write outputs of the same name: the links and the zip
// tell them apart by the same numbers.
function zipMembers(files, names) {
  return Object.fromEntries(files.map((file, i) => [names[i], file.bytes]));
}

// What the DX9 voice does not keep of its original, folded under one line; nothing
// when it keeps everything that is listed.
function changesShown(entries) {
  if (!entries?.length) return [];
  const shown = document.createElement('details');
  shown.className = 'changes';
  const summary = document.createElement('summary');
  // A count in the cell of the grid; what changed when it is opened.
  summary.textContent = `${entries.length} change${entries.length === 1 ? '' : 's'}`;
  const list = document.createElement('ul');
  list.append(...entries.map((entry) => {
    const item = document.createElement('li');
    item.textContent = entry;
    return item;
  }));
  shown.append(summary, list);
  return [shown];
}

// Beside a bank, its voices numbered as in the input; beside a single voice, its name;
// each voice with Play (the DX9 result), Play original (the 4-operator voice it was
// written from) and what the conversion changed. bytes: the written file's; source:
// the input's; changes: a function giving input voice number -> entries, asked only
// when a voice is shown.
// dx9: for a DX7 cartridge, input voice index (from 0) -> { bytes, index } of its
// voice in the DX9 banks, which its voices play beside (a three-way A/B).
function contentsShown(held, bytes, source, changes, sourcePath, dx9) {
  const buttons = (index, inputIndex, name) => (source
    ? playPairButtons({ bytes, index }, { bytes: source, index: inputIndex }, name, dx9?.(inputIndex) ?? null)
    : [playButton(bytes, index, name)]);
  if (held.voice !== undefined) {
    const voice = document.createElement('span');
    voice.className = 'holds';
    voice.textContent = `voice: ${held.voice}`;
    return [voice, ...buttons(0, 0, held.voice), ...changesShown(changes?.()?.get(1))];
  }
  const { firstInputVoice, names } = held.bank;
  const lastInputVoice = firstInputVoice + names.length - 1;
  const titleText = `Input voices ${firstInputVoice}–${lastInputVoice}, as DX9 voices 1–${names.length}`;
  // Until it is made whole, a bank is its title alone, a button that opens it.
  const line = document.createElement('button');
  line.type = 'button';
  line.className = 'bank-line holds';
  line.setAttribute('aria-expanded', 'false');
  line.textContent = titleText;
  return voiceLists.rowOrLine(line, () => wholeBank(titleText, held, bytes, source, changes, sourcePath, buttons));
}

// A bank is one line until opened: a library of hundreds of banks is laid out as that
// many lines, and a closed bank's voices cost no layout however many there are.
function wholeBank(titleText, held, bytes, source, changes, sourcePath, buttons) {
  const { firstInputVoice, names } = held.bank;
  const bank = document.createElement('details');
  bank.className = 'bank';
  bank.open = openBanks++ === 0 && openFirstBank;
  const title = document.createElement('summary');
  title.className = 'holds';
  title.textContent = titleText;
  const list = document.createElement('ol');
  list.className = 'voices';
  list.start = firstInputVoice;
  const from = sourcePath ? shownSource(sourcePath) : '';
  voiceLists.add(list, () => voiceItems(names, firstInputVoice, source, sourcePath, from, changes, buttons), bank.open);
  bank.addEventListener('toggle', () => { if (bank.open) voiceLists.fill(list); });
  bank.append(title, list);
  return [bank];
}

// The bank's voices, each a cell of the grid; the input's keys asked only now, as the
// list is filled.
function voiceItems(names, firstInputVoice, source, sourcePath, from, changes, buttons) {
  const keys = source ? keysOf({ path: sourcePath, bytes: source }) : [];
  return names.map((name, index) => {
    const item = document.createElement('li');
    const shownName = document.createElement('span');
    shownName.className = 'name';
    shownName.textContent = name;
    const inputIndex = firstInputVoice - 1 + index;
    const key = keys[inputIndex];
    // The name first: a cell of the grid is the name over its buttons.
    item.append(shownName, ...buttons(index, inputIndex, name));
    if (key !== undefined) {
      const voice = { bytes: source, index: inputIndex, name, from: `${from} ${inputIndex + 1}`, key };
      item.append(addVoiceButton(voice));
      makeDraggable(item, voice);
      const same = elsewhere(places().get(key), from, inputIndex + 1);
      if (same) {
        const mark = document.createElement('span');
        mark.className = 'same';
        mark.textContent = same;
        item.append(mark);
      }
    }
    item.append(...changesShown(changes?.()?.get(firstInputVoice + index)));
    return item;
  });
}

// One item of the list: file: { name, bytes } as written; shownName: its name on the
// page and in the zip; next: the file written after it; source: the input's bytes;
// changes: gives what the conversion changed in each of the input's voices.
function writtenFileItem(file, shownName, next, source, changes, sourcePath, dx9) {
  const item = document.createElement('li');
  offered.set(item, { bytes: file.bytes, shownName, askedPorts: new Set() });
  const link = document.createElement('a');
  link.href = '#';
  link.download = shownName;
  link.textContent = shownName;
  item.append(link, ` (${file.bytes.length} bytes)`);
  if (file.name.toLowerCase().endsWith('.syx')) {
    const send = document.createElement('button');
    send.type = 'button';
    send.className = 'send';
    send.textContent = 'Send';
    send.setAttribute('aria-label', `Send ${shownName}`);
    item.append(send);
    const held = describeWrittenSysex(file, next);
    if (held) item.append(...contentsShown(held, file.bytes, source, changes, sourcePath, dx9));
  }
  return item;
}

// The list's links and Send buttons are answered by the list itself, in the capturing
// phase (which a focus or an unbubbling event also takes), rather than by listeners on
// every one of a thousand items.
function answerWrittenList(list) {
  // Registering a blob costs more than converting a bank, so a link gets its file's
  // address only when the user reaches for it (before the click's download starts).
  const giveAddress = (event) => {
    const link = event.target.closest?.('a');
    const file = link && offered.get(link.parentElement);
    if (!file || link.href.startsWith('blob:')) return;
    link.href = blobUrl(file.bytes, 'application/octet-stream');
  };
  for (const reach of ['pointerdown', 'focus', 'click']) list.addEventListener(reach, giveAddress, true);
  list.addEventListener('click', (event) => {
    // A bank's line opens it, made whole, its title keeping the focus.
    const line = event.target.closest?.('button.bank-line');
    if (line) {
      const [bank] = voiceLists.makeWhole(line) ?? [];
      if (bank) {
        bank.open = true;
        bank.querySelector('summary').focus();
      }
      return;
    }
    const send = event.target.closest?.('button.send');
    const file = send && offered.get(send.parentElement);
    if (file) sendToSynthesizer({ name: file.shownName, bytes: file.bytes }, file.askedPorts);
  });
}

let voiceLists = null;  // the list's bank voices, made with the list's listeners
let openBanks = 0;      // banks shown since the last Convert
// The first bank of a Convert of a few files stands open; a library's banks are all one
// line each, a library at a glance.
const MOST_BANKS_FIRST_OPEN = 8;
let openFirstBank = true;
// Every file written since the page opened, by its path: a library converted over
// several Converts (1024 files at most each) is saved as one zip. A file written again
// (its input converted again) is there once, as last written.
const writtenThisVisit = new Map();

function offerEverything() {
  const everything = document.getElementById('downloadEverythingButton');
  const files = [...writtenThisVisit.values()];
  everything.hidden = files.length === 0;
  everything.textContent = `Download everything written (${files.length} file${files.length === 1 ? '' : 's'})`;
  everything.onclick = () => {
    const names = toldApart(files.map((file) => file.name), numberedFile);
    download(zipSync(zipMembers(files, names)), 'Opalwing library.zip', 'application/zip');
  };
}

// files: [{ name, path, bytes }] as written; sources: the input each was written from;
// changes: input key -> voice number -> what its DX9 voice does not keep, asked for
// only when a voice is shown.
export function showWrittenFiles(files, sources = [], changes = new Map()) {
  blobUrls.forEach((url) => URL.revokeObjectURL(url));
  blobUrls = [];
  const list = document.getElementById('writtenFiles');
  if (!voiceLists) {
    answerWrittenList(list);
    voiceLists = new VoiceLists(list);
  }
  voiceLists.reset();
  openBanks = 0;
  openFirstBank = files.filter((file) => /\.syx$/i.test(file.name) && isBank(file.bytes)).length
    <= MOST_BANKS_FIRST_OPEN;
  const names = toldApart(files.map((file) => file.name), numberedFile);
  const items = document.createDocumentFragment();
  let found = null;
  places = () => (found ??= voicePlaces(sources));
  // A DX7 cartridge's voices have change lists of their own (the translation by sound's),
  // and play beside the DX9 banks' voices written from the same input.
  const cartridge = (file) => /^DX7_/.test(file.name.split('/').pop());
  const dx9Of = (i) => {
    const banks = files.filter((file, j) => sources[j] && sources[j].path === sources[i]?.path
      && /^DX9_.*_[12]\.syx$/i.test(file.name.split('/').pop()));
    if (banks.length !== 2) return undefined;
    // Bank 1 holds input voices 1-20, bank 2 13-32.
    return (input) => (input < 20 ? { bytes: banks[0].bytes, index: input } : { bytes: banks[1].bytes, index: input - 12 });
  };
  files.forEach((file, i) => items.append(writtenFileItem(file, names[i], files[i + 1], sources[i]?.bytes,
    () => changes.get(`${sources[i]?.path}${cartridge(file) ? '#dx7' : ''}`), sources[i]?.path,
    cartridge(file) ? dx9Of(i) : undefined)));
  list.replaceChildren(items);
  document.getElementById('twoBanksNote').hidden =
    !document.querySelector('#writtenFiles ol.voices');
  const all = document.getElementById('downloadAllButton');
  all.disabled = files.length === 0;
  all.onclick = () => download(zipSync(zipMembers(files, names)), 'Opalwing.zip', 'application/zip');
  const banks = files.map((file, i) => ({ name: names[i], bytes: file.bytes }))
    .filter((file) => /\.syx$/i.test(file.name) && isBank(file.bytes));
  const sendAll = document.getElementById('sendAllBanksButton');
  sendAll.hidden = banks.length < 2;
  sendAll.textContent = `Send all ${banks.length} banks`;
  sendAll.onclick = () => sendBanks(banks);
  for (const file of files) {
    writtenThisVisit.delete(file.path ?? file.name);   // kept in the order last written
    writtenThisVisit.set(file.path ?? file.name, file);
  }
  offerEverything();
}

// A page has no end the way a program does, so the log carries no closing entry.
export function downloadLog(bytes, name) {
  download(bytes, name, 'application/octet-stream');
}
