#!/usr/bin/env python3
"""Gathers the page into one folder of static files: the page's own files, the model in
WebAssembly, the design's face and its licence, the icons and the web app manifest made from the
design data, and the service worker that caches exactly these files under the build's hash."""

import argparse
import hashlib
import json
import re
import shutil
import subprocess
from pathlib import Path


def colour(rgb):
    return '#%02x%02x%02x' % tuple(rgb)


def maskable_svg(icon: str, background: str) -> str:
    """The icon's drawing at 80 % on a full square of the background: a mask of any shape keeps it."""
    opening = re.search(r'<svg\b[^>]*>', icon)
    inner = icon[opening.end():icon.rindex('</svg>')]
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="0 0 256 256">'
            f'<rect width="256" height="256" fill="{background}"/>'
            f'<g transform="translate(25.6 25.6) scale(0.8)">{inner}</g></svg>')


def main():
    p = argparse.ArgumentParser(description=__doc__)
    p.add_argument('--out', required=True, type=Path)
    p.add_argument('--design', required=True, type=Path, help='the design data as JSON')
    p.add_argument('--icon', required=True, type=Path, help="the program's icon as SVG")
    p.add_argument('--font', required=True, type=Path)
    p.add_argument('--licence', nargs='+', type=Path, default=[])
    p.add_argument('--sw', required=True, type=Path, help="the service worker's template")
    p.add_argument('files', nargs='+', type=Path, help="the page's own files and the module")
    a = p.parse_args()

    design = json.loads(a.design.read_text(encoding='utf-8'))
    out = a.out
    if out.exists():
        shutil.rmtree(out)
    (out / 'fonts').mkdir(parents=True)
    (out / 'icons').mkdir()
    for f in a.files:
        shutil.copyfile(f, out / f.name)
    shutil.copyfile(a.font, out / 'velmora-gothic.woff2')
    # The face's own measures, for the page to set its captions as the desktop does.
    from fontTools.ttLib import TTFont
    face = TTFont(a.font)
    measures = {'unitsPerEm': face['head'].unitsPerEm, 'ascent': face['OS/2'].usWinAscent,
                'descent': face['OS/2'].usWinDescent}
    (out / 'face.js').write_text('// Made by the build from the face itself.\nexport const FACE = %s;\n'
                                 % json.dumps(measures), encoding='utf-8')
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
    manifest = {
        'name': title, 'short_name': title, 'lang': 'ja', 'start_url': './', 'scope': './',
        'display': 'standalone', 'theme_color': colour(design['windowColor']),
        'background_color': colour(design['windowColor']),
        'icons': [
            {'src': 'icons/icon-192.png', 'sizes': '192x192', 'type': 'image/png'},
            {'src': 'icons/icon-512.png', 'sizes': '512x512', 'type': 'image/png'},
            {'src': 'icons/maskable-512.png', 'sizes': '512x512', 'type': 'image/png', 'purpose': 'maskable'},
        ],
    }
    (out / 'manifest.webmanifest').write_text(json.dumps(manifest, ensure_ascii=False, indent=1) + '\n',
                                              encoding='utf-8')

    # The build is named by the hash of everything it serves.
    files = sorted(str(f.relative_to(out)) for f in out.rglob('*') if f.is_file())
    digest = hashlib.sha256()
    for name in files:
        digest.update(name.encode() + b'\0' + (out / name).read_bytes() + b'\0')
    build = digest.hexdigest()[:16]
    sw = a.sw.read_text(encoding='utf-8').replace('@BUILD@', build).replace('@FILES@', json.dumps(files))
    (out / 'sw.js').write_text(sw, encoding='utf-8')
    (out / 'build.txt').write_text(build + '\n', encoding='utf-8')


if __name__ == '__main__':
    main()
