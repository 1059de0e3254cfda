#!/usr/bin/env python3
"""Writes the SVG sources of the avatar and the name keyboard into assets/art/profile/.

Every avatar part is drawn once, as SVG shapes on one 240 x 240 head canvas, and every sprite of the
avatar (the figures, the choice tiles, the previews, the placeholders) is cut from those drawings, so any
combination of the seven parts lines up. Run it again after changing a drawing:

    python3 scripts/profile_art.py
"""
import pathlib

OUT = pathlib.Path(__file__).resolve().parent.parent / "assets" / "art" / "profile"
HEAD = 240  # the head canvas; its centre is the figures' origin
INK = "#4a2f27"  # one outline colour for every part


def stroke(width=4):
    return f'stroke="{INK}" stroke-width="{width:g}" stroke-linejoin="round" stroke-linecap="round"'


STROKE = stroke()


def eye_pair(shape):
    return shape(92) + shape(148)


# ---- the five choices of each part, each a list of frames (most parts have one) ----

def faces():
    def head(shape, skin, cheek):
        return [f'<g {STROKE} fill="{skin}">{shape}</g>'
                f'<circle cx="78" cy="150" r="11" fill="{cheek}" opacity="0.45"/>'
                f'<circle cx="162" cy="150" r="11" fill="{cheek}" opacity="0.45"/>']
    return [
        head('<circle cx="120" cy="130" r="74"/>', "#f9c9a0", "#f0848a"),
        head('<ellipse cx="120" cy="132" rx="66" ry="80"/>', "#c68642", "#e0675f"),
        head('<rect x="48" y="58" width="144" height="150" rx="52"/>', "#ffe0bd", "#f58f9a"),
        head('<path d="M120 52 C170 52 196 92 194 132 C192 182 158 210 120 210 C82 210 48 182 46 132 '
             'C44 92 70 52 120 52 Z"/>', "#8d5524", "#d9655b"),
        head('<ellipse cx="120" cy="130" rx="78" ry="72"/>', "#b9e4a8", "#f59fb0"),
    ]


def ears():
    def side(shape, fill):
        return f'<g {STROKE} fill="{fill}">{shape}</g>'
    round_ears = ('<ellipse cx="{l}" cy="{y}" rx="16" ry="22"/><ellipse cx="{r}" cy="{y}" rx="16" ry="22"/>')
    # Round ears that nod a little: the wiggle is a 4-frame strip.
    nod = [side(round_ears.format(l=50, r=190, y=y), "#f2b48a") for y in (130, 128, 126, 128)]
    bear = [side('<circle cx="66" cy="66" r="26"/><circle cx="174" cy="66" r="26"/>', "#a0673c")
            + '<circle cx="66" cy="66" r="12" fill="#e3a877"/><circle cx="174" cy="66" r="12" fill="#e3a877"/>']
    # Cat ears that twitch, the right one flicking.
    def cat(tip):
        return (side(f'<path d="M58 92 L62 28 L104 64 Z"/><path d="M182 92 L{tip} L136 64 Z"/>', "#f4a340")
                + f'<path d="M66 80 L68 44 L92 64 Z" fill="#ffd1dc"/>')
    cats = [cat("178 28"), cat("188 34"), cat("178 28"), cat("178 28")]
    bunny = [side('<ellipse cx="88" cy="46" rx="18" ry="42"/><ellipse cx="152" cy="46" rx="18" ry="42"/>', "#ffffff")
             + '<ellipse cx="88" cy="48" rx="8" ry="30" fill="#ffc2d4"/><ellipse cx="152" cy="48" rx="8" ry="30" fill="#ffc2d4"/>']
    elf = [side('<path d="M52 118 L14 92 L50 150 Z"/><path d="M188 118 L226 92 L190 150 Z"/>', "#e8b08a")]
    return [nod, bear, cats, bunny, elf]


