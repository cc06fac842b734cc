// Send and Receive over a stand-in Web MIDI (fake_midi.mjs), in headless Chromium.
//   OPALWING_SITE, OPALWING_CLI, OPALWING_MAKE_DUMP as for page_test.mjs
import assert from 'node:assert/strict';
import { mkdtempSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';

import { makeDumps } from './fixtures.mjs';
import { openPage, serveSite, startBrowser } from './page_driver.mjs';
import { installFakeMidi } from './fake_midi.mjs';
import * as act from './page_actions.mjs';

const work = mkdtempSync(join(tmpdir(), 'opalwing-midi-test-'));
const dumps = makeDumps(process.env.OPALWING_MAKE_DUMP, join(work, 'made'));
let server;
let chromium;

before(async () => {
  server = await serveSite(process.env.OPALWING_SITE);
  chromium = await startBrowser();
});
after(async () => {
  await chromium?.close();
  server?.stop();
});

const freshPage = (scenario) => openPage(chromium.browser, server.url, installFakeMidi, scenario);

describe('Send', () => {
  const BANK = 'DX9_Factory_1.syx';
  const VOICE = 'DX9_Brass.syx';
  const CHOOSE = /^Choose the MIDI output port, then press Send again\.$/;
  const bankQuestion = (port) => `Send ${BANK} to ${port}?\n\n`
    + 'The bank replaces the voices in the synthesizer\'s memory.';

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
    answer: ({ answerQuestions }, yes) => answerQuestions(yes),
  };

  // sent: [port, file, status as it read when the bytes went]; status: what the user
  // reads at the end; chooser: the ports offered then, the shown one marked *.
  const rows = [
    { name: 'one port: its name is told before a bank goes, and the question asked once',
      scenario: 'one port', steps: [['send', BANK], ['send', BANK], ['send', VOICE]],
      sent: [['a', BANK, `Sending 4104 bytes of ${BANK} to UM-ONE…`],
        ['a', BANK, `Sending 4104 bytes of ${BANK} to UM-ONE…`],
        ['a', VOICE, `Sending 163 bytes of ${VOICE} to UM-ONE…`]],
      status: /^Sent 163 bytes of DX9_Brass\.syx to UM-ONE\.$/,
      questions: [bankQuestion('UM-ONE')], chooser: 'UM-ONE*' },
    { name: 'the bank question answered No sends nothing, and is asked again',
      scenario: 'one port', steps: [['answer', false], ['send', BANK], ['answer', true], ['send', BANK]],
      sent: [['a', BANK, `Sending 4104 bytes of ${BANK} to UM-ONE…`]],
      status: /^Sent 4104 bytes/, questions: [bankQuestion('UM-ONE'), bankQuestion('UM-ONE')],
      chooser: 'UM-ONE*' },
    { name: 'several ports: none is chosen for the user',
      scenario: 'three ports', steps: [['send', VOICE], ['choose', 'b'], ['send', VOICE], ['send', BANK]],
      sent: [['b', VOICE, `Sending 163 bytes of ${VOICE} to MIDISPORT 2x2…`],
        ['b', BANK, `Sending 4104 bytes of ${BANK} to MIDISPORT 2x2…`]],
      status: /^Sent 4104 bytes of DX9_Factory_1\.syx to MIDISPORT 2x2\.$/,
      questions: [bankQuestion('MIDISPORT 2x2')],
      chooser: 'UM-ONE MIDISPORT 2x2* TX81Z USB' },
    { name: 'the chosen port unplugged: nothing goes to any other port',
      scenario: 'three ports',
      steps: [['send', BANK], ['choose', 'b'], ['send', BANK], ['unplug', 'b'], ['send', BANK]],
      sent: [['b', BANK, `Sending 4104 bytes of ${BANK} to MIDISPORT 2x2…`]],
      status: /^Not sent: MIDISPORT 2x2 is no longer connected; nothing was sent\. Choose the MIDI output port/,
      questions: [bankQuestion('MIDISPORT 2x2')], chooser: '(choose a port)* UM-ONE TX81Z USB' },
    { name: 'the chosen port unplugged, one left: the user still chooses again',
      scenario: 'two ports', steps: [['send', VOICE], ['choose', 'b'], ['unplug', 'b'], ['send', VOICE], ['send', VOICE]],
      sent: [], status: CHOOSE, questions: [], chooser: '(choose a port)* UM-ONE' },
    { name: 'a port added: the only port is no longer meant, a choice stays',
      scenario: 'one port',
      steps: [['send', VOICE], ['plug', 'c', 'TX81Z USB'], ['send', VOICE], ['choose', 'c'],
        ['plug', 'd', 'MOTU'], ['send', VOICE]],
      sent: [['a', VOICE, `Sending 163 bytes of ${VOICE} to UM-ONE…`],
        ['c', VOICE, `Sending 163 bytes of ${VOICE} to TX81Z USB…`]],
      status: /^Sent 163 bytes of DX9_Brass\.syx to TX81Z USB\.$/, questions: [],
      chooser: 'UM-ONE TX81Z USB* MOTU' },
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
      for (const [action, ...args] of row.steps) await steps[action](driven, ...args);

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
