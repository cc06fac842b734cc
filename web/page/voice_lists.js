// Voice lists that fill themselves: a converted library shows tens of thousands of
// voices, each with Play, and building them all before the written files are painted
// would keep the user waiting for lists far out of view. A list is filled as it comes
// near the view and, where its container asks for that, the rest one by one while the
// page is idle, so that soon every name is there for the browser's Find and for screen
// readers. Until then that container is marked busy (aria-busy), which is also what
// tests wait on.

// Near the view: within a screen's height above or below it.
const NEAR = '100% 0px';
// The first lists are filled at once, as many voices as a screen shows at the most (two
// banks'): they are the ones seen first, and the observer would see them only after a
// frame had shown them empty. The first rows are made whole at once likewise.
const VOICES_FILLED_AT_ONCE = 64;
const ROWS_MADE_AT_ONCE = 3;
// An idle period is ended with this much of it left, so that a key or a click is
// never kept waiting by a list.
const IDLE_MARGIN_MS = 2;

// Browsers without idle callbacks (Safari) get a short slice now and then instead.
const IDLE_SLICE_MS = 8;
const whenIdle = window.requestIdleCallback?.bind(window)
  ?? ((run) => setTimeout(() => {
    const end = performance.now() + IDLE_SLICE_MS;
    run({ timeRemaining: () => Math.max(0, end - performance.now()) });
  }, 50));
const cancelIdle = window.cancelIdleCallback?.bind(window) ?? clearTimeout;
// The idle fill starts once the frame that shows the new lists has been painted: an idle
// period before it would lay lists out in that very frame, which the user waits for.
const afterPaint = (run) => requestAnimationFrame(() => setTimeout(run, 0));

// A row made whole later stands as its one line until then (a bank's title, a file's
// name): a library of hundreds of banks is laid out as that many lines at first.

// Every container's lists, so that a search can have them all filled at once.
const everyVoiceLists = new Set();

// Fills every list still waiting, in every container: what a search looks through.
export function fillEveryList() {
  for (const lists of everyVoiceLists) lists.fillAll();
}

export class VoiceLists {
  #container;
  #pending = new Map();  // each list not yet filled to what fills it
  #rows = new Map();     // each row not yet made whole to what makes it: () => [nodes]
  #rowsAdded = 0;        // rows added since the last reset
  #voicesFilled = 0;     // voices filled at once since the last reset
  #idleCall = 0;
  #whenIdle;
  #observer = new IntersectionObserver((entries) => {
    for (const entry of entries) {
      if (!entry.isIntersecting) continue;
      if (this.#rows.has(entry.target)) {
        this.#makeWhole(entry.target);
      } else {
        this.#fill(entry.target);
      }
    }
  }, { rootMargin: NEAR });

  // container: the element whose lists these are. whenIdle: whether every list is
  // filled while the page is idle (and the container busy until then), or only those
  // that come near the view or that a search looks through.
  constructor(container, { whenIdle = true } = {}) {
    this.#container = container;
    this.#whenIdle = whenIdle;
    everyVoiceLists.add(this);
  }

  fillAll() {
    for (const row of [...this.#rows.keys()]) this.#makeWhole(row);
    for (const list of [...this.#pending.keys()]) this.#fill(list);
  }

  // Forgets the lists not yet filled: the container's contents are being replaced.
  reset() {
    this.#pending.clear();
    this.#rows.clear();
    this.#rowsAdded = 0;
    this.#voicesFilled = 0;
    this.#allFilled();
  }

  #allFilled() {
    this.#observer.disconnect();
    // A fill still waiting for its paint is forgotten (it checks that it is the one).
    if (typeof this.#idleCall === 'number' && this.#idleCall) cancelIdle(this.#idleCall);
    this.#idleCall = 0;
    this.#container.removeAttribute('aria-busy');
  }

  // list: an element to be filled with what items() returns (an array of nodes); seen:
  // false for a list that cannot be seen yet (a closed bank's), which is never filled
  // at once.
  add(list, items, seen = true) {
    if (seen && this.#voicesFilled < VOICES_FILLED_AT_ONCE) {
      const made = items();
      this.#voicesFilled += made.length;
      list.append(...made);
      return list;
    }
    this.#pending.set(list, items);
    this.#observer.observe(list);
    this.#waitForIdle();
    return list;
  }

  // What make() returns (nodes, which may add lists of their own) for the first rows,
  // the ones a screen shows first; for the others, [line], the one line that stands for
  // them until they are made whole: while the page is idle, when a search asks, or by
  // makeWhole (the user opening it), in the order added.
  rowOrLine(line, make) {
    if (++this.#rowsAdded <= ROWS_MADE_AT_ONCE) return make();
    this.#rows.set(line, make);
    this.#observer.observe(line);
    this.#waitForIdle();
    return [line];
  }

  // The nodes that stand for a deferred row now, made whole if it waited.
  makeWhole(row) {
    return this.#makeWhole(row);
  }

  #makeWhole(row) {
    const make = this.#rows.get(row);
    if (!make) return null;
    this.#rows.delete(row);
    this.#observer.unobserve(row);
    const made = make();
    row.replaceWith(...made);
    this.#doneIfNothingWaits();
    return made;
  }

  // Asks for the idle fill, and marks the container busy until it is done.
  #waitForIdle() {
    if (!this.#whenIdle) return;
    this.#container.setAttribute('aria-busy', 'true');
    if (this.#idleCall) return;
    const waiting = {};
    this.#idleCall = waiting;
    afterPaint(() => {
      if (this.#idleCall !== waiting) return;
      this.#idleCall = whenIdle(this.#fillWhileIdle);
    });
  }

  #doneIfNothingWaits() {
    if (this.#pending.size === 0 && this.#rows.size === 0) this.#allFilled();
  }

  // Fills a list now if it waits (one the user has opened).
  fill(list) {
    this.#fill(list);
  }

  #fill(list) {
    const items = this.#pending.get(list);
    if (!items) return;
    this.#pending.delete(list);
    this.#observer.unobserve(list);
    list.append(...items());
    this.#doneIfNothingWaits();
  }

  #fillWhileIdle = (deadline) => {
    this.#idleCall = 0;
    for (const row of this.#rows.keys()) {
      if (deadline.timeRemaining() < IDLE_MARGIN_MS) break;
      this.#makeWhole(row);
    }
    for (const list of this.#pending.keys()) {
      if (deadline.timeRemaining() < IDLE_MARGIN_MS) break;
      this.#fill(list);
    }
    if (this.#pending.size || this.#rows.size) this.#idleCall = whenIdle(this.#fillWhileIdle);
  };
}