def eyes():
    def round_eye(lid):
        def one(cx):
            if lid >= 1:
                return f'<path d="M{cx-15} 118 Q{cx} 126 {cx+15} 118" fill="none" {STROKE}/>'
            h = 16 * (1 - lid)
            return (f'<ellipse cx="{cx}" cy="118" rx="15" ry="{h:g}" fill="#ffffff" {STROKE}/>'
                    f'<ellipse cx="{cx}" cy="118" rx="8" ry="{min(9, h):g}" fill="#3b2a20"/>'
                    f'<circle cx="{cx+3}" cy="{118 - h / 3:g}" r="3" fill="#ffffff"/>')
        return eye_pair(one)
    # A blink: open for seven frames, shut for one.
    blink = [round_eye(0)] * 6 + [round_eye(0.6), round_eye(1)]
    happy = [eye_pair(lambda cx: f'<path d="M{cx-15} 122 Q{cx} 104 {cx+15} 122" fill="none" {stroke(6)}/>')]

    def look(dx):
        return eye_pair(lambda cx: f'<circle cx="{cx}" cy="118" r="17" fill="#ffffff" {STROKE}/>'
                                   f'<circle cx="{cx+dx}" cy="120" r="8" fill="#2c6bb3"/>'
                                   f'<circle cx="{cx+dx+3}" cy="117" r="2.5" fill="#ffffff"/>')
    looking = [look(0), look(-7), look(0), look(7)]
    # A wink: the left eye open, the right one a happy arc.
    wink = [f'<circle cx="92" cy="118" r="15" fill="#ffffff" {STROKE}/><circle cx="94" cy="119" r="8" fill="#3b2a20"/>'
            f'<circle cx="97" cy="115" r="3" fill="#ffffff"/>'
            f'<path d="M133 122 Q148 104 163 122" fill="none" {stroke(6)}/>']
    sparkly = [eye_pair(lambda cx: f'<ellipse cx="{cx}" cy="116" rx="17" ry="21" fill="#ffffff" {STROKE}/>'
                                   f'<ellipse cx="{cx}" cy="119" rx="11" ry="15" fill="#7b3fa0"/>'
                                   f'<circle cx="{cx+4}" cy="111" r="5" fill="#ffffff"/>'
                                   f'<circle cx="{cx-4}" cy="124" r="2.5" fill="#ffffff"/>'
                                   f'<path d="M{cx-14} 98 L{cx-20} 91 M{cx} 94 L{cx} 86 M{cx+14} 98 L{cx+20} 91" {STROKE}/>')]
    return [blink, happy, looking, wink, sparkly]


def noses():
    button = [f'<ellipse cx="120" cy="146" rx="9" ry="7" fill="#d98a6a" {stroke(3)}/>']
    triangle = [f'<path d="M120 130 L110 154 L130 154 Z" fill="#e39b7b" {stroke(3)}/>']
    cat = [f'<path d="M110 142 L130 142 L120 154 Z" fill="#ff8fab" {stroke(3)}/>'
           f'<path d="M98 150 L62 144 M98 156 L64 160 M142 150 L178 144 M142 156 L176 160" {stroke(2.5)}/>']
    freckles = [f'<path d="M114 138 Q110 154 124 152" fill="none" {stroke(3)}/>'
                + "".join(f'<circle cx="{x}" cy="{y}" r="2.5" fill="#b5653d"/>'
                          for x, y in ((88, 142), (96, 150), (84, 152), (152, 142), (144, 150), (156, 152)))]
    # A clown's nose that glows and fades.
    clown = [f'<circle cx="120" cy="146" r="15" fill="#e8322f" {stroke(3)}/>'
             f'<circle cx="114" cy="140" r="{r}" fill="#ffffff" opacity="0.8"/>' for r in (3, 4.5, 6, 4.5)]
    return [button, triangle, cat, freckles, clown]


