// A stand-in for the browser's Web MIDI, installed in the page before its scripts:
// what each output port is sent lands in window.sentToPorts.
export function installFakeMidi(scenario) {
  window.sentToPorts = [];
  const define = (value) => Object.defineProperty(Navigator.prototype, 'requestMIDIAccess',
    { value, configurable: true, writable: true });
  if (scenario === 'no Web MIDI') {
    define(undefined);
    return;
  }
  const port = (id, name, state) => ({
    id, name, state,
    send(bytes) {
      if (this.state !== 'connected') throw new DOMException('The port is closed', 'InvalidStateError');
      window.sentToPorts.push({ port: id, bytes: Array.from(bytes) });
    },
  });
  const ports = {
    'one port': [port('a', 'UM-ONE', 'connected')],
    'two ports': [port('a', 'UM-ONE', 'connected'), port('b', 'MIDISPORT 2x2', 'connected')],
    'a closed port': [port('a', 'UM-ONE', 'disconnected')],
    'no port': [],
  }[scenario] ?? [];
  define(async (options) => {
    window.midiOptions = options;
    if (scenario === 'refused') throw new DOMException('Permission denied', 'NotAllowedError');
    return { outputs: new Map(ports.map((p) => [p.id, p])) };
  });
}
