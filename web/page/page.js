// The page: a thin view over the WebAssembly module. The list rules, the button
// states, the conversion and its messages all come from the module; this script
// only moves files in and out of its in-memory file system and shows what it holds.
import createOpalwing from './opalwing.js';
import { readFilesAt } from './module_files_read.js';
import { stageFiles } from './module_files_staged.js';
import { showWrittenFiles, downloadLog } from './downloads.js';
import { useVoiceKeys } from './voice_duplicates.js';
import { showStatus } from './status_line.js';
import { summaries } from './command_summaries.js';
import { wireReceive } from './midi_receive.js';
import { wireDeviceNumbers, wireSending } from './midi_send.js';
import { keepSiteForOffline } from './offline.js';
import { numberedEntry, toldApart } from './duplicate_names_numbered.js';
import { dumpSources, showListedVoices, wirePlayer } from './player.js';
import { element } from './page_elements.js';
import { rememberSetting, rememberedSetting } from './remembered_settings.js';
import { wireSearch } from './voice_search.js';
import { wireBankBuilder } from './bank_builder.js';
import { wireOpenedVoices } from './opened_voices.js';

const ENTRIES_FOLDER = '/files';
const PAGE_FOLDER = '/page';  // the working folder where the log lives

const opalwing = await createOpalwing();
const { FS } = opalwing;
const window_ = opalwing.describeWindow();
const controlsById = new Map();
let entriesAdded = 0;
let shownEntries = [];
let noteOpened = () => {};  // tells the opened voices' marks which files were opened  // the list as the page shows it: [{ name, selected }]

function laidOut() {
  document.title = window_.title;
  element('title').textContent = window_.title;
  element('openButton').textContent = window_.openText;
  for (const [name, control] of Object.entries(window_.controls)) {
    const shown = element(name);
    if (!shown) continue;
    controlsById.set(control.id, shown);
    if (control.text) {
      shown.textContent = control.text;
    }
  }
}

// What the list commands ask of the window.
const view = {
  askYesNo: (caption, text) => window.confirm(`${caption}\n\n${text}`),
  enableControl: (id, enabled) => {
    const shown = controlsById.get(id);
    if (shown) shown.disabled = !enabled;
  },
  enableMenuItem: () => {},  // the page has no menu; the Convert button stands for it
  controlHasFocus: (id) => document.activeElement === controlsById.get(id),
  // The next control that can take the focus, in the page's tab order. Told from the
  // page's own [hidden] marks rather than from the layout, which a command has left
  // stale and would have to lay out again in its middle.
  focusNextControl: () => {
    const order = [...document.querySelectorAll('button, select, input')]
      .filter((control) => !control.disabled && !control.closest('[hidden]'));
    const at = order.indexOf(document.activeElement);
    const next = order[(at + 1) % order.length];
    // Focusing lays the page out: once the command has shown what it changed.
    queueMicrotask(() => next?.focus());
  },
  // A command runs to its end in one task, so the page is never painted busy: there is
  // nothing to show (and a mark on the page would have every element styled again).
  setBusy: () => {},
};

// The module's list: one string, each entry its selection mark ('*' or ' ') and its
// name, ended by a NUL (which no file name holds), so that a list of a thousand
// entries crosses into the script in one piece.
function moduleEntries() {
  const packed = opalwing.listEntries();
  return packed ? packed.slice(0, -1).split('\0').map((entry) => ({ selected: entry[0] === '*', name: entry.slice(1) }))
    : [];
}

const counted = (entries) => ({ total: entries.length, selected: entries.filter((entry) => entry.selected).length });

// A change of the selection alone keeps the options (and where the list is scrolled);
// other changes lay the list out anew in one piece.
function showList(entries) {
  const list = element('fileList');
  const sameNames = entries.length === shownEntries.length
    && entries.every((entry, i) => entry.name === shownEntries[i].name);
  if (sameNames) {
    entries.forEach((entry, i) => {
      if (entry.selected !== shownEntries[i].selected) list.options[i].selected = entry.selected;
    });
  } else {
    const names = toldApart(entries.map((entry) => entry.name), numberedEntry);
    const options = document.createDocumentFragment();
    entries.forEach((entry, i) => options.append(new Option(names[i], '', false, entry.selected)));
    list.replaceChildren(options);
  }
  shownEntries = entries;
}

