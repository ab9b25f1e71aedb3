"""The emoji pictures and prefabs, and the progress widgets' pictures and prefabs:

    assets/ui/emoji-<face>.png       the faces (happy, wink, love, angry, scared, sad, starry, sleepy)
    assets/ui/emoji-bubble.png       the white bubble a face sits in, its tail pointing down
    assets/ui/progress-*.png         a progress bar's back and fill
    assets/ui/stage-*.png            a stage icon inactive, in progress and done
    assets/prefabs/Emoji.json        one emoji over a character (the emoji manager copies it)
    assets/prefabs/ProgressBar.json  a bar with its caption
    assets/prefabs/StageProgress.json  a row of three stage icons

Every picture is drawn here from distance functions; nothing is taken from elsewhere. The level
pieces (levels/pieces.py, emoji_layer and tutorial) place the emoji manager, its speech
bubble and the tutorial in the levels.
"""
import math

from ..drawing import CLEAR, arc, capsule, cover, disc, ellipse, heart, mix, over, star, unit_square
from ..ui import STRETCH, WHITE, image, rect

WRITER = "scripts/make-emoji-prefabs"

FACE = 128    # pixels square
BUBBLE = 128
INK = (0.27, 0.15, 0.06)

# The bubble in canvas units, and where it sits over the character's feet: hidden just above them,
# shown over the head (a figure stands about 115 units tall on a 720-unit-high canvas).
SHELL = 96
HIDDEN = [0, 60]
SHOWN = [0, 132]


def face_base(x, y, px, top, bottom):
    """The round face: a dark rim, a two-tone shade from the top left, a soft highlight."""
    out = over(CLEAR, INK, cover(disc(x, y, 0.5, 0.5, 0.46), px))
    k = max(0.0, min(1.0, math.hypot(x - 0.36, y - 0.68) / 0.7))
    out = over(out, mix(top, bottom, k), cover(disc(x, y, 0.5, 0.5, 0.425), px))
    out = over(out, (1, 1, 1), 0.35 * cover(ellipse(x, y, 0.36, 0.76, 0.12, 0.06), px))
    return out


YELLOW = ((1.0, 0.9, 0.36), (0.97, 0.62, 0.14))


def eyes_dots(out, x, y, px, ry=0.065):
    for ex in (0.37, 0.63):
        out = over(out, INK, cover(ellipse(x, y, ex, 0.58, 0.042, ry), px))
        out = over(out, (1, 1, 1), cover(disc(x, y, ex + 0.012, 0.6, 0.014), px))
    return out


def cheeks(out, x, y, px):
    for cx in (0.26, 0.74):
        out = over(out, (1.0, 0.45, 0.4), 0.55 * cover(ellipse(x, y, cx, 0.44, 0.06, 0.035), px))
    return out


def smile(out, x, y, px, radius=0.2, width=0.028):
    return over(out, INK, cover(arc(x, y, 0.5, 0.5, radius, 205, 335, width), px))


def grin(out, x, y, px):
    """An open smile: a dark half disc with a red tongue."""
    mouth = max(disc(x, y, 0.5, 0.42, 0.2), y - 0.42)
    out = over(out, INK, cover(mouth, px))
    tongue = max(disc(x, y, 0.5, 0.25, 0.1), mouth + 0.012)
    return over(out, (0.93, 0.33, 0.35), cover(tongue, px))


def happy(x, y, px):
    out = face_base(x, y, px, *YELLOW)
    return smile(cheeks(eyes_dots(out, x, y, px), x, y, px), x, y, px)


def wink(x, y, px):
    out = face_base(x, y, px, *YELLOW)
    out = over(out, INK, cover(ellipse(x, y, 0.37, 0.58, 0.042, 0.065), px))
    out = over(out, INK, cover(arc(x, y, 0.63, 0.56, 0.06, 30, 150, 0.022), px))
    return grin(cheeks(out, x, y, px), x, y, px)


def love(x, y, px):
    out = face_base(x, y, px, *YELLOW)
    for ex in (0.35, 0.65):
        out = over(out, (0.55, 0.05, 0.1), cover(heart(x, y, ex, 0.6, 0.1) - 0.012, px))
        out = over(out, (0.95, 0.18, 0.3), cover(heart(x, y, ex, 0.6, 0.1), px))
    return smile(out, x, y, px, 0.19, 0.03)


def angry(x, y, px):
    out = face_base(x, y, px, (1.0, 0.55, 0.35), (0.85, 0.16, 0.12))
    out = over(out, INK, cover(min(capsule(x, y, 0.27, 0.7, 0.44, 0.63, 0.025),
                                   capsule(x, y, 0.73, 0.7, 0.56, 0.63, 0.025)), px))
    for ex in (0.38, 0.62):
        out = over(out, INK, cover(disc(x, y, ex, 0.54, 0.042), px))
    return over(out, INK, cover(arc(x, y, 0.5, 0.2, 0.17, 50, 130, 0.028), px))


