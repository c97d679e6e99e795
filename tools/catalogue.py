#!/usr/bin/env python3
"""Makes the lesson's catalogues (po/*.po, gettext's format) into a C++ header for the model.

ja.po is the source: its entries, each named by its msgctxt, are the texts of the lesson, and its
msgids are the Japanese texts themselves. Every other catalogue must translate every one of them,
keep each "{}" (where a number goes) and know the Japanese it translates as the source has it
now; anything else fails the build, naming what is wrong. A pseudo-language that writes every
Japanese text twice is added for the layout's tests.

A msgstr of the source, where there is one, gives its text's readings for ふりがな in Aozora Bunko's
notation (相似《そうじ》と比《ひ》); it must read as the msgid without them, and give every kanji one.

usage: catalogue.py OUTPUT.h ja.po OTHER.po...
"""

import ast
import pathlib
import re
import sys

SOURCE = 'ja'
PSEUDO = ('pseudo', 'ja-x-pseudo')  # the enumerator and the page's language tag
PLACEHOLDER = '{}'


class CatalogueError(Exception):
    pass


def is_kanji(c):
    return '\u4e00' <= c <= '\u9fff' or '\u3400' <= c <= '\u4dbf' or c in '々〆'


def ruby_runs(key, text, annotated):
    """The text as runs of (base, reading), the reading '' where there is none; or faults."""
    runs, faults = [], []
    plain = ''
    rest = annotated
    while rest:
        opening = rest.find('《')
        if opening < 0:
            plain += rest
            break
        closing = rest.find('》', opening)
        if closing < 0:
            faults.append(f'ja.po: {key}: 《 without 》')
            break
        before, reading, rest = rest[:opening], rest[opening + 1:closing], rest[closing + 1:]
        if '｜' in before:
            head, _, base = before.rpartition('｜')
        else:
            start = len(before)
            while start > 0 and is_kanji(before[start - 1]):
                start -= 1
            head, base = before[:start], before[start:]
        if not base or not reading:
            faults.append(f'ja.po: {key}: a reading without its kanji, or kanji without a reading')
        plain += head
        if plain:
            runs.append((plain, ''))
            plain = ''
        runs.append((base, reading))
    if plain:
        runs.append((plain, ''))
    if ''.join(base for base, _ in runs) != text:
        faults.append(f'ja.po: {key}: "{annotated}" without its readings is not "{text}"')
    if any(is_kanji(c) for base, reading in runs if not reading for c in base):
        faults.append(f'ja.po: {key}: "{annotated}" leaves a kanji without its reading')
    return runs, faults


def parse_po(path):
    """The catalogue's header fields and its entries as {msgctxt: (msgid, msgstr)}."""
    entries, header = {}, {}
    entry, field = {}, None

    def finish():
        if not entry:
            return
        if 'msgid' not in entry or 'msgstr' not in entry:
            raise CatalogueError(f'{path.name}: an entry without msgid or msgstr')
        if entry['msgid'] == '' and 'msgctxt' not in entry:
            for line in entry['msgstr'].split('\n'):
                name, _, value = line.partition(':')
                if name:
                    header[name.strip()] = value.strip()
        elif 'msgctxt' not in entry:
            raise CatalogueError(f'{path.name}: "{entry["msgid"]}" has no msgctxt to name it')
        elif entry['msgctxt'] in entries:
            raise CatalogueError(f'{path.name}: {entry["msgctxt"]} is there twice')
        else:
            entries[entry['msgctxt']] = (entry['msgid'], entry['msgstr'])
        entry.clear()

    for number, line in enumerate(path.read_text(encoding='utf-8').splitlines(), 1):
        line = line.strip()
        if not line or line.startswith('#'):
            if not line:
                finish()
            continue
        match = re.fullmatch(r'(msgctxt|msgid|msgstr)\s+(".*")', line)
        if match:
            field = match.group(1)
            if field == 'msgctxt' or (field == 'msgid' and 'msgctxt' not in entry):
                finish()
            entry[field] = ast.literal_eval(match.group(2))
        elif line.startswith('"') and field:
            entry[field] += ast.literal_eval(line)
        else:
            raise CatalogueError(f'{path.name}:{number}: cannot read "{line}"')
    finish()
    return header, entries


def check(name, source, entries):
    """The translations in the source's order, or the catalogue's faults."""
    faults, texts = [], []
    for key, (japanese, _) in source.items():
        if key not in entries or entries[key][1] == '':
            faults.append(f'{name}: {key} ("{japanese}") is not translated')
            continue
        msgid, msgstr = entries[key]
        if msgid != japanese:
            faults.append(f'{name}: {key} translates "{msgid}", but the source now reads "{japanese}"')
        if any(ord(c) < 0x20 or ord(c) == 0x7f for c in msgstr):
            faults.append(f'{name}: {key} holds a control character')
        if msgstr.count(PLACEHOLDER) != japanese.count(PLACEHOLDER):
            faults.append(f'{name}: {key} must hold "{PLACEHOLDER}" as often as "{japanese}" does')
        texts.append(msgstr)
    for key in entries.keys() - source.keys():
        faults.append(f'{name}: {key} is not in the source catalogue')
    return faults, texts


