"""The one-shot effect prefabs under assets/prefabs/vfx/ and the tutorial hand's pictures.

Each effect is a particle system on the root, sometimes with a few more on children for a flash
or glints. The root's emitter outlives its children's particles, so when it has played out and
removes its object nothing is cut short.

The ground dust follows the five themes' palettes: sandy clods for the daylight levels, cool
drifting dust with pale glints at night, marble chips with gold in the bank, warm rock haze in
the red desert, moss bits falling like leaves in the jungle.
"""
from ..drawing import capsule

WRITER = "scripts/make-effect-prefabs"


def ps(**f):
    """Particle system fields; every effect is one-shot."""
    fields = {"looping": False, "playOnAwake": True, "rateOverTime": 0, "duration": 0.05}
    fields.update(f)
    return {"type": "ParticleSystem", "fields": fields}


def part(name, **f):
    """A child emitter: its object stays until the root removes the whole effect."""
    return {"name": name, "components": [ps(destroyWhenDone=False, **f)]}


UP = [0, 1, 0]
ALL = 180

EFFECTS = {
    # Ground dust, one per sampled removed triangle: small, so a dig of many reads as one cloud.
    "GroundDustCommon": ("sandy clods that fall back, with a light dust", ps(
        burstCount=4, startLifetime=[0.6, 0.85], startSpeed=[1.2, 2.2], startSize=0.2, endSize=0.12,
        startColor=[0.72, 0.53, 0.3, 1], endColor=[0.6, 0.43, 0.24, 0], gravity=7, direction=UP,
        spread=55, shapeRadius=0.1, maxParticles=8), [
        part("Dust", burstCount=2, startLifetime=[0.35, 0.55], startSpeed=[0.3, 0.7], startSize=0.3,
             endSize=0.6, startColor=[0.93, 0.84, 0.64, 0.7], endColor=[0.93, 0.86, 0.7, 0], direction=UP,
             spread=70, maxParticles=4)]),
    "GroundDustNight": ("cool blue-grey dust drifting up, with pale cyan glints", ps(
        burstCount=3, startLifetime=[0.7, 1.0], startSpeed=[0.4, 0.9], startSize=0.2, endSize=0.42,
        startColor=[0.46, 0.54, 0.7, 0.85], endColor=[0.25, 0.3, 0.5, 0], gravity=-0.6, direction=UP,
        spread=60, shapeRadius=0.1, maxParticles=6), [
        part("Glints", burstCount=3, startLifetime=[0.3, 0.6], startSpeed=[1.0, 2.0], startSize=0.09,
             endSize=0.0, startColor=[0.75, 0.95, 1.0, 1], endColor=[0.5, 0.8, 1.0, 0], direction=UP,
             spread=80, maxParticles=4)]),
    "GroundDustBank": ("white marble chips that bounce off, with gold glitter", ps(
        burstCount=4, startLifetime=[0.6, 0.8], startSpeed=[1.8, 3.0], startSize=0.13, endSize=0.08,
        startColor=[0.97, 0.95, 0.9, 1], endColor=[0.85, 0.82, 0.76, 0], gravity=9, direction=UP,
        spread=50, shapeRadius=0.08, maxParticles=8), [
        part("Gold", burstCount=3, startLifetime=[0.3, 0.55], startSpeed=[1.2, 2.4], startSize=0.1,
             endSize=0.0, startColor=[1.0, 0.82, 0.2, 1], endColor=[1.0, 0.95, 0.55, 0], gravity=2,
             direction=UP, spread=75, maxParticles=4)]),
    "GroundDustRed": ("a warm orange haze of rock dust that rolls out wide", ps(
        burstCount=3, startLifetime=[0.7, 1.0], startSpeed=[0.6, 1.2], startSize=0.28, endSize=0.6,
        startColor=[0.9, 0.42, 0.2, 0.8], endColor=[0.95, 0.65, 0.42, 0], gravity=-0.3, direction=UP,
        spread=85, shapeRadius=0.12, maxParticles=6), [
        part("Grit", burstCount=2, startLifetime=[0.4, 0.6], startSpeed=[1.5, 2.5], startSize=0.1,
             endSize=0.06, startColor=[0.55, 0.18, 0.1, 1], endColor=[0.55, 0.2, 0.1, 0], gravity=8,
             direction=UP, spread=45, maxParticles=4)]),
    "GroundDustGreen": ("dark moss bits that flutter down slowly like leaves, in pale spores", ps(
        burstCount=5, startLifetime=[0.8, 1.1], startSpeed=[1.0, 1.8], startSize=0.14, endSize=0.1,
        startColor=[0.26, 0.42, 0.12, 1], endColor=[0.4, 0.6, 0.18, 0], gravity=2.2, direction=UP,
        spread=70, shapeRadius=0.1, maxParticles=10), [
        part("Spores", burstCount=2, startLifetime=[0.5, 0.8], startSpeed=[0.3, 0.6], startSize=0.2,
             endSize=0.36, startColor=[0.85, 0.95, 0.5, 0.75], endColor=[0.85, 0.95, 0.6, 0], direction=UP,
             spread=60, maxParticles=4)]),
    # A footfall: a pale puff that rolls sideways along the ground.
    "RunPuff": ("a pale puff of dust by the foot", ps(
        burstCount=3, startLifetime=[0.3, 0.45], startSpeed=[0.3, 0.6], startSize=0.1, endSize=0.26,
        startColor=[0.9, 0.87, 0.8, 0.65], endColor=[0.9, 0.87, 0.8, 0], direction=UP, spread=80,
        maxParticles=4), []),
    # A broken box: wooden splinters thrown up that fall, and a puff of dust.
    "BoxDebris": ("wooden splinters thrown up and falling, in a puff of dust", ps(
        burstCount=18, startLifetime=[0.8, 1.1], startSpeed=[2.5, 4.5], startSize=0.25, endSize=0.14,
        startColor=[0.66, 0.43, 0.2, 1], endColor=[0.5, 0.32, 0.15, 0], gravity=10, direction=UP,
        spread=65, shapeRadius=0.3, maxParticles=20), [
        part("Dust", burstCount=6, startLifetime=[0.45, 0.7], startSpeed=[0.5, 1.0], startSize=0.35,
             endSize=0.75, startColor=[0.85, 0.78, 0.66, 0.7], endColor=[0.85, 0.8, 0.7, 0], spread=ALL,
             shapeRadius=0.2, maxParticles=8)]),
    # A bonus taken: a white flash and golden sparkles all round.
    "BonusSparkle": ("a white flash and golden sparkles all round", ps(
        burstCount=16, startLifetime=[0.45, 0.8], startSpeed=[1.2, 2.6], startSize=0.14, endSize=0.0,
        startColor=[1.0, 0.86, 0.25, 1], endColor=[1.0, 1.0, 0.75, 0], gravity=-0.5, spread=ALL,
        maxParticles=20), [
        part("Flash", burstCount=1, startLifetime=[0.15, 0.15], startSpeed=[0, 0], startSize=0.6,
             endSize=1.1, startColor=[1, 1, 0.9, 0.9], endColor=[1, 1, 0.9, 0], maxParticles=1)]),
    # A bomb: a yellow-white flash, orange fire all round, dark smoke rising last.
    "BombBlast": ("a flash, a ball of fire and dark rising smoke", ps(
        burstCount=12, startLifetime=[0.9, 1.3], startSpeed=[0.8, 1.6], startSize=0.45, endSize=1.0,
        startColor=[0.22, 0.2, 0.19, 0.85], endColor=[0.42, 0.4, 0.38, 0], gravity=-0.8, direction=UP,
        spread=80, shapeRadius=0.3, maxParticles=16), [
        part("Flash", burstCount=1, startLifetime=[0.18, 0.18], startSpeed=[0, 0], startSize=1.6,
             endSize=2.6, startColor=[1, 0.95, 0.7, 1], endColor=[1, 0.8, 0.4, 0], maxParticles=1),
        part("Fire", burstCount=30, startLifetime=[0.3, 0.6], startSpeed=[3.0, 6.0], startSize=0.38,
             endSize=0.1, startColor=[1.0, 0.6, 0.12, 1], endColor=[0.85, 0.15, 0.05, 0], gravity=2,
             spread=ALL, maxParticles=30)]),
    # A freed character: a pale ring, magenta stars all round (they stand out on sky and ground
    # alike) and golden confetti shooting up.
    "RescueBurst": ("a pale ring, magenta stars all round and golden confetti shooting up", ps(
        burstCount=20, startLifetime=[0.9, 1.2], startSpeed=[2.5, 4.0], startSize=0.22, endSize=0.12,
        startColor=[1.0, 0.85, 0.2, 1], endColor=[1.0, 0.4, 0.7, 0], gravity=4, direction=UP, spread=28,
        shapeRadius=0.15, maxParticles=16), [
        part("Stars", burstCount=28, startLifetime=[0.5, 0.8], startSpeed=[2.2, 3.4], startSize=0.28,
             endSize=0.04, startColor=[1.0, 0.3, 0.72, 1], endColor=[1.0, 0.85, 0.95, 0], spread=ALL,
             maxParticles=28),
        part("Ring", burstCount=1, startLifetime=[0.3, 0.3], startSpeed=[0, 0], startSize=0.8,
             endSize=2.0, startColor=[1, 0.9, 0.97, 0.8], endColor=[1, 1, 1, 0], maxParticles=1)]),
    # Blows: quick bright sparks, and a variant with a small orange flash.
    "HitSparks": ("quick white-yellow sparks", ps(
        burstCount=8, startLifetime=[0.15, 0.28], startSpeed=[2.5, 4.0], startSize=0.1, endSize=0.0,
        startColor=[1, 1, 0.75, 1], endColor=[1, 0.8, 0.3, 0], spread=ALL, maxParticles=8), []),
    "HitFlash": ("a small orange-white flash with sparks", ps(
        burstCount=6, startLifetime=[0.18, 0.3], startSpeed=[2.0, 3.5], startSize=0.09, endSize=0.0,
        startColor=[1, 0.9, 0.6, 1], endColor=[1, 0.5, 0.15, 0], spread=ALL, maxParticles=6), [
        part("Flash", burstCount=1, startLifetime=[0.12, 0.12], startSpeed=[0, 0], startSize=0.3,
             endSize=0.55, startColor=[1, 0.85, 0.5, 1], endColor=[1, 0.5, 0.2, 0], maxParticles=1)]),
}


