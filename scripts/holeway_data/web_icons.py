"""The browser build's home-screen icons, web/icons/icon-<size>.png: a squad member jumping into
a hole dug through a floating ledge, under the levels' sky. The picture fills its square (the
sky and the ledges run to the edges) and keeps what matters inside the middle circle that a
phone's mask always leaves (four fifths of the side), so one picture serves as a plain and as a
maskable icon."""
import math

from .drawing import capsule, cover, disc, mix, over, unit_square
from .scene import GRASS, GRASS_DARK, SAND, SAND_WALL

SIZES = (192, 512)
SKY_TOP, SKY_BOTTOM = (0.36, 0.62, 0.93), (0.86, 0.93, 0.99)  # the levels' sky
FIGURE, OUTLINE = (0.95, 0.95, 0.97), (0.16, 0.18, 0.24)
LEDGE = (0.36, 0.56)     # the upper ledge's bottom and its grass line
GROUND = 0.16            # the ground below: its grass line
HOLE = (0.5, 0.14)       # the hole's middle and half its width at the grass


def ledge(x, y, bottom, top, px, hole=None):
    """A slab of earth from `bottom` to `top` with grass on it; `hole` = (x, half width) cuts a
    funnel through it. Returns (r, g, b, a) of the slab alone."""
    grass = 0.045
    if not bottom - px < y < top + px:
        return (0, 0, 0, 0)
    inside = min(y - bottom, top - y)
    c = over((0, 0, 0, 0), SAND[:3], cover(-inside, px))
    c = over(c, mix(SAND, SAND_WALL, 0.7)[:3], cover(-inside, px) * cover(y - bottom - 0.03, px))
    c = over(c, GRASS[:3], cover(-inside, px) * cover(top - grass - y, px))
    c = over(c, GRASS_DARK[:3], cover(-inside, px) * cover(top - grass - y, px) * cover(y - (top - grass) - 0.012, px))
    if hole:
        hx, half = hole
        # The funnel narrows downwards; its walls are the earth in shade.
        width = half * (0.7 + 0.3 * (y - bottom) / (top - bottom))
        d = abs(x - hx) - width
        wall = cover(d - 0.035, px)
        c = over(c, SAND_WALL[:3], wall * c[3])
        c = (c[0], c[1], c[2], c[3] * (1.0 - cover(d, px)))
    return c


def figure_distance(x, y):
    """A squad member in mid-jump over the hole, arms up, legs tucked."""
    head = disc(x, y, 0.5, 0.725, 0.056)
    body = capsule(x, y, 0.5, 0.61, 0.5, 0.47, 0.038)
    arms = min(capsule(x, y, 0.5, 0.585, 0.39, 0.665, 0.022), capsule(x, y, 0.5, 0.585, 0.61, 0.665, 0.022))
    legs = min(capsule(x, y, 0.5, 0.47, 0.44, 0.4, 0.025), capsule(x, y, 0.44, 0.4, 0.46, 0.33, 0.025),
               capsule(x, y, 0.5, 0.47, 0.57, 0.41, 0.025), capsule(x, y, 0.57, 0.41, 0.57, 0.34, 0.025))
    return min(head, body, arms, legs)


def icon_pixel(x, y, px):
    sky = mix(SKY_BOTTOM, SKY_TOP, max(0.0, min(1.0, y)) ** 0.8)
    c = (sky[0], sky[1], sky[2], 1.0)
    for slab in (ledge(x, y, -0.2, GROUND, px), ledge(x, y, LEDGE[0], LEDGE[1], px, HOLE)):
        c = over(c, slab[:3], slab[3])
    # The hole's shadow on the ground below, where the squad lands.
    shadow = math.hypot((x - HOLE[0]) / 0.16, (y - GROUND + 0.01) / 0.025) - 1.0
    c = over(c, (0.1, 0.2, 0.08), 0.35 * cover(shadow * 0.03, px) * (1.0 if y < GROUND else 0.0))
    d = figure_distance(x, y)
    c = over(c, OUTLINE, cover(d - 0.014, px))
    return over(c, FIGURE, cover(d, px))


def generate(tree):
    for size in SIZES:
        tree.write_png("web/icons/icon-%d.png" % size, size, size, unit_square(size, size, icon_pixel))
