// The web module carries what the game runs and not what only the desktop's `--check` and
// components reference read: no type's, field's or operation's description, no naming rule
// and no play-fact summary (ESCAPE_NO_REFERENCE, platform/field_table.h). Each of those
// lines is taken from the game's sources and looked for in the served wasm.
// Needs tools/build-web.sh to have built web/dist/.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import {test} from 'node:test';

import {repo, SITES} from './harness.mjs';

const AREAS = ['platform', 'state', 'scenes', 'items', 'puzzles', 'services'];
const cpp = (dir) => fs.readdirSync(dir, {withFileTypes: true}).flatMap((e) =>
  e.isDirectory() ? cpp(path.join(dir, e.name)) : e.name.endsWith('.cpp') ? [path.join(dir, e.name)] : []);
const literal = String.raw`"((?:[^"\\]|\\.)*)"`;
const unescape = (s) => s.replace(/\\(.)/g, (_, c) => ({n: '\n', t: '\t'}[c] ?? c));

// The reference's lines in the sources, by what they describe.
function referenceLines() {
  const kinds = {
    'a type': new RegExp(String.raw`\.about\(\s*${literal}\s*\)`, 'g'),
    'a naming rule': new RegExp(String.raw`\.naming\(\s*${literal}\s*\)`, 'g'),
    'a field or operation': new RegExp(String.raw`\.(?:field|op)\(\s*"[^"]*",\s*&[\w:]+,\s*${literal}\s*\)`, 'g'),
    'a play-fact summary': new RegExp(String.raw`facts::Declared<[\w:]+>\s+\w+\(\s*"[^"]*",\s*${literal}`, 'g'),
  };
  const lines = [];
  for (const file of AREAS.flatMap((a) => cpp(path.join(repo, a)))) {
    const text = fs.readFileSync(file, 'utf8');
    for (const [kind, re] of Object.entries(kinds))
      for (const m of text.matchAll(re)) lines.push({kind, file: path.relative(repo, file), text: unescape(m[1])});
  }
  return lines;
}

test('the web module holds none of the components reference\'s text', (t) => {
  const wasmFile = path.join(SITES.game, 'escape-room.wasm');
  if (!fs.existsSync(wasmFile)) return t.skip(`${wasmFile} is missing: run tools/build-web.sh first`);
  const wasm = fs.readFileSync(wasmFile);
  // Short lines could stand in the module for other reasons (a message that says the same).
  const lines = referenceLines().filter((l) => l.text.length >= 24);
  for (const kind of ['a type', 'a field or operation', 'a play-fact summary'])
    assert.ok(lines.some((l) => l.kind === kind), `the sources give lines of ${kind} to look for`);
  const found = lines.filter((l) => wasm.includes(Buffer.from(l.text, 'utf8')));
  assert.deepEqual(found.map((l) => `${l.file}: ${l.kind}: ${l.text}`), []);
});
