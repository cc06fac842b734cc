// The built site as files: the policy index.html carries.
//   OPALWING_SITE  build/web/site
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { pagePolicy } from './page_driver.mjs';

const site = process.env.OPALWING_SITE;

test('the policy allows scripts, styles and connections from the page\'s own origin only', () => {
  const directives = new Map(pagePolicy(site).split(';').map((d) => d.trim().split(/\s+/))
    .map(([name, ...sources]) => [name, sources.join(' ')]));
  assert.equal(directives.get('default-src'), '\'none\'');
  assert.equal(directives.get('script-src'), '\'self\' \'wasm-unsafe-eval\'');
  for (const name of ['style-src', 'connect-src']) assert.equal(directives.get(name), '\'self\'', name);
  for (const name of ['object-src', 'base-uri']) assert.equal(directives.get(name), '\'none\'', name);
});
