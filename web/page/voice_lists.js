// Voice lists that fill themselves: a converted library shows tens of thousands of
// voices, each with Play, and building them all before the written files are painted
// would keep the user waiting for lists far out of view. A list is filled as it comes
// near the view, and the rest one by one while the page is idle, so that soon every
// name is there for the browser's Find and for screen readers. Until then the
// container is marked busy (aria-busy), which is also what tests wait on.

// Near the view: within a screen's height above or below it.
const NEAR = '100% 0px';
// The first lists are filled at once: they are the ones a screen shows first, and the
// observer would see them only after a frame had shown them empty.
const FILLED_AT_ONCE = 8;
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

// Every container's lists, so that a search can have them all filled at once.
const everyVoiceLists = new Set();

// Fills every list still waiting, in every container: what a search looks through.
export function fillEveryList() {
  for (const lists of everyVoiceLists) lists.fillAll();
}

export class VoiceLists {
  #container;
  #pending = new Map();  // each list not yet filled to what fills it
  #added = 0;            // lists added since the last reset
  #idleCall = 0;
  #observer = new IntersectionObserver((entries) => {
    for (const entry of entries) if (entry.isIntersecting) this.#fill(entry.target);
  }, { rootMargin: NEAR });

  // container: the element whose lists these are.
  constructor(container) {
    this.#container = container;
    everyVoiceLists.add(this);
  }

  fillAll() {
    for (const list of [...this.#pending.keys()]) this.#fill(list);
  }

  // Forgets the lists not yet filled: the container's contents are being replaced.
  reset() {
    this.#pending.clear();
    this.#added = 0;
    this.#allFilled();
  }

  #allFilled() {
    this.#observer.disconnect();
    // A fill still waiting for its paint is forgotten (it checks that it is the one).
    if (typeof this.#idleCall === 'number' && this.#idleCall) cancelIdle(this.#idleCall);
    this.#idleCall = 0;
    this.#container.removeAttribute('aria-busy');
  }

  // list: an element to be filled with what items() returns (an array of nodes).
  add(list, items) {
    if (++this.#added <= FILLED_AT_ONCE) {
      list.append(...items());
      return list;
    }
    this.#pending.set(list, items);
    this.#observer.observe(list);
    if (!this.#idleCall) {
      const waiting = {};
      this.#idleCall = waiting;
      afterPaint(() => {
        if (this.#idleCall !== waiting) return;
        this.#idleCall = whenIdle(this.#fillWhileIdle);
      });
    }
    this.#container.setAttribute('aria-busy', 'true');
    return list;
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
    if (this.#pending.size === 0) this.#allFilled();
  }

  #fillWhileIdle = (deadline) => {
    this.#idleCall = 0;
    for (const list of this.#pending.keys()) {
      if (deadline.timeRemaining() < IDLE_MARGIN_MS) break;
      this.#fill(list);
    }
    if (this.#pending.size) this.#idleCall = whenIdle(this.#fillWhileIdle);
  };
}