// The text exactly as the module holds it: a <pre> keeps each CR, where a text
// area would turn CR LF into LF. Its end is brought into view with the next frame, once
// the command has changed everything it changes, so that the page is laid out once.
function showPane() {
  const pane = element('outputPane');
  const text = opalwing.paneText();
  if (pane.textContent === text) return;
  pane.textContent = text;
  requestAnimationFrame(() => { pane.scrollTop = pane.scrollHeight; });
}

// Each step of Open and Convert as a performance measure (what the browser's profiler
// and scripts/bench-web's observer show), from start (a performance.now()) to now. Only
// the last of each name is kept, so that the page's memory does not grow with use.
function measureStep(step, start) {
  const name = `opalwing: ${step}`;
  performance.clearMeasures(name);
  performance.measure(name, { start });
}

// Runs a command of the module and shows the list and the pane as it left them, and
// its summary (if it has one) in the status line.
function run(command, summary) {
  const was = counted(shownEntries);
  const started = performance.now();
  command();
  const shown = performance.now();
  measureStep('command', started);
  showList(moduleEntries());
  showPane();
  if (summary) showStatus(summary(was, counted(shownEntries)));
  measureStep('list and pane shown', shown);
}

// The files are read all at once; the file system keeps each one's bytes as read.
async function readIntoModule(files) {
  const contents = await Promise.all(files.map((file) => file.arrayBuffer()));
  return stageFiles(FS, ENTRIES_FOLDER, files.map((file, i) => ({ name: file.name, bytes: new Uint8Array(contents[i]) })),
    files.map(() => String(++entriesAdded)));
}

async function openFiles(files) {
  const started = performance.now();
  const paths = await readIntoModule(files);
  measureStep('files read', started);
  run(() => opalwing.openPickedFiles(paths), summaries.open);
  // In the list's order (by name), not the order they were picked in.
  const listed = new Map(shownEntries.map((entry, i) => [entry.name, i]).reverse());
  const at = (path) => listed.get(path.slice(path.lastIndexOf('/') + 1)) ?? Infinity;
  const inListOrder = [...paths].sort((a, b) => at(a) - at(b));
  const opened = inListOrder.map((path) => readFilesAt(FS, `${path}\0`)[0]);
  noteOpened(opened);
  showListedVoices(opened, 'opened');
}

async function convert() {
  const was = counted(shownEntries);
  let done = { written: '', sources: '', listed: '', failed: '', checksumWrong: '' };
  const everyDump = element('everyDumpOption').checked;
  run(() => {
    done = opalwing.convertSelected(element('cartridgeOption').checked, element('closestDx9Option').checked, everyDump,
      element('distinctCartridgeOption').checked);
  });
  const started = performance.now();
  const files = readFilesAt(FS, done.written);
  const inputs = readFilesAt(FS, done.sources);
  const sources = everyDump ? await dumpSources(files, inputs) : inputs;
  const failed = done.failed.split('\0').slice(0, -1);
  showWrittenFiles(files, sources, voiceChanges());
  showNamedInputs('failedFiles', failed, 'not converted; the output and the log say why.');
  showNamedInputs('checksumNotes', done.checksumWrong.split('\0').slice(0, -1),
    'its checksum does not match its data; it was read all the same.');
  showListedVoices(readFilesAt(FS, done.listed));
  showStatus(summaries.convert(was, counted(shownEntries), files.length, failed));
  measureStep('written files shown', started);
}

// What each translated voice of the last Convert does not keep, asked of the module
// input by input when a list first shows it (a library's lists are mostly shown later,
// or never): input key -> voice number -> entries. The module packs an input's as
// voice number and entries, each ended by a NUL.
function voiceChanges() {
  const known = new Map();
  return {
    get: (key) => {
      if (!known.has(key)) {
        const fields = opalwing.voiceChangesOf(key).split('\0');
        const changes = new Map();
        for (let i = 0; i + 1 < fields.length; i += 2) {
          changes.set(Number(fields[i]), fields[i + 1].split('\n').slice(0, -1));
        }
        known.set(key, changes);
      }
      return known.get(key);
    },
  };
}

// Inputs named beside the written files until the next Convert, whatever the pane has
// let go of since: those that failed (the pane and the log say why), and those whose
// checksum did not match their data (converted or listed all the same).
function showNamedInputs(listId, names, sentence) {
  const list = element(listId);
  list.replaceChildren(...names.map((name) => {
    const item = document.createElement('li');
    item.textContent = `${name}: ${sentence}`;
    return item;
  }));
  list.hidden = names.length === 0;
}

