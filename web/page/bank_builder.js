// Build a bank: voices picked from the written banks (+ beside a voice, or dragged onto
// the list) into a DX9 bank of 20 or a DX7 cartridge of 32, reordered with the
// keyboard or by dragging, named, downloaded or sent. The file is made by the module
// (the same translation and writers as a Convert), never put together here.
import { element } from './page_elements.js';
import { sendToSynthesizer } from './midi_send.js';

const MOST = { dx9: 20, dx7: 32 };
const DRAGGED = 'application/x-opalwing-voice';
let opalwing = null;
let afterBuild = () => {};
// The voices chosen, in order: { bytes, index, name, from, key }, bytes those of the
// 4-operator bank the voice stands in, index its place there (from 0).
let chosen = [];
// Each + button (and each dragged cell) to the voice it adds.
const pickable = new WeakMap();
const draggedVoices = new Map();
let dragged = 0;
const askedPorts = new Set();

const kind = () => element('builtKind').value;
const say = (text) => { element('builtNote').textContent = text; };

// The button that adds voice ({ bytes, index, name, from, key }) to the bank.
export function addVoiceButton(voice) {
  const button = document.createElement('button');
  button.type = 'button';
  button.className = 'add';
  // Its sign from the style sheet, so that a list item's text stays the voice's name.
  button.setAttribute('aria-label', `Add ${voice.name} to the bank being built`);
  button.title = 'Add to the bank being built';
  pickable.set(button, voice);
  return button;
}

// A cell that can be dragged onto the bank being built.
export function makeDraggable(item, voice) {
  item.draggable = true;
  pickable.set(item, voice);
}

function add(voice) {
  if (chosen.length >= MOST[kind()]) {
    say(`The bank holds ${MOST[kind()]} voices; ${voice.name} was not added.`);
    return;
  }
  if (element('leaveDuplicatesOut').checked && voice.key && chosen.some((held) => held.key === voice.key)) {
    say(`${voice.name} was not added: the bank already holds the same voice.`);
    return;
  }
  chosen.push(voice);
  say(`${voice.name} added: ${chosen.length} of ${MOST[kind()]} voices.`);
  showChosen();
}

function move(from, to) {
  if (to < 0 || to >= chosen.length) return;
  const [voice] = chosen.splice(from, 1);
  chosen.splice(to, 0, voice);
  showChosen();
}

function controlFor(label, sign, action) {
  const button = document.createElement('button');
  button.type = 'button';
  button.className = 'move';
  button.textContent = sign;
  button.setAttribute('aria-label', label);
  button.dataset.action = action;
  return button;
}

function showChosen(focusAt = -1, focusAction = '') {
  const list = element('builtVoices');
  list.replaceChildren(...chosen.map((voice, at) => {
    const item = document.createElement('li');
    item.draggable = true;
    item.dataset.at = String(at);
    const name = document.createElement('span');
    name.className = 'name';
    name.textContent = voice.name;
    const from = document.createElement('span');
    from.className = 'note';
    from.textContent = ` ${voice.from}`;
    item.append(name, from,
      controlFor(`Move ${voice.name} up`, '↑', 'up'),
      controlFor(`Move ${voice.name} down`, '↓', 'down'),
      controlFor(`Take ${voice.name} out`, '✕', 'out'));
    return item;
  }));
  const none = chosen.length === 0;
  for (const id of ['downloadBuiltButton', 'sendBuiltButton', 'emptyBuiltButton']) element(id).disabled = none;
  element('builtCount').textContent = `${chosen.length} of ${MOST[kind()]} voices`;
  if (focusAt >= 0) list.children[focusAt]?.querySelector(`[data-action="${focusAction}"]`)?.focus();
}

