// Web MIDI access with system-exclusive permission, asked for once, at the first
// Send or Receive, and shared by both.
let access = null;

// The access, or { problem } with the reason it is not there, in words a user reads
// after "Not sent: " or "Not receiving: ".
export async function requestMidiAccess() {
  if (access) return { access };
  // Browsers offer Web MIDI only to a page served over HTTPS or from this computer.
  if (!window.isSecureContext) {
    return { problem: 'Web MIDI needs a secure page: the page must be served over HTTPS or from localhost.' };
  }
  if (typeof navigator.requestMIDIAccess !== 'function') {
    return { problem: 'this browser has no Web MIDI.' };
  }
  try {
    access = await navigator.requestMIDIAccess({ sysex: true });
    return { access };
  } catch (error) {
    return { problem: `MIDI access with system exclusive messages was refused (${error.name}).` };
  }
}

// The ports of a map (access.outputs or access.inputs) that can be used now; a port
// unplugged may stay in the map as "disconnected".
export function connectedPorts(ports) {
  return Array.from(ports.values()).filter((port) => port.state === 'connected');
}
