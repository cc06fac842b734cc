// Playing voices in the page: Play beside each voice written or listed chooses it,
// and the page's keys, the computer's keyboard and a MIDI input play it through the
// audio worklet. Beside a converted voice, Play original chooses the 4-operator voice
// it came from, and A (or the switch button) swaps the two, even while keys are held,
// so that the original and the DX9 result can be heard in turn. The page calls
// wirePlayer() once, playButton() or playPairButtons() for each voice it shows, and
// showListedVoices() with the inputs it opened or listed.
import { NO_PLAYER, audioOutput, openedOutput, setVolume } from './player_audio.js';
import { instantiatePlayer } from './player_engine.js';
import { showNoKeysDown, wirePianoKeys } from './piano_keys.js';
import { wireMidiPlay } from './midi_play.js';
import { VoiceLists } from './voice_lists.js';
import { sendToSynthesizer } from './midi_send.js';
import { element } from './page_elements.js';
import { showVoiceDrawing } from './voice_drawing.js';
import { rememberSetting, rememberedSetting } from './remembered_settings.js';

// Fetched with the page, so that Play asks the network for nothing.
const playerBytes = fetch('opalwing-player.wasm').then((response) => {
  if (!response.ok) throw new Error(`opalwing-player.wasm: ${response.status}`);
  return response.arrayBuffer();
}).then((bytes) => new Uint8Array(bytes));
// The same module on the page, which tells the voices of a listed dump; null if it
// did not load (Play then says there is no sound).
const reader = playerBytes.then(instantiatePlayer).catch((error) => {
  console.error(error);
  return null;
});

const PREVIEW_NOTE = 60;
const PREVIEW_VELOCITY = 100;
const PREVIEW_SECONDS = 0.6;

let chosen = null;        // { name, button, bytes, index, pair, side }
const sounding = new Map();   // note -> velocity, of the keys held now
let keyShown = () => {};
let preview = null;       // { output, timer } of Play's short note while it sounds

function say(text) {
  element('playerNote').textContent = text;
}

function showProblem(problem) {
  const shown = element('playerProblem');
  shown.textContent = problem;
  shown.hidden = false;
}

// Sends to the worklet once it is open; a key pressed with no sound yet does nothing.
async function send(message) {
  const output = await openedOutput();
  output?.send(message);
}

// Play's short note ends early when a key is played, so that its end never cuts
// short a key held on the same note.
function endPreview() {
  if (!preview) return;
  clearTimeout(preview.timer);
  preview.output.send({ noteOff: PREVIEW_NOTE });
  preview = null;
  keyShown(PREVIEW_NOTE, false);
}

const play = {
  ready: () => chosen !== null,
  noteOn: (note, velocity) => {
    if (!chosen) return;
    endPreview();
    sounding.set(note, velocity);
    send({ noteOn: note, velocity });
  },
  noteOff: (note) => {
    sounding.delete(note);
    send({ noteOff: note });
  },
  allNotesOff: () => {
    sounding.clear();
    send({ allNotesOff: true });
  },
  controlChange: (controller, value) => send({ control: controller, value }),
  pitchBend: (value) => send({ bend: value }),
  channelPressure: (value) => send({ pressure: value }),
};

// The docked player folded to its voice's line (on a phone the keys take half the
// window), or unfolded; the choice is remembered.
function foldKeys(folded) {
  const dock = element('playerDock');
  const button = element('foldKeysButton');
  dock.classList.toggle('folded', folded);
  button.setAttribute('aria-expanded', String(!folded));
  button.textContent = folded ? 'Show the keys' : 'Fold the keys';
  rememberSetting('opalwing.keysFolded', folded ? 'on' : null);
}

// With a voice chosen the player stays at the foot of the window, above the status bar,
// wherever its Play was: the keys are in reach of the voice being heard.
function dockPlayer() {
  const dock = element('playerDock');
  if (dock.classList.contains('docked')) return;
  dock.classList.add('docked');
  const fold = element('foldKeysButton');
  fold.hidden = false;
  fold.addEventListener('click', () => foldKeys(!dock.classList.contains('folded')));
  foldKeys(rememberedSetting('opalwing.keysFolded') === 'on');
  const bar = element('statusBar');
  const follow = () => {
    document.documentElement.style.setProperty('--status-bar-height', `${bar.offsetHeight}px`);
    document.documentElement.style.setProperty('--player-dock-height', `${dock.offsetHeight}px`);
  };
  new ResizeObserver(follow).observe(bar);
  new ResizeObserver(follow).observe(dock);
  follow();
}