function answerChosenList() {
  const list = element('builtVoices');
  list.addEventListener('click', (event) => {
    const button = event.target.closest?.('button.move');
    if (!button) return;
    const at = Number(button.closest('li').dataset.at);
    const action = button.dataset.action;
    if (action === 'out') {
      const [voice] = chosen.splice(at, 1);
      say(`${voice.name} taken out.`);
      showChosen(Math.min(at, chosen.length - 1), 'out');
      return;
    }
    const to = action === 'up' ? at - 1 : at + 1;
    move(at, to);
    if (to >= 0 && to < chosen.length) list.children[to].querySelector(`[data-action="${action}"]`).focus();
  });
  // Dragged within the list, a voice is moved to where it is dropped.
  list.addEventListener('dragstart', (event) => {
    const item = event.target.closest?.('li');
    if (item) event.dataTransfer.setData('application/x-opalwing-place', item.dataset.at);
  });
}

// Voices dragged from the written lists, and voices of the list dragged within it.
function answerDrops() {
  const target = element('builder');
  document.addEventListener('dragstart', (event) => {
    const voice = event.target instanceof Element && pickable.get(event.target);
    if (!voice) return;
    draggedVoices.clear();
    draggedVoices.set(String(++dragged), voice);
    event.dataTransfer.setData(DRAGGED, String(dragged));
    event.dataTransfer.effectAllowed = 'copy';
  });
  const carries = (event) => event.dataTransfer?.types.some((type) => type === DRAGGED
    || type === 'application/x-opalwing-place');
  target.addEventListener('dragover', (event) => {
    if (carries(event)) event.preventDefault();
  });
  target.addEventListener('drop', (event) => {
    if (!carries(event)) return;
    event.preventDefault();
    const onto = event.target.closest?.('#builtVoices li');
    const place = event.dataTransfer.getData('application/x-opalwing-place');
    if (place !== '') {
      move(Number(place), onto ? Number(onto.dataset.at) : chosen.length - 1);
      return;
    }
    const voice = draggedVoices.get(event.dataTransfer.getData(DRAGGED));
    if (voice) add(voice);
  });
}

// The bank as the module makes it, or nothing (said) when it cannot.
function builtBank() {
  const built = opalwing.buildBank(chosen.map((voice) => voice.bytes), chosen.map((voice) => voice.index),
    kind() === 'dx7');
  afterBuild();
  if (!built) say('The bank could not be made of these voices.');
  return built;
}

function fileName() {
  const typed = element('builtName').value.trim() || 'Built bank';
  return /\.syx$/i.test(typed) ? typed : `${typed}.syx`;
}

function download(bytes, name) {
  const link = document.createElement('a');
  link.href = URL.createObjectURL(new Blob([bytes], { type: 'application/octet-stream' }));
  link.download = name;
  link.click();
  setTimeout(() => URL.revokeObjectURL(link.href), 60000);
}

// module: the page's WebAssembly module; shown: what the page does once the module
// has reported (it shows the pane).
export function wireBankBuilder(module, shown) {
  opalwing = module;
  afterBuild = shown;
  // The written voices' + and the opened ones', answered by the page rather than each.
  document.addEventListener('click', (event) => {
    const voice = event.target.closest?.('button.add') && pickable.get(event.target.closest('button.add'));
    if (voice) add(voice);
  });
  answerChosenList();
  answerDrops();
  element('builtKind').addEventListener('change', () => {
    if (chosen.length > MOST[kind()]) {
      chosen = chosen.slice(0, MOST[kind()]);
      say(`A DX9 bank holds ${MOST[kind()]} voices: the voices after the ${MOST[kind()]}th were taken out.`);
    }
    showChosen();
  });
  element('emptyBuiltButton').addEventListener('click', () => { chosen = []; say('The bank is empty.'); showChosen(); });
  element('downloadBuiltButton').addEventListener('click', () => {
    const built = builtBank();
    if (built) download(built.bytes, fileName());
  });
  element('sendBuiltButton').addEventListener('click', () => {
    const built = builtBank();
    if (built) sendToSynthesizer({ name: fileName(), bytes: built.bytes }, askedPorts);
  });
  showChosen();
}
