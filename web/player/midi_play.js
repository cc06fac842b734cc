// A keyboard controller plays the chosen voice through the MIDI input port the user
// picks: note on and off with their velocity on any channel, all notes off, and the
// controllers (the wheel, breath, the sustain pedal, pitch bend, channel pressure),
// which the engine takes as far as the voice assigns them.
// Nothing goes out; the port is only listened to.
import { connectedPorts, requestMidiAccess } from './midi_access.js';
import { PortChooser } from './port_chooser.js';

const NOTE_OFF = 0x80;
const NOTE_ON = 0x90;
const CONTROL_CHANGE = 0xb0;
const PROGRAM_CHANGE = 0xc0;
const CHANNEL_PRESSURE = 0xd0;
const PITCH_BEND = 0xe0;
const ALL_SOUND_OFF = 120;
const ALL_NOTES_OFF = 123;

// The channel messages in an event's bytes (status bytes carried over, as running
// status allows); realtime bytes between them are let through.
export function notesOfBytes(bytes, play) {
  let status = 0;
  let data = [];
  for (const byte of bytes) {
    if (byte >= 0xf8) continue;
    if (byte >= 0x80) {
      status = byte < 0xf0 ? byte : 0;
      data = [];
      continue;
    }
    if (!status) continue;
    data.push(byte);
    const kind = status & 0xf0;
    const oneByte = kind === PROGRAM_CHANGE || kind === CHANNEL_PRESSURE;
    if (data.length < (oneByte ? 1 : 2)) continue;
    const [first, second] = data;
    data = [];
    if (kind === NOTE_ON && second > 0) play.noteOn(first, second);
    else if (kind === NOTE_OFF || kind === NOTE_ON) play.noteOff(first);
    else if (kind === CONTROL_CHANGE && (first === ALL_NOTES_OFF || first === ALL_SOUND_OFF)) play.allNotesOff();
    else if (kind === CONTROL_CHANGE) play.controlChange(first, second);
    else if (kind === PITCH_BEND) play.pitchBend(first | (second << 7));
    else if (kind === CHANNEL_PRESSURE) play.channelPressure(first);
  }
}

// play: { ready, noteOn, noteOff, allNotesOff, controlChange, pitchBend, channelPressure };
// say(text) shows a line to the user.
export function wireMidiPlay(play, say) {
  const button = document.getElementById('playMidiButton');
  const select = document.getElementById('playMidiInput');
  let access = null;
  let chooser = null;
  let listened = null;   // the port, or null
  const hear = (event) => notesOfBytes(event.data, play);

  function stopListening() {
    if (!listened) return;
    listened.removeEventListener('midimessage', hear);
    listened = null;
    play.allNotesOff();
  }

  // A port another program holds may refuse to open: said, and nothing is listened to.
  function refusedOpen(port, error) {
    if (listened !== port) return;  // another choice came meanwhile
    stopListening();
    say(`Not playing from MIDI: ${port.name} did not open (${error?.name ?? error}); another program `
      + 'may be using it. Close that program, then choose the input again.');
  }

  async function listenToChoice() {
    const target = chooser.target();
    const port = target && connectedPorts(access.inputs).find((p) => p.id === target.id);
    if (port === listened) return;
    stopListening();
    if (!port) {
      say(connectedPorts(access.inputs).length ? 'Choose the MIDI input that plays the voice.'
        : 'No MIDI input is connected.');
      return;
    }
    port.addEventListener('midimessage', hear);
    listened = port;
    try {
      await port.open?.();
    } catch (error) {
      refusedOpen(port, error);
      return;
    }
    if (listened !== port) return;
    say(play.ready() ? `Playing the chosen voice from ${port.name}.`
      : `Listening to ${port.name}: choose a voice with its Play button to hear it.`);
  }

  // Receive closes its port when it stops: a port played from stays open.
  function portsChanged(event) {
    if (event.port === listened && listened.state === 'connected' && listened.connection === 'closed') {
      const port = listened;
      port.open?.().catch((error) => refusedOpen(port, error));
    }
    if (event.port?.type !== 'input') return;
    chooser.relist();
    listenToChoice();
  }

  button.addEventListener('click', async () => {
    if (button.getAttribute('aria-pressed') === 'true') {
      button.setAttribute('aria-pressed', 'false');
      select.hidden = true;
      stopListening();
      say('');
      return;
    }
    const asked = await requestMidiAccess();
    if (!asked.access) {
      say(`Not playing from MIDI: ${asked.problem}`);
      return;
    }
    if (!access) {
      access = asked.access;
      chooser = new PortChooser(select, () => connectedPorts(access.inputs), 'opalwing.playMidiInput');
      select.addEventListener('change', listenToChoice);
      access.addEventListener('statechange', portsChanged);
    }
    button.setAttribute('aria-pressed', 'true');
    select.hidden = false;
    chooser.relist();
    listenToChoice();
  });
}