function wireVolume() {
  const control = element('volumeControl');
  const shown = element('volumeShown');
  control.addEventListener('input', () => {
    shown.textContent = `${control.value} %`;
    setVolume(Number(control.value) / 100);
  });
}

// The chosen voice drawn by the engine's laws, and beside a converted voice the other
// side overlaid.
async function drawChosen() {
  const engine = await reader;
  const shown = chosen;
  if (!engine || !shown) return;
  const drawing = engine.drawVoice(shown.bytes, shown.index);
  const otherSide = shown.pair && (shown.side === 'original' ? 'converted' : 'original');
  const other = otherSide ? engine.drawVoice(shown.pair[otherSide].bytes, shown.pair[otherSide].index) : null;
  if (chosen !== shown) return;   // another was chosen meanwhile
  // Each operator beside the one the conversion wrote it into.
  let otherOperator = () => -1;
  if (drawing && other) {
    const original = shown.side === 'original' ? drawing : other;
    const into = [0, 1, 2, 3].map((k) => engine.convertedOperator(original.algorithm, k));
    otherOperator = shown.side === 'original' ? (k) => into[k] : (k) => into.indexOf(k);
  }
  element('voiceShown').hidden = !drawing;
  showVoiceDrawing(element('voiceDrawing'), drawing, other && { drawing: other, operatorOf: otherOperator },
    { shown: SIDE_NAMES[shown.side] ?? 'the voice', other: SIDE_NAMES[otherSide] });
}

const SIDE_NAMES = { original: 'the original', converted: 'the DX9 result', cartridge: 'the DX7 cartridge voice' };

// The side after the chosen one, round the pair's sides (original, then the results).
function nextSide() {
  const order = chosen.pair.order;
  return order[(order.indexOf(chosen.side) + 1) % order.length];
}

// What the player shows of the chosen voice: its name, which side of a pair plays,
// what the switch would bring, and whether it can go to an edit buffer (a DX9 result
// or a listed voice can; a 4-operator original is not DX7 data).
function showChosen() {
  element('chosenVoice').textContent = chosen.name;
  drawChosen();
  const side = element('chosenSide');
  side.hidden = !chosen.pair;
  side.textContent = chosen.pair ? `, ${SIDE_NAMES[chosen.side]}` : '';
  element('sendVoiceButton').disabled = chosen.side === 'original';
  const swap = element('switchVoiceButton');
  swap.hidden = !chosen.pair;
  if (chosen.pair) swap.textContent = `Hear ${SIDE_NAMES[nextSide()]} (A)`;
}

// Chooses a voice ({ bytes, index, name, pair, side }) and plays it briefly, so that
// Play is heard.
async function choose(voice, button) {
  const output = await audioOutput(playerBytes);
  if (!output.send) {
    showProblem(output.problem);
    return;
  }
  element('playerProblem').hidden = true;
  if (output.context.state === 'suspended') await output.context.resume();
  chosen?.button.setAttribute('aria-pressed', 'false');
  chosen = { ...voice, button };
  button.setAttribute('aria-pressed', 'true');
  showChosen();
  dockPlayer();
  say('Play it with the keys below, the computer\'s keyboard (Z to / and Q to P, - and = '
    + 'for the octave) or a MIDI keyboard.'
    + (voice.pair?.order.length === 2
      ? ' A switches between the original and the DX9 result, even while keys are held.' : '')
    + (voice.pair?.order.length === 3
      ? ' A goes round the original, the DX7 cartridge voice and the DX9 result, even while keys are held.' : ''));
  endPreview();
  sounding.clear();
  output.send({ allNotesOff: true });
  output.send({ voice: voice.bytes, index: voice.index });
  output.send({ noteOn: PREVIEW_NOTE, velocity: PREVIEW_VELOCITY });
  keyShown(PREVIEW_NOTE, true);
  preview = { output, timer: setTimeout(endPreview, PREVIEW_SECONDS * 1000) };
}

