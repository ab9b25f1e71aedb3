"""What the folders of test levels share: their project file, how they are written, and the few
pieces the game's levels do not use (a bare gate post, a squad without ids)."""
from ..scene import component, primitive
from ..tree import header

WRITER = "make_levels"

# What the "Detector" layer still meets in a folder's project: the squad's own volumes report the
# squad and pickups; in levels with hazards the volumes report every body.
SQUAD_AND_PICKUPS = ("Player", "Bonus", "Trash")
BODIES_AND_PICKUPS = ("Default", "Player", "Enemy", "Bonus", "Trash")


def with_scenes(project, levels):
    project["scenes"] = [{"name": name, "file": "levels/%s.json" % name} for name in levels]
    return project


def project(tree, levels, detectors_meet=None):
    """The game's project file with the scenes of `levels`; with `detectors_meet` the "Detector"
    layer collides with nothing else (the game's own pairs stay)."""
    document = tree.read_json("assets/project.json")
    if detectors_meet is not None:
        named = [name for name in document["layers"] if name]
        document["noCollision"] += [["Detector", name] for name in named if name not in detectors_meet]
    return with_scenes(document, levels)


def write(tree, folder, comment, project_document, levels):
    """The folder's project file and its levels (name: (comment, objects))."""
    tree.write_json(folder + "/project.json", header(comment, WRITER), project_document)
    for name, (level_comment, objects) in levels.items():
        tree.write_json("%s/levels/%s.json" % (folder, name), header(level_comment, WRITER), {"objects": objects})


def squad(count, x, y, spacing=1.0, prefab="PlayerCharacter"):
    """`count` figures in a file ending at x, without ids."""
    return [{"prefab": prefab, "name": "Player%d" % (i + 1), "transform": {"position": [x - spacing * i, y, 0]}}
            for i in range(count)]


def gate_post(x, y):
    """The start gate as a post a tap opens, releasing the waiting squad. It stands behind the
    running plane: the breakable wall that would clear the way is not part of these levels."""
    post = primitive("Gate", "Box", [x, y + 0.75, 0.8], [0.3, 1.5, 0.4], [0.45, 0.35, 0.3, 1])
    post["components"] += [component("BoxCollider"), component("PlayerActivator")]
    return {"name": "Gate", "layer": "DestroyableDefault", "tag": "DestroyOnTap", "transform": post["transform"],
            "components": post["components"]}
