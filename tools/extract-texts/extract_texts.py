#!/usr/bin/env python3
"""Collects every text a player can see in the sample game and keeps the
translation catalogs (GNU gettext PO files) in step with it.

    python3 tools/extract-texts/extract_texts.py [--root DIR] [--lang en] [--check] [--verify]

Reads, under DIR (the source tree, default: two folders above this file):
  assets/scenes/*.json           -> assets/lang/LANG/scenes/sceneNNN.po
  assets/*.csb, assets/layers/** -> assets/lang/LANG/ui.po
  src/** (C++ string literals)   -> assets/lang/LANG/ui.po
  web/*.html, web/*.js           -> assets/lang/LANG/ui.po (the browser page)
  assets/data/*.json             -> assets/lang/LANG/data.po
An existing translation is kept; a new original comes in with an empty
msgstr; an entry whose original is gone is kept as a `#~` obsolete entry so
that the work on it is not lost when the text comes back. `--check` writes
nothing and exits 1 when a catalog would change (for a build step).
`--verify` also lists every entry left untranslated and every translation
whose markup commands, printf conversions or {placeholders} differ from its
original's, and exits 1 when there is one.
The output depends on the sources alone: files are read in sorted order and
entries keep the order in which the sources hold them.
"""

import argparse
import glob
import json
import os
import re
import sys

# Japanese letters and punctuation, full-width forms included: a text holds
# something to translate when it has one of them.
JAPANESE = re.compile("[\u3000-\u30ff\u3400-\u4dbf\u4e00-\u9fff\uff00-\uffef]")
MARKUP = re.compile(r"\[[^\]]*\]")

# Script commands whose arguments the player reads. `select` options are
# TEXT:LABEL:NUMBER and only TEXT is shown; `talk` argument 1 is the speaker
# plate, which is translated only when it holds letters besides markup.
SCENE_TEXT_ARGS = {"talk": (0, 1), "select": (0, 1, 2, 3), "bonus_view": (0, 1, 2)}

# C++ literals that hold Japanese but never reach the screen: analytics
# labels built apart from the call that sends them. Log lines and
# sendAnalyticsEvent arguments are left out by the statement they stand in.
CODE_SKIP = {
    ("src/story/NovelSceneMenu.cpp", "章"),
    ("src/game/GameSceneSupport.cpp", "章"),
    ("src/game/GameSceneFlow.cpp", "章"),
    ("src/game/GameSceneFlow.cpp", "章B"),
}
CODE_SKIP_FILES = {
    # the line-breaking rules' sets of letters, not texts
    "src/engine/text/TextLayout.cpp",
}
CODE_SKIP_STATEMENT = re.compile(r"\b(?:vq::)?log\s*\(|sendAnalyticsEvent|\blogWarning\s*\(|\bwarn\w*\s*\(")


def has_japanese(text):
    return bool(JAPANESE.search(text))


class Catalog:
    """The texts of one PO file, in the order first found."""

    def __init__(self):
        self.order = []
        self.refs = {}
        self.flags = {}
        self.notes = {}

    def add(self, msgid, ref, flag=None, note=None):
        if msgid not in self.refs:
            self.order.append(msgid)
            self.refs[msgid] = []
            self.flags[msgid] = set()
            self.notes[msgid] = []
        if ref not in self.refs[msgid]:
            self.refs[msgid].append(ref)
        if note and note not in self.notes[msgid]:
            self.notes[msgid].append(note)
        if flag:
            self.flags[msgid].add(flag)


# ---------------------------------------------------------------- sources

def scene_texts(path, catalog, names=None):
    """names: character number -> name, to tell the translator who speaks."""
    name = os.path.basename(path)
    names = names or {}
    with open(path, encoding="utf-8") as f:
        scene = json.load(f)
    for index, event in enumerate(scene.get("Events", [])):
        command = event.get("Command", "")
        args = event.get("Args", [])
        wanted = SCENE_TEXT_ARGS.get(command, ())
        for i in wanted:
            if i >= len(args) or not isinstance(args[i], str):
                continue
            text = args[i]
            if command == "select":
                fields = text.split(":")
                if len(fields) != 3:
                    continue
                text = fields[0]
            if command == "talk" and i == 0 and not MARKUP.sub("", text).strip():
                continue
            if has_japanese(text):
                catalog.add(text, "%s event %d" % (name, index), note=scene_note(command, i, args, names))


def scene_note(command, index, args, names):
    """Who says a message, or what kind of text it is: the translator's context."""
    if command != "talk":
        return "choice" if command == "select" else "reward dialog"
    if index == 0:
        return "speaker plate"
    speaker = args[0] if args else ""
    m = re.fullmatch(r"\[c no=(\d+)\]", speaker)
    if m:
        return "speaker: " + names.get(int(m.group(1)), "character " + m.group(1))
    return "speaker: " + speaker if speaker else "narration"