def mouths():
    smile = [f'<path d="M92 168 Q120 196 148 168" fill="none" {stroke(5)}/>']
    laugh = [f'<path d="M90 166 L150 166 Q148 202 120 202 Q92 202 90 166 Z" fill="#8c2b2b" {STROKE}/>'
             '<path d="M104 190 Q120 180 136 190 Q130 200 120 200 Q110 200 104 190 Z" fill="#ff7f8f"/>']
    oh = [f'<ellipse cx="120" cy="178" rx="11" ry="13" fill="#8c2b2b" {STROKE}/>']
    tooth = [f'<path d="M94 168 Q120 194 146 168 Z" fill="#8c2b2b" {STROKE}/>'
             f'<rect x="112" y="168" width="14" height="10" fill="#ffffff" {stroke(2)}/>']
    tongue = [f'<path d="M128 176 Q130 196 140 194 Q150 190 146 174 Z" fill="#ff7f8f" {stroke(3)}/>'
              f'<path d="M92 170 Q120 190 152 166" fill="none" {stroke(5)}/>']
    return [smile, laugh, oh, tooth, tongue]


def hairs():
    short = [f'<path d="M48 118 C44 66 82 44 122 46 C166 48 196 76 190 118 C176 92 150 80 122 84 '
             f'C96 80 66 92 48 118 Z" fill="#6b3e1f" {STROKE}/>']
    curls = [f'<g fill="#2b1d16" {STROKE}>'
             + "".join(f'<circle cx="{x}" cy="{y}" r="22"/>'
                       for x, y in ((60, 96), (76, 64), (106, 48), (138, 48), (166, 64), (182, 96)))
             + '</g>']
    pigtails = [f'<g fill="#f6c844" {STROKE}>'
                '<path d="M52 112 C48 64 84 48 120 48 C156 48 192 64 188 112 C170 86 150 78 120 80 '
                'C92 78 70 86 52 112 Z"/>'
                '<ellipse cx="36" cy="130" rx="18" ry="34"/><ellipse cx="204" cy="130" rx="18" ry="34"/></g>'
                '<circle cx="44" cy="100" r="7" fill="#e8457c"/><circle cx="196" cy="100" r="7" fill="#e8457c"/>']
    spiky = [f'<path d="M50 112 L46 70 L70 84 L74 40 L98 70 L118 30 L136 68 L164 40 L166 82 L194 70 L190 112 '
             f'C170 90 150 82 120 84 C90 82 70 90 50 112 Z" fill="#e0482c" {STROKE}/>']
    buns = [f'<g fill="#e27ab8" {STROKE}><circle cx="62" cy="58" r="26"/><circle cx="178" cy="58" r="26"/>'
            '<path d="M50 114 C50 70 84 52 120 52 C156 52 190 70 190 114 C170 90 150 84 120 86 '
            'C90 84 70 90 50 114 Z"/></g>']
    return [short, curls, pigtails, spiky, buns]


def accessories():
    bow = [f'<path d="M112 216 L100 206 L100 226 Z M128 216 L140 206 L140 226 Z" fill="#3fa7d6" {stroke(3)}/>'
             f'<circle cx="120" cy="216" r="6" fill="#3fa7d6" {stroke(3)}/>']
    glasses = [f'<g fill="#ffffff" fill-opacity="0.25" {stroke(5)}>'
               '<circle cx="92" cy="118" r="24"/><circle cx="148" cy="118" r="24"/></g>'
               f'<path d="M116 116 Q120 110 124 116 M68 114 L50 108 M172 114 L190 108" fill="none" {stroke(5)}/>']
    crown = [f'<path d="M78 60 L84 20 L102 42 L120 14 L138 42 L156 20 L162 60 Z" fill="#f7c531" {STROKE}/>'
             '<circle cx="120" cy="44" r="6" fill="#e8322f"/><circle cx="98" cy="52" r="4" fill="#3fa7d6"/>'
             '<circle cx="142" cy="52" r="4" fill="#3fa7d6"/>']
    cap = [f'<path d="M54 92 C56 46 90 34 122 34 C156 34 186 50 186 92 Z" fill="#2f7fd1" {STROKE}/>'
           f'<path d="M150 92 L214 90 Q214 104 186 104 L150 100 Z" fill="#1f5fa3" {STROKE}/>'
           f'<circle cx="120" cy="34" r="7" fill="#f7c531" {stroke(3)}/>']
    flower = [f'<g fill="#ff9ecb" {stroke(3)}>'
              + "".join(f'<circle cx="{176 + dx}" cy="{70 + dy}" r="11"/>'
                        for dx, dy in ((0, -13), (12, -4), (8, 11), (-8, 11), (-12, -4)))
              + f'</g><circle cx="176" cy="70" r="7" fill="#f7c531" {stroke(3)}/>']
    return [bow, glasses, crown, cap, flower]


