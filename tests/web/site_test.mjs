// The built site as files: the policy index.html carries, the icons the manifest
// names, and the size of everything the page loads.
//   OPALWING_SITE  build/web/site
import assert from 'node:assert/strict';
import { readdirSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';
import { test } from 'node:test';

import { pagePolicy } from './page_driver.mjs';

const site = process.env.OPALWING_SITE;
const LOADED_LIMIT_BYTES = 300 * 1024;

test('the policy allows scripts, styles and connections from the page\'s own origin only', () => {
  const directives = new Map(pagePolicy(site).split(';').map((d) => d.trim().split(/\s+/))
    .map(([name, ...sources]) => [name, sources.join(' ')]));
  assert.equal(directives.get('default-src'), '\'none\'');
  assert.equal(directives.get('script-src'), '\'self\' \'wasm-unsafe-eval\'');
  for (const name of ['style-src', 'connect-src']) assert.equal(directives.get(name), '\'self\'', name);
  for (const name of ['object-src', 'base-uri']) assert.equal(directives.get(name), '\'none\'', name);
});

test('the manifest\'s icons are PNG files of the sizes it gives', () => {
  const manifest = JSON.parse(readFileSync(join(site, 'opalwing.webmanifest'), 'utf8'));
  assert.ok(manifest.icons.some((icon) => icon.sizes === '512x512'));
  for (const icon of manifest.icons) {
    const png = readFileSync(join(site, icon.src));
    assert.equal(png.subarray(1, 4).toString('latin1'), 'PNG', icon.src);
    assert.equal(`${png.readUInt32BE(16)}x${png.readUInt32BE(20)}`, icon.sizes, icon.src);
  }
});

// The service worker stores every file of the site, so the page loads them all.
test('everything the page loads stays under 300 KB compressed', () => {
  const sizes = readdirSync(site).map((name) => [name, gzipSync(readFileSync(join(site, name)), { level: 9 }).length]);
  const total = sizes.reduce((sum, [, bytes]) => sum + bytes, 0);
  assert.ok(total < LOADED_LIMIT_BYTES,
    `${total} bytes gzip-compressed: ${sizes.map(([name, bytes]) => `${name} ${bytes}`).join(', ')}`);
});
