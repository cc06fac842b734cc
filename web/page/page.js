// The page: a thin view over the WebAssembly module. The list rules, the button
// states, the conversion and its messages all come from the module; this script
// only moves files in and out of its in-memory file system and shows what it holds.
import createOpalwing from './opalwing.js';
import { readWrittenFiles } from './written_files.js';
import { showWrittenFiles, downloadLog } from './downloads.js';
import { showStatus } from './status_line.js';
import { summaries } from './command_summaries.js';
import { wireReceive } from './midi_receive.js';
import { keepSiteForOffline } from './offline.js';
import { numberedEntry, toldApart } from './told_apart.js';
import { showListedVoices, wirePlayer } from './player.js';

const ENTRIES_FOLDER = '/files';
const PAGE_FOLDER = '/page';  // the working folder where the log lives

const opalwing = await createOpalwing();
const { FS } = opalwing;
const window_ = opalwing.describeWindow();
const element = (id) => document.getElementById(id);
const controlsById = new Map();
let entriesAdded = 0;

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
  // The next control that can take the focus, in the page's tab order.
  focusNextControl: () => {
    const order = [...document.querySelectorAll('button, select, input')]
      .filter((control) => !control.disabled && control.offsetParent !== null);
    const at = order.indexOf(document.activeElement);
    order[(at + 1) % order.length]?.focus();
  },
  setBusy: (busy) => document.body.classList.toggle('busy', busy),
};

function showList() {
  const list = element('fileList');
  const entries = opalwing.listEntries();
  const names = toldApart(entries.map((entry) => entry.name), numberedEntry);
  const options = entries.map((entry, i) => {
    const option = new Option(names[i], entry.path);
    option.selected = entry.selected;
    return option;
  });
  list.replaceChildren(...options);
}

// The text exactly as the module holds it: a <pre> keeps each CR, where a text
// area would turn CR LF into LF.
function showPane() {
  const pane = element('outputPane');
  pane.textContent = opalwing.paneText();
  pane.scrollTop = pane.scrollHeight;
}

function listCounts() {
  const entries = opalwing.listEntries();
  return { total: entries.length, selected: entries.filter((entry) => entry.selected).length };
}

// Runs a command of the module and shows the list and the pane as it left them, and
// its summary (if it has one) in the status line.
function run(command, summary) {
  const was = summary && listCounts();
  command();
  showList();
  showPane();
  if (summary) showStatus(summary(was, listCounts()));
}

// Each file in a folder of its own, so that two of the same name never meet.
async function stageFiles(files) {
  const paths = [];
  for (const file of files) {
    const folder = `${ENTRIES_FOLDER}/${++entriesAdded}`;
    FS.mkdir(folder);
    const path = `${folder}/${file.name}`;
    FS.writeFile(path, new Uint8Array(await file.arrayBuffer()));
    paths.push(path);
  }
  return paths;
}

async function openFiles(files) {
  const paths = await stageFiles(files);
  run(() => opalwing.openPickedFiles(paths), summaries.open);
}

function convert() {
  const was = listCounts();
  const converted = opalwing.listEntries().filter((entry) => entry.selected)
    .map((entry) => ({ name: entry.name, bytes: FS.readFile(entry.path) }));
  let written = [];
  run(() => { written = opalwing.convertSelected(); });
  const files = readWrittenFiles(FS, written);
  showWrittenFiles(files);
  showListedVoices(converted);
  showStatus(summaries.convert(was, listCounts(), files.length));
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
wireButtons();
wireReceive((file) => openFiles([file]));
wirePlayer();
element('workspace').hidden = false;
element('statusBar').hidden = false;
document.body.dataset.ready = 'true';
keepSiteForOffline();