// A reload or a closed tab would lose the list and the files written: the browser asks
// first, once there is something to lose.
function askBeforeLeaving() {
  window.addEventListener('beforeunload', (event) => {
    if (shownEntries.length === 0 && !document.querySelector('#writtenFiles > li')) return;
    event.preventDefault();
    event.returnValue = '';
  });
}

// The options (the DX7 cartridge and its leaving out of duplicates, the closest DX9
// voices, every dump in a file) survive a reload, as the chosen ports do.
function rememberOption(id, key) {
  const option = element(id);
  option.checked = rememberedSetting(key) === 'on';
  option.addEventListener('change', () => rememberSetting(key, option.checked ? 'on' : 'off'));
}

// Leaving voices out of the cartridges means nothing without them: the option waits,
// as it was left, until the cartridges are asked for.
function wireCartridgeSubOption() {
  const cartridge = element('cartridgeOption');
  const follow = () => { element('distinctCartridgeOption').disabled = !cartridge.checked; };
  follow();
  cartridge.addEventListener('change', follow);
}

function wireFileList() {
  const list = element('fileList');
  list.addEventListener('change', () => {
    run(() => opalwing.setEntrySelections(Array.from(list.options, (o) => o.selected)));
  });
  list.addEventListener('dblclick', (event) => {
    if (event.target instanceof HTMLOptionElement) convert();
  });
}

// Files dropped anywhere on the page join the list, as on the list itself, rather
// than being opened or downloaded by the browser.
function wireDrops() {
  const list = element('fileList');
  const carriesFiles = (event) => event.dataTransfer?.types.includes('Files');
  document.addEventListener('dragover', (event) => {
    if (!carriesFiles(event)) return;
    event.preventDefault();
    list.classList.add('dropping');
  });
  document.addEventListener('dragleave', (event) => {
    if (event.relatedTarget === null) list.classList.remove('dropping');  // left the window
  });
  document.addEventListener('drop', (event) => {
    if (!carriesFiles(event)) return;
    event.preventDefault();
    list.classList.remove('dropping');
    openFiles(Array.from(event.dataTransfer.files));
  });
}

function wireButtons() {
  const picker = element('filePicker');
  element('openButton').addEventListener('click', () => picker.click());
  picker.addEventListener('change', async () => {
    const files = Array.from(picker.files);
    picker.value = '';
    await openFiles(files);
  });
  // Open empties the pane even when no file is chosen, as the window's does.
  picker.addEventListener('cancel', () => openFiles([]));
  element('selectAllButton').addEventListener('click', () => run(opalwing.selectAll, summaries.selection));
  element('selectNoneButton').addEventListener('click', () => run(opalwing.selectNone, summaries.selection));
  element('removeButton').addEventListener('click', () => run(opalwing.removeSelected, summaries.remove));
  element('clearListButton').addEventListener('click', () => run(opalwing.clearList, summaries.clearList));
  element('convertButton').addEventListener('click', convert);
  element('clearOutputButton').addEventListener('click', () => run(opalwing.clearOutput, summaries.clearOutput));
  element('downloadLogButton').addEventListener('click', () =>
    downloadLog(FS.readFile(`${PAGE_FOLDER}/${window_.logFileName}`), window_.logFileName));
}

laidOut();
FS.mkdir(ENTRIES_FOLDER);
FS.mkdir(PAGE_FOLDER);
FS.chdir(PAGE_FOLDER);
opalwing.startPage(view);
wireFileList();
wireDrops();
askBeforeLeaving();
wireButtons();
wireReceive((file) => openFiles([file]), opalwing.mostScannedBytes(), (bytes) => opalwing.checksumsMatch(bytes));
wireDeviceNumbers();
rememberOption('cartridgeOption', 'opalwing.dx7Cartridge');
rememberOption('distinctCartridgeOption', 'opalwing.distinctCartridge');
wireCartridgeSubOption();
rememberOption('closestDx9Option', 'opalwing.closestDx9');
rememberOption('everyDumpOption', 'opalwing.everyDump');
wireSending();
wirePlayer();
wireSearch();
useVoiceKeys((bytes) => opalwing.voiceKeys(bytes));
noteOpened = wireOpenedVoices();
wireBankBuilder(opalwing, showPane);
element('workspace').hidden = false;
element('statusBar').hidden = false;
document.body.dataset.ready = 'true';
keepSiteForOffline();