def literal(text):
    return '"' + text.replace('\\', '\\\\').replace('"', '\\"').replace('\n', '\\n') + '"'


def header_text(keys, languages, rubies):
    out = ['// Made by tools/catalogue.py from po/*.po at build time: change the catalogues, not this.',
           '#pragma once', '', '#include <array>', '#include <cstddef>', '#include <cstdint>', '',
           'namespace velmora {', '',
           '// Every text of the lesson, by its name in the catalogues.',
           'enum class Text : uint8_t {' + ' '.join(f'{k},' for k in keys) + '};',
           f'inline constexpr size_t kTextCount = {len(keys)};', '',
           '// The languages of the catalogues, the source first; the last one is for tests.',
           'enum class Language : uint8_t {' + ' '.join(f'{code},' for code, _, _ in languages) + '};',
           f'inline constexpr size_t kLanguageCount = {len(languages)};', '',
           'struct Catalogue {',
           '    const char* tag;  // as a web page names the language',
           '    std::array<const char*, kTextCount> texts;',
           '};', '',
           'inline constexpr std::array<const char*, kTextCount> kTextNames = {{',
           *[f'    {literal(k)},' for k in keys], '}};', '',
           '// A Japanese text as ふりがな shows it: in runs, each run of kanji with its reading in kana',
           '// above it, and the text between them with none ("").',
           'struct RubyRun {',
           '    const char* base;',
           '    const char* reading;',
           '};',
           'struct Ruby {',
           '    const RubyRun* runs;',
           '    size_t count;  // 0 for a text without readings',
           '};', '',
           'inline constexpr RubyRun kRubyRuns[] = {',
           *[f'    {{{literal(b)}, {literal(r)}}},' for k in keys for b, r in rubies.get(k, [])],
           '    {"", ""},', '};', '',
           'inline constexpr std::array<Ruby, kTextCount> kRubies = {{']
    at = 0
    for k in keys:
        count = len(rubies.get(k, []))
        out.append(f'    {{kRubyRuns + {at}, {count}}},')
        at += count
    out += ['}};', '',
           'inline constexpr std::array<Catalogue, kLanguageCount> kCatalogues = {{']
    for _, tag, texts in languages:
        out.append(f'    {{{literal(tag)}, {{{{')
        out.extend(f'        {literal(t)},' for t in texts)
        out.append('    }}},')
    out += ['}};', '',
            'inline constexpr const char* text(Text t, Language language = Language::ja) {',
            '    return kCatalogues[static_cast<size_t>(language)].texts[static_cast<size_t>(t)];',
            '}', '', '}  // namespace velmora', '']
    return '\n'.join(out)


def main(argv):
    if len(argv) < 3:
        sys.exit(__doc__.strip().splitlines()[-1])
    output, source_path, *others = (pathlib.Path(a) for a in argv)
    try:
        source_header, source = parse_po(source_path)
        if source_header.get('Language') != SOURCE:
            raise CatalogueError(f'{source_path.name}: the source catalogue must be in "{SOURCE}"')
        keys = list(source)
        bad = [k for k in keys if not re.fullmatch(r'[A-Za-z][A-Za-z0-9]*', k)]
        if bad:
            raise CatalogueError(f'{source_path.name}: {", ".join(bad)}: a msgctxt is a plain name')
        languages = [(SOURCE, SOURCE, [msgid for msgid, _ in source.values()])]
        faults, rubies = [], {}
        for key, (msgid, annotated) in source.items():
            if annotated:
                rubies[key], found = ruby_runs(key, msgid, annotated)
                faults += found
        for path in others:
            header, entries = parse_po(path)
            code = header.get('Language', '')
            if not re.fullmatch(r'[a-z]{2,3}(_[A-Za-z]+)?', code) or code == SOURCE:
                raise CatalogueError(f'{path.name}: Language "{code}" is not a language of its own')
            found, texts = check(path.name, source, entries)
            faults += found
            languages.append((code, header.get('X-Language-Tag', code.replace('_', '-')), texts))
        if faults:
            raise CatalogueError('\n'.join(faults))
    except (CatalogueError, OSError, SyntaxError, ValueError) as e:
        sys.exit(f'catalogue: {e}')
    languages.append((*PSEUDO, [t + t for t in languages[0][2]]))
    text = header_text(keys, languages, rubies)
    if not output.exists() or output.read_text(encoding='utf-8') != text:
        output.write_text(text, encoding='utf-8')


if __name__ == '__main__':
    main(sys.argv[1:])
