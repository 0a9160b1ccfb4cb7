// What the web build's virtual file system keeps of a scene folder.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {test} from 'node:test';

import {stage, stagedHead} from '../../stage-content.mjs';

test('keeps scene.json and the files it includes whole, picture heads, empty sounds, and nothing else', () => {
  const png = Buffer.concat([Buffer.from('\x89PNG\r\n\x1a\n', 'latin1'), Buffer.alloc(500, 7)]);
  const svg = Buffer.from('<?xml version="1.0"?>\n<!-- art -->\n<svg width="30" height="20"><rect width="30" height="20"/></svg>');
  const cases = [
    ['scene.json', Buffer.from('{"root":{}}'), '{"root":{}}'],
    ['views/zoom3.json', Buffer.from('{"objects":[]}'), '{"objects":[]}'],
    ['pictures/a.png', png, png.subarray(0, 64).toString('latin1')],
    ['pictures/b.svg', svg, '<?xml version="1.0"?>\n<!-- art -->\n<svg width="30" height="20">'],
    ['sounds/c.wav', Buffer.alloc(900, 1), ''],
    ['sounds/d.OGG', Buffer.alloc(900, 1), ''],
    ['sounds/e.mp3', Buffer.alloc(900, 1), ''],
  ];
  for (const [name, bytes, expected] of cases) {
    assert.equal(stagedHead(name, bytes).toString('latin1'), expected, name);
  }
  assert.equal(stagedHead('notes/readme.md', Buffer.from('x')), null);
  // Of the text tables English alone: the page serves the others, and the game fetches the one it shows.
  assert.equal(stagedHead('lang/en.json', Buffer.from('{"a": "b"}')).toString(), '{"a":"b"}');
  assert.equal(stagedHead('lang/de.json', Buffer.from('{"a": "b"}')), null);
  assert.equal(stagedHead('lang/pt-BR.json', Buffer.from('{"a": "b"}')), null);
});

test('scene files lose the authors\' notes and white space, and keep every value the loader reads', () => {
  const cases = [
    ['notes at every depth, lists and texts that look like notes',
      '{\n  "//": "room 1",\n  "root": {"name": "a", "// why": 1, "children": [{"//": "x", "n": [1, 2.5, -0.25]}]},\n  "text": "// not a note"\n}',
      '{"root":{"name":"a","children":[{"n":[1,2.5,-0.25]}]},"text":"// not a note"}'],
    ['a key named like the prototype stays a key', '{"__proto__": {"a": 1}}', '{"__proto__":{"a":1}}'],
    ['text outside ASCII', '{"t": "Ü \\u00e9"}', '{"t":"Ü é"}'],
    // Kept as they are, so that the loader reports them with their own words.
    ['a file that does not parse', '{"root": ', '{"root": '],
    ['a number too large for the round trip', '{"n": 1e400}', '{"n": 1e400}'],
  ];
  for (const [what, input, expected] of cases) {
    assert.equal(stagedHead('views/zoom3.json', Buffer.from(input)).toString('utf8'), expected, what);
  }
});

test('an SVG whose root tag is not found keeps everything the loader could read', () => {
  const big = Buffer.alloc(70 * 1024, 'a');
  assert.equal(stagedHead('x.svg', big).length, 64 * 1024);
});

test('staging writes the heads and removes what the scene no longer has', () => {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'stage-'));
  const src = path.join(dir, 'src');
  const dst = path.join(dir, 'dst');
  fs.mkdirSync(path.join(src, 'pictures'), {recursive: true});
  fs.writeFileSync(path.join(src, 'scene.json'), '{}');
  fs.writeFileSync(path.join(src, 'pictures/p.svg'), '<svg width="1" height="1"></svg>');
  fs.mkdirSync(path.join(dst, 'old'), {recursive: true});
  fs.writeFileSync(path.join(dst, 'old/gone.png'), 'x');
  const kept = stage(src, dst);
  assert.deepEqual([...kept].sort(), ['pictures/p.svg', 'scene.json']);
  assert.equal(fs.readFileSync(path.join(dst, 'pictures/p.svg'), 'utf8'), '<svg width="1" height="1">');
  assert.equal(fs.existsSync(path.join(dst, 'old/gone.png')), false);
  fs.rmSync(dir, {recursive: true});
});
