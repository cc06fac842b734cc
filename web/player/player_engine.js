// The voice player's WebAssembly module (opalwing-player.wasm) behind a few plain
// functions. Shared by the audio worklet, which renders with it, and the page, which
// asks it which voices a dump holds, so both judge a dump by the same rule.

// The module is built standalone: it may import a few system calls, none of which
// the engine uses while playing. Each stand-in stops with a clear error.
function systemCallStandIns(module) {
  const imports = {};
  for (const wanted of WebAssembly.Module.imports(module)) {
    if (wanted.kind !== 'function') continue;
    imports[wanted.module] ??= {};
    imports[wanted.module][wanted.name] = () => {
      throw new Error(`the voice player called ${wanted.module}.${wanted.name}`);
    };
  }
  return imports;
}

// bytes: the module's bytes. Resolves to the engine's functions.
export async function instantiatePlayer(bytes) {
  const module = await WebAssembly.compile(bytes);
  const instance = await WebAssembly.instantiate(module, systemCallStandIns(module));
  const abi = instance.exports;
  abi._initialize?.();
  const memory = () => new Uint8Array(abi.memory.buffer);
  const areaBytes = abi.opalwing_dump_area_bytes();
  // The most frames the module renders at one call.
  const renderFrames = abi.opalwing_most_frames_a_render();
  let loadedLength = 0;

  // Copies a dump into the module; false when it is too long to be one.
  function loadDump(dump) {
    if (dump.length > areaBytes) return false;
    memory().set(dump, abi.opalwing_dump_area());
    loadedLength = dump.length;
    return true;
  }

  return {
    // The voice dumps of a file (its bytes), whatever stands around them, each as the
    // bytes a file of it alone would hold; a Standard MIDI File's SysEx is taken out
    // of it first.
    dumps: (file) => {
      if (!loadDump(file)) return [];
      let bytes = file;
      const sysexLength = abi.opalwing_read_midi_file(loadedLength);
      if (sysexLength >= 0) {
        const at = abi.opalwing_sysex_area();
        bytes = memory().slice(at, at + sysexLength);
        if (!loadDump(bytes)) return [];
      }
      const count = abi.opalwing_find_dumps(loadedLength);
      const table = new Uint32Array(abi.memory.buffer, abi.opalwing_dump_table(), 2 * count);
      return Array.from({ length: count }, (_, d) => bytes.slice(table[2 * d], table[2 * d] + table[2 * d + 1]));
    },
    // The voices of a dump (its bytes): 1, or up to 32 of a bank, or 0 when it is no
    // DX7-format dump.
    voiceCount: (dump) => (loadDump(dump) ? abi.opalwing_voice_count(loadedLength) : 0),
    // A voice's name as the listing shows it: each byte the character of that code, up
    // to a NUL, the padding blanks dropped.
    voiceName: (dump, index) => {
      if (!loadDump(dump)) return '';
      const at = abi.opalwing_voice_name(loadedLength, index);
      if (!at) return '';
      return String.fromCharCode(...memory().subarray(at, at + 10)).replace(/\0[^]*$/, '')
        .replace(/ +$/, '');
    },
    // What was wrong with a dump whose voices play all the same, as sentences.
    dumpNotes: (dump) => {
      if (!loadDump(dump)) return [];
      const notes = abi.opalwing_dump_notes(loadedLength);
      const sentences = [];
      for (let bit = 1; bit <= notes; bit <<= 1) {
        if (!(notes & bit)) continue;
        const at = abi.opalwing_dump_note_text(bit);
        const bytes = memory();
        let end = at;
        while (bytes[end] !== 0) end += 1;
        sentences.push(String.fromCharCode(...bytes.subarray(at, end)));
      }
      return sentences;
    },
    // Voice index of a dump as a single-voice message (163 bytes), or null.
    singleVoiceMessage: (dump, index) => {
      if (!loadDump(dump)) return null;
      const at = abi.opalwing_single_voice_message(loadedLength, index);
      return at ? memory().slice(at, at + 163) : null;
    },
    // What a drawing of voice index of a dump shows, as note plays at velocity, by the
    // engine's laws: { operatorCount, algorithm, feedback, carriers, feedbackFrom,
    // feedbackInto, operators: [{ modulators, fixed, frequency, outputLevel, keyOff,
    // points: [{ seconds, decibels }] }] }, operators[0] being OP1; null if it has none.
    drawVoice: (dump, index, note = 60, velocity = 100) => {
      if (!loadDump(dump)) return null;
      const at = abi.opalwing_draw_voice(loadedLength, index, note, velocity);
      if (!at) return null;
      const voiceNumbers = abi.opalwing_drawing_voice_numbers();
      const operatorNumbers = abi.opalwing_drawing_operator_numbers();
      const numbers = new Float64Array(abi.memory.buffer, at, voiceNumbers + 6 * operatorNumbers).slice();
      const operatorCount = numbers[0];
      const operators = Array.from({ length: operatorCount }, (_, k) => {
        const op = numbers.subarray(voiceNumbers + k * operatorNumbers);
        const points = Array.from({ length: op[3] }, (__, p) => ({ seconds: op[5 + 2 * p], decibels: op[6 + 2 * p] }));
        return { modulators: numbers[6 + k], fixed: op[0] === 1, frequency: op[1], outputLevel: op[2], keyOff: op[4], points };
      });
      return { operatorCount, algorithm: numbers[1], feedback: numbers[2], carriers: numbers[3],
        feedbackFrom: numbers[4], feedbackInto: numbers[5], operators };
    },
    // The DX7 operator (0 = OP1) the conversion writes 4-operator operator op (0 = OP1)
    // of a voice of that algorithm (1-8) into, or -1.
    convertedOperator: (algorithm, op) => abi.opalwing_converted_operator(algorithm, op),
    // False when the engine cannot play at that rate.
    start: (sampleRate) => Boolean(abi.opalwing_start(sampleRate)),
    // Notes started from now on play voice index of the dump; false if it has none.
    chooseVoice: (dump, index) => loadDump(dump) && Boolean(abi.opalwing_choose_voice(loadedLength, index)),
    noteOn: (note, velocity) => abi.opalwing_note_on(note, velocity),
    noteOff: (note) => abi.opalwing_note_off(note),
    allNotesOff: () => abi.opalwing_all_notes_off(),
    // The keyboard's controllers as MIDI sends them: a control change (controller and
    // value 0-127), the 14-bit pitch bend (0-16383, 8192 at rest), the channel pressure.
    controlChange: (controller, value) => abi.opalwing_control_change(controller, value),
    pitchBend: (value) => abi.opalwing_pitch_bend(value),
    channelPressure: (value) => abi.opalwing_channel_pressure(value),
    silent: () => Boolean(abi.opalwing_silent()),
    // The next frames into a Float32Array of any length.
    renderInto: (out) => {
      for (let done = 0; done < out.length; done += renderFrames) {
        const frames = Math.min(renderFrames, out.length - done);
        const at = abi.opalwing_render(frames);
        out.set(new Float32Array(abi.memory.buffer, at, frames), done);
      }
    },
  };
}