// The other side of the chosen pair: the notes held now end on the one and start
// again on the other, so that a held chord is heard both ways in turn.
function switchSides() {
  if (!chosen?.pair) return;
  const side = nextSide();
  const voice = chosen.pair[side];
  chosen.button.setAttribute('aria-pressed', 'false');
  chosen = { ...chosen, bytes: voice.bytes, index: voice.index, side, button: voice.button };
  chosen.button.setAttribute('aria-pressed', 'true');
  showChosen();
  endPreview();
  for (const note of sounding.keys()) send({ noteOff: note });
  send({ voice: voice.bytes, index: voice.index });
  for (const [note, velocity] of sounding) send({ noteOn: note, velocity });
}

// Each Play button to the voice it plays: { bytes, index, name, pair, side }. One
// listener on the page answers them all, since a converted library shows thousands.
const playable = new WeakMap();
document.addEventListener('click', (event) => {
  const button = event.target.closest?.('button.play');
  const voice = button && playable.get(button);
  if (voice) choose(voice, button);
});

// A Play button for voice ({ bytes, index, name, pair, side }): its sign comes from the
// style sheet (by className), so that an item's text stays the voice's name.
function madePlayButton(voice, className, label, title) {
  const button = document.createElement('button');
  button.type = 'button';
  button.className = className;
  button.setAttribute('aria-label', label);
  button.title = title;
  button.setAttribute('aria-pressed', 'false');
  playable.set(button, voice);
  return button;
}

// A Play button for voice index (from 0) of a DX7-format dump's bytes; name: the
// voice's name as shown.
export function playButton(bytes, index, name) {
  return madePlayButton({ bytes, index, name, pair: null, side: null }, 'play', `Play ${name}`, 'Play');
}

// Play and Play original for a converted voice: converted and original are
// { bytes, index } of the DX9 result and of the 4-operator voice it was written from.
// For a DX7 cartridge voice, converted is the cartridge's and dx9 the DX9 result's:
// a third button plays it, and A goes round all three.
export function playPairButtons(converted, original, name, dx9 = null) {
  const pair = dx9
    ? { order: ['original', 'cartridge', 'converted'], cartridge: { ...converted }, converted: { ...dx9 }, original: { ...original } }
    : { order: ['original', 'converted'], converted: { ...converted }, original: { ...original } };
  const heard = dx9 ? 'cartridge' : 'converted';
  pair[heard].button = madePlayButton({ ...converted, name, pair, side: heard }, 'play', `Play ${name}`, 'Play');
  pair.original.button = madePlayButton({ ...original, name, pair, side: 'original' }, 'play original',
    `Play ${name}, original`, 'Play the original');
  if (!dx9) return [pair.original.button, pair.converted.button];
  pair.converted.button = madePlayButton({ ...dx9, name, pair, side: 'converted' }, 'play dx9',
    `Play ${name}, DX9 result`, 'Play the DX9 result');
  return [pair.original.button, pair.cartridge.button, pair.converted.button];
}

// The opened files' voices are filled only as they come near the view or a search looks
// through them: a Convert replaces them, and a library of hundreds of files filled while
// the page is idle would leave that Convert tens of thousands of voices to take away.
const listedVoiceLists = new VoiceLists(element('listedVoices'), { whenIdle: false });

// The title, notes and voice list of one dump, each voice with Play; a dump of a file
// of several that holds no whole voice is said, one of a file alone left out.
function dumpVoiceList(engine, bytes, titleText, oneOfSeveral) {
  const count = engine.voiceCount(bytes);
  if (count === 0 && !oneOfSeveral) return [];
  const title = document.createElement('p');
  title.className = 'holds';
  title.textContent = titleText;
  if (count === 0) {
    const note = document.createElement('p');
    note.className = 'dump-note';
    note.textContent = 'Note: the dump is cut short or not whole; none of its voices can be played.';
    return [title, note];
  }
  const shown = [title];
  for (const sentence of engine.dumpNotes(bytes)) {
    const note = document.createElement('p');
    note.className = 'dump-note';
    note.textContent = `Note: ${sentence}.`;
    shown.push(note);
  }
  const list = document.createElement('ol');
  list.className = 'voices';
  listedVoiceLists.add(list, () => Array.from({ length: count }, (_, index) => {
    const item = document.createElement('li');
    const name = engine.voiceName(bytes, index);
    item.append(playButton(bytes, index, name), name);
    return item;
  }));
  shown.push(list);
  return shown;
}