def character_names(root):
    path = os.path.join(root, "assets", "data", "characters.json")
    try:
        with open(path, encoding="utf-8") as f:
            data = json.load(f)
        return {int(c["No"]): str(c.get("Name", "")) for c in data.get("Characters", []) if "No" in c}
    except (OSError, ValueError, TypeError, KeyError):
        return {}


def walk_json(value, path, visit):
    if isinstance(value, dict):
        for key, item in value.items():
            walk_json(item, path + [key], visit)
    elif isinstance(value, list):
        for i, item in enumerate(value):
            walk_json(item, path + [str(i)], visit)
    else:
        visit(path, value)


def layout_texts(root, path, catalog):
    rel = os.path.relpath(path, os.path.join(root, "assets"))
    with open(path, encoding="utf-8") as f:
        layout = json.load(f)

    def visit(keys, value):
        if keys and keys[-1] in ("text", "title", "placeholder") and isinstance(value, str) and has_japanese(value):
            catalog.add(value, "%s %s" % (rel, "/".join(keys)))

    walk_json(layout, [], visit)


# Master data: the fields a player reads. Awards carry their own "en" keys.
DATA_FIELDS = {
    "characters.json": re.compile(r"^Characters/\d+/(Name|FullName)$"),
    "settings.json": re.compile(r"^Settings/(Share/Context|Chapter\w+/(Name|Title))$"),
    "tutorial.json": re.compile(r"^Tutorials/\w+/Steps/\w+/Text$"),
    "audio.json": re.compile(r"(^|/)(Name|Title)$"),
}


def data_texts(path, catalog):
    name = os.path.basename(path)
    pattern = DATA_FIELDS.get(name)
    if not pattern:
        return
    with open(path, encoding="utf-8") as f:
        data = json.load(f)

    def visit(keys, value):
        where = "/".join(keys)
        if isinstance(value, str) and pattern.search(where) and has_japanese(value):
            catalog.add(value, "%s %s" % (name, where))

    walk_json(data, [], visit)


C_ESCAPES = {"n": "\n", "t": "\t", "\\": "\\", '"': '"', "'": "'", "0": "\0", "a": "\a", "r": "\r"}


def c_unescape(body):
    out = []
    i = 0
    while i < len(body):
        ch = body[i]
        if ch == "\\" and i + 1 < len(body):
            out.append(C_ESCAPES.get(body[i + 1], body[i + 1]))
            i += 2
        else:
            out.append(ch)
            i += 1
    return "".join(out)


CODE_TOKEN = re.compile(
    r'//[^\n]*|/\*.*?\*/|(?P<prefix>(?:\b(?:u8|u|U|L|R))?)"(?P<body>(?:[^"\\\n]|\\.)*)"|\'(?:[^\'\\\n]|\\.)*\'',
    re.S)


def code_texts(root, path, catalog):
    rel = os.path.relpath(path, root).replace(os.sep, "/")
    if rel in CODE_SKIP_FILES:
        return
    with open(path, encoding="utf-8") as f:
        source = f.read()
    # adjacent literals are one string, as the compiler joins them
    groups = []
    last_end = None
    for m in CODE_TOKEN.finditer(source):
        if m.group("body") is None or m.group("prefix") not in ("", "u8"):
            if not m.group(0).startswith(("//", "/*")):
                last_end = None
            continue
        if last_end is not None and source[last_end:m.start()].strip() == "":
            groups[-1][1].append(m.group("body"))
        else:
            groups.append((m.start(), [m.group("body")]))
        last_end = m.end()
    for start, bodies in groups:
        text = c_unescape("".join(bodies))
        if not has_japanese(text) or (rel, text) in CODE_SKIP:
            continue
        statement_start = max(source.rfind(";", 0, start), source.rfind("{", 0, start), source.rfind("}", 0, start))
        if CODE_SKIP_STATEMENT.search(source[statement_start + 1:start]):
            continue
        line = source.count("\n", 0, start) + 1
        flag = "c-format" if re.search(r"%[-+ #0]*\d*(?:\.\d+)?[dsuf]|%%", text) else None
        catalog.add(text, "%s:%d" % (rel, line), flag)


HTML_TEXT = re.compile(r'>([^<>]+)<|\b(?:title|aria-label|placeholder|alt)="([^"]*)"')


def page_texts(root, path, catalog):
    """The browser page around the game: its markup and its script's notices."""
    rel = os.path.relpath(path, root).replace(os.sep, "/")
    if path.endswith(".js"):
        code_texts(root, path, catalog)
        return
    with open(path, encoding="utf-8") as f:
        page = f.read()
    for m in HTML_TEXT.finditer(page):
        text = (m.group(1) if m.group(1) is not None else m.group(2)).strip()
        if has_japanese(text):
            catalog.add(text, "%s:%d" % (rel, page.count("\n", 0, m.start()) + 1))


