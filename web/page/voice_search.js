// One field that finds voices by name in every list on the page: the opened files'
// voices, the written banks' and the listed DX7/DX9 dumps'. Voices that do not match
// are hidden, and so is a file or a dump with none that matches; a closed bank with one
// that matches is opened. The lists that fill themselves are filled first, so that a
// search looks through every voice, not only those drawn so far.
import { element } from './page_elements.js';
import { fillEveryList } from './voice_lists.js';

const LISTS = ['writtenFiles', 'listedVoices'];
let query = '';

// A voice's name as its cell shows it: the written lists' in a span of its own, the
// listed ones' as the item's text after its Play button.
const voiceName = (item) => (item.querySelector('span.name') ?? item).textContent.trim();

// The items of #listedVoices that belong to the list (its title and its notes).
function listHeading(list) {
  const heading = [];
  for (let at = list.previousElementSibling; at && at.tagName !== 'OL'; at = at.previousElementSibling) {
    heading.push(at);
    if (at.classList.contains('holds')) break;
  }
  return heading;
}

function filterList(list) {
  let shown = 0;
  // Each voice keeps its own number when those before it are hidden.
  let number = list.start || 1;
  for (const item of list.children) {
    item.value = number++;
    item.hidden = query !== '' && !voiceName(item).toLowerCase().includes(query);
    if (!item.hidden) shown += 1;
  }
  return { shown, total: list.children.length };
}

function applySearch() {
  if (query !== '') fillEveryList();
  let shown = 0;
  let total = 0;
  for (const list of document.querySelectorAll('#listedVoices ol.voices')) {
    const counted = filterList(list);
    shown += counted.shown;
    total += counted.total;
    const none = query !== '' && counted.shown === 0;
    list.hidden = none;
    for (const part of listHeading(list)) part.hidden = none;
  }
  for (const file of element('writtenFiles').children) {
    const list = file.querySelector('ol.voices');
    const single = file.querySelector(':scope > span.holds');
    let matches = query === '';
    if (list) {
      const counted = filterList(list);
      shown += counted.shown;
      total += counted.total;
      matches ||= counted.shown > 0;
      const bank = list.closest('details.bank');
      if (query !== '' && counted.shown > 0 && bank) bank.open = true;
    } else if (single) {
      total += 1;
      matches ||= single.textContent.replace(/^voice: /, '').toLowerCase().includes(query);
      if (matches) shown += 1;
    }
    file.hidden = !matches;
  }
  element('searchCount').textContent = query === '' ? '' : `${shown} of ${total} voices match.`;
}

export function wireSearch() {
  const field = element('voiceSearch');
  let queued = false;
  const again = () => {
    if (queued) return;
    queued = true;
    queueMicrotask(() => { queued = false; applySearch(); });
  };
  field.addEventListener('input', () => {
    query = field.value.trim().toLowerCase();
    again();
  });
  // Lists that change (a Convert, an Open, a list filled) are searched again.
  const changed = new MutationObserver(() => { if (query !== '') again(); });
  for (const id of LISTS) changed.observe(element(id), { childList: true, subtree: true });
}
