#!/usr/bin/env python3
"""Writes the language files data/lng/*.txt from the key table tools/lang_keys.txt.

Each file is UTF-16LE text with CRLF line ends. Its first line starts with the
byte-order mark, which makes it no entry, so it carries a note instead. Every
other line is one entry {key}{English}{translation}. The Russian file is the
primary one: it defines the keys; the others add their translations.

Usage:
    tools/gen_lang.py            write the files
    tools/gen_lang.py --check    exit 1 when a file differs from what the table gives
    tools/gen_lang.py --check-code [--src DIR] [--layouts DIR]
                                 exit 1 when the code or a layout names a text key the
                                 table lacks
"""

import argparse
import os
import re
import sys

LANGS = ["EN", "RU", "CZ", "FR", "DE", "IT", "PL", "SK", "ES"]
LATIN = [code for code in LANGS if code != "RU"]

# Load order of the game: the primary file first.
FILES = [
    ("RU", "russian.txt", "Russian"),
    ("CZ", "czech.txt", "Czech"),
    ("FR", "french.txt", "French"),
    ("DE", "german.txt", "German"),
    ("IT", "italian.txt", "Italian"),
    ("PL", "polish.txt", "Polish"),
    ("SK", "slovak.txt", "Slovak"),
    ("ES", "spanish.txt", "Spanish"),
]

FORMS_MARK = "{#}"
FORM_SEPARATOR = " | "
MAX_FORMS = 3


class TableError(Exception):
    pass


def parse_table(path):
    """Returns (templates, blocks): templates maps a name to (suffixes, {lang: [texts]});
    blocks is a list of (line number, key, {lang: text})."""
    templates = {}
    blocks = []
    current = None  # the texts dict being filled
    explicit = set()  # the codes the block gave itself, not through NAME
    current_what = None
    current_line = 0

    def close():
        if current is None:
            return
        missing = [code for code in LANGS if code not in current]
        if missing:
            raise TableError("%s:%d: %s has no text for %s" % (path, current_line, current_what, " ".join(missing)))

    with open(path, encoding="utf-8") as table:
        for number, raw in enumerate(table, 1):
            line = raw.rstrip("\r\n")
            if not line.strip() or line.startswith("#"):
                continue
            if not line[0].isspace():
                close()
                current_line = number
                explicit = set()
                if line.startswith("@template"):
                    parts = line.split()
                    if len(parts) < 3:
                        raise TableError("%s:%d: a template needs a name and its suffixes" % (path, number))
                    name, suffixes = parts[1], parts[2:]
                    if name in templates:
                        raise TableError("%s:%d: template %s given twice" % (path, number, name))
                    current = {}
                    templates[name] = (suffixes, current)
                    current_what = "template " + name
                else:
                    key = line.strip()
                    current = {}
                    blocks.append((number, key, current))
                    current_what = key
                continue

            if current is None:
                raise TableError("%s:%d: a text before any key" % (path, number))
            stripped = line.strip()
            code, _, text = stripped.partition(" ")
            if code == "NAME":
                for latin in LATIN:
                    if latin not in explicit:
                        current[latin] = text
                continue
            if code not in LANGS:
                raise TableError("%s:%d: unknown language code %s" % (path, number, code))
            if code in explicit:
                raise TableError("%s:%d: %s given twice in %s" % (path, number, code, current_what))
            explicit.add(code)
            current[code] = text
    close()

    for name, (suffixes, texts) in templates.items():
        for code in LANGS:
            options = texts[code].split(FORM_SEPARATOR)
            if len(options) != len(suffixes):
                raise TableError("template %s: %s gives %d texts for %d suffixes" %
                                 (name, code, len(options), len(suffixes)))
            texts[code] = options
    return templates, blocks


