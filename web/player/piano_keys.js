// The keyboards that play the chosen voice on this computer: the page's own keys
// (mouse, pen and touch, through pointer events) and the computer's keyboard in two
// rows as music programs lay it out, the Z row an octave below the Q row. Keys are
// found by their place (event.code), so any keyboard layout plays the same notes.

// Semitones above the row's C, for each key that plays.
const LOWER_ROW = ['KeyZ', 'KeyS', 'KeyX', 'KeyD', 'KeyC', 'KeyV', 'KeyG', 'KeyB', 'KeyH', 'KeyN',
  'KeyJ', 'KeyM', 'Comma', 'KeyL', 'Period', 'Semicolon', 'Slash'];
const UPPER_ROW = ['KeyQ', 'Digit2', 'KeyW', 'Digit3', 'KeyE', 'KeyR', 'Digit5', 'KeyT', 'Digit6',
  'KeyY', 'Digit7', 'KeyU', 'KeyI', 'Digit9', 'KeyO', 'Digit0', 'KeyP'];
const OCTAVE_DOWN_KEYS = ['Minus', 'NumpadSubtract'];
const OCTAVE_UP_KEYS = ['Equal', 'NumpadAdd'];
const LOWEST_C = 48;          // the Z row's C with no octave shift; the Q row starts at 60
const KEYS_SHOWN = 25;        // two octaves and the C above, from the Z row's C
const MOST_OCTAVES_SHIFTED = 3;
// A key on screen tells its velocity by where it is struck: we chose 32 at its back
// (top) edge rising in a straight line to 127 at its front, as a hammer on a real key
// strikes harder nearer the front.
const BACK_EDGE_VELOCITY = 32;
const FRONT_EDGE_VELOCITY = 127;
const BLACK_KEYS = new Set([1, 3, 6, 8, 10]);
const NOTE_NAMES = ['C', 'C♯', 'D', 'D♯', 'E', 'F', 'F♯', 'G', 'G♯', 'A', 'A♯', 'B'];

const noteName = (note) => `${NOTE_NAMES[note % 12]}${Math.floor(note / 12) - 1}`;

// The letter printed on a page key: the computer key that plays it.
function keyLabel(semitones) {
  const code = semitones < 12 ? LOWER_ROW[semitones] : UPPER_ROW[semitones - 12];
  return code?.replace(/^Key|^Digit/, '').replace('Comma', ',') ?? '';
}

// The velocity of a key struck at fraction (0 at its back edge, 1 at its front).
export function velocityOfStrike(fraction) {
  const at = Math.max(0, Math.min(1, fraction));
  return Math.round(BACK_EDGE_VELOCITY + (FRONT_EDGE_VELOCITY - BACK_EDGE_VELOCITY) * at);
}

function struckVelocity(key, event) {
  const box = key.getBoundingClientRect();
  return velocityOfStrike(box.height > 0 ? (event.clientY - box.top) / box.height : 1);
}

// No page key shown held: after all notes off from elsewhere (a controller's message,
// an input unplugged or no longer played from).
export function showNoKeysDown() {
  for (const key of document.querySelectorAll('#pianoKeys .down')) key.classList.remove('down');
}

