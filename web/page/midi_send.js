// Send: a written sysex file, its bytes with the chosen device number, to the MIDI
// output port the user chose, by its id and never another; and Request voices, the
// dump request on the same port. Access is asked for at the first Send or Request.
import { connectedPorts, requestMidiAccess } from './midi_access.js';
import {
  DEVICE_NUMBERS, dumpRequests, storedDeviceNumber, storeDeviceNumber, withDeviceNumber,
} from './device_numbers.js';
import { PortChooser, rememberedPort } from './port_chooser.js';
import { showStatus } from './status_line.js';
import { element } from './page_elements.js';

const FORMAT_OFFSET = 3;
const BANK_FORMAT = 9;  // a 32-voice bank, which replaces the synthesizer's memory

let outputs = null;
const deviceSelect = () => element('deviceNumber');

// A number chosen before any port was known goes to the first port that is.
let numberForNextPort = null;

// The device number shown is the one remembered for the port the bytes are for.
function showDeviceNumber() {
  const target = outputs?.target();
  if (target && numberForNextPort) {
    storeDeviceNumber(target.id, numberForNextPort);
    numberForNextPort = null;
  }
  if (target || !numberForNextPort) deviceSelect().value = String(target ? storedDeviceNumber(target.id) : 1);
}

const OUTPUT_KEY = 'opalwing.midiOutput';

export function wireDeviceNumbers() {
  const select = deviceSelect();
  select.replaceChildren(...Array.from({ length: DEVICE_NUMBERS }, (_, i) => new Option(String(i + 1))));
  // Until the first Send opens MIDI, the bar shows the port and number a Send will use:
  // the port remembered from an earlier visit, and its number.
  const remembered = rememberedPort(OUTPUT_KEY);
  if (remembered) {
    element('midiPort').replaceChildren(new Option(remembered.name, remembered.id));
    select.value = String(storedDeviceNumber(remembered.id));
  }
  select.addEventListener('change', () => {
    const target = outputs?.target() ?? (outputs ? null : remembered);
    if (target) storeDeviceNumber(target.id, Number(select.value));
    else numberForNextPort = Number(select.value);
  });
}

async function outputPorts() {
  const { access, problem } = await requestMidiAccess();
  if (!access) {
    showStatus(`Not sent: ${problem}`);
    return null;
  }
  if (!outputs) {
    outputs = new PortChooser(element('midiPort'),
      () => connectedPorts(access.outputs), OUTPUT_KEY);
    // After the chooser's own, so that the number shown is the newly chosen port's.
    element('midiPort').addEventListener('change', showDeviceNumber);
    access.addEventListener('statechange', () => outputs.relist());
  }
  outputs.relist();
  showDeviceNumber();
  return access;
}

const CHOOSE_AGAIN = 'Choose the MIDI output port, then press Send again.';

