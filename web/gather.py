#!/usr/bin/env python3
"""Gathers the page into one folder of static files: the page's own files, the model in
WebAssembly, the design's face and its licence, the icons and the web app manifest made from the
design data. Then publishes them: each file named by its content's hash (but the page's address,
its manifest and its service worker, whose names the browser asks for), the service worker that
keeps exactly the lesson's files with the hash of each, and the whole lesson once more as one HTML
file that needs no server."""

import argparse
import base64
import hashlib
import json
import re
import shutil
import subprocess
from pathlib import Path


def colour(rgb):
    return '#%02x%02x%02x' % tuple(rgb)


# The icon's drawing shrunk about its centre so that the triangle, its wide stroke included, lies
# within the circle of 40 % of the size that every mask keeps (its farthest corner is 146 of 256
# units from the centre).
MASKABLE_SCALE = 0.68


def maskable_svg(icon: str, background: str) -> str:
    """The icon's drawing within the safe circle on a full square of the background."""
    opening = re.search(r'<svg\b[^>]*>', icon)
    inner = icon[opening.end():icon.rindex('</svg>')]
    shift = 128 * (1 - MASKABLE_SCALE)
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="0 0 256 256">'
            f'<rect width="256" height="256" fill="{background}"/>'
            f'<g transform="translate({shift:g} {shift:g}) scale({MASKABLE_SCALE})">{inner}</g></svg>')



# What the page says of itself, to search engines and to a browser's list of apps.
DESCRIPTION = '三角形の一辺に平行な線分ＤＥを動かして、ＡＤ：ＡＢ＝ＡＥ：ＡＣ を確かめる「相似と比」の教材'

# What the single file says before any script runs, and all that it says where a platform refuses
# its scripts: its own script takes it away, and the lesson is built in its place.
SCRIPTS_REFUSED = ('<div id="scripts-refused">\n<h1>この教材を表示できません</h1>\n'
                   '<p>このページを表示しているサイトが、教材のスクリプトを禁じています。</p>\n'
                   '<p>このファイルをダウンロードしてパソコンやタブレットに保存し、保存したファイルをブラウザーで直接開いてください。</p>\n'
                   '</div>')

# Names that the browser asks for as they stand; every other file is named by its content.
FIXED_NAMES = {'index.html', 'sw.js', 'manifest.webmanifest'}
# Documents beside the page that it never loads: kept by their own names, and not in the copy.
DOCUMENTS = 'fonts/'
# The lesson's files, as the page loads them: what the service worker keeps.
LESSON = ['index.html', 'boot.js', 'style.css', 'main.js', 'page.js', 'controls.js', 'layout.js',
          'stops.js', 'speech.js', 'board.js', 'keys.js', 'surface.js', 'ended.js', 'model.js', 'ink.js', 'painter.js',
          'placement.js', 'pointer.js', 'host.js', 'profiles.js', 'view.js', 'face.js', 'velmora.js', 'velmora.wasm',
          'velmora-gothic.woff2']
# What the worker keeps too where the server has it, though the lesson runs without it.
BESIDE_LESSON = ['manifest.webmanifest', 'icons/icon-192.png']
TEXT = ('.html', '.js', '.css', '.webmanifest')
SINGLE_FILE = 'soujitohi.html'


# The page's own scripts, beside this file; the module's glue comes from the compiler as it is.
PAGE_SOURCES = Path(__file__).resolve().parent
# After these a slash begins a regular expression; after anything else it divides.
REGEX_AFTER = set('(,=:[!&|?{};+-*%<>~^') | {''}


