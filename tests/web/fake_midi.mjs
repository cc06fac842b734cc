// A stand-in for the browser's Web MIDI, installed in the page before its scripts.
// What each output port is sent lands in window.sentToPorts, with the status line as
// it read when the bytes went; window.fakeMidi plugs and unplugs ports and makes an
// input port deliver bytes, as a synthesizer's dump would.
export function installFakeMidi(scenario) {
  window.sentToPorts = [];
  window.sentAt = [];   // performance.now() of each send, in the same order
  const define = (value) => Object.defineProperty(Navigator.prototype, 'requestMIDIAccess',
    { value, configurable: true, writable: true });
  if (scenario === 'no Web MIDI') {
    define(undefined);
    return;
  }

  class FakePort extends EventTarget {
    constructor(type, id, name) {
      super();
      Object.assign(this, { type, id, name, manufacturer: '', state: 'connected', connection: 'closed' });
      this.handler = null;
    }

    // refusal: the name of the error an open or the next send throws, as a port another
    // program holds, a browser without SysEx permission or a closed port gives it.
    open() {
      if (this.openRefusal) return Promise.reject(new DOMException('The port is in use', this.openRefusal));
      this.connection = 'open';
      return Promise.resolve(this);
    }

    close() { this.connection = 'closed'; return Promise.resolve(this); }

    send(bytes) {
      if (this.state !== 'connected') throw new DOMException('The port is closed', 'InvalidStateError');
      const refusal = this.sendRefusal;
      this.sendRefusal = null;
      if (refusal === 'TypeError') throw new TypeError('Running status is not allowed at index 0 (127).');
      if (refusal) throw new DOMException(`refused: ${refusal}`, refusal);
      this.connection = 'open';
      window.sentToPorts.push({ port: this.id, bytes: Array.from(bytes),
        status: document.getElementById('statusLine').textContent });
      window.sentAt.push(performance.now());
    }

    // Setting the handler opens an input, as in the browsers.
    get onmidimessage() { return this.handler; }

    set onmidimessage(handler) {
      if (this.handler) this.removeEventListener('midimessage', this.handler);
      this.handler = handler;
      if (handler) {
        this.addEventListener('midimessage', handler);
        this.connection = 'open';
      }
    }
  }

  const access = new EventTarget();
  Object.assign(access, { inputs: new Map(), outputs: new Map(), sysexEnabled: true });
  const changed = (port) => {
    for (const target of [access, port]) {
      const event = new Event('statechange');
      event.port = port;
      target.dispatchEvent(event);
    }
  };
  const plug = (type, id, name) => {
    const port = new FakePort(type, id, name);
    (type === 'input' ? access.inputs : access.outputs).set(id, port);
    return port;
  };
  const ports = {
    'one port': [['a', 'UM-ONE']],
    'two ports': [['a', 'UM-ONE'], ['b', 'MIDISPORT 2x2']],
    'three ports': [['a', 'UM-ONE'], ['b', 'MIDISPORT 2x2'], ['c', 'TX81Z USB']],
  }[scenario] ?? [];
  for (const [id, name] of ports) {
    plug('output', id, name);
    plug('input', `in-${id}`, name);
  }

  window.fakeMidi = {
    plug: (type, id, name) => changed(plug(type, id, name)),
    // An unplugged port stays in its map, disconnected, as Chromium keeps it.
    unplug: (id) => {
      const port = access.outputs.get(id) ?? access.inputs.get(id);
      port.state = 'disconnected';
      port.connection = 'closed';
      changed(port);
    },
    // The port's open (refusing for good) or its next send (once) throws an error of that name.
    refuseOpen: (id, name) => { access.inputs.get(id).openRefusal = name; },
    refuseNextSend: (id, name) => { access.outputs.get(id).sendRefusal = name; },
    // The port goes while the page's next question is open (answered as the test says).
    unplugDuringQuestion: (id) => {
      const ask = window.confirm;
      window.confirm = (text) => {
        window.confirm = ask;
        const answer = ask.call(window, text);
        window.fakeMidi.unplug(id);
        return answer;
      };
    },
    // What the input port delivers, in one event (bytes of one or more messages),
    // heard only when the page has opened the port.
    deliver: (id, bytes) => {
      const port = access.inputs.get(id);
      if (port.state !== 'connected' || port.connection !== 'open') return;
      const event = new Event('midimessage');
      event.data = new Uint8Array(bytes);
      port.dispatchEvent(event);
    },
  };
  define(async (options) => {
    window.midiOptions = options;
    if (scenario === 'refused') throw new DOMException('Permission denied', 'NotAllowedError');
    return access;
  });
}
