// The page: a thin view over the WebAssembly module. The list rules, the button
// states, the conversion and its messages all come from the module; this script
// only moves files in and out of its in-memory file system and shows what it holds.
import createOpalwing from './opalwing.js';
import { readWrittenFiles } from './written_files.js';
import { showWrittenFiles, downloadLog } from './downloads.js';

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
  const options = opalwing.listEntries().map((entry) => {
    const option = new Option(entry.name, entry.path);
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

// Runs a command of the module and shows the list and the pane as it left them.
function run(command) {
  command();
  showList();
  showPane();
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
  run(() => opalwing.openPickedFiles(paths));
}

function convert() {
  let written = [];
  run(() => { written = opalwing.convertSelected(); });
  showWrittenFiles(readWrittenFiles(FS, written));
}

function wireFileList() {
  const list = element('fileList');
  list.addEventListener('change', () => {
    run(() => opalwing.setEntrySelections(Array.from(list.options, (o) => o.selected)));
  });
  list.addEventListener('dblclick', (event) => {
    if (event.target instanceof HTMLOptionElement) convert();
  });
  list.addEventListener('dragover', (event) => {
    event.preventDefault();
    list.classList.add('dropping');
  });
  list.addEventListener('dragleave', () => list.classList.remove('dropping'));
  list.addEventListener('drop', (event) => {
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
  element('selectAllButton').addEventListener('click', () => run(opalwing.selectAll));
  element('selectNoneButton').addEventListener('click', () => run(opalwing.selectNone));
  element('removeButton').addEventListener('click', () => run(opalwing.removeSelected));
  element('clearListButton').addEventListener('click', () => run(opalwing.clearList));
  element('convertButton').addEventListener('click', convert);
  element('clearOutputButton').addEventListener('click', () => run(opalwing.clearOutput));
  element('downloadLogButton').addEventListener('click', () =>
    downloadLog(FS.readFile(`${PAGE_FOLDER}/${window_.logFileName}`), window_.logFileName));
}

laidOut();
FS.mkdir(ENTRIES_FOLDER);
FS.mkdir(PAGE_FOLDER);
FS.chdir(PAGE_FOLDER);
opalwing.startPage(view);
wireFileList();
wireButtons();
document.body.dataset.ready = 'true';