def without_comment_lines(text: str) -> str:
    """A script with every line that holds only a // comment left empty, and every other line of
    code without its indentation: what the browser parses first, and the bytes of a first visit,
    are the fewer, while every line keeps its number. Strings, templates, regular expressions and
    /* */ comments are read through, so that nothing in them is taken for a comment, and a
    template's lines keep their spaces."""
    lines = text.split('\n')
    out = []
    state = 'code'  # or 'template', 'block'
    braces = []     # for each open ${ of a template, the depth of braces in it
    for line in lines:
        if state == 'code' and line.lstrip().startswith('//'):
            out.append('')
            continue
        if state == 'code':
            line = line.lstrip(' \t')
        out.append(line)
        i, previous = 0, ''
        while i < len(line):
            c = line[i]
            if state == 'block':
                end = line.find('*/', i)
                if end < 0:
                    break
                state, i = 'code', end + 2
                continue
            if state == 'template':
                if c == '\\':
                    i += 2
                    continue
                if c == '`':
                    state = 'code'
                elif line.startswith('${', i):
                    braces.append(0)
                    state = 'code'
                    i += 1
                i += 1
                continue
            if line.startswith('//', i):
                break
            if line.startswith('/*', i):
                state, i = 'block', i + 2
                continue
            if c in '\'"':
                i += 1
                while i < len(line) and line[i] != c:
                    i += 2 if line[i] == '\\' else 1
                previous = c
            elif c == '`':
                state = 'template'
            elif c == '/' and previous in REGEX_AFTER:
                i += 1
                in_class = False
                while i < len(line) and (in_class or line[i] != '/'):
                    if line[i] == '\\':
                        i += 1
                    elif line[i] in '[]':
                        in_class = line[i] == '['
                    i += 1
                previous = '/'
            elif c == '{' and braces:
                braces[-1] += 1
            elif c == '}' and braces:
                if braces[-1] == 0:
                    braces.pop()
                    state = 'template'
                else:
                    braces[-1] -= 1
            if not c.isspace() and state == 'code' and c not in '\'"/':
                previous = c
            i += 1
    if state != 'code' or braces:
        raise SystemExit('gather: a script ends inside a template or a comment')
    return '\n'.join(out)


def assemble(a, out: Path):
    """The page's files by their own names into `out`."""
    design = json.loads(a.design.read_text(encoding='utf-8'))
    if out.exists():
        shutil.rmtree(out)
    (out / 'fonts').mkdir(parents=True)
    (out / 'icons').mkdir()
    for f in a.files:
        if f.suffix == '.js' and f.resolve().parent == PAGE_SOURCES:
            (out / f.name).write_text(without_comment_lines(f.read_text(encoding='utf-8')), encoding='utf-8')
        else:
            shutil.copyfile(f, out / f.name)
    shutil.copyfile(a.font, out / 'velmora-gothic.woff2')
    # The face's measures as the desktop's font engine takes them, for the page to set its captions
    # as the desktop does.
    measures = json.loads(a.face.read_text(encoding='utf-8'))
    (out / 'face.js').write_text("// Made by the build from the face, as the desktop's font engine measures it.\n"
                                 'export const FACE = %s;\n' % json.dumps(measures, separators=(',', ':')),
                                 encoding='utf-8')
    for f in a.licence:
        shutil.copyfile(f, out / 'fonts' / f.name)

    icon = a.icon.read_text(encoding='utf-8')
    background = colour(design['surfaceColor'])
    (out / 'icons' / 'maskable.svg').write_text(maskable_svg(icon, background), encoding='utf-8')
    renders = [('icon-192.png', a.icon, 192), ('icon-512.png', a.icon, 512),
               ('maskable-512.png', out / 'icons' / 'maskable.svg', 512)]
    for name, source, size in renders:
        subprocess.run(['rsvg-convert', '-w', str(size), '-h', str(size), '-o', str(out / 'icons' / name),
                        str(source)], check=True)
    (out / 'icons' / 'maskable.svg').unlink()

    title = next(c['caption'] for c in design['controls'] if c['name'] == 'Label1')
    theme = colour(design['windowColor'])
    manifest = {
        'id': './', 'name': title, 'short_name': title, 'description': DESCRIPTION, 'lang': 'ja',
        'start_url': './', 'scope': './', 'display': 'standalone', 'theme_color': theme,
        'background_color': theme,
        'icons': [
            {'src': 'icons/icon-192.png', 'sizes': '192x192', 'type': 'image/png'},
            {'src': 'icons/icon-512.png', 'sizes': '512x512', 'type': 'image/png'},
            {'src': 'icons/maskable-512.png', 'sizes': '512x512', 'type': 'image/png', 'purpose': 'maskable'},
        ],
    }
    (out / 'manifest.webmanifest').write_text(json.dumps(manifest, ensure_ascii=False, indent=1) + '\n',
                                              encoding='utf-8')
    page = out / 'index.html'
    page.write_text(page.read_text(encoding='utf-8').replace('@DESCRIPTION@', DESCRIPTION)
                    .replace('@THEME@', theme), encoding='utf-8')


def sha256(data: bytes) -> str:
    return hashlib.sha256(data).hexdigest()


def files_of(folder: Path):
    return sorted(f.relative_to(folder).as_posix() for f in folder.rglob('*') if f.is_file())