def write_effects(tree):
    for name, (look, root, children) in EFFECTS.items():
        obj = {"name": name, "components": [root]}
        if children:
            obj["children"] = children
        tree.write_json("assets/prefabs/vfx/%s.json" % name, "%s: %s (made by %s)." % (name, look, WRITER), obj)


# ------------------------------------------------------------------------------------------------
# The tutorial hand: a white pointing hand with a dark outline, drawn from rounded shapes.

def hand_distance(x, y):
    """The hand in a 1 x 1.25 box, y up; the index fingertip at the top centre."""
    shapes = [
        capsule(x, y, 0.5, 1.1, 0.5, 0.62, 0.085),     # index finger, pointing up
        capsule(x, y, 0.66, 0.66, 0.66, 0.56, 0.08),   # curled middle finger
        capsule(x, y, 0.79, 0.62, 0.79, 0.52, 0.075),  # ring finger
        capsule(x, y, 0.9, 0.56, 0.9, 0.47, 0.065),    # little finger
        capsule(x, y, 0.36, 0.5, 0.25, 0.62, 0.075),   # thumb
        capsule(x, y, 0.62, 0.45, 0.62, 0.3, 0.27),    # palm
        capsule(x, y, 0.6, 0.2, 0.6, 0.02, 0.2),       # wrist
    ]
    return min(shapes)