// more: a sentence to add (what else was not sent).
// gone: the banks of this send that had gone before the port went.
function portGone(name, more = '', gone = []) {
  const nothing = gone.length ? `${gone.join(', ')} had gone before it, nothing after it was sent`
    : 'nothing was sent';
  showStatus(`Not sent: ${name} is no longer connected; ${nothing}. ${CHOOSE_AGAIN}${more ? ` ${more}` : ''}`);
  outputs.forget();
  showDeviceNumber();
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

// The output port the bytes are for, connected, or null after saying why not.
async function chosenOutput(what) {
  const access = await outputPorts();
  if (!access) return null;
  const target = outputs.target();
  if (!target) {
    if (connectedPorts(access.outputs).length === 0) {
      showStatus(`Not ${what}: there is no MIDI output port.`);
    } else {
      showStatus(`Choose the MIDI output port, then press ${what === 'sent' ? 'Send' : 'Request voices'} again.`);
      outputs.focus();
    }
    return null;
  }
  const port = access.outputs.get(target.id);
  if (!port || port.state !== 'connected') {
    portGone(target.name);
    return null;
  }
  return port;
}

// Banks go paced at MIDI's own rate, so that a slow instrument keeps up: each waits
// until the one before has had its time on the wire, with the progress shown and Stop
// to drop the ones still waiting. A single voice goes at once, as it always did.
const MIDI_BYTES_A_SECOND = 3125;   // 31250 baud, ten bits a byte
const PROGRESS_MILLISECONDS = 100;
const waiting = [];                 // banks to go: { port, bytes, name, where }
let going = null;                   // the bank on the wire: { ..., timer, ticker }
let goneFromQueue = [];             // the banks that went since the queue was last idle

function showProgress() {
  const progress = element('sendProgress');
  const stop = element('stopSendButton');
  progress.hidden = going === null;
  stop.hidden = going === null;
  if (!going) return;
  const gone = Math.min(going.bytes.length, ((performance.now() - going.started) / 1000) * MIDI_BYTES_A_SECOND);
  progress.max = going.bytes.length;
  progress.value = gone;
  progress.setAttribute('aria-label', `${going.name} going to ${going.where}`);
}

// Why a port refused bytes, told from what its send threw (as Web MIDI defines it), in
// words after "Not sent: ". gone: the port is no longer there, so the user chooses
// again; a refusal of the bytes or of the permission keeps the port chosen.
function sendRefusal(error, port, name) {
  if (error?.name === 'InvalidStateError') return { gone: true };
  if (error?.name === 'InvalidAccessError') {
    return { text: `the browser lets this page send no system exclusive messages, so ${name} did not go to `
      + `${port.name}. Allow MIDI system exclusive messages for this page in the browser's site settings, `
      + 'then reload the page.' };
  }
  if (error instanceof TypeError) {
    return { text: `${name} holds bytes that are no MIDI message the browser sends (${error.message}); `
      + 'nothing was sent.' };
  }
  return { text: `${port.name} did not take ${name} (${error?.name ?? error}); nothing was sent.` };
}

// Hands bytes to the port: null when they went, else the refusal ({ gone } or { text }).
function handOver(port, bytes, name) {
  if (port.state !== 'connected') return { gone: true };
  try {
    port.send(bytes);
    return null;
  } catch (error) {
    return sendRefusal(error, port, name);
  }
}

// Says a refusal; more as for portGone.
function sayRefused(refusal, port, more = '', gone = []) {
  if (refusal.gone) portGone(port.name, more, gone);
  else showStatus(`Not sent: ${refusal.text}${more ? ` ${more}` : ''}`);
}

// A bank the port refused goes from the queue with every bank still waiting, named, so
// that the refusal stays in view until the user sends again.
function dropQueue(refused) {
  const dropped = [refused, ...waiting.splice(0)].map((bank) => bank.name);
  return `Not sent from the queue: ${dropped.join(', ')}.`;
}

function sendNextBank() {
  if (going || waiting.length === 0) return;
  going = waiting.shift();
  showStatus(`Sending ${going.bytes.length} bytes of ${going.name} to ${going.where}…`);
  const refusal = handOver(going.port, going.bytes, going.name);
  if (refusal) {
    const refused = going;
    going = null;
    sayRefused(refusal, refused.port, dropQueue(refused), goneFromQueue.splice(0));
    showProgress();
    return;
  }
  going.started = performance.now();
  going.ticker = setInterval(showProgress, PROGRESS_MILLISECONDS);
  const { bytes, name, where } = going;
  going.timer = setTimeout(() => {
    clearInterval(going.ticker);
    showStatus(`Sent ${bytes.length} bytes of ${name} to ${where}.`);
    goneFromQueue.push(name);
    going = null;
    showProgress();
    sendNextBank();
  }, (bytes.length / MIDI_BYTES_A_SECOND) * 1000);
  showProgress();
}

// Stop: the bank on the wire cannot be called back; those still waiting stay unsent.
function stopSending() {
  const dropped = waiting.splice(0).map((bank) => bank.name);
  if (going) {
    showStatus(dropped.length ? `Stopped: ${dropped.join(', ')} not sent; ${going.name} was already going.`
      : `${going.name} was already going; nothing else was waiting.`);
  }
}

export function wireSending() {
  element('stopSendButton').addEventListener('click', stopSending);
}

// file: { name, bytes }; askedPorts: the ids of the ports this file may go to
// without asking again.
export async function sendToSynthesizer(file, askedPorts) {
  const port = await chosenOutput('sent');
  if (!port) return;
  if (!bankAllowed(file, port, askedPorts)) return;
  if (port.state !== 'connected') {  // unplugged while the question was open
    portGone(port.name);
    return;
  }
  const number = storedDeviceNumber(port.id);
  const where = `${port.name}, device number ${number}`;
  const bytes = withDeviceNumber(file.bytes, number);
  if (file.bytes[FORMAT_OFFSET] === BANK_FORMAT) {
    if (!going && waiting.length === 0) goneFromQueue = [];
    waiting.push({ port, bytes, name: file.name, where });
    if (going) showStatus(`${file.name} waits until ${going.name} has gone to ${going.where}.`);
    sendNextBank();
    return;
  }
  showStatus(`Sending ${file.bytes.length} bytes of ${file.name} to ${where}…`);
  const refusal = handOver(port, bytes, file.name);
  if (refusal) sayRefused(refusal, port);
  else showStatus(`Sent ${file.bytes.length} bytes of ${file.name} to ${where}.`);
}

// What each kind of request asks for, as the status line says it.
const ASKED_FOR = {
  bank: 'its 32-voice bank',
  voice: 'the voice in its edit buffer',
  tx81z: 'the voice in its edit buffer with the TX81Z\'s additional parameters',
  dx11: 'the voice in its edit buffer with the DX11\'s additional parameters',
};
// A request as it is written in the instruments' manuals: F0 43 21 7E "LM  8976AE" F7.
function shownRequest(bytes) {
  const head = Array.from(bytes.subarray(0, 4), (b) => b.toString(16).toUpperCase().padStart(2, '0'));
  const text = bytes.length > 5 ? ` "${String.fromCharCode(...bytes.subarray(4, -1))}"` : '';
  return `${head.join(' ')}${text} F7`;
}

// Every bank of files ({ name, bytes }) to one port, after one question that names them
// all, one after the other as banks go.
export const isBank = (bytes) => bytes[FORMAT_OFFSET] === BANK_FORMAT;

export async function sendBanks(files) {
  const banks = files.filter((file) => isBank(file.bytes));
  if (banks.length === 0) return;
  const port = await chosenOutput('sent');
  if (!port) return;
  const names = banks.map((bank) => bank.name);
  if (!window.confirm(`Send these ${banks.length} banks to ${port.name}, one after the other?\n\n${names.join('\n')}\n\n`
    + 'Each bank replaces the voices in the synthesizer\'s memory.')) {
    showStatus(`Not sent: ${names.join(', ')} were not sent to ${port.name}.`);
    return;
  }
  if (port.state !== 'connected') {
    portGone(port.name);
    return;
  }
  const number = storedDeviceNumber(port.id);
  const where = `${port.name}, device number ${number}`;
  if (!going && waiting.length === 0) goneFromQueue = [];
  for (const bank of banks) waiting.push({ port, bytes: withDeviceNumber(bank.bytes, number), name: bank.name, where });
  sendNextBank();
}

// kind: 'bank', 'voice', 'tx81z' or 'dx11'. The answer comes in through Receive.
export async function requestVoices(kind) {
  const port = await chosenOutput('requested');
  if (!port) return false;
  const number = storedDeviceNumber(port.id);
  const requests = dumpRequests(kind, number);
  for (const request of requests) {
    const refusal = handOver(port, request, 'the dump request');
    if (refusal) {
      sayRefused(refusal, port);
      return false;
    }
  }
  showStatus(`Asked ${port.name}, device number ${number}, for ${ASKED_FOR[kind]} `
    + `(sent ${requests.map(shownRequest).join(', then ')}): the answer joins the list when it has come in.`);
  return true;
}