// The voices of each input that holds voices, each with Play: after Open, the files
// opened (4-operator originals and DX7/DX9 dumps alike, before any Convert); after a
// Convert, the DX7/DX9 dumps it listed (the converted ones show beside their
// results). inputs: [{ name, bytes }]; how: "opened" or "listed".
export async function showListedVoices(inputs, how = 'listed') {
  const engine = await reader;
  if (!engine) {
    // The voices cannot be told without the player: said where they would stand.
    const problem = document.createElement('p');
    problem.className = 'problem';
    problem.textContent = `The voices of these dumps cannot be listed here. ${NO_PLAYER}`;
    element('listedVoices').replaceChildren(...(inputs.length ? [problem] : []));
    return;
  }
  listedVoiceLists.reset();
  const shown = [];
  for (const input of inputs) {
    // Until an input's lists are made, its name stands for them (a library of hundreds
    // of files is that many lines at first).
    const line = document.createElement('p');
    line.className = 'holds';
    line.textContent = `${input.name}, ${how}:`;
    shown.push(...listedVoiceLists.rowOrLine(line, () => inputVoiceLists(engine, input, how)));
  }
  element('listedVoices').replaceChildren(...shown);
}

// The title, notes and voice list of each dump of an input.
function inputVoiceLists(engine, input, how) {
  const dumps = engine.dumps(input.bytes);
  // A file of one dump is titled as it always was.
  const lists = dumps.length > 1 ? dumps.map((bytes, d) => ({ bytes, title: `${input.name}, dump ${d + 1}, ${how}:` }))
    : dumps.map((bytes) => ({ bytes, title: `${input.name}, ${how}:` }));
  return lists.flatMap(({ bytes, title }) => dumpVoiceList(engine, bytes, title, dumps.length > 1));
}

// The bytes each written file came from, for its Play original: with every dump of a
// file converted, the dump its name gives (DX9_Name_d2_1.syx: dump 2), not the whole
// file, its path ended by "#dN". files: [{ name }] as written; sources: [{ path, bytes }]
// the inputs.
export async function dumpSources(files, sources) {
  const engine = await reader;
  if (!engine) return sources;
  const dumpsOf = new Map();
  return files.map((file, i) => {
    const position = /_d(\d+)(?:_[12])?\.(?:syx|txt)$/i.exec(file.name)?.[1];
    const source = sources[i];
    if (!position || !source) return source;
    if (!dumpsOf.has(source.path)) dumpsOf.set(source.path, engine.dumps(source.bytes));
    const dump = dumpsOf.get(source.path)[Number(position) - 1];
    // The path names the dump too, as the conversion's change lists do.
    return dump ? { path: `${source.path}#d${position}`, bytes: dump } : source;
  });
}

// Send this voice: the chosen voice alone, as a single-voice message made from its
// record, to the instrument's edit buffer; its memory is left as it is.
async function sendChosenVoice() {
  const engine = await reader;
  const message = chosen && engine?.singleVoiceMessage(chosen.bytes, chosen.index);
  if (message) sendToSynthesizer({ name: `the voice ${chosen.name}`, bytes: message }, new Set());
}

export function wirePlayer() {
  element('sendVoiceButton').addEventListener('click', sendChosenVoice);
  element('switchVoiceButton').addEventListener('click', switchSides);
  wireVolume();
  document.addEventListener('keydown', (event) => {
    const typing = event.ctrlKey || event.metaKey || event.altKey
      || event.target.closest?.('input, select, textarea, [contenteditable]');
    if (event.code !== 'KeyA' || event.repeat || typing || !chosen?.pair) return;
    event.preventDefault();
    switchSides();
  });
  keyShown = wirePianoKeys(play);
  wireMidiPlay({
    ready: play.ready,
    // Nothing sounds before a voice is chosen, so no key is shown held either.
    noteOn: (note, velocity) => {
      if (!play.ready()) return;
      play.noteOn(note, velocity);
      keyShown(note, true);
    },
    noteOff: (note) => { play.noteOff(note); keyShown(note, false); },
    allNotesOff: () => { play.allNotesOff(); showNoKeysDown(); },
    controlChange: play.controlChange,
    pitchBend: play.pitchBend,
    channelPressure: play.channelPressure,
  }, say);
  say('Choose a voice with its Play button: a voice you opened, a written voice (or the original '
    + 'it came from), or one of a DX7/DX9 dump that Convert listed.');
}