# ---- the seven parts ----
# name, drawing, the crop of the head canvas its choice tiles show (one, or one for each choice), the
# placeholder's stand-in spot.
PARTS = [
    ("Cara", faces, (40, 44, 160, 172), (120, 130)),
    ("Ojos", eyes, (62, 84, 116, 70), (120, 118)),
    ("Orejas", ears, (4, 0, 232, 200), (50, 130)),
    ("Boca", mouths, (76, 150, 88, 60), (120, 178)),
    ("Nariz", noses, (80, 120, 80, 60), (120, 146)),
    ("Pelo", hairs, (10, 10, 220, 150), (120, 60)),
    ("Accesorio", accessories, [(70, 190, 100, 60), (52, 80, 136, 76), (60, 0, 120, 80), (40, 20, 190, 100), (140, 40, 70, 60)], (176, 70)),
]
# The names of the sprites: choice tiles, previews, placeholders.
TILE = {"Cara": "sprCaras", "Ojos": "sprOjos", "Orejas": "sprOrejas", "Boca": "sprBoca",
        "Nariz": "sprNariz", "Pelo": "sprPelo", "Accesorio": "sprAccesorio"}
PREVIEW = {"Cara": "sprSelectioncara", "Ojos": "sprSelectionOjos", "Orejas": "sprSelectionOrejas",
           "Boca": "sprSelectionBoca", "Nariz": "sprSelectionNariz", "Pelo": "sprSelectionPelo",
           "Accesorio": "sprSelectionAccesorio"}
GHOST = ('<circle cx="120" cy="130" r="74" fill="#f1e4d8" stroke="#d8c4b2" stroke-width="3"/>')

TILE_PX = 64
PREVIEW_SCALE = 1.5


def svg(width, height, body):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{width:g}" height="{height:g}" '
            f'viewBox="0 0 {width:g} {height:g}">\n{body}\n</svg>\n')


def strip(frames, w, h, draw):
    return svg(w * len(frames), h, "\n".join(f'<g transform="translate({i * w} 0)">{draw(f)}</g>'
                                             for i, f in enumerate(frames)))


def figure(frames):
    return strip(frames, HEAD, HEAD, lambda f: f)


def tile(name, choices, crop):
    crops = crop if isinstance(crop, list) else [crop] * len(choices)
    ghost = "" if name == "Cara" else GHOST

    def face(pair):
        frame, view = pair
        if not frame:
            return '<rect x="2" y="2" width="60" height="60" rx="14" fill="#fffaf0" stroke="#c9873a" stroke-width="3"/>'
        x, y, w, h = view
        return ('<rect x="2" y="2" width="60" height="60" rx="14" fill="#fffaf0" stroke="#c9873a" stroke-width="3"/>'
                f'<svg x="6" y="6" width="52" height="52" viewBox="{x} {y} {w} {h}">{ghost}{frame}</svg>')
    # Frame 0 is never shown by a button: an empty tile.
    return strip([("", None)] + [(c[0], k) for c, k in zip(choices, crops)], TILE_PX, TILE_PX, face)


def preview(name, choices):
    size = HEAD * PREVIEW_SCALE
    # Frame 0, before a choice: the face shows a ghost head, the other parts nothing.
    first = GHOST if name == "Cara" else ""
    frames = [first] + [c[0] for c in choices]
    return strip(frames, size, size, lambda f: f'<g transform="scale({PREVIEW_SCALE})">{f}</g>')


def placeholder(spot):
    cx, cy = spot
    return svg(HEAD, HEAD, f'<circle cx="{cx}" cy="{cy}" r="18" fill="#ffffff" fill-opacity="0.6" '
                           f'stroke="#9b8b7e" stroke-width="3" stroke-dasharray="6 5"/>'
                           f'<text x="{cx}" y="{cy + 9}" font-family="Andika" font-weight="bold" font-size="26" '
                           f'text-anchor="middle" fill="#9b8b7e">?</text>')


