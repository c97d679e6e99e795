"""The controls' captions under a desktop theme of other colours and under styles that paint their
own: a dark and a high-contrast colour scheme through qt6ct, Adwaita-Dark and Adwaita's inverse
high contrast through qt6ct and QT_STYLE_OVERRIDE. Each caption at 4.5:1 at least against what it
stands on, greyed or not, and each option's and check box's caption as whole as under Fusion."""

import os
import shutil
import tempfile
import time

import figure
import harness

# qt6ct's colour scheme: its 21 roles in Qt's order, for the active, inactive and disabled states.
ROLES = ('WindowText Button Light Midlight Dark Mid Text BrightText ButtonText Base Window Shadow '
         'Highlight HighlightedText Link LinkVisited AlternateBase NoRole ToolTipBase ToolTipText '
         'PlaceholderText').split()
SCHEMES = {
    # A dark theme as qt6ct ships them: white text on dark grey.
    'dark': dict(WindowText='#ffffff', Button='#424245', Light='#979797', Midlight='#5e5c5b',
                 Dark='#302f2e', Mid='#4a4947', Text='#ffffff', BrightText='#ffffff',
                 ButtonText='#ffffff', Base='#3d3d3d', Window='#222020', Shadow='#e7e4e0',
                 Highlight='#12608a', HighlightedText='#f9f9f9', disabled='#808080'),
    # High contrast: white and yellow on black.
    'high-contrast': dict(WindowText='#ffffff', Button='#000000', Light='#ffffff',
                          Midlight='#ffffff', Dark='#ffffff', Mid='#ffffff', Text='#ffffff',
                          BrightText='#ffff00', ButtonText='#ffffff', Base='#000000',
                          Window='#000000', Shadow='#ffffff', Highlight='#ffff00',
                          HighlightedText='#000000', disabled='#00ff00'),
}
MIN_CONTRAST = 4.5
LABELS = {'太字': (488, 10, 24, 12), '細字': (488, 26, 24, 12)}
PEN_NAMES = ['赤色', '黄色', '青色', '消しゴム'] * 2


def scheme_text(colours):
    def row(disabled):
        return ', '.join('#ff' + (colours['disabled'] if disabled and role in (
            'WindowText', 'Text', 'ButtonText') else colours.get(role, '#808080'))[1:]
            for role in ROLES)
    return ('[ColorScheme]\nactive_colors=%s\ninactive_colors=%s\ndisabled_colors=%s\n'
            % (row(False), row(False), row(True)))


# Each case: its name, qt6ct's colour scheme and style, or the style that QT_STYLE_OVERRIDE names.
# The first, in Fusion, gives the captions' widths that the others must keep.
CASES = [('dark', 'dark', 'Fusion'), ('high-contrast', 'high-contrast', 'Fusion'),
         ('adwaita-dark', None, 'adwaita-dark'), ('qt6ct-adwaita-dark', 'dark', 'Adwaita-Dark'),
         ('qt6ct-adwaita-high-contrast', 'high-contrast', 'Adwaita-HighContrastInverse')]
STYLES = '/usr/lib/x86_64-linux-gnu/qt6/plugins/styles'
INDICATOR_ROOM = 17     # design pixels from a caption's control to where its caption may start


def theme_env(folder, name, style):
    """XDG_CONFIG_HOME with qt6ct set to the scheme and the style, or the style by itself."""
    if name is None:
        return {'QT_STYLE_OVERRIDE': style}
    config = os.path.join(folder, 'qt6ct')
    os.makedirs(config, exist_ok=True)
    scheme = os.path.join(config, name + '.conf')
    with open(scheme, 'w') as f:
        f.write(scheme_text(SCHEMES[name]))
    with open(os.path.join(config, 'qt6ct.conf'), 'w') as f:
        f.write('[Appearance]\ncolor_scheme_path=%s\ncustom_palette=true\nstyle=%s\n'
                % (scheme, style))
    return {'QT_QPA_PLATFORMTHEME': 'qt6ct', 'XDG_CONFIG_HOME': folder}


def luminance(colour):
    def linear(c):
        c /= 255
        return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4
    r, g, b = (linear(c) for c in colour)
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def contrast(a, b):
    la, lb = sorted((luminance(a), luminance(b)), reverse=True)
    return (la + 0.05) / (lb + 0.05)


