// Writes the page with its own texts in every language: the texts the page
// marks _("...") are looked up in po/CODE.po for each code given, and the
// table replaces the page's empty one. The messages are then in the page
// itself, so they show even when none of the game's files arrive.
//
//   node page_texts.mjs PAGE OUTPUT PO_DIR CODE...
import { readFileSync, writeFileSync } from "node:fs";

const [page, output, poDir, ...codes] = process.argv.slice(2);
if (!page || !output || !poDir) {
  console.error("usage: node page_texts.mjs PAGE OUTPUT PO_DIR CODE...");
  process.exit(2);
}

// A quoted text of a catalogue or of the page's script, unquoted. Both use
// C's escapes; those beyond JSON's (\a, octal) are refused.
function unquote(quoted, where) {
  try {
    return JSON.parse(quoted);
  } catch {
    throw new Error(`${where}: cannot read the text ${quoted}`);
  }
}

// The catalogue's translations, without the header and without fuzzy or
// empty entries (msgfmt leaves those out too; the text stays English).
function readPo(path) {
  const entries = new Map();
  let entry = null;
  let field = null;
  let fuzzy = false;
  const finish = () => {
    if (entry && entry.id && entry.str && !entry.fuzzy && entry.ctxt === undefined)
      entries.set(entry.id, entry.str);
    entry = null;
    field = null;
  };
  readFileSync(path, "utf8").split("\n").forEach((raw, i) => {
    const line = raw.trim();
    const where = `${path}:${i + 1}`;
    if (line === "") return finish();
    if (line.startsWith("#")) {
      if (entry) finish();
      if (/^#,.*\bfuzzy\b/.test(line)) fuzzy = true;
      return;
    }
    const m = /^(msgctxt|msgid|msgid_plural|msgstr(?:\[\d+\])?)\s+(".*")$/.exec(line);
    if (m) {
      if (m[1] === "msgctxt" || (m[1] === "msgid" && entry && entry.str !== undefined)) finish();
      if (!entry) {
        entry = { fuzzy };
        fuzzy = false;
      }
      field = m[1] === "msgstr" ? "str" : m[1] === "msgid" ? "id" : m[1] === "msgctxt" ? "ctxt" : "other";
      entry[field] = unquote(m[2], where);
      return;
    }
    if (line.startsWith('"') && entry && field) {
      entry[field] += unquote(line, where);
      return;
    }
    throw new Error(`${where}: not a catalogue line: ${line}`);
  });
  finish();
  return entries;
}

try {
  const template = readFileSync(page, "utf8");
  const marked = new Set();
  for (const m of template.matchAll(/(?<![\w$])_\(("(?:[^"\\]|\\.)*")\)/g))
    marked.add(unquote(m[1], page));
  if (marked.size === 0) throw new Error(`${page} marks no text with _("...")`);
  const table = {};
  for (const code of codes) {
    const po = readPo(`${poDir}/${code}.po`);
    table[code] = {};
    for (const id of marked)
      if (po.has(id)) table[code][id] = po.get(id);
  }
  const empty = "var TEXTS = {};";
  const at = template.indexOf(empty);
  if (at < 0 || template.indexOf(empty, at + 1) >= 0)
    throw new Error(`${page} needs the line "${empty}" once`);
  // Inside a script element no text may close it.
  const json = JSON.stringify(table).replace(/</g, "\\u003c");
  writeFileSync(output, template.slice(0, at) + `var TEXTS = ${json};` + template.slice(at + empty.length));
} catch (error) {
  console.error(`page_texts: ${error.message}`);
  process.exit(1);
}
