// Send: a written sysex file, bytes as they are, to a MIDI output port the user
// chooses. Access with system-exclusive permission is asked at the first Send.
let access = null;

function status(text) {
  document.getElementById('sendStatus').textContent = text;
}

async function requestAccess() {
  if (access) return access;
  if (typeof navigator.requestMIDIAccess !== 'function') {
    status('Not sent: this browser has no Web MIDI.');
    return null;
  }
  try {
    access = await navigator.requestMIDIAccess({ sysex: true });
    return access;
  } catch (error) {
    status(`Not sent: MIDI access with system exclusive messages was refused (${error.name}).`);
    return null;
  }
}

// Lists the output ports; a port already chosen stays chosen. True when the user
// has a port to send to without having to choose first.
function listPorts(ports) {
  const chooser = document.getElementById('midiPort');
  const chosen = chooser.value;
  const firstListing = chooser.disabled;
  chooser.replaceChildren(...ports.map((port) => new Option(port.name, port.id)));
  chooser.disabled = false;
  if (ports.some((port) => port.id === chosen)) chooser.value = chosen;
  return !firstListing || ports.length === 1;
}

export async function sendToSynthesizer(name, bytes) {
  const midi = await requestAccess();
  if (!midi) return;
  const ports = Array.from(midi.outputs.values());
  if (ports.length === 0) {
    status('Not sent: there is no MIDI output port.');
    return;
  }
  if (!listPorts(ports)) {
    status('Choose the MIDI output port, then press Send again.');
    return;
  }
  const port = ports.find((p) => p.id === document.getElementById('midiPort').value);
  try {
    if (port.state === 'disconnected') throw new Error('the port is disconnected');
    port.send(bytes);
    status(`Sent ${bytes.length} bytes of ${name} to ${port.name}.`);
  } catch (error) {
    status(`Not sent: the port ${port.name} is closed (${error.message}).`);
  }
}
