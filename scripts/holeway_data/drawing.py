"""Pictures drawn from shapes: signed distances (negative inside), their anti-aliased coverage
and straight-alpha blending. Colours are 0..1 floats until a picture turns them into bytes."""
import math

CLEAR = (0.0, 0.0, 0.0, 0.0)


def capsule(px, py, ax, ay, bx, by, r):
    """Signed distance to a capsule from a to b of radius r."""
    dx, dy = px - ax, py - ay
    ex, ey = bx - ax, by - ay
    h = max(0.0, min(1.0, (dx * ex + dy * ey) / (ex * ex + ey * ey)))
    return math.hypot(dx - ex * h, dy - ey * h) - r


def disc(x, y, cx, cy, r):
    return math.hypot(x - cx, y - cy) - r


def ellipse(x, y, cx, cy, rx, ry):
    """Roughly the signed distance to an ellipse (good enough for small eyes and mouths)."""
    k = math.hypot((x - cx) / rx, (y - cy) / ry)
    return (k - 1.0) * min(rx, ry)


def arc(x, y, cx, cy, radius, a0, a1, width):
    """A stroke of `width` along the circle arc from a0 to a1 degrees (counter-clockwise)."""
    angle = math.degrees(math.atan2(y - cy, x - cx)) % 360
    lo, hi = a0 % 360, a1 % 360
    inside = lo <= angle <= hi if lo <= hi else angle >= lo or angle <= hi
    if inside:
        return abs(math.hypot(x - cx, y - cy) - radius) - width
    ends = [(cx + radius * math.cos(math.radians(a)), cy + radius * math.sin(math.radians(a))) for a in (a0, a1)]
    return min(math.hypot(x - ex, y - ey) for ex, ey in ends) - width


def heart(x, y, cx, cy, s):
    return min(disc(x, y, cx - 0.5 * s, cy + 0.25 * s, 0.55 * s), disc(x, y, cx + 0.5 * s, cy + 0.25 * s, 0.55 * s),
               capsule(x, y, cx - 0.62 * s, cy + 0.05 * s, cx, cy - 0.75 * s, 0.28 * s),
               capsule(x, y, cx + 0.62 * s, cy + 0.05 * s, cx, cy - 0.75 * s, 0.28 * s))


def inside(x, y, polygon):
    """Whether (x, y) is inside the polygon (even-odd rule)."""
    hit = False
    for k in range(len(polygon)):
        (ax, ay), (bx, by) = polygon[k], polygon[(k + 1) % len(polygon)]
        if (ay > y) != (by > y) and x < ax + (y - ay) * (bx - ax) / (by - ay):
            hit = not hit
    return hit


def star(x, y, cx, cy, outer, inner):
    """Signed distance to a five-pointed star, one point up: its points at `outer` from the
    centre, the notches between them at `inner`."""
    points = []
    for k in range(10):
        a = math.pi / 2 + k * math.pi / 5
        r = outer if k % 2 == 0 else inner
        points.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    d = min(capsule(x, y, *points[k], *points[(k + 1) % 10], 0.0) for k in range(10))
    return -d if inside(x, y, points) else d


def cover(d, px):
    """Anti-aliased coverage of a signed distance d for a pixel of px units."""
    return max(0.0, min(1.0, 0.5 - d / px))


def over(dst, color, alpha):
    """Straight-alpha 'over' of a colour onto (r, g, b, a)."""
    r, g, b, a = dst
    out = alpha + a * (1 - alpha)
    if out <= 0:
        return CLEAR
    mixed = [(c * alpha + d * a * (1 - alpha)) / out for c, d in zip(color, (r, g, b))]
    return (mixed[0], mixed[1], mixed[2], out)


def mix(a, b, k):
    return tuple(x + (y - x) * k for x, y in zip(a, b))


def unit_square(width, height, pixel):
    """A picture's pixel function (for Tree.write_png) from pixel(x, y, px) over the unit square,
    y up, px one pixel's width in its units."""
    px = 1.0 / width

    def to_bytes(i, j):
        r, g, b, a = pixel((i + 0.5) / width, 1.0 - (j + 0.5) / height, px)
        return tuple(round(max(0.0, min(1.0, v)) * 255) for v in (r, g, b, a))

    return to_bytes