def keyboard():
    key = lambda fill, lip: svg(60, 64, f'<rect x="2" y="8" width="56" height="54" rx="12" fill="{lip}"/>'
                                          f'<rect x="2" y="2" width="56" height="54" rx="12" fill="{fill}" '
                                          f'stroke="{lip}" stroke-width="3"/>'
                                          '<rect x="9" y="6" width="42" height="10" rx="5" fill="#ffffff" fill-opacity="0.5"/>')
    # The name plate: a strip of paper with a star that twinkles, 4 frames.
    def plate(r):
        return ('<rect x="2" y="2" width="316" height="52" rx="14" fill="#ffffff" stroke="#c9873a" stroke-width="3"/>'
                '<path d="M20 44 L300 44" stroke="#e7cfa8" stroke-width="2"/>'
                f'<path d="M338 {28 - r:g} L{338 + r / 3:g} {28 - r / 3:g} L{338 + r:g} 28 L{338 + r / 3:g} {28 + r / 3:g} '
                f'L338 {28 + r:g} L{338 - r / 3:g} {28 + r / 3:g} L{338 - r:g} 28 L{338 - r / 3:g} {28 - r / 3:g} Z" '
                f'fill="#f7c531" '
                f'stroke="#c9873a" stroke-width="2"/>')
    listo = svg(240, 130, '<rect x="2" y="32" width="236" height="96" rx="22" fill="#c9602a"/>'
                          '<rect x="2" y="22" width="236" height="94" rx="22" fill="#ff9b54" stroke="#c9602a" stroke-width="3"/>'
                          '<rect x="16" y="28" width="208" height="24" rx="12" fill="#ffffff" fill-opacity="0.35"/>'
                          '<path d="M176 70 L192 86 L220 52" fill="none" stroke="#ffffff" stroke-width="10" '
                          'stroke-linecap="round" stroke-linejoin="round"/>')
    return {"sprLetra": key("#fff4c9", "#d29a2c"), "sprLetraAccion": key("#d6ecff", "#4f8fc9"),
            "sprNombre": strip([22, 12, 6, 12], 364, 56, plate), "sprGuardar_avatar": listo, "sprBotonRegistro": listo}


def main():
    OUT.mkdir(parents=True, exist_ok=True)
    files = {}
    lines = ["# NAME FRAMES XORIG YORIG",
             "# Every avatar figure, preview and placeholder has its origin at the head's centre, so the parts",
             "# of one avatar stand on one point. Written by scripts/profile_art.py."]
    half = HEAD / 2
    for name, draw, crop, spot in PARTS:
        choices = draw()
        for k, frames in enumerate(choices, start=1):
            files[f"sprFigura{name}{k}"] = figure(frames)
            lines.append(f"sprFigura{name}{k} {len(frames)} {half:g} {half:g}")
        files[TILE[name]] = tile(name, choices, crop)
        lines.append(f"{TILE[name]} 6 32 32")
        files[PREVIEW[name]] = preview(name, choices)
        lines.append(f"{PREVIEW[name]} 6 {half * PREVIEW_SCALE:g} {half * PREVIEW_SCALE:g}")
        files[f"sprCharger{name}"] = placeholder(spot)
        lines.append(f"sprCharger{name} 1 {half:g} {half:g}")
    files.update(keyboard())
    lines.append("# A key's label stands at (x + 10, y - 3): the origin puts it on the key's face.")
    lines.append("sprLetra 1 8 0")
    lines.append("sprLetraAccion 1 8 0")
    lines.append("# The plate's border stands at the display's position, clear of the first slot at x + 5 (y - 6).")
    lines.append("sprNombre 4 2 10")
    lines.append("sprGuardar_avatar 1 10 0")
    lines.append("sprBotonRegistro 1 10 0")
    for name, text in files.items():
        (OUT / f"{name}.svg").write_text(text)
    (OUT / "sprites.txt").write_text("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