# ---------------------------------------------------------------- PO files

def po_quote(text):
    escaped = text.replace("\\", "\\\\").replace('"', '\\"').replace("\t", "\\t")
    if "\n" not in escaped or escaped.endswith("\n") and escaped.count("\n") == 1:
        return ['"%s"' % escaped.replace("\n", "\\n")]
    parts = escaped.split("\n")
    lines = ['""']
    for i, part in enumerate(parts):
        if i < len(parts) - 1:
            lines.append('"%s\\n"' % part)
        elif part:
            lines.append('"%s"' % part)
    return lines


def po_unquote(token):
    return c_unescape(token[1:-1])


class Entry:
    def __init__(self):
        self.comments = []  # translator comments, kept as they are
        self.flags = set()
        self.msgctxt = None
        self.msgid = ""
        self.msgstr = ""
        self.obsolete = False


def read_po(path):
    entries = []
    if not os.path.exists(path):
        return entries
    with open(path, encoding="utf-8") as f:
        lines = f.read().split("\n")
    entry = Entry()
    field = None

    def flush():
        nonlocal entry, field
        if field is not None:
            entries.append(entry)
        entry = Entry()
        field = None

    for raw in lines:
        line = raw
        obsolete = False
        if line.startswith("#~"):
            obsolete = True
            line = line[2:].lstrip()
            if not line:
                continue
        if not line.strip():
            flush()
            continue
        if line.startswith("#"):
            if field is not None and field != "comments":
                flush()
            if line.startswith("#,"):
                entry.flags.update(f.strip() for f in line[2:].split(",") if f.strip())
            elif line.startswith(("#:", "#|", "#.")):
                pass  # references and notes are made anew from the sources
            else:
                entry.comments.append(line)
            continue
        entry.obsolete = entry.obsolete or obsolete
        m = re.match(r'(msgctxt|msgid|msgstr)\s+(".*")\s*$', line)
        if m:
            if m.group(1) == "msgctxt" or (m.group(1) == "msgid" and field == "msgstr"):
                if field == "msgstr":
                    flush()
                    entry.obsolete = obsolete
            field = m.group(1)
            setattr(entry, field, po_unquote(m.group(2)))
        elif line.startswith('"') and field in ("msgctxt", "msgid", "msgstr"):
            setattr(entry, field, getattr(entry, field) + po_unquote(line.strip()))
    flush()
    return entries


HEADER = ("Project-Id-Version: Velquor sample game\n"
          "PO-Revision-Date: 2027-01-04 00:00+0000\n"
          "Last-Translator: Velquor developers\n"
          "Language-Team: {lang}\n"
          "Language: {lang}\n"
          "MIME-Version: 1.0\n"
          "Content-Type: text/plain; charset=UTF-8\n"
          "Content-Transfer-Encoding: 8bit\n")


def write_entry(out, entry, refs=(), prefix="", notes=()):
    for comment in entry.comments:
        out.append(prefix + comment)
    for note in notes:
        out.append("#. " + note)
    for ref in refs:
        out.append("#: " + ref)
    if entry.flags:
        out.append(prefix + "#, " + ", ".join(sorted(entry.flags)))
    for field in ("msgctxt", "msgid", "msgstr"):
        value = getattr(entry, field)
        if value is None:
            continue
        quoted = po_quote(value)
        out.append("%s%s %s" % (prefix, field, quoted[0]))
        out.extend(prefix + q for q in quoted[1:])
    out.append("")


def render(catalog, old_entries, lang):
    """The new PO text: header, the found texts in order, then the obsolete."""
    header = next((e for e in old_entries if e.msgid == "" and e.msgctxt is None and not e.obsolete), None)
    if header is None:
        header = Entry()
        header.comments = ["# Velquor sample game: the %s translation. Made by tools/extract-texts/extract_texts.py;" % lang,
                           "# translate the msgstr lines, the tool keeps them."]
        header.msgstr = HEADER.format(lang=lang)
    by_id = {}
    for e in old_entries:
        if e.msgid:
            by_id.setdefault(e.msgid, []).append(e)
    out = []
    write_entry(out, header)
    used = set()
    for msgid in catalog.order:
        found = by_id.get(msgid)
        if not found:
            found = [Entry()]
            found[0].msgid = msgid
        for e in found:
            used.add(id(e))
            e.obsolete = False
            e.flags = (e.flags - {"c-format"}) | catalog.flags[msgid]
            write_entry(out, e, catalog.refs[msgid], notes=catalog.notes[msgid])
    for e in old_entries:
        if e.msgid and id(e) not in used and (e.msgstr or e.comments):
            write_entry(out, e, prefix="#~ ")
    return "\n".join(out).rstrip("\n") + "\n"


