// Receive: a dump from the synthesizer, through the MIDI input port the user chose.
// Each dump becomes a file named by the UTC time it arrived, offered for download as
// it arrived and added to the list as Open adds a file. While receiving, Request
// voices asks the instrument for a dump.
import { connectedPorts, requestMidiAccess } from './midi_access.js';
import { DumpGatherer } from './dump_gathering.js';
import { requestVoices } from './midi_send.js';
import { PortChooser } from './port_chooser.js';
import { showStatus } from './status_line.js';
import { element } from './page_elements.js';

let inputs = null;
let receiving = false;  // Receive is pressed: listening, or waiting for the user's choice
let listened = null;  // { port, gatherer }
let addFile = null;
let mostDumpBytes = 0;
let checksumsMatch = () => true;

const two = (number) => String(number).padStart(2, '0');

const namesGiven = new Map();  // each name given to a received dump, to how many times

// "Received 2026-12-16 10-31-05.syx": a name every system takes (no colons); a second
// dump in the same second is "Received 2026-12-16 10-31-05 (2).syx".
function receivedName(time) {
  const stem = `Received ${time.getUTCFullYear()}-${two(time.getUTCMonth() + 1)}-${two(time.getUTCDate())} `
    + `${two(time.getUTCHours())}-${two(time.getUTCMinutes())}-${two(time.getUTCSeconds())}`;
  const count = (namesGiven.get(stem) ?? 0) + 1;
  namesGiven.set(stem, count);
  return count === 1 ? `${stem}.syx` : `${stem} (${count}).syx`;
}

function offerDownload(name, bytes) {
  const item = document.createElement('li');
  const link = document.createElement('a');
  link.href = URL.createObjectURL(new Blob([bytes], { type: 'application/octet-stream' }));
  link.download = name;
  link.textContent = name;
  item.append(link, ` (${bytes.length} bytes)`);
  element('receivedFiles').append(item);
}

async function dumpArrived(portName, { bytes, arrivedAt, realtimeLeftOut, othersLeftOut }) {
  const name = receivedName(arrivedAt);
  offerDownload(name, bytes);
  await addFile(new File([bytes], name));
  const left = [];
  if (realtimeLeftOut) left.push(`${realtimeLeftOut} realtime bytes, clock or active sensing, were left out`);
  if (othersLeftOut) {
    left.push(othersLeftOut === 1 ? '1 message that is not Yamaha\'s was left out'
      : `${othersLeftOut} messages that are not Yamaha's were left out`);
  }
  const leftOut = left.length ? ` (${left.join('; ')})` : '';
  const checksum = checksumsMatch(bytes) ? '' : ' Its checksum does not match its data; it is kept all the same.';
  showStatus(`Received ${bytes.length} bytes from ${portName}${leftOut}: ${name} is in the list, selected.${checksum}`);
}

function stopListening() {
  if (!listened) return;
  listened.port.onmidimessage = null;
  listened.gatherer.reset();
  listened.port.close?.();
  listened = null;
}

function listen(port) {
  stopListening();
  const gatherer = new DumpGatherer({
    mostBytes: mostDumpBytes,
    onDump: (dump) => dumpArrived(port.name, dump),
    onRefused: (reason) => showStatus(`Not received: ${reason}; nothing was kept.`),
  });
  port.onmidimessage = (event) => gatherer.feed(event.data);
  listened = { port, gatherer };
  showStatus(`Receiving from ${port.name}: start the dump on the synthesizer.`);
}

function setReceiving(on) {
  receiving = on;
  element('receiveButton').setAttribute('aria-pressed', String(on));
  element('requesting').hidden = !on;
  if (!on) stopListening();
}

// Listens on the port the user chose, or asks for the choice.
function listenToChoice(access) {
  const target = inputs.target();
  if (target) {
    listen(access.inputs.get(target.id));
  } else if (connectedPorts(access.inputs).length === 0) {
    setReceiving(false);
    showStatus('Not receiving: there is no MIDI input port.');
  } else {
    stopListening();
    showStatus('Choose the MIDI input port: receiving starts when you choose it.');
    inputs.focus();
  }
}

function portsChanged() {
  inputs.relist();
  if (!listened || listened.port.state === 'connected') return;
  const { name } = listened.port;
  const lost = listened.gatherer.portGone();
  setReceiving(false);
  inputs.forget();
  showStatus(lost ? `Not received: ${name} went away during the dump; nothing was kept. Receiving stopped.`
    : `${name} is no longer connected: receiving stopped.`);
}

async function pressReceive() {
  if (receiving) {
    setReceiving(false);
    showStatus('Receiving stopped.');
    return;
  }
  const { access, problem } = await requestMidiAccess();
  if (!access) {
    showStatus(`Not receiving: ${problem}`);
    return;
  }
  if (!inputs) {
    inputs = new PortChooser(element('midiInput'), () => connectedPorts(access.inputs), 'opalwing.midiInput');
    element('midiInput').addEventListener('change', () => { if (receiving) listenToChoice(access); });
    access.addEventListener('statechange', portsChanged);
  }
  inputs.relist();
  element('receiving').hidden = false;
  setReceiving(true);
  listenToChoice(access);
}

// add(file): adds a File to the list as Open does; mostBytes: the most the scan of a
// file reads (a dump of many banks is kept whole); checksums(bytes): whether a dump's checksums match its data.
export function wireReceive(add, mostBytes, checksums) {
  addFile = add;
  mostDumpBytes = mostBytes;
  checksumsMatch = checksums;
  element('receiveButton').addEventListener('click', pressReceive);
  element('requestButton').addEventListener('click', () => requestVoices(element('requestKind').value));
}
