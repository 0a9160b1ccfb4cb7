// Writes the page's own lines of every language into a served page: from each text table
// of the scene folder (lang/TAG.json) its "page." texts that show before the game runs
// (loading, "Turn your phone", a failed load or start), as one small inline table
// <script type="application/json" id="escape-texts">{"en": {...}, "de": {...}}</script>
// in the head. Its keys are also the languages the page offers the game. The page's later
// lines (save notices, the ad overlay) come from the table the game shows, fetched then.
//
//   node web/page-texts.mjs <served folder> <scene folder>
import fs from 'node:fs';
import path from 'node:path';

export const EARLY_KEYS = ['page.loading', 'page.turn', 'page.load_failed', 'page.start_failed'];

export function pageTexts(sceneDir) {
  const dir = path.join(sceneDir, 'lang');
  const out = {};
  if (!fs.existsSync(dir)) return out;
  for (const name of fs.readdirSync(dir).sort()) {
    const m = /^([A-Za-z]{2}[A-Za-z0-9-]*)\.json$/.exec(name);
    if (!m) continue;
    let table;
    try {
      table = JSON.parse(fs.readFileSync(path.join(dir, name), 'utf8'));
    } catch {
      continue;  // the game's loader reports it
    }
    const early = {};
    for (const key of EARLY_KEYS) if (typeof table[key] === 'string') early[key] = table[key];
    out[m[1]] = early;
  }
  return out;
}

// The inline table in `html`, in place of one written before.
export function withPageTexts(html, texts) {
  const json = JSON.stringify(texts).replace(/</g, '\\u003c');
  const tag = `<script type="application/json" id="escape-texts">${json}</script>`;
  const old = /<script type="application\/json" id="escape-texts">[^<]*<\/script>/;
  return old.test(html) ? html.replace(old, tag) : html.replace('</head>', `  ${tag}\n</head>`);
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const [site, sceneDir] = process.argv.slice(2);
  if (!site || !sceneDir) {
    console.error('usage: node page-texts.mjs <served folder> <scene folder>');
    process.exit(2);
  }
  const index = path.join(site, 'index.html');
  fs.writeFileSync(index, withPageTexts(fs.readFileSync(index, 'utf8'), pageTexts(sceneDir)));
}
