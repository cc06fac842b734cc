// Send and Receive over a stand-in Web MIDI (fake_midi.mjs), in headless Chromium.
//   OPALWING_SITE, OPALWING_CLI, OPALWING_MAKE_DUMP as for page_test.mjs
import assert from 'node:assert/strict';
import { readFileSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { join } from 'node:path';
import { describe, test } from 'node:test';

import { combinedDump, madeFolder, makeDumps } from './fixtures.mjs';
import { checkConvertedLikeCli } from './like_cli.mjs';
import { openPage, useSiteInBrowser } from './page_driver.mjs';
import { installFakeMidi } from './fake_midi.mjs';
import * as act from './page_actions.mjs';

const cli = process.env.OPALWING_CLI;
const work = madeFolder('midi-test');
const dumps = makeDumps(process.env.OPALWING_MAKE_DUMP, join(work, 'made'));
const harness = useSiteInBrowser(process.env.OPALWING_SITE);

const freshPage = (scenario) => openPage(harness.chromium.browser, harness.server.url, installFakeMidi, scenario,
  { prepare: (page) => page.evaluateOnNewDocument(countPendingTimeouts) });

// Before the page's scripts: the timeouts the page has set that have neither fired nor
// been cleared, so that a test waits until the page has nothing left to do (a pause
// that would end a dump, a cut-off dump's limit) instead of sleeping longer than it.
function countPendingTimeouts() {
  const pending = new Set();
  const setTimeout = window.setTimeout;
  const clearTimeout = window.clearTimeout;
  window.setTimeout = (callback, ...rest) => {
    const id = setTimeout((...args) => {
      pending.delete(id);
      callback(...args);
    }, ...rest);
    pending.add(id);
    return id;
  };
  window.clearTimeout = (id) => {
    pending.delete(id);
    clearTimeout(id);
  };
  window.pendingTimeouts = () => pending.size;
}

describe('Send', () => {
  const BANK = 'DX9_Factory_1.syx';
  const VOICE = 'DX9_Brass.syx';
  const CHOOSE = /^Choose the MIDI output port, then press Send again\.$/;
  const BANK_2 = 'DX9_Factory_2.syx';
  const bankQuestion = (port, file = BANK) => `Send ${file} to ${port}?\n\n`
    + 'The bank replaces the voices in the synthesizer\'s memory.';
  const GONE = (port) => `^Not sent: ${port} is no longer connected; nothing was sent\\. `
    + 'Choose the MIDI output port, then press Send again\\.';

  // What the user does, step by step; each Send waits for the page's answer.
  const steps = {
    send: async ({ page }, name) => {
      await page.$eval('#statusLine', (line) => { line.textContent = ''; });
      await act.click(page, `aria/Send ${name}[role="button"]`);
      await page.waitForFunction(() => {
        const text = document.getElementById('statusLine').textContent;
        return text !== '' && !text.startsWith('Sending');
      });
    },
    choose: ({ page }, id) => page.select('#midiPort', id),
    plug: ({ page }, id, name) => page.evaluate((i, n) => window.fakeMidi.plug('output', i, n), id, name),
    unplug: ({ page }, id) => page.evaluate((i) => window.fakeMidi.unplug(i), id),
    // Send pressed without waiting for the page's answer, as banks are queued.
    press: ({ page }, name) => act.click(page, `aria/Send ${name}[role="button"]`),
    until: ({ page }, pattern) => page.waitForFunction((source) => new RegExp(source)
      .test(document.getElementById('statusLine').textContent), { timeout: 10000 }, pattern.source),
    'refuse next send': ({ page }, id, name) => page.evaluate((i, n) => window.fakeMidi.refuseNextSend(i, n), id, name),
    'unplug during the question': ({ page }, id) => page.evaluate((i) => window.fakeMidi.unplugDuringQuestion(i), id),
    answer: ({ answerQuestions }, yes) => answerQuestions(yes),
  };

  // sent: [port, file, status as it read when the bytes went]; status: what the user
  // reads at the end; chooser: the ports offered then, the shown one marked *.
  const rows = [
    { name: 'one port: its name is told before a bank goes, and the question asked once',
      scenario: 'one port', steps: [['send', BANK], ['send', BANK], ['send', VOICE]],
      sent: [['a', BANK, `Sending 4104 bytes of ${BANK} to UM-ONE, device number 1…`],
        ['a', BANK, `Sending 4104 bytes of ${BANK} to UM-ONE, device number 1…`],
        ['a', VOICE, `Sending 163 bytes of ${VOICE} to UM-ONE, device number 1…`]],
      status: /^Sent 163 bytes of DX9_Brass\.syx to UM-ONE, device number 1\.$/,
      questions: [bankQuestion('UM-ONE')], chooser: 'UM-ONE*' },
    { name: 'the bank question answered No sends nothing, and is asked again',
      scenario: 'one port', steps: [['answer', false], ['send', BANK], ['answer', true], ['send', BANK]],
      sent: [['a', BANK, `Sending 4104 bytes of ${BANK} to UM-ONE, device number 1…`]],
      status: /^Sent 4104 bytes/, questions: [bankQuestion('UM-ONE'), bankQuestion('UM-ONE')],
      chooser: 'UM-ONE*' },
    { name: 'several ports: none is chosen for the user',
      scenario: 'three ports', steps: [['send', VOICE], ['choose', 'b'], ['send', VOICE], ['send', BANK]],
      sent: [['b', VOICE, `Sending 163 bytes of ${VOICE} to MIDISPORT 2x2, device number 1…`],
        ['b', BANK, `Sending 4104 bytes of ${BANK} to MIDISPORT 2x2, device number 1…`]],
      status: /^Sent 4104 bytes of DX9_Factory_1\.syx to MIDISPORT 2x2, device number 1\.$/,
      questions: [bankQuestion('MIDISPORT 2x2')],
      chooser: 'UM-ONE MIDISPORT 2x2* TX81Z USB' },
    { name: 'the chosen port unplugged: nothing goes to any other port',
      scenario: 'three ports',
      steps: [['send', BANK], ['choose', 'b'], ['send', BANK], ['unplug', 'b'], ['send', BANK]],
      sent: [['b', BANK, `Sending 4104 bytes of ${BANK} to MIDISPORT 2x2, device number 1…`]],
      status: /^Not sent: MIDISPORT 2x2 is no longer connected; nothing was sent\. Choose the MIDI output port/,
      questions: [bankQuestion('MIDISPORT 2x2')], chooser: '(choose a port)* UM-ONE TX81Z USB' },
    { name: 'the chosen port unplugged, one left: the user still chooses again',
      scenario: 'two ports', steps: [['send', VOICE], ['choose', 'b'], ['unplug', 'b'], ['send', VOICE], ['send', VOICE]],
      sent: [], status: CHOOSE, questions: [], chooser: '(choose a port)* UM-ONE' },
    { name: 'a port added: the only port is no longer meant, a choice stays',
      scenario: 'one port',
      steps: [['send', VOICE], ['plug', 'c', 'TX81Z USB'], ['send', VOICE], ['choose', 'c'],
        ['plug', 'd', 'MOTU'], ['send', VOICE]],
      sent: [['a', VOICE, `Sending 163 bytes of ${VOICE} to UM-ONE, device number 1…`],
        ['c', VOICE, `Sending 163 bytes of ${VOICE} to TX81Z USB, device number 1…`]],
      status: /^Sent 163 bytes of DX9_Brass\.syx to TX81Z USB, device number 1\.$/, questions: [],
      chooser: 'UM-ONE TX81Z USB* MOTU' },
    { name: 'the chosen port unplugged while the bank question is open: nothing goes, to it or another',
      scenario: 'two ports', steps: [['send', VOICE], ['choose', 'b'], ['unplug during the question', 'b'], ['send', BANK]],
      sent: [], status: new RegExp(`${GONE('MIDISPORT 2x2')}$`),
      questions: [bankQuestion('MIDISPORT 2x2')], chooser: '(choose a port)* UM-ONE' },
    // What a port's send throws is said as what it is; only a port gone is forgotten.
    { name: 'bytes the browser will not send: said, and the port stays chosen',
      scenario: 'two ports', steps: [['send', VOICE], ['choose', 'b'], ['refuse next send', 'b', 'TypeError'], ['send', VOICE]],
      sent: [], status: /^Not sent: DX9_Brass\.syx holds bytes that are no MIDI message the browser sends \(Running status is not allowed at index 0 \(127\)\.\); nothing was sent\.$/,
      questions: [], chooser: 'UM-ONE MIDISPORT 2x2*' },
    { name: 'no permission for system exclusive messages: said, the port stays chosen, and the next Send goes',
      scenario: 'one port', steps: [['refuse next send', 'a', 'InvalidAccessError'], ['send', VOICE], ['send', VOICE]],
      sent: [['a', VOICE, `Sending 163 bytes of ${VOICE} to UM-ONE, device number 1…`]],
      status: /^Sent 163 bytes of DX9_Brass\.syx to UM-ONE/, questions: [], chooser: 'UM-ONE*',
      said: /^Not sent: the browser lets this page send no system exclusive messages, so DX9_Brass\.syx did not go to UM-ONE\. Allow MIDI system exclusive messages for this page in the browser's site settings, then reload the page\.$/ },
    { name: 'a port closed under the page: it is no longer connected, and forgotten',
      scenario: 'two ports', steps: [['send', VOICE], ['choose', 'b'], ['refuse next send', 'b', 'InvalidStateError'], ['send', VOICE]],
      sent: [], status: new RegExp(`${GONE('MIDISPORT 2x2')}$`), questions: [], chooser: '(choose a port)* UM-ONE MIDISPORT 2x2' },
    { name: 'a queued bank that fails: the banks dropped with it are named',
      scenario: 'one port',
      steps: [['press', BANK], ['press', BANK_2], ['press', BANK], ['unplug', 'a'], ['until', /^Not sent/]],
      sent: [['a', BANK, `Sending 4104 bytes of ${BANK} to UM-ONE, device number 1…`]],
      status: new RegExp('^Not sent: UM-ONE is no longer connected; DX9_Factory_1\\.syx had gone before it, nothing after it '
        + 'was sent\\. Choose the MIDI output port, then press Send again\\. '
        + 'Not sent from the queue: DX9_Factory_2\\.syx, DX9_Factory_1\\.syx\\.$'),
      questions: [bankQuestion('UM-ONE'), bankQuestion('UM-ONE', BANK_2)], chooser: '(no port)*' },
    { name: 'no port', scenario: 'no port', steps: [['send', BANK]], sent: [],
      status: /^Not sent: there is no MIDI output port\.$/, questions: [], chooser: '(no port)*' },
    { name: 'access refused', scenario: 'refused', steps: [['send', BANK]], sent: [],
      status: /^Not sent: MIDI access with system exclusive messages was refused \(NotAllowedError\)\.$/,
      questions: [], chooser: '(press Send)*' },
    { name: 'no Web MIDI', scenario: 'no Web MIDI', steps: [['send', BANK]], sent: [],
      status: /^Not sent: this browser has no Web MIDI\.$/, questions: [], chooser: '(press Send)*' },
  ];

  const pageState = async (page) => ({ list: await act.listShown(page), pane: await act.paneText(page),
    written: await act.writtenFiles(page), buttons: await act.enabledButtons(page) });
  const chooserShown = (page) => page.$$eval('#midiPort option',
    (options) => options.map((o) => o.textContent + (o.selected ? '*' : '')).join(' '));

  for (const row of rows) {
    test(row.name, async () => {
      const driven = await freshPage(row.scenario);
      const { page } = driven;
      await act.openThroughPicker(page, dumps.good);
      await page.waitForFunction(() => document.querySelectorAll('#fileList option').length === 2);
      await act.click(page, '#convertButton');
      const before = await pageState(page);
      const said = [];
      for (const [action, ...args] of row.steps) {
        await steps[action](driven, ...args);
        said.push(await page.$eval('#statusLine', (line) => line.textContent));
      }
      if (row.said) assert.ok(said.some((text) => row.said.test(text)), said.join('\n'));

      const bytes = (name) => Array.from(before.written.find((f) => f.name === name).bytes);
      const sent = await page.evaluate(() => window.sentToPorts);
      assert.deepEqual(sent, row.sent.map(([port, name, status]) => ({ port, bytes: bytes(name), status })));
      assert.match(await page.$eval('#statusLine', (s) => s.textContent), row.status);
      assert.deepEqual(driven.dialogs, row.questions);
      assert.equal(await chooserShown(page), row.chooser);
      if (row.scenario !== 'no Web MIDI') {
        assert.deepEqual(await page.evaluate(() => window.midiOptions), { sysex: true });
      }
      assert.deepEqual(await pageState(page), before, 'Send changes nothing else');
    });
  }
});

describe('device numbers and requests', () => {
  const sendAndWait = async (page, name) => {
    await page.$eval('#statusLine', (line) => { line.textContent = ''; });
    await act.click(page, `aria/Send ${name}[role="button"]`);
    await page.waitForFunction(() => {
      const text = document.getElementById('statusLine').textContent;
      return text !== '' && !text.startsWith('Sending');
    });
  };

  test('Send writes the chosen device number into what it sends, remembered for each port', async () => {
    const driven = await freshPage('two ports');
    const { page } = driven;
    await act.openThroughPicker(page, dumps.good);
    await page.waitForFunction(() => document.querySelectorAll('#fileList option').length === 2);
    await act.click(page, '#convertButton');
    const written = await act.writtenFiles(page);
    const voice = written.find((f) => f.name === 'DX9_Brass.syx');
    await sendAndWait(page, 'DX9_Brass.syx');           // asks for the port first
    await page.select('#midiPort', 'b');
    await page.select('#deviceNumber', '2');
    await sendAndWait(page, 'DX9_Brass.syx');
    await page.select('#midiPort', 'a');
    assert.equal(await page.$eval('#deviceNumber', (s) => s.value), '1', 'port a keeps its own number');
    await sendAndWait(page, 'DX9_Brass.syx');
    const sent = await page.evaluate(() => window.sentToPorts);
    const expected = Array.from(voice.bytes);
    const onDevice2 = [...expected];
    onDevice2[2] = 0x01;
    assert.deepEqual(sent.map((s) => [s.port, s.bytes]), [['b', onDevice2], ['a', expected]]);
    assert.match(await page.$eval('#statusLine', (s) => s.textContent), /to UM-ONE, device number 1\.$/);
    assert.deepEqual(Array.from((await act.writtenFiles(page)).find((f) => f.name === 'DX9_Brass.syx').bytes),
      expected, 'the written file keeps its bytes');
    // A reload keeps port b's number.
    await page.reload();
    await page.waitForSelector('body[data-ready="true"]');
    await act.openThroughPicker(page, dumps.good);
    await page.waitForFunction(() => document.querySelectorAll('#fileList option').length === 2);
    await act.click(page, '#convertButton');
    await sendAndWait(page, 'DX9_Brass.syx');
    await page.select('#midiPort', 'b');
    assert.equal(await page.$eval('#deviceNumber', (s) => s.value), '2');
  });

  // The highest device number, 16, is the n of F0 43 0n as 0F (and 2F in a request),
  // remembered across a reload like any other.
  test('device number 16 goes out as 0F, in a Send and a request, and is remembered', async () => {
    const { page } = await freshPage('one port');
    await act.openThroughPicker(page, dumps.good);
    await page.waitForFunction(() => document.querySelectorAll('#fileList option').length === 2);
    await act.click(page, '#convertButton');
    const voice = (await act.writtenFiles(page)).find((f) => f.name === 'DX9_Brass.syx');
    await page.select('#deviceNumber', '16');
    await sendAndWait(page, 'DX9_Brass.syx');
    assert.match(await page.$eval('#statusLine', (s) => s.textContent), /to UM-ONE, device number 16\.$/);
    await act.click(page, '#receiveButton');
    await page.select('#requestKind', 'bank');
    await act.click(page, '#requestButton');
    await page.waitForFunction(() => /^Asked UM-ONE, device number 16/.test(document.getElementById('statusLine').textContent));
    const onDevice16 = Array.from(voice.bytes);
    onDevice16[2] = 0x0F;
    assert.deepEqual((await page.evaluate(() => window.sentToPorts)).map((s) => s.bytes),
      [onDevice16, [0xF0, 0x43, 0x2F, 0x04, 0xF7]]);
    await page.reload();
    await page.waitForSelector('body[data-ready="true"]');
    await act.click(page, '#receiveButton');
    await page.waitForFunction(() => /^Receiving from UM-ONE/.test(document.getElementById('statusLine').textContent));
    await act.click(page, '#requestButton');
    await page.waitForFunction(() => /^Asked UM-ONE/.test(document.getElementById('statusLine').textContent));
    assert.equal(await page.$eval('#deviceNumber', (s) => s.value), '16', 'remembered for the port');
    assert.deepEqual((await page.evaluate(() => window.sentToPorts)).map((s) => s.bytes), [[0xF0, 0x43, 0x2F, 0x04, 0xF7]]);
  });

  test('Send this voice sends the chosen voice of a bank alone, as a single-voice message', async () => {
    const { page } = await freshPage('one port');
    await act.openThroughPicker(page, dumps.good);
    await page.waitForFunction(() => document.querySelectorAll('#fileList option').length === 2);
    await act.click(page, '#convertButton');
    const bank = (await act.writtenFiles(page)).find((f) => f.name === 'DX9_Factory_1.syx').bytes;
    await act.click(page, 'aria/Play STRINGS 3[role="button"]');
    await page.waitForFunction(() => document.getElementById('chosenVoice').textContent === 'STRINGS 3');
    await page.$eval('#statusLine', (line) => { line.textContent = ''; });
    await act.click(page, '#sendVoiceButton');
    await page.waitForFunction(() => /^Sent/.test(document.getElementById('statusLine').textContent));
    const sent = await page.evaluate(() => window.sentToPorts);
    assert.equal(sent.length, 1);
    const bytes = sent[0].bytes;
    assert.equal(bytes.length, 163);
    assert.deepEqual(bytes.slice(0, 6), [0xF0, 0x43, 0x00, 0x00, 0x01, 0x1B]);
    assert.equal(bytes.slice(6, 162).reduce((sum, b) => sum + b, 0) % 128, 0, 'the checksum balances the data');
    assert.equal(bytes[162], 0xF7);
    // The third voice's record (from byte 6 + 2 * 128 of the bank) in the single layout.
    const record = bank.slice(6 + 2 * 128, 6 + 3 * 128);
    const single = bytes.slice(6, 161);
    assert.deepEqual(single.slice(145, 155), Array.from(record.slice(118, 128)), 'the name in the record');
    assert.equal(single[134], record[110] & 31, 'algorithm');
    assert.equal(single[135], record[111] & 7, 'feedback');
    for (let block = 0; block < 6; ++block) {
      assert.equal(single[block * 21 + 16], record[block * 17 + 14], `output level of block ${block}`);
      assert.equal(single[block * 21 + 18], record[block * 17 + 15] >> 1, `coarse of block ${block}`);
      assert.equal(single[block * 21 + 20], record[block * 17 + 12] >> 3, `detune of block ${block}`);
    }
    assert.match(await page.$eval('#statusLine', (s) => s.textContent), /^Sent 163 bytes of the voice STRINGS 3 to UM-ONE, device number 1\.$/);
  });

  test('the chosen ports are remembered across a reload, and one not connected is never replaced', async () => {
    const driven = await freshPage('three ports');
    const { page } = driven;
    const convert = async () => {
      await act.openThroughPicker(page, dumps.good);
      await page.waitForFunction(() => document.querySelectorAll('#fileList option').length === 2);
      await act.click(page, '#convertButton');
    };
    const sendVoice = async () => {
      await page.$eval('#statusLine', (line) => { line.textContent = ''; });
      await act.click(page, 'aria/Send DX9_Brass.syx[role="button"]');
      await page.waitForFunction(() => {
        const text = document.getElementById('statusLine').textContent;
        return text !== '' && !text.startsWith('Sending');
      });
    };
    await convert();
    await sendVoice();
    await page.select('#midiPort', 'c');
    await act.click(page, '#receiveButton');
    await page.select('#midiInput', 'in-b');
    await page.reload();
    await page.waitForSelector('body[data-ready="true"]');
    await convert();
    await sendVoice();
    assert.deepEqual((await page.evaluate(() => window.sentToPorts)).map((s) => s.port), ['c']);
    await act.click(page, '#receiveButton');
    assert.equal(await page.$eval('#midiInput', (s) => s.value), 'in-b');
    // The remembered output gone: said, and nothing goes to another port.
    await page.evaluate(() => window.fakeMidi.unplug('c'));
    await page.reload();
    await page.waitForSelector('body[data-ready="true"]');
    await page.evaluate(() => window.fakeMidi.unplug('c'));
    await convert();
    await sendVoice();
    assert.match(await page.$eval('#statusLine', (s) => s.textContent), /^Not sent: TX81Z USB is no longer connected/);
    assert.deepEqual(await page.evaluate(() => window.sentToPorts), []);
  });

  test('banks go paced at MIDI\'s rate with their progress shown, and Stop drops the ones still waiting', async () => {
    const { page } = await freshPage('one port');
    await act.openThroughPicker(page, dumps.good);
    await page.waitForFunction(() => document.querySelectorAll('#fileList option').length === 2);
    await act.click(page, '#convertButton');
    const clickSend = (name) => act.click(page, `aria/Send ${name}[role="button"]`);
    // Both banks asked for at once: the second waits for the first's time on the wire.
    await clickSend('DX9_Factory_1.syx');
    await clickSend('DX9_Factory_2.syx');
    await page.waitForSelector('#sendProgress:not([hidden])');
    assert.equal(await page.$eval('#stopSendButton', (b) => b.hidden), false);
    await page.waitForFunction(() => window.sentAt.length === 2, { timeout: 10000 });
    await page.waitForFunction(() => /^Sent 4104 bytes of DX9_Factory_2/.test(document.getElementById('statusLine').textContent),
      { timeout: 10000 });
    const [first, second] = await page.evaluate(() => window.sentAt);
    // 4104 bytes at 3125 bytes a second: 1313 ms; a timer may fire a little late, never early.
    assert.ok(second - first >= 1300 && second - first < 2500, `${second - first} ms between the banks`);
    assert.equal(await page.$eval('#sendProgress', (p) => p.hidden), true, 'the progress goes when all is sent');
    // Stop while the second waits: only the first goes.
    await page.evaluate(() => { window.sentToPorts.length = 0; window.sentAt.length = 0; });
    await clickSend('DX9_Factory_1.syx');
    await clickSend('DX9_Factory_2.syx');
    await act.click(page, '#stopSendButton');
    assert.match(await page.$eval('#statusLine', (s) => s.textContent), /^Stopped: DX9_Factory_2\.syx not sent/);
    await page.waitForSelector('#sendProgress[hidden]', { timeout: 10000 });
    await page.waitForFunction(() => window.pendingTimeouts() === 0);  // nothing more to go
    assert.deepEqual((await page.evaluate(() => window.sentToPorts)).map((s) => s.bytes.length), [4104]);
  });

  test('Request voices asks for the bank or the edit-buffer voice, and the answer comes in', async () => {
    const { page } = await freshPage('one port');
    await act.click(page, '#receiveButton');
    await page.waitForFunction(() => /^Receiving from UM-ONE/.test(document.getElementById('statusLine').textContent));
    await page.select('#deviceNumber', '2');
    // A TX81Z or a DX11 is asked for its additional parameters too, before the voice,
    // and the status line says what went.
    const text = (header) => Array.from(header, (c) => c.charCodeAt(0));
    const rows = [
      { kind: 'bank', sent: [[0xF0, 0x43, 0x21, 0x04, 0xF7]],
        said: 'for its 32-voice bank (sent F0 43 21 04 F7)' },
      { kind: 'voice', sent: [[0xF0, 0x43, 0x21, 0x03, 0xF7]],
        said: 'for the voice in its edit buffer (sent F0 43 21 03 F7)' },
      { kind: 'tx81z', sent: [[0xF0, 0x43, 0x21, 0x7E, ...text('LM  8976AE'), 0xF7], [0xF0, 0x43, 0x21, 0x03, 0xF7]],
        said: 'for the voice in its edit buffer with the TX81Z\'s additional parameters (sent F0 43 21 7E "LM  8976AE" F7, then F0 43 21 03 F7)' },
      { kind: 'dx11', sent: [[0xF0, 0x43, 0x21, 0x7E, ...text('LM  8023AE'), 0xF7], [0xF0, 0x43, 0x21, 0x03, 0xF7]],
        said: 'for the voice in its edit buffer with the DX11\'s additional parameters (sent F0 43 21 7E "LM  8023AE" F7, then F0 43 21 03 F7)' },
    ];
    for (const row of rows) {
      const before = await page.evaluate(() => window.sentToPorts.length);
      await page.select('#requestKind', row.kind);
      await act.click(page, '#requestButton');
      await page.waitForFunction((n) => window.sentToPorts.length >= n, {}, before + row.sent.length);
      const sent = await page.evaluate((n) => window.sentToPorts.slice(n), before);
      assert.deepEqual(sent.map((s) => [s.port, s.bytes]), row.sent.map((bytes) => ['a', bytes]), row.kind);
      assert.equal(await page.$eval('#statusLine', (s) => s.textContent),
        `Asked UM-ONE, device number 2, ${row.said}: the answer joins the list when it has come in.`);
    }
    // The instrument answers with its bank.
    const bank = readFileSync(dumps.good[0]);
    await page.evaluate((bytes) => window.fakeMidi.deliver('in-a', bytes), Array.from(bank));
    await page.waitForFunction(() => /^Received 4104 bytes from UM-ONE/.test(document.getElementById('statusLine').textContent));
    assert.match(await act.listShown(page), /^Received .*\.syx\*$/);
  });
});

describe('Receive', () => {
  const bank = readFileSync(dumps.good[0]);
  const single = readFileSync(dumps.good[1]);
  const combined = combinedDump(single);
  const [additional, voice] = [combined.subarray(0, 41), combined.subarray(41)];
  const roland = Buffer.from([0xf0, 0x41, 0x10, 0x16, 0x12, 0x00, 0x01, 0x02, 0x6d, 0xf7]);
  const withByteAt = (bytes, at, byte) => Buffer.concat([bytes.subarray(0, at), Buffer.from([byte]), bytes.subarray(at)]);
  const RECEIVED = 'Received \\d{4}-\\d\\d-\\d\\d \\d\\d-\\d\\d-\\d\\d\\.syx';
  const received = (bytes, port, extra = '') => new RegExp(`^Received ${bytes} bytes from ${port}${extra}: `
    + `${RECEIVED} is in the list, selected\\.$`);
  const NOT_KEPT = '; nothing was kept\\.';

  // deliveries: [input port, bytes, pause before it in ms], ['unplug', port] or
  // ['press Receive'];
  // kept: the dump that must arrive whole, or null when nothing may.
  const rows = [
    { name: 'a DX21 bank', scenario: 'one port', deliveries: [['in-a', bank]], kept: bank,
      status: received(4104, 'UM-ONE') },
    { name: 'a TX81Z combined dump, arriving as two messages', scenario: 'one port',
      deliveries: [['in-a', additional], ['in-a', voice, 40]], kept: combined, status: received(142, 'UM-ONE') },
    { name: 'a single voice', scenario: 'one port', deliveries: [['in-a', single]], kept: single,
      status: received(101, 'UM-ONE') },
    { name: 'realtime bytes between and inside messages, in pieces', scenario: 'one port',
      deliveries: [['in-a', Buffer.from([0xfe])], ['in-a', withByteAt(additional, 20, 0xf8)],
        ['in-a', Buffer.from([0xfe, 0xf8]), 20], ['in-a', withByteAt(voice.subarray(0, 50), 7, 0xfe), 20],
        ['in-a', withByteAt(voice.subarray(50), 51, 0xf8), 20]],
      kept: combined,
      status: received(142, 'UM-ONE', ' \\(5 realtime bytes, clock or active sensing, were left out\\)') },
    { name: 'several inputs: only the chosen one is heard', scenario: 'two ports', choose: 'in-b',
      deliveries: [['in-a', single], ['in-b', bank, 20]], kept: bank, status: received(4104, 'MIDISPORT 2x2') },
    { name: 'a message from another maker', scenario: 'one port', deliveries: [['in-a', roland]], kept: null,
      status: new RegExp(`^Not received: a message from another maker \\(ID 41\\) is not a Yamaha dump${NOT_KEPT}$`) },
    { name: 'a Yamaha dump and another maker\'s message, within one pause', scenario: 'one port',
      deliveries: [['in-a', single], ['in-a', roland, 20]], kept: single,
      status: received(101, 'UM-ONE', ' \\(1 message that is not Yamaha\'s was left out\\)') },
    { name: 'a Yamaha dump within a second after another maker\'s message', scenario: 'one port',
      deliveries: [['in-a', roland], ['in-a', bank, 500]], kept: bank,
      status: received(4104, 'UM-ONE', ' \\(1 message that is not Yamaha\'s was left out\\)') },
    { name: 'a bank with a wrong checksum: kept, and said', scenario: 'one port',
      deliveries: [['in-a', Buffer.concat([bank.subarray(0, bank.length - 2), Buffer.from([bank[bank.length - 2] ^ 1, 0xf7])])]],
      kept: Buffer.concat([bank.subarray(0, bank.length - 2), Buffer.from([bank[bank.length - 2] ^ 1, 0xf7])]),
      status: new RegExp(`^Received 4104 bytes from UM-ONE: ${RECEIVED} is in the list, selected\\. Its checksum does not match its data; it is kept all the same\\.$`) },
    { name: 'a universal message alone', scenario: 'one port',
      deliveries: [['in-a', Buffer.from([0xf0, 0x7e, 0x7f, 0x06, 0x01, 0xf7])]], kept: null,
      status: new RegExp(`^Not received: a universal system exclusive message \\(7E\\) is not a voice dump${NOT_KEPT}$`) },
    { name: 'a dump cut off', scenario: 'one port', deliveries: [['in-a', bank.subarray(0, 2000)]], kept: null,
      status: new RegExp(`^Not received: the dump was cut off \\(no end within 3 seconds\\)${NOT_KEPT}$`) },
    { name: 'a message broken off by the next one', scenario: 'one port',
      deliveries: [['in-a', Buffer.concat([bank.subarray(0, 2000), single])]], kept: null,
      status: new RegExp(`^Not received: the dump was cut off \\(a message broke off before its end\\)${NOT_KEPT}$`) },
    { name: 'the input unplugged mid-dump', scenario: 'one port',
      deliveries: [['in-a', bank.subarray(0, 2000)], ['unplug', 'in-a']], kept: null, stopped: true,
      status: /^Not received: UM-ONE went away during the dump; nothing was kept\. Receiving stopped\.$/ },
    { name: '25 banks back to back: all kept, in one dump', scenario: 'one port',
      deliveries: Array.from({ length: 25 }, (_, i) => ['in-a', bank, i ? 20 : 0]),
      kept: Buffer.concat(Array(25).fill(bank)), status: received(25 * 4104, 'UM-ONE') },
    { name: 'a bank after another maker\'s message of 100 kB', scenario: 'one port',
      deliveries: [['in-a', Buffer.concat([Buffer.from([0xf0, 0x41, 0x10]), Buffer.alloc(100000, 0x11), Buffer.from([0xf7])])],
        ['in-a', bank, 20]],
      kept: bank, status: received(4104, 'UM-ONE', ' \\(1 message that is not Yamaha\'s was left out\\)') },
    { name: 'Receive pressed again: what comes after is not heard', scenario: 'one port',
      deliveries: [['press Receive'], ['in-a', single]], kept: null, stopped: true,
      status: /^Receiving stopped\.$/ },
    { name: 'no input port', scenario: 'no port', deliveries: [], kept: null, stopped: true,
      status: /^Not receiving: there is no MIDI input port\.$/ },
    { name: 'access refused', scenario: 'refused', deliveries: [], kept: null, stopped: true,
      status: /^Not receiving: MIDI access with system exclusive messages was refused \(NotAllowedError\)\.$/ },
    { name: 'no Web MIDI', scenario: 'no Web MIDI', deliveries: [], kept: null, stopped: true,
      status: /^Not receiving: this browser has no Web MIDI\.$/ },
  ];

  const statusLine = (page) => page.$eval('#statusLine', (line) => line.textContent);
  const pause = (ms) => new Promise((resolve) => { setTimeout(resolve, ms); });
  const receivedLinks = (page) => page.$$eval('#receivedFiles a', (links) => Promise.all(links.map(
    async (link) => ({ name: link.download,
      bytes: await window.blobBytesForTests(link.href) }))));

  for (const row of rows) {
    test(row.name, async () => {
      const { page } = await freshPage(row.scenario);
      const started = Date.now();
      await act.click(page, '#receiveButton');
      await page.waitForFunction(() => document.getElementById('statusLine').textContent !== '');
      if (row.choose) await page.select('#midiInput', row.choose);
      for (const [port, bytes, wait = 0] of row.deliveries) {
        await pause(wait);
        if (port === 'unplug') await page.evaluate((id) => window.fakeMidi.unplug(id), bytes);
        else if (port === 'press Receive') await act.click(page, '#receiveButton');
        else await page.evaluate((id, b) => window.fakeMidi.deliver(id, b), port, Array.from(bytes));
      }
      await page.waitForFunction((line) => new RegExp(line)
        .test(document.getElementById('statusLine').textContent), { timeout: 8000 }, row.status.source);
      // Once the page waits for nothing more, anything half-received would show by now.
      // (Two frames more for a file being added, whose bytes are read in a task.)
      await page.waitForFunction(() => window.pendingTimeouts() === 0, { timeout: 8000 });
      await page.evaluate(() => new Promise((resolve) => { requestAnimationFrame(() => requestAnimationFrame(resolve)); }));
      assert.match(await statusLine(page), row.status);
      if (row.scenario !== 'no Web MIDI') {
        assert.deepEqual(await page.evaluate(() => window.midiOptions), { sysex: true });
      }
      const pressed = await page.$eval('#receiveButton', (b) => b.getAttribute('aria-pressed'));
      assert.equal(pressed, row.stopped ? 'false' : 'true', 'still receiving');

      const links = await receivedLinks(page);
      if (!row.kept) {
        assert.deepEqual(links, [], 'nothing half-received offered');
        assert.equal(await act.listShown(page), '', 'nothing half-received in the list');
        assert.equal(await act.paneText(page), '', 'the pane belongs to the conversion');
        return;
      }
      assert.equal(links.length, 1);
      const [{ name, bytes }] = links;
      assert.deepEqual(Buffer.from(bytes), row.kept, 'the received file, byte for byte');
      assert.match(name, new RegExp(`^${RECEIVED}$`));
      const [, date, time] = /^Received (\S+) (\S+)\.syx$/.exec(name);
      const arrived = Date.parse(`${date}T${time.replaceAll('-', ':')}Z`);
      assert.ok(arrived >= Math.floor(started / 1000) * 1000 && arrived <= Date.now(), `${name}: the UTC time it arrived`);
      assert.equal(await act.listShown(page), `${name}*`);

      await act.click(page, '#convertButton');
      const path = join(work, `${row.name}.syx`);
      writeFileSync(path, row.kept);
      await checkConvertedLikeCli(page, cli, path, name);
    });
  }
});

describe('accessibility', () => {
  test('axe-core finds no violation with banks converted, a Send to choose and Receive on', async () => {
    const { page } = await freshPage('two ports');
    await act.openThroughPicker(page, dumps.good);
    await page.waitForFunction(() => document.querySelectorAll('#fileList option').length === 2);
    await act.click(page, '#convertButton');
    await act.click(page, 'aria/Send DX9_Factory_1.syx[role="button"]');
    await page.waitForFunction(() => /^Choose/.test(document.getElementById('statusLine').textContent));
    await act.click(page, '#receiveButton');
    await page.waitForFunction(() => /^Choose the MIDI input/.test(document.getElementById('statusLine').textContent));
    await page.select('#midiInput', 'in-a');
    await page.evaluate((bytes) => window.fakeMidi.deliver('in-a', bytes), Array.from(readFileSync(dumps.good[1])));
    await page.waitForFunction(() => /^Received/.test(document.getElementById('statusLine').textContent));

    await page.evaluate(readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8'));
    const { violations } = await page.evaluate(() => window.axe.run(document));
    assert.deepEqual(violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`), []);
  });
});