def reference(name: str) -> re.Pattern:
    """A file's name as the page's sources write it: quoted, perhaps after './'."""
    return re.compile(r'''(["'])(\./)?%s\1''' % re.escape(name))


def publish(plain: Path, out: Path, sw_template: Path):
    """The page of `plain` into `out`, its files named by their content's hash, with its worker."""
    names = files_of(plain)
    hashed = [n for n in names if n not in FIXED_NAMES and not n.startswith(DOCUMENTS) and n != SINGLE_FILE]
    published = {}  # a name in `plain` to its name in `out`
    contents = {}
    named = {}      # a name in `plain` to the hashed files that it names, by their published names

    # A file's bytes once those of every file that it names are known, with their names rewritten.
    def final(name, trail=()):
        if name in contents:
            return
        if name in trail:
            raise SystemExit(f'gather: {" -> ".join(trail + (name,))}: the files name each other')
        data = (plain / name).read_bytes()
        if name.endswith(TEXT):
            text = data.decode('utf-8')
            named[name] = []
            for other in hashed:
                if other != name and reference(other).search(text):
                    final(other, trail + (name,))
                    named[name].append(published[other])
                    text = reference(other).sub(lambda m: m.group(1) + (m.group(2) or '') + published[other] + m.group(1), text)
            data = text.encode('utf-8')
        contents[name] = data
        stem, _, ext = name.rpartition('.')
        published[name] = f'{stem}.{sha256(data)[:12]}.{ext}' if name in hashed else name

    for name in names:
        final(name)
    missing = [n for n in LESSON + BESIDE_LESSON if n not in contents]
    if missing:
        raise SystemExit(f'gather: the lesson lacks {missing}')
    if out.exists():
        shutil.rmtree(out)
    for name in names:
        target = out / published[name]
        target.parent.mkdir(parents=True, exist_ok=True)
        target.write_bytes(contents[name])

    # The page is known by the files that it names: a filter on the way may rewrite the rest of it.
    def listed(n, optional=False):
        entry = {'name': published[n], 'sha256': sha256(contents[n]), 'hashed': n in hashed}
        if optional:
            entry['optional'] = True
        if n == 'index.html':
            entry['names'] = named[n]
        return entry
    lesson = [listed(n) for n in LESSON] + [listed(n, True) for n in BESIDE_LESSON]
    # The build is named by the hash of everything it serves.
    digest = hashlib.sha256()
    for name in sorted(names, key=published.get):
        digest.update(published[name].encode() + b'\0' + contents[name] + b'\0')
    build = digest.hexdigest()[:16]
    sw = sw_template.read_text(encoding='utf-8').replace('@BUILD@', build).replace('@FILES@', json.dumps(lesson))
    (out / 'sw.js').write_text(sw, encoding='utf-8')
    (out / 'build.txt').write_text(build + '\n', encoding='utf-8')


# The single file holds the page's modules in one script, each as a function that returns its
# exports and takes its imports from the modules before it. These are the only forms of import
# and export that the page's modules use; any other stops the build.
IMPORT = re.compile(r'''^import\s+(?:(\w+)|\{([^}]*)\}|\*\s+as\s+(\w+))\s+from\s+'\./([\w.-]+)';?[ \t]*$''', re.M)
EXPORT_DECLARATION = re.compile(r'^export\s+((?:async\s+)?function\*?|class|const|let)\s+(\w+)', re.M)
EXPORT_DEFAULT = re.compile(r'^export\s+default\s+(\w+);?[ \t]*$', re.M)
EXPORT_LIST = re.compile(r'^export\s*\{([^}]*)\};?[ \t]*$', re.M)


def module_variable(name: str) -> str:
    return 'module_' + re.sub(r'\W', '_', name[:-len('.js')])


def renames(names: str):
    """`a, b as c` as (a, b), (b, c)."""
    for part in filter(None, (p.strip() for p in names.split(','))):
        inner, _, outer = part.partition(' as ')
        yield inner.strip(), (outer or inner).strip()