def without_references(text):
    return "\n".join(line for line in text.split("\n") if not line.startswith("#:"))


def update(path, catalog, lang, check):
    old_text = None
    if os.path.exists(path):
        with open(path, encoding="utf-8") as f:
            old_text = f.read()
    text = render(catalog, read_po(path), lang)
    if text == old_text:
        return False
    # Where a text stands (the "#:" references) moves with every edit of the
    # code around it; a check asks only whether the entries themselves changed.
    if check and old_text is not None and without_references(text) == without_references(old_text):
        return False
    if not check:
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8", newline="\n") as f:
            f.write(text)
    return True


TAG = re.compile(r"\[([A-Za-z_]+)[^\]]*\]")
CONVERSION = re.compile(r"%[-+ #0]*\d*(?:\.\d+)?[a-z%]")
PLACEHOLDER = re.compile(r"\{[a-z]+\}")


def verify(root, path, catalog):
    """Faults of the translations of one catalog, one line each."""
    faults = []
    rel = os.path.relpath(path, root)
    for e in read_po(path):
        if not e.msgid or e.obsolete or e.msgid not in catalog.refs:
            continue
        where = "%s (%s)" % (rel, catalog.refs[e.msgid][0])
        if not e.msgstr:
            faults.append("%s: untranslated: %s" % (where, e.msgid.split("\n")[0]))
            continue
        # the same commands in any order: English may move an effect to another word
        for name, pattern in (("markup", TAG), ("printf conversions", CONVERSION), ("placeholders", PLACEHOLDER)):
            if sorted(pattern.findall(e.msgid)) != sorted(pattern.findall(e.msgstr)):
                faults.append("%s: %s differ from the original's: %s" % (where, name, e.msgstr.split("\n")[0]))
        if e.msgid.startswith("\n") != e.msgstr.startswith("\n") or e.msgid.endswith("\n") != e.msgstr.endswith("\n"):
            faults.append("%s: a line feed at the start or end, as the code joins it, is lost: %s" % (where, e.msgstr))
    return faults


def main(argv=None):
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--root", default=os.path.normpath(os.path.join(here, "..", "..")))
    parser.add_argument("--lang", default="en")
    parser.add_argument("--check", action="store_true", help="write nothing; exit 1 when a catalog is out of date")
    parser.add_argument("--verify", action="store_true", help="list untranslated entries and translations whose markup differs")
    args = parser.parse_args(argv)
    root = args.root
    out_dir = os.path.join(root, "assets", "lang", args.lang)

    outputs = []
    names = character_names(root)
    for path in sorted(glob.glob(os.path.join(root, "assets", "scenes", "*.json"))):
        catalog = Catalog()
        try:
            scene_texts(path, catalog, names)
        except (OSError, ValueError) as error:
            print("extract_texts: %s: %s (left as it was)" % (path, error), file=sys.stderr)
            continue
        name = os.path.splitext(os.path.basename(path))[0] + ".po"
        outputs.append((os.path.join(out_dir, "scenes", name), catalog))

    ui = Catalog()
    layouts = glob.glob(os.path.join(root, "assets", "*.csb")) + \
        glob.glob(os.path.join(root, "assets", "layers", "**", "*.csb"), recursive=True)
    for path in sorted(layouts):
        try:
            layout_texts(root, path, ui)
        except (OSError, ValueError) as error:
            print("extract_texts: %s: %s (skipped)" % (path, error), file=sys.stderr)
    code = []
    for pattern in ("*.cpp", "*.h", "*.mm"):
        code += glob.glob(os.path.join(root, "src", "**", pattern), recursive=True)
    for path in sorted(code):
        code_texts(root, path, ui)
    pages = glob.glob(os.path.join(root, "web", "*.html")) + glob.glob(os.path.join(root, "web", "*.js"))
    for path in sorted(pages):
        page_texts(root, path, ui)
    outputs.append((os.path.join(out_dir, "ui.po"), ui))

    data = Catalog()
    for path in sorted(glob.glob(os.path.join(root, "assets", "data", "*.json"))):
        try:
            data_texts(path, data)
        except (OSError, ValueError) as error:
            print("extract_texts: %s: %s (skipped)" % (path, error), file=sys.stderr)
    outputs.append((os.path.join(out_dir, "data.po"), data))

    changed = [path for path, catalog in outputs if update(path, catalog, args.lang, args.check)]
    for path in changed:
        print(("out of date: " if args.check else "updated: ") + os.path.relpath(path, root))
    faults = []
    if args.verify:
        for path, catalog in outputs:
            faults += verify(root, path, catalog)
        for fault in faults:
            print(fault)
    return 1 if (args.check and changed) or faults else 0


if __name__ == "__main__":
    sys.exit(main())