def caption_areas():
    """(name, logical rect of the caption's text) for every captioned control."""
    areas = []
    for name, (x, y, w, h) in figure.CONTROLS.items():
        if name.startswith('長さ'):   # a check box: the caption right of its box
            areas.append((name, (x + 20, y + 4, x + w, y + h - 4)))
        else:
            areas.append((name, (x + 8, y + 9, x + w - 8, y + h - 9)))
    for name, ((x, y, w, h), _, _) in zip(PEN_NAMES, figure.PENS):
        areas.append(('%s at (%d, %d)' % (name, x, y), (x + 20, y + 2, x + w, y + h - 2)))
    for name, (x, y, w, h) in LABELS.items():
        areas.append((name, (x, y, x + w, y + h)))
    return areas


def check_captions(shot, state):
    """Each caption's strongest pixel against the colour it stands on, its commonest one."""
    faults = []
    for name, rect in caption_areas():
        counts = shot.colours(rect)
        ground = counts.most_common(1)[0][0]
        ink = max(counts, key=lambda c: contrast(c, ground))
        ratio = contrast(ink, ground)
        if ratio < MIN_CONTRAST:
            faults.append('%s (%s): %s on %s, %.2f:1' % (name, state, ink, ground, ratio))
    return faults


def caption_profiles(shot, whole_control):
    """Each option's and check box's caption as its black pixels column by column, in screen
    pixels, trimmed: of all of its control, or of what lies past the indicator's room."""
    boxes = [(name, place) for name, place in figure.CONTROLS.items() if name.startswith('長さ')]
    boxes += [('%s at (%d, %d)' % (name, place[0], place[1]), place)
              for name, (place, _, _) in zip(PEN_NAMES, figure.PENS)]
    profiles = {}
    for name, (x, y, w, h) in boxes:
        left = x if whole_control else x + INDICATOR_ROOM
        x0, _, x1, _ = shot.device_rect((left, y, x + w, y + h))
        counts = [0] * (x1 - x0)
        for px, _, c in shot.pixels((left, y, x + w, y + h)):
            if max(c) < 40:
                counts[round((px - left) * shot.scale)] += 1
        while counts and not counts[-1]:
            counts.pop()
        while counts and not counts[0]:
            counts.pop(0)
        profiles[name] = counts
    return profiles


def shows_whole(caption, control):
    """Whether the caption's columns are all there in the control's, at some place, give or take
    a tenth of its pixels that an edge drawn a fraction of a pixel aside may cost."""
    slack = sum(caption) / 10
    return any(sum(abs(a - b) for a, b in zip(caption, control[at:])) <= slack
               and len(control) - at >= len(caption) for at in range(len(control)))


def main():
    args = harness.parse_args(__doc__)
    if not shutil.which('qt6ct'):
        raise AssertionError('qt6ct is missing (package qt6ct)')
    if not os.path.exists(os.path.join(STYLES, 'adwaita.so')):
        raise AssertionError('the Adwaita styles are missing (package adwaita-qt6)')
    faults = []
    whole = None
    for case, scheme, style in CASES:
        folder = harness.artifact_dir(args, case)
        with tempfile.TemporaryDirectory() as config:
            env = theme_env(config, scheme, style)
            with harness.Session(args.program, folder, screen=args.screen, scale=args.scale,
                                 env=env) as session:
                shot = session.screenshot()
                session.save(shot, 'start-up')
                faults += check_captions(shot, case + ', at the start')
                for caption in ('ＤＥ', 'メモ'):
                    session.click_rect(figure.CONTROLS[caption])
                time.sleep(0.3)
                shot = session.expect('de-and-memo',
                                      figure.de_probes(figure.D_START, figure.E_START))
                faults += check_captions(shot, case + ', with DE and the pen')
                whole = whole or caption_profiles(shot, False)
                controls = caption_profiles(shot, True)
                faults += ['%s (%s): its caption is not whole (%s)' % (
                    name, case, session.last_saved)
                    for name in whole if not shows_whole(whole[name], controls[name])]
    assert not faults, 'captions under 4.5:1 or cut short:\n  ' + '\n  '.join(faults)


if __name__ == '__main__':
    harness.run(main)