def write_hand(tree):
    w, h = 128, 160
    outline = 0.035  # in hand units
    px = 1.0 / w     # one pixel in hand units

    def pixel(i, j):
        x = (i + 0.5) / w * 1.0
        y = 1.25 - (j + 0.5) / h * 1.25
        d = hand_distance(x, y)
        inside = max(0.0, min(1.0, 0.5 - (d + outline) / px))   # the white fill
        cover = max(0.0, min(1.0, 0.5 - d / px))                # fill and outline
        if cover <= 0:
            return (0, 0, 0, 0)
        # The outline is dark slate; the fill white with a faint shade toward the wrist.
        shade = 1.0 - 0.12 * max(0.0, 0.4 - y)
        r = 0.16 + (shade - 0.16) * inside
        g = 0.18 + (shade - 0.18) * inside
        b = 0.24 + (shade - 0.24) * inside
        return (round(r * 255), round(g * 255), round(b * 255), round(cover * 255))

    tree.write_png("assets/ui/hint-hand.png", w, h, pixel)


def write_line(tree):
    """The hint's line: a white stroke with dark edges across, the same all along its length."""
    w, h = 32, 4

    def pixel(i, j):
        x = abs((i + 0.5) / w - 0.5) * 2  # 0 at the centre, 1 at the edges
        cover = max(0.0, min(1.0, (1.0 - x) * w / 2))
        edge = max(0.0, min(1.0, (x - 0.62) / 0.12))
        c = 1.0 - 0.8 * edge
        return (round(c * 255), round(c * 255), round(min(1.0, c + 0.06 * edge) * 255), round(cover * 255))

    tree.write_png("assets/ui/hint-line.png", w, h, pixel)


def generate(tree):
    write_effects(tree)
    write_hand(tree)
    write_line(tree)
