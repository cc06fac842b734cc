// The opened 4-operator banks' voices, before any Convert: each with + (and dragged) for
// the bank being built, and marked where the same voice stands under another name in
// another opened file (or elsewhere in the same one). The lists are the player's; they
// are told apart here by their titles ("NAME, opened:"), in the order they were opened.
import { element } from './page_elements.js';
import { addVoiceButton, makeDraggable } from './bank_builder.js';
import { elsewhere, keysOf, voicePlaces } from './voice_duplicates.js';

// Browsers without idle callbacks (Safari) read the keys after a short wait instead.
const whenIdle = window.requestIdleCallback?.bind(window) ?? ((run) => setTimeout(run, 50));
const cancelIdle = window.cancelIdleCallback?.bind(window) ?? clearTimeout;

let opened = [];         // [{ name, bytes, keys }]
let places = new Map();  // key -> where each voice of that key stands
let lists = new WeakMap();  // a list of the container -> the opened input it shows

function listOf(title) {
  for (let at = title.nextElementSibling; at; at = at.nextElementSibling) {
    if (at.tagName === 'OL') return at;
    if (at.matches('p.holds')) return null;
  }
  return null;
}

function mapLists(container) {
  lists = new WeakMap();
  const remaining = [...opened];
  for (const title of container.querySelectorAll(':scope > p.holds')) {
    const at = remaining.findIndex((input) => title.textContent === `${input.name}, opened:`);
    if (at < 0) continue;
    const [input] = remaining.splice(at, 1);
    const list = listOf(title);
    if (list && input.keys.length) lists.set(list, input);
  }
}

function decorate(item) {
  const input = lists.get(item.parentElement);
  if (!input || item.querySelector(':scope > button.add')) return;
  const index = Array.prototype.indexOf.call(item.parentElement.children, item);
  const name = item.textContent.trim();
  const voice = { bytes: input.bytes, index, name, from: `${input.name} ${index + 1}`, key: input.keys[index] };
  item.append(addVoiceButton(voice));
  makeDraggable(item, voice);
  // In the style sheet's generated text, so that the item's text stays the voice's name.
  const same = elsewhere(places.get(voice.key), input.name, index + 1);
  if (same) item.dataset.same = same;
}

export function wireOpenedVoices() {
  const container = element('listedVoices');
  // Only what was added is looked at: a library's lists fill a few at a time.
  const changed = new MutationObserver((records) => {
    if (records.some((record) => record.target === container)) mapLists(container);
    for (const record of records) {
      for (const node of record.addedNodes) {
        if (node.tagName === 'LI') decorate(node);
        else if (node.tagName === 'OL') for (const item of node.children) decorate(item);
      }
    }
  });
  changed.observe(container, { childList: true, subtree: true });
  // inputs: [{ name, path, bytes }] as opened, in the order their lists stand. Their keys
  // are read once the page is idle, so that an Open of hundreds of banks is shown first.
  let pending = 0;
  return (inputs) => {
    opened = [];
    lists = new WeakMap();
    if (pending) cancelIdle(pending);
    pending = whenIdle(() => {
      pending = 0;
      opened = inputs.map((input) => ({ ...input, shown: input.name, keys: keysOf(input) }));
      places = voicePlaces(opened);
      mapLists(container);
      for (const list of container.querySelectorAll(':scope > ol.voices')) {
        for (const item of list.children) decorate(item);
      }
    });
  };
}
