"""The program's enum-name tables, read from src/core/EnumNames.cpp.

The C++ source is the one place the vocabulary is written down; the data generators
import it from here instead of keeping copies that could drift from it:

    from vocab import CREAT_ID, MINERAL_ID     # lists of names, in value order
    vocab.TABLES["SURF_TYPE_ID_SMALL"]          # every NAME_TABLE by its C++ name
    vocab.SPELL_TARGET_TYPE_MASK_ID             # {target name: mask}, in table order

Every NAME_TABLE(name, count, L"...", ...) becomes a list named after the table.
SPELL_TARGET_TYPE_MASK_ID becomes a dict of its named rows (the empty sentinel row
that ends name searches is left out), the STT_ bits resolved from src/core/Enums.h.
The counts in CONSTANTS are read from their "inline constexpr int32_t" lines in Enums.h
(NEIGHBOUR_MASK_CONFIGS: how many of NEIGHBOUR_CONFIG_ID a road has). Both are read on
first use, so generators that never look at them do not depend on Enums.h.

A source this module cannot read stops the run with a message naming the file and
the problem, rather than handing out a partial vocabulary.
"""

import os as _os
import re as _re

ROOT = _os.path.dirname(_os.path.dirname(_os.path.abspath(__file__)))
ENUM_NAMES = _os.path.join(ROOT, "src", "core", "EnumNames.cpp")
ENUMS = _os.path.join(ROOT, "src", "core", "Enums.h")


class VocabError(SystemExit):
    """The vocabulary source is missing or not in the shape this reader knows."""

    def __init__(self, path, problem):
        super().__init__("vocab: %s: %s" % (_os.path.relpath(path, ROOT), problem))


# A string literal, a comment, or any other single character. Comments go before the
# tables are looked for, so that a commented-out row or a "//" in a comment never counts.
_LEXEME = _re.compile(r'L?"(?:[^"\\\n]|\\.)*"|//[^\n]*|/\*.*?\*/|.', _re.S)
_NAME_TABLE = _re.compile(r"^NAME_TABLE\(\s*(\w+)\s*,\s*(\w+)\s*,(.*?)\)\s*;", _re.M | _re.S)
_NAMES = _re.compile(r'\s*L"[^"\\]*"(?:\s*,\s*L"[^"\\]*")*\s*')
_NAME = _re.compile(r'L"([^"\\]*)"')
_MASK_TABLE = _re.compile(r"\bSPELL_TARGET_TYPE_MASK_ID\s*\[[^\]]*\]\s*=\s*\{(.*?)\}\s*;", _re.S)
_MASK_ROW = _re.compile(r'\s*\{\s*L"([^"\\]*)"\s*,\s*([^{}]*?)\s*\}\s*,?')
_BITS_ENUM = _re.compile(r"\benum\s+SPELL_TARGET_TYPE\b[^{]*\{(.*?)\}\s*;", _re.S)
_BIT = _re.compile(r"\s*(\w+)\s*=\s*(0[xX][0-9A-Fa-f]+|\d+)[uU]?\s*,?")
_NUMBER = _re.compile(r"(0[xX][0-9A-Fa-f]+|\d+)[uU]?")
_CONSTANT = r"\binline\s+constexpr\s+int32_t\s+%s\s*=\s*(\d+)\s*;"

# The Enums.h counts a generator may import.
CONSTANTS = ("NEIGHBOUR_MASK_CONFIGS",)


def _read(path):
    try:
        with open(path, encoding="utf-8") as f:
            text = f.read()
    except OSError as e:
        raise VocabError(path, "cannot be read (%s)" % e.strerror)
    return "".join(" " if lex.startswith(("//", "/*")) else lex for lex in _LEXEME.findall(text))


def _read_tables(source):
    tables = {}
    for m in _NAME_TABLE.finditer(source):
        name, count, body = m.groups()
        if not _NAMES.fullmatch(body):
            raise VocabError(ENUM_NAMES, "NAME_TABLE(%s, ...) is not a plain list of L\"...\" names" % name)
        names = _NAME.findall(body)
        if name in tables:
            raise VocabError(ENUM_NAMES, "table %s is defined twice" % name)
        if count.isdigit() and int(count) != len(names):
            raise VocabError(ENUM_NAMES, "table %s has %d names for %s rows" % (name, len(names), count))
        if "" in names:
            raise VocabError(ENUM_NAMES, "table %s holds an empty name" % name)
        tables[name] = names
    if not tables:
        raise VocabError(ENUM_NAMES, "no NAME_TABLE(...) definitions found")
    return tables


def _read_masks():
    m = _MASK_TABLE.search(_read(ENUM_NAMES))
    if not m:
        raise VocabError(ENUM_NAMES, "no SPELL_TARGET_TYPE_MASK_ID table found")
    body = m.group(1)
    rows, end = [], 0
    for row in _MASK_ROW.finditer(body):
        if row.start() != end:
            break
        rows.append(row.groups())
        end = row.end()
    if body[end:].strip():
        raise VocabError(ENUM_NAMES, "SPELL_TARGET_TYPE_MASK_ID: cannot read the row at %r" % body[end:].strip()[:40])
    bits_enum = _BITS_ENUM.search(_read(ENUMS))
    if not bits_enum:
        raise VocabError(ENUMS, "no enum SPELL_TARGET_TYPE found")
    bits = {}
    for bit in _BIT.finditer(bits_enum.group(1)):
        bits[bit.group(1)] = int(bit.group(2), 0)
    masks = {}
    for name, expr in rows:
        if name == "":
            break  # the sentinel: searches by name stop here
        value = 0
        for term in (t.strip() for t in expr.split("|")):
            number = _NUMBER.fullmatch(term)
            if number:
                value |= int(number.group(1), 0)
            elif term in bits:
                value |= bits[term]
            else:
                raise VocabError(ENUM_NAMES, "SPELL_TARGET_TYPE_MASK_ID: %s uses the unknown bit %r" % (name, term))
        if name in masks:
            raise VocabError(ENUM_NAMES, "SPELL_TARGET_TYPE_MASK_ID: %s given twice" % name)
        masks[name] = value
    if not masks:
        raise VocabError(ENUM_NAMES, "SPELL_TARGET_TYPE_MASK_ID has no named rows")
    return masks


def _read_constant(name):
    found = _re.findall(_CONSTANT % name, _read(ENUMS))
    if len(found) != 1:
        raise VocabError(ENUMS, "no single \"inline constexpr int32_t %s = <number>;\" found" % name)
    return int(found[0])


TABLES = _read_tables(_read(ENUM_NAMES))
for _name in TABLES:
    if _name in globals():
        raise VocabError(ENUM_NAMES, "table %s would hide a name of tools/vocab.py" % _name)
globals().update(TABLES)
del _name


def __getattr__(name):
    if name == "SPELL_TARGET_TYPE_MASK_ID":
        masks = globals()[name] = _read_masks()
        return masks
    if name in CONSTANTS:
        value = globals()[name] = _read_constant(name)
        return value
    raise AttributeError("src/core/EnumNames.cpp has no table %s" % name)