def scared(x, y, px):
    out = face_base(x, y, px, (0.78, 0.88, 1.0), (1.0, 0.86, 0.4))
    for ex in (0.36, 0.64):
        out = over(out, INK, cover(disc(x, y, ex, 0.58, 0.085), px))
        out = over(out, (1, 1, 1), cover(disc(x, y, ex, 0.58, 0.066), px))
        out = over(out, INK, cover(disc(x, y, ex, 0.57, 0.028), px))
    out = over(out, INK, cover(ellipse(x, y, 0.5, 0.3, 0.08, 0.1), px))
    # A drop of sweat on the brow.
    drop = min(disc(x, y, 0.8, 0.72, 0.05), capsule(x, y, 0.8, 0.74, 0.8, 0.82, 0.015))
    return over(out, (0.4, 0.7, 1.0), cover(drop, px))


def sad(x, y, px):
    out = face_base(x, y, px, *YELLOW)
    out = over(out, INK, cover(min(capsule(x, y, 0.27, 0.66, 0.42, 0.7, 0.022),
                                   capsule(x, y, 0.73, 0.66, 0.58, 0.7, 0.022)), px))
    for ex in (0.37, 0.63):
        out = over(out, INK, cover(arc(x, y, ex, 0.52, 0.06, 30, 150, 0.022), px))
        tear = min(disc(x, y, ex, 0.36, 0.04), capsule(x, y, ex, 0.38, ex, 0.5, 0.022))
        out = over(out, (0.35, 0.65, 1.0), cover(tear, px))
    return over(out, INK, cover(arc(x, y, 0.5, 0.16, 0.16, 55, 125, 0.028), px))


def starry(x, y, px):
    out = face_base(x, y, px, *YELLOW)
    for ex in (0.35, 0.65):
        out = over(out, (0.8, 0.4, 0.02), cover(star(x, y, ex, 0.6, 0.13, 0.13 * 0.45) - 0.014, px))
        out = over(out, (1.0, 0.97, 0.7), cover(star(x, y, ex, 0.6, 0.13, 0.13 * 0.45), px))
    return grin(out, x, y, px)


def sleepy(x, y, px):
    out = face_base(x, y, px, *YELLOW)
    for ex in (0.37, 0.63):
        out = over(out, INK, cover(arc(x, y, ex, 0.6, 0.06, 200, 340, 0.022), px))
    out = over(out, INK, cover(ellipse(x, y, 0.5, 0.3, 0.05, 0.06), px))
    # "z z" drifting up to the right: three strokes each.
    for zx, zy, s in ((0.72, 0.74, 0.065), (0.84, 0.86, 0.045)):
        z = min(capsule(x, y, zx - s, zy + s, zx + s, zy + s, 0.016),
                capsule(x, y, zx + s, zy + s, zx - s, zy - s, 0.016),
                capsule(x, y, zx - s, zy - s, zx + s, zy - s, 0.016))
        out = over(out, (1, 1, 1), cover(z - 0.018, px))
        out = over(out, (0.3, 0.45, 0.85), cover(z, px))
    return out


FACES = {"happy": happy, "wink": wink, "love": love, "angry": angry, "scared": scared, "sad": sad,
         "starry": starry, "sleepy": sleepy}


def bubble(x, y, px):
    """A round white bubble with a short tail pointing down at the character."""
    body = min(disc(x, y, 0.5, 0.56, 0.4),
               max(capsule(x, y, 0.5, 0.06, 0.5, 0.3, 0.02) - 0.06 * (y - 0.06) / 0.24 * 1.6, y - 0.35))
    out = over(CLEAR, (0.16, 0.18, 0.26), 0.85 * cover(body - 0.035, px))
    return over(out, (1, 1, 1), cover(body, px))


def rounded_bar(x, y, px, w, h, colors, rim=None):
    """A bar of w x h pixels' shape in the unit square, its ends round."""
    r = 0.5 * h / w
    d = capsule(x * 1.0, y * h / w, r, 0.5 * h / w, 1 - r, 0.5 * h / w, r * 0.9)
    out = CLEAR
    if rim:
        out = over(out, rim, cover(d, px))
        d += 0.012
    top, bottom = colors
    return over(out, mix(bottom, top, y), cover(d, px))


def stage_icon(kind):
    def pixel(x, y, px):
        out = over(CLEAR, (1, 1, 1), cover(disc(x, y, 0.5, 0.5, 0.46), px))
        fill = {"inactive": (0.55, 0.58, 0.64), "progress": (1.0, 0.76, 0.2), "done": (0.3, 0.78, 0.36)}[kind]
        out = over(out, fill, cover(disc(x, y, 0.5, 0.5, 0.38), px))
        if kind == "progress":
            out = over(out, (1, 1, 1), cover(disc(x, y, 0.5, 0.5, 0.14), px))
        elif kind == "done":
            check = min(capsule(x, y, 0.3, 0.5, 0.44, 0.35, 0.055), capsule(x, y, 0.44, 0.35, 0.72, 0.66, 0.055))
            out = over(out, (1, 1, 1), cover(check, px))
        return out
    return pixel