// play: { noteOn(note, velocity), noteOff(note), allNotesOff() }. Returns
// keyShown(note, down), which lights a page key for a note played elsewhere.
export function wirePianoKeys(play) {
  const keys = document.getElementById('pianoKeys');
  const octaveShown = document.getElementById('octaveShown');
  const velocityControl = document.getElementById('velocityControl');
  const velocityShown = document.getElementById('velocityShown');
  velocityControl.addEventListener('input', () => { velocityShown.textContent = velocityControl.value; });
  let shift = 0;
  const byPointer = new Map();   // pointerId -> note
  const byKey = new Map();       // event.code -> note
  const firstNote = () => LOWEST_C + 12 * shift;

  const keyOf = (note) => keys.querySelector(`[data-note="${note}"]`);
  function keyShown(note, down) {
    keyOf(note)?.classList.toggle('down', down);
  }
  function start(note, velocity) {
    play.noteOn(note, velocity);
    keyShown(note, true);
  }
  function stop(note) {
    play.noteOff(note);
    keyShown(note, false);
  }

  // An octave a group (the top C ends the last one): side by side where the screen is
  // wide enough, one above the other on a phone, so that every key is in reach without
  // scrolling sideways, in two rows.
  function layOut() {
    const first = firstNote();
    const octaves = [];
    for (let semitones = 0; semitones < KEYS_SHOWN; ++semitones) {
      if (semitones % 12 === 0 && semitones < KEYS_SHOWN - 1) {
        octaves.push(document.createElement('div'));
        octaves.at(-1).className = 'octave';
      }
      const key = document.createElement('div');
      const note = first + semitones;
      key.className = BLACK_KEYS.has(semitones % 12) ? 'key black' : 'key white';
      key.dataset.note = note;
      key.title = noteName(note);
      key.textContent = keyLabel(semitones);
      octaves.at(-1).append(key);
    }
    keys.replaceChildren(...octaves);
    octaveShown.textContent = `${noteName(first)}–${noteName(first + KEYS_SHOWN - 1)}`;
  }

  function shiftOctave(by) {
    const next = Math.max(-MOST_OCTAVES_SHIFTED, Math.min(MOST_OCTAVES_SHIFTED, shift + by));
    if (next === shift) return;
    releaseAll();
    shift = next;
    layOut();
  }

  function releaseAll() {
    for (const note of [...byPointer.values(), ...byKey.values()]) keyShown(note, false);
    byPointer.clear();
    byKey.clear();
    play.allNotesOff();
  }

  // A finger or a held button slides from key to key, as on a real keyboard; a finger
  // that moves up or down scrolls the page instead (touch-action: pan-y), and the
  // browser's pointercancel ends its note.
  function pointerOnKey(event) {
    const key = event.target.closest?.('.key');
    if (!key) return;
    const note = Number(key.dataset.note);
    const held = byPointer.get(event.pointerId);
    if (held === note) return;
    if (held !== undefined) stop(held);
    byPointer.set(event.pointerId, note);
    start(note, struckVelocity(key, event));
  }
  function pointerOff(event) {
    const held = byPointer.get(event.pointerId);
    if (held === undefined) return;
    byPointer.delete(event.pointerId);
    stop(held);
  }
  keys.addEventListener('pointerdown', (event) => {
    if (event.button !== 0) return;
    event.preventDefault();
    // A touch captures its pointer to the first key; let it go so that it can slide.
    if (event.target.hasPointerCapture?.(event.pointerId)) event.target.releasePointerCapture(event.pointerId);
    pointerOnKey(event);
  });
  keys.addEventListener('pointerover', (event) => { if (byPointer.has(event.pointerId)) pointerOnKey(event); });
  for (const type of ['pointerup', 'pointercancel']) keys.addEventListener(type, pointerOff);
  keys.addEventListener('pointerleave', pointerOff);
  keys.addEventListener('contextmenu', (event) => event.preventDefault());

  // Typing in a field or choosing in a list stays what it is.
  const typing = (event) => event.ctrlKey || event.metaKey || event.altKey
    || event.target.closest?.('input, select, textarea, [contenteditable]');
  function noteOfCode(code) {
    const lower = LOWER_ROW.indexOf(code);
    if (lower >= 0) return firstNote() + lower;
    const upper = UPPER_ROW.indexOf(code);
    return upper >= 0 ? firstNote() + 12 + upper : undefined;
  }
  document.addEventListener('keydown', (event) => {
    if (typing(event) || !play.ready()) return;
    const up = OCTAVE_UP_KEYS.includes(event.code);
    if (up || OCTAVE_DOWN_KEYS.includes(event.code)) {
      event.preventDefault();
      if (!event.repeat) shiftOctave(up ? 1 : -1);
      return;
    }
    const note = noteOfCode(event.code);
    if (note === undefined) return;
    event.preventDefault();
    if (event.repeat || byKey.has(event.code)) return;
    byKey.set(event.code, note);
    start(note, Number(velocityControl.value));
  });
  document.addEventListener('keyup', (event) => {
    const held = byKey.get(event.code);
    if (held === undefined) return;
    byKey.delete(event.code);
    stop(held);
  });
  // A key let go in another window would never come up here.
  window.addEventListener('blur', releaseAll);

  document.getElementById('octaveDownButton').addEventListener('click', () => shiftOctave(-1));
  document.getElementById('octaveUpButton').addEventListener('click', () => shiftOctave(1));
  layOut();
  return keyShown;
}