def link(name: str, sources: dict, linked: list, trail=()):
    """`name` and every module it imports, each once and after its imports, onto `linked`."""
    if any(n == name for n, _ in linked):
        return
    if name in trail:
        raise SystemExit(f'gather: {" -> ".join(trail + (name,))}: the modules import each other')
    exports = []

    def imported(m):
        default, named, namespace, file = m.groups()
        link(file, sources, linked, trail + (name,))
        var = module_variable(file)
        if default:
            return f'const {default} = {var}.default;'
        if namespace:
            return f'const {namespace} = {var};'
        return 'const { %s } = %s;' % (', '.join(f'{o}: {i}' if i != o else i for o, i in renames(named)), var)

    def declared(m):
        exports.append(m.group(2))
        return f'{m.group(1)} {m.group(2)}'

    text = IMPORT.sub(imported, sources[name])
    text = EXPORT_DECLARATION.sub(declared, text)
    text = EXPORT_DEFAULT.sub(lambda m: exports.append(f'default: {m.group(1)}') or '', text)
    text = EXPORT_LIST.sub(lambda m: exports.extend(f'{o}: {i}' for i, o in renames(m.group(1))) or '', text)
    left = re.findall(r'^[ \t]*(?:import|export)\b.*$', text, re.M) + re.findall(r'\bimport\s*\(', text)
    if left:
        raise SystemExit(f'gather: {name}: the single file cannot hold {left[0].strip()!r}')
    linked.append((name, f'const {module_variable(name)} = (() => {{\n{text}\nreturn {{ {", ".join(exports)} }};\n}})();\n'))


def inline_script(text: str) -> str:
    if re.search(r'</script', text, re.I):
        raise SystemExit('gather: a script holds "</script", which would end it in the single file')
    return text


def single_file(plain: Path, out: Path):
    """The whole lesson in one HTML file made of the same files: styles, scripts, module and face."""
    page = (plain / 'index.html').read_text(encoding='utf-8')
    sources = {n: (plain / n).read_text(encoding='utf-8') for n in files_of(plain) if n.endswith('.js')}
    linked = []
    link('main.js', sources, linked)
    blocks = ''.join(f'<script type="application/octet-stream" data-file="{name}">'
                     f'{base64.b64encode((plain / name).read_bytes()).decode()}</script>\n'
                     for name in ('velmora.wasm', 'velmora-gothic.woff2'))
    replacements = [
        ('<html ', '<html data-edition="single" '),
        ('<link rel="stylesheet" href="style.css">', '<style>\n' + (plain / 'style.css').read_text(encoding='utf-8') + '</style>'),
        ('<link rel="manifest" href="manifest.webmanifest">\n', ''),
        ('href="icons/icon-192.png"',
         'href="data:image/png;base64,%s"' % base64.b64encode((plain / 'icons/icon-192.png').read_bytes()).decode()),
        ('<main id="lesson">', '<main id="lesson">' + SCRIPTS_REFUSED),
        # Its word that it is loading only once its script says so: where no style applies, the
        # word would stand beside the message, for ever.
        ('<p id="loading">', '<p id="loading" hidden>'),
        ('<script src="boot.js"></script>', '<script>\n' + inline_script(sources['boot.js']) + '</script>'),
        ('<script type="module" src="main.js"></script>',
         '<script type="module">\n' + inline_script(''.join(text for _, text in linked)) + '</script>'),
        ('</body>', blocks + '</body>'),
    ]
    for old, new in replacements:
        if page.count(old) != 1:
            raise SystemExit(f'gather: index.html has not one {old!r}')
        page = page.replace(old, new)
    # The single file holds all that the page would ask for ahead.
    page = re.sub(r'<!-- Everything that the first figure needs.*?-->\n', '', page, flags=re.S)
    page = re.sub(r'<link rel="(?:module)?preload" [^>]*>\n', '', page)
    (out / SINGLE_FILE).write_text(page, encoding='utf-8')


def main():
    p = argparse.ArgumentParser(description=__doc__)
    p.add_argument('--out', required=True, type=Path, help='where the page is published')
    p.add_argument('--plain', required=True, type=Path, help='where the page is gathered by its own names')
    p.add_argument('--sw', required=True, type=Path, help="the service worker's template")
    p.add_argument('--design', type=Path, help='the design data as JSON')
    p.add_argument('--icon', type=Path, help="the program's icon as SVG")
    p.add_argument('--font', type=Path)
    p.add_argument('--face', type=Path, help="the face's measures as JSON (tools/face_json.cpp)")
    p.add_argument('--licence', nargs='+', type=Path, default=[])
    p.add_argument('files', nargs='*', type=Path,
                   help="the page's own files and the module; with none, --plain is published as it is")
    a = p.parse_args()
    if a.files:
        assemble(a, a.plain)
    publish(a.plain, a.out, a.sw)
    single_file(a.plain, a.out)


if __name__ == '__main__':
    main()
