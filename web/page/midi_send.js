// Send: a written sysex file, bytes as they are, to the MIDI output port the user
// chose, by its id and never another. Access is asked for at the first Send.
import { connectedPorts, requestMidiAccess } from './midi_access.js';
import { PortChooser } from './port_chooser.js';
import { showStatus } from './status_line.js';

const FORMAT_OFFSET = 3;
const BANK_FORMAT = 9;  // a 32-voice bank, which replaces the synthesizer's memory

let outputs = null;

async function outputPorts() {
  const { access, problem } = await requestMidiAccess();
  if (!access) {
    showStatus(`Not sent: ${problem}`);
    return null;
  }
  if (!outputs) {
    outputs = new PortChooser(document.getElementById('midiPort'),
      () => connectedPorts(access.outputs));
    access.addEventListener('statechange', () => outputs.relist());
  }
  outputs.relist();
  return access;
}

function portGone(name) {
  showStatus(`Not sent: ${name} is no longer connected; nothing was sent. `
    + 'Choose the MIDI output port, then press Send again.');
  outputs.forget();
  outputs.focus();
}

// A bank asks once for each port, naming the port and the file, before its bytes go.
function bankAllowed(file, port, askedPorts) {
  if (file.bytes[FORMAT_OFFSET] !== BANK_FORMAT || askedPorts.has(port.id)) return true;
  const allowed = window.confirm(`Send ${file.name} to ${port.name}?\n\n`
    + 'The bank replaces the voices in the synthesizer\'s memory.');
  if (allowed) askedPorts.add(port.id);
  else showStatus(`Not sent: ${file.name} was not sent to ${port.name}.`);
  return allowed;
}

// file: { name, bytes }; askedPorts: the ids of the ports this file may go to
// without asking again.
export async function sendToSynthesizer(file, askedPorts) {
  const access = await outputPorts();
  if (!access) return;
  const target = outputs.target();
  if (!target) {
    if (connectedPorts(access.outputs).length === 0) {
      showStatus('Not sent: there is no MIDI output port.');
    } else {
      showStatus('Choose the MIDI output port, then press Send again.');
      outputs.focus();
    }
    return;
  }
  const port = access.outputs.get(target.id);
  if (!port || port.state !== 'connected') {
    portGone(target.name);
    return;
  }
  if (!bankAllowed(file, port, askedPorts)) return;
  if (port.state !== 'connected') {  // unplugged while the question was open
    portGone(port.name);
    return;
  }
  showStatus(`Sending ${file.bytes.length} bytes of ${file.name} to ${port.name}…`);
  try {
    port.send(file.bytes);
    showStatus(`Sent ${file.bytes.length} bytes of ${file.name} to ${port.name}.`);
  } catch {
    portGone(port.name);
  }
}