def expand(templates, blocks, path):
    """Returns the entries as a list of (key, {lang: text}) in table order."""
    entries = []
    seen = {}
    for number, key, texts in blocks:
        where = "%s:%d" % (path, number)
        expanded = []
        template_names = [name for name in templates if "{%s}" % name in key]
        if FORMS_MARK in key and template_names:
            raise TableError("%s: %s mixes forms and a template" % (where, key))
        if FORMS_MARK in key:
            forms = {code: texts[code].split(FORM_SEPARATOR) for code in LANGS}
            for code, given in forms.items():
                if not 1 <= len(given) <= MAX_FORMS:
                    raise TableError("%s: %s gives %d forms in %s" % (where, key, len(given), code))
            for form in range(MAX_FORMS):
                expanded.append((key.replace(FORMS_MARK, str(form + 1)),
                                 {code: forms[code][min(form, len(forms[code]) - 1)] for code in LANGS}))
        elif template_names:
            if len(template_names) > 1:
                raise TableError("%s: %s uses more than one template" % (where, key))
            name = template_names[0]
            suffixes, options = templates[name]
            for i, suffix in enumerate(suffixes):
                expanded.append((key.replace("{%s}" % name, suffix),
                                 {code: options[code][i].replace("{}", texts[code]) for code in LANGS}))
        else:
            expanded.append((key, dict(texts)))

        for final_key, final_texts in expanded:
            if "{" in final_key or "}" in final_key or not final_key:
                raise TableError("%s: the key %r is not a plain key" % (where, final_key))
            if final_key in seen:
                raise TableError("%s: %s was given before, at line %d" % (where, final_key, seen[final_key]))
            seen[final_key] = number
            for code, text in final_texts.items():
                if "}" in text:
                    raise TableError("%s: the %s text of %s holds a closing brace" % (where, code, final_key))
            entries.append((final_key, final_texts))
    return entries


def render(entries, code, language):
    lines = ["\ufeff; Vendaria language file: %s. Generated by tools/gen_lang.py from tools/lang_keys.txt; "
             "edit the table, not this file." % language]
    for key, texts in entries:
        lines.append("{%s}{%s}{%s}" % (key, texts["EN"], texts[code]))
    return ("\r\n".join(lines) + "\r\n").encode("utf-16-le")


# Keys the code names literally: looked up directly, or message keys handed to a helper.
CODE_KEY_PATTERNS = [re.compile(r'gTextMgr\[L"([A-Za-z0-9_]+)"\]'), re.compile(r'L"(MSG_[A-Z0-9_]+)"')]


# A label's text key in a layout file (data/layouts).
LAYOUT_KEY_PATTERN = re.compile(r'\btextKey="([A-Za-z0-9_]+)"')


def code_keys(src, layouts=None):
    """Returns {key: first "file:line" naming it} over the C++ sources under src and
    the layout files under layouts."""
    found = {}
    roots = [(src, (".cpp", ".h"), CODE_KEY_PATTERNS)]
    if layouts:
        roots.append((layouts, (".xml",), [LAYOUT_KEY_PATTERN]))
    for root, endings, patterns in roots:
        for folder, _, names in sorted(os.walk(root)):
            for name in sorted(names):
                if not name.endswith(endings):
                    continue
                path = os.path.join(folder, name)
                with open(path, encoding="utf-8", errors="replace") as source:
                    for number, line in enumerate(source, 1):
                        for pattern in patterns:
                            for key in pattern.findall(line):
                                found.setdefault(key, "%s:%d" % (path, number))
    return found


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--check", action="store_true", help="compare instead of writing")
    parser.add_argument("--check-code", action="store_true", help="check the keys the code names")
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    parser.add_argument("--src", default=os.path.join(root, "src"))
    parser.add_argument("--layouts", default=os.path.join(root, "data", "layouts"))
    parser.add_argument("--table", default=os.path.join(root, "tools", "lang_keys.txt"))
    parser.add_argument("--out", default=os.path.join(root, "data", "lng"))
    args = parser.parse_args()

    try:
        templates, blocks = parse_table(args.table)
        entries = expand(templates, blocks, args.table)
    except TableError as error:
        print("gen_lang: %s" % error, file=sys.stderr)
        return 2

    if args.check_code:
        known = {key for key, _ in entries}
        missing = sorted((where, key) for key, where in code_keys(args.src, args.layouts).items() if key not in known)
        for where, key in missing:
            print("gen_lang: %s: text key %s is not in %s" % (where, key, args.table), file=sys.stderr)
        return 1 if missing else 0

    stale = []
    os.makedirs(args.out, exist_ok=True)
    for code, name, language in FILES:
        data = render(entries, code, language)
        target = os.path.join(args.out, name)
        if args.check:
            try:
                with open(target, "rb") as existing:
                    if existing.read() != data:
                        stale.append(target)
            except OSError:
                stale.append(target)
            continue
        temp = target + ".tmp"
        with open(temp, "wb") as out:
            out.write(data)
        os.replace(temp, target)

    if args.check:
        for target in stale:
            print("gen_lang: %s is out of date" % target, file=sys.stderr)
        return 1 if stale else 0
    same = sum(1 for _, texts in entries for code in LANGS[1:] if texts[code] == texts["EN"] and texts["EN"])
    print("gen_lang: %d keys in %d files (%d translations equal to their English text)" %
          (len(entries), len(FILES), same))
    return 0


if __name__ == "__main__":
    sys.exit(main())
