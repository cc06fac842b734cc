// Gathers a dump from the bytes a MIDI input delivers, in whatever pieces they come:
// Yamaha system exclusive messages (F0 43 ... F7, any channel) that follow each other
// within a short pause become one dump, as a file of them would hold them. A TX81Z
// sends its additional parameters and the voice as two such messages. Messages of
// other makers and universal ones (7E, 7F) among them are left out, however long they
// are (their bytes are not kept), and named only when nothing of Yamaha's came. A dump
// may hold many messages, as many banks as a file of the scan's size holds.
const SYSEX_START = 0xf0;
const SYSEX_END = 0xf7;
const FIRST_REALTIME = 0xf8;  // F8-FF: clock, active sensing ... may come anywhere
const YAMAHA_ID = 0x43;
const UNIVERSAL_NON_REALTIME = 0x7e;
const UNIVERSAL_REALTIME = 0x7f;
const PAUSE_MS = 1000;  // a longer silence after a message ends the dump
const CUT_OFF_MS = 3000;  // a message without its F7 for this long was cut off

const hex = (byte) => byte.toString(16).toUpperCase().padStart(2, '0');

// Why a message that is not Yamaha's is no dump, from its ID byte.
function notYamaha(id) {
  if (id === UNIVERSAL_NON_REALTIME || id === UNIVERSAL_REALTIME) {
    return `a universal system exclusive message (${hex(id)}) is not a voice dump`;
  }
  return `a message from another maker (ID ${hex(id)}) is not a Yamaha dump`;
}

export class DumpGatherer {
  // onDump({ bytes, arrivedAt, realtimeLeftOut, othersLeftOut }): a whole dump, its
  // bytes as a file would hold them; onRefused(reason): a dump that is not kept, and why;
  // mostBytes: the most the scan of a file reads, which the page's module tells.
  constructor({ onDump, onRefused, mostBytes }) {
    this.onDump = onDump;
    this.onRefused = onRefused;
    this.mostBytes = mostBytes;
    this.timer = null;
    this.reset();
  }

  reset() {
    clearTimeout(this.timer);
    this.messages = [];
    this.message = null;  // the message under way
    this.others = [];     // the ID bytes of messages left out (not Yamaha's)
    this.size = 0;
    this.realtime = 0;
    this.arrivedAt = null;
    this.refused = false;  // the rest of a refused dump is passed over until a pause
  }

  feed(bytes) {
    let taken = false;
    for (const byte of bytes) {
      if (byte >= FIRST_REALTIME) {
        if (this.arrivedAt) this.realtime += 1;
      } else {
        taken = true;
        this.take(byte);
      }
    }
    // Realtime bytes keep coming (active sensing, every 300 ms): only dump bytes
    // put off the pause.
    if (taken) this.waitForMore();
  }

  take(byte) {
    if (this.refused) return;
    if (byte === SYSEX_START) {
      if (this.message) {
        this.refuse('the dump was cut off (a message broke off before its end)');
        return;
      }
      this.message = [byte];
      this.arrivedAt ??= new Date();
    } else if (!this.message) {
      // outside a system exclusive message: notes and the like, no dump
    } else if (byte === SYSEX_END) {
      this.endMessage();
    } else if (byte & 0x80) {
      this.refuse('the dump was cut off (a message broke off before its end)');
    } else if (this.message.length < 2 || this.message[1] === YAMAHA_ID) {
      this.message.push(byte);
    }
    // Only Yamaha's messages are kept, so only they count against the most.
    if (this.message && this.message[1] === YAMAHA_ID && this.size + this.message.length > this.mostBytes) {
      this.refuse(`the dump is longer than ${this.mostBytes} bytes`);
    }
  }

  endMessage() {
    const message = this.message;
    message.push(SYSEX_END);
    this.message = null;
    if (message[1] !== YAMAHA_ID) {
      this.others.push(message[1]);
      return;
    }
    this.messages.push(message);
    this.size += message.length;
  }

  refuse(reason) {
    this.messages = [];
    this.message = null;
    this.refused = true;
    this.onRefused(reason);
  }

  waitForMore() {
    clearTimeout(this.timer);
    if (this.message) {
      this.timer = setTimeout(() => {
        this.refuse(`the dump was cut off (no end within ${CUT_OFF_MS / 1000} seconds)`);
        this.reset();
      }, CUT_OFF_MS);
    } else if (this.messages.length || this.others.length || this.refused) {
      this.timer = setTimeout(() => this.finish(), PAUSE_MS);
    }
  }

  finish() {
    const { messages, others, arrivedAt, realtime, refused } = this;
    this.reset();
    if (refused) return;
    if (messages.length === 0) {
      if (others.length) this.onRefused(notYamaha(others[0]));
      return;
    }
    this.onDump({ bytes: Uint8Array.from(messages.flat()), arrivedAt, realtimeLeftOut: realtime,
      othersLeftOut: others.length });
  }

  // The input went away: what was under way is not kept. True when a dump was.
  portGone() {
    const underWay = Boolean(this.message || this.messages.length);
    this.reset();
    return underWay;
  }
}
