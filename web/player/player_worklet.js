// The audio worklet that plays voices: the engine's WebAssembly module, whose bytes
// the page posts, renders each quantum of the output. Messages from the page:
//   { player: bytes }                 instantiate the engine and start it at the output's
//                                     rate (answered with { ready }, or { ready: false }
//                                     and problem or refusedRate)
//   { voice: dumpBytes, index }       notes started from now on play that voice
//   { noteOn: note, velocity }, { noteOff: note }, { allNotesOff: true }
//   { control: controller, value }, { bend: value }, { pressure: value }
import { instantiatePlayer } from './player_engine.js';

class OpalwingPlayer extends AudioWorkletProcessor {
  constructor() {
    super();
    this.engine = null;
    this.port.onmessage = (event) => this.take(event.data);
  }

  async take(message) {
    if (message.player) {
      let engine;
      try {
        engine = await instantiatePlayer(message.player);
      } catch (error) {
        this.port.postMessage({ ready: false, problem: String(error) });
        return;
      }
      // An engine that refused the rate would render silence: not ready, and why.
      if (!engine.start(sampleRate)) {
        this.port.postMessage({ ready: false, refusedRate: sampleRate });
        return;
      }
      this.engine = engine;
      this.port.postMessage({ ready: true });
      return;
    }
    const { engine } = this;
    if (!engine) return;
    if (message.voice) engine.chooseVoice(message.voice, message.index);
    else if (message.noteOn !== undefined) engine.noteOn(message.noteOn, message.velocity);
    else if (message.noteOff !== undefined) engine.noteOff(message.noteOff);
    else if (message.allNotesOff) engine.allNotesOff();
    else if (message.control !== undefined) engine.controlChange(message.control, message.value);
    else if (message.bend !== undefined) engine.pitchBend(message.bend);
    else if (message.pressure !== undefined) engine.channelPressure(message.pressure);
  }

  // Mono from the engine into every channel of the one output. Until the engine is
  // there, the output stays silent (as the browser leaves it).
  process(inputs, outputs) {
    const channels = outputs[0];
    if (!this.engine || channels.length === 0) return true;
    this.engine.renderInto(channels[0]);
    for (let c = 1; c < channels.length; ++c) channels[c].set(channels[0]);
    return true;
  }
}

registerProcessor('opalwing-player', OpalwingPlayer);