def emoji_prefab():
    """The copy the manager makes per emoji: a layer over the whole canvas, the follower anchored
    at its lower left (hidden until the show starts), the bubble and the face in it."""
    return {
        "id": "Emoji", "name": "Emoji",
        "components": [STRETCH, {"type": "EmojiWidget", "fields": {
            "parentRT": {"ref": "EmojiFollow"}, "shellRT": {"ref": "EmojiShell"}, "emojiImage": {"ref": "EmojiFace"},
            "duration": 1.4, "durationShowHide": 0.22, "positionSmooth": 12.0,
            "positionHidden": HIDDEN + [0], "positionShown": SHOWN + [0]}}],
        "children": [{"id": "EmojiFollow", "name": "Follow", "active": False,
                      "components": [rect([0, 0], [0, 0], [0, 0], [0, 0])],
                      "children": [{"id": "EmojiShell", "name": "Shell",
                                    "components": [rect([0.5, 0.5], [0.5, 0.5], HIDDEN, [SHELL, SHELL]),
                                                   image(WHITE, "ui/emoji-bubble.png")],
                                    "children": [{"id": "EmojiFace", "name": "Face", "components": [
                                        rect([0.5, 0.5], [0.5, 0.5], [0, SHELL * 0.06], [SHELL * 0.7, SHELL * 0.7]),
                                        image(WHITE, "ui/emoji-happy.png")]}]}]}],
    }


def progress_bar_prefab():
    return {"id": "ProgressBar", "name": "ProgressBar",
            "components": [rect([0.5, 0.5], [0.5, 0.5], [0, 0], [360, 44]), image(WHITE, "ui/progress-back.png"),
                           {"type": "ProgressBar", "fields": {"bar": {"ref": "ProgressFill"},
                                                              "text": {"ref": "ProgressCaption"}, "format": "{0} %"}}],
            "children": [{"id": "ProgressFill", "name": "Fill", "components": [
                rect([0, 0], [1, 1], [0, 0], [-8, -8]),
                image(WHITE, "ui/progress-fill.png", fillMethod="horizontal", fillAmount=0.0)]},
                {"id": "ProgressCaption", "name": "Caption", "components": [STRETCH, {"type": "Text", "fields": {
                    "text": "0 %", "fontSize": 28, "color": [1, 1, 1, 1], "raycastTarget": False}}]}]}


STAGES = 3
STAGE = 56
STAGE_GAP = 36


def stage_progress_prefab():
    width = STAGES * STAGE + (STAGES - 1) * STAGE_GAP
    children, stages = [], []
    for i in range(STAGES):
        x = -width / 2 + STAGE / 2 + i * (STAGE + STAGE_GAP)
        if i:
            # The link from the previous stage.
            children.append({"name": "Link%d" % i, "components": [
                rect([0.5, 0.5], [0.5, 0.5], [x - (STAGE + STAGE_GAP) / 2, 0], [STAGE_GAP + 8, 8]),
                image((1, 1, 1, 0.85), corner=4)]})
        ident = "Stage%d" % (i + 1)
        children.append({"id": ident, "name": ident, "components": [
            rect([0.5, 0.5], [0.5, 0.5], [x, 0], [STAGE, STAGE]),
            image(WHITE, "ui/stage-progress.png" if i == 0 else "ui/stage-inactive.png")]})
        stages.append({"image": {"ref": ident}, "inactiveSprite": "ui/stage-inactive.png",
                       "inProgressSprite": "ui/stage-progress.png", "doneSprite": "ui/stage-done.png"})
    return {"id": "StageProgress", "name": "StageProgress",
            "components": [rect([0.5, 0.5], [0.5, 0.5], [0, 0], [width, STAGE]),
                           {"type": "StageProgress", "fields": {"stages": stages}}],
            "children": children}


def write_picture(tree, name, width, height, pixel):
    tree.write_png("assets/ui/" + name, width, height, unit_square(width, height, pixel))


def generate(tree):
    for name, pixel in FACES.items():
        write_picture(tree, "emoji-%s.png" % name, FACE, FACE, pixel)
    write_picture(tree, "emoji-bubble.png", BUBBLE, BUBBLE, bubble)
    write_picture(tree, "progress-back.png", 256, 32, lambda x, y, px: rounded_bar(
        x, y, px, 256, 32, ((0.2, 0.23, 0.32), (0.1, 0.12, 0.18)), rim=(1, 1, 1)))
    write_picture(tree, "progress-fill.png", 256, 32, lambda x, y, px: rounded_bar(
        x, y, px, 256, 32, ((0.55, 0.9, 0.4), (0.2, 0.66, 0.26))))
    for kind in ("inactive", "progress", "done"):
        write_picture(tree, "stage-%s.png" % kind, 96, 96, stage_icon(kind))
    for name, comment, prefab in (("Emoji", "Emoji: one emoji bubble that follows a character", emoji_prefab()),
                                  ("ProgressBar", "ProgressBar: a filled bar with a percentage caption",
                                   progress_bar_prefab()),
                                  ("StageProgress", "StageProgress: a row of three stage icons", stage_progress_prefab())):
        tree.write_json("assets/prefabs/%s.json" % name, "%s (made by %s)." % (comment, WRITER), prefab)
