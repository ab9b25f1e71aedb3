"""The level editor's scene, assets/editor/editor.json: its camera over the level, the screen
component, the top bar (undo, redo, delete, turn, save; theme, zoom, play) and the palette strip
of every piece at the bottom. Buttons call the screen's operations; palette buttons arm a piece.
And the play-test's overlay, assets/editor/playtest.json: one button back to the editor, under
the level's pause button. And the list of the player's own levels, assets/editor/levels.json,
whose rows the CustomLevelsScreen builds from the saved levels."""
from .prefabs import screens as sp
from .scene import camera, sky
from .ui import SAFE_AREA, STRETCH, at, canvas, image, rect, text

BAR = [0.1, 0.12, 0.18, 0.85]
KEY = [0.2, 0.45, 0.85, 1]
PLAY = [0.2, 0.7, 0.36, 1]
PIECE = [0.95, 0.95, 0.9, 1]


def _key(ident, label, x, y, operation, colour=KEY):
    return sp.button(ident, at((0.5, 1), (x, y), (132, 60), (0.5, 1)), colour, label,
                     [("editorScreen", "LevelEditorScreen", operation)], corner=18, font=24)


def toolbar():
    row1 = [("undo", "Undo", "Undo"), ("redo", "Redo", "Redo"), ("delete", "Delete", "DeleteSelected"),
            ("turn", "Turn", "RotateSelected"), ("save", "Save", "Save")]
    row2 = [("theme", "Theme", "NextTheme"), ("zoomOut", "Zoom -", "ZoomOut"), ("zoomIn", "Zoom +", "ZoomIn"),
            ("levels", "My levels", "OpenLevels")]
    keys = [_key(i, l, -280 + 140 * n, -8, o) for n, (i, l, o) in enumerate(row1)]
    keys += [_key(i, l, -280 + 140 * n, -74, o) for n, (i, l, o) in enumerate(row2)]
    keys.append(_key("play", "Play", 280, -74, "PlayTest", PLAY))
    return {"name": "Toolbar", "components": [rect((0, 1), (1, 1), (0, 0), (0, 150), (0.5, 1)), image(BAR)],
            "children": keys}


def status_line():
    """What the editor says it is doing, in a pill just above the palette."""
    label = {"id": "status", "name": "StatusText", "components": [rect((0, 0), (1, 1), (0, 0), (-16, 0)),
                                                                   text("", 22, alignment="MiddleCenter")]}
    return {"name": "Status", "components": [at((0.5, 0), (0, 208), (700, 40), (0.5, 0)), image(BAR, corner=20)],
            "children": [label]}


def palette_strip(pieces):
    buttons = []
    per_row = 7
    for n, piece in enumerate(pieces):
        row, col = divmod(n, per_row)
        ident = "piece_" + piece["kind"]
        place = at((0.5, 0), (-300 + 100 * col, 136 - 64 * row), (96, 58), (0.5, 0))
        b = sp.button(ident, place, PIECE, piece["label"], [(ident, "PaletteButton", "Arm")], corner=12, font=17)
        b["children"][0]["components"][1]["fields"]["color"] = [0.1, 0.12, 0.18, 1]
        b["children"][0]["components"][1]["fields"]["wrap"] = True
        b["components"].append({"type": "PaletteButton", "fields": {"kind": piece["kind"], "screen": {"ref": "editorScreen"}}})
        buttons.append(b)
    return {"name": "Palette", "components": [rect((0, 0), (1, 0), (0, 0), (0, 200), (0.5, 0)), image(BAR)],
            "children": buttons}


def scene(pieces):
    cam = camera([10, -2, -40], pitch=0, fov=50)
    screen = {"id": "editorScreen", "name": "Editor", "components": [
        {"type": "LevelEditorScreen", "fields": {"camera": {"ref": "camera"}, "status": {"ref": "status"},
                                                 "toolbarUnits": 150, "paletteUnits": 250}}]}
    ui = {"name": "EditorUI", "layer": "UI", "components": [canvas(5)], "children": [toolbar(), palette_strip(pieces), status_line()]}
    return [cam, sky(), screen, ui]


def playtest_overlay():
    """The play-test's one way back: "Edit" under the pause button, drawn over the level's own."""
    back = sp.button("backToEditor", at((0, 1), (sp.MARGIN, -(sp.TOP + sp.ROW + 16)), (150, 64), (0, 1)), PLAY, "Edit",
                     [("playtest", "PlaytestControls", "BackToEditor")], corner=20, font=26)
    back["components"].append(sp.SAFE_AREA)
    controls = {"id": "playtest", "name": "Playtest", "components": [{"type": "PlaytestControls"}]}
    ui = {"name": "PlaytestUI", "layer": "UI", "components": [canvas(20)],
          "children": [back]}
    return [controls, ui]


OFFER = (600, 400)
CONFIRM = (600, 300)
DELETE = [0.62, 0.2, 0.24, 1]


def shared_offer(key):
    """What a shared link opens on: the level's name, Play, Edit a copy, and Not now; closed until
    the screen offers a proven shared level."""
    name = {"id": "offerTitle", "name": "OfferTitle", "components": [at((0.5, 1), (0, -100), (560, 60), (0.5, 1)),
                                                                     text("", 30, [0.86, 0.89, 0.96, 1], alignment="MiddleCenter")]}
    return {"id": "sharedOffer", "name": "SharedOffer", "active": False, "components": [STRETCH],
            "children": [sp.backdrop(), sp.panel(OFFER, [
                sp.title("A level shared with you", -28, OFFER[0], size=40),
                name,
                key("playShared", at((0.5, 1), (-130, -190), (240, 84), (0.5, 1)), sp.GREEN, "Play", "PlayShared", font=36),
                key("editShared", at((0.5, 1), (130, -190), (240, 84), (0.5, 1)), sp.BLUE, "Edit a copy", "EditSharedCopy",
                    font=30),
                key("closeOffer", at((0.5, 0), (0, 28), (240, 72), (0.5, 0)), sp.GREY, "Not now", "CloseOffer", font=28)])]}


def delete_confirm(key):
    """Asked before a level is deleted: its name, Delete and Keep; closed until a row's Delete key."""
    name = {"id": "deleteTitle", "name": "DeleteTitle", "components": [at((0.5, 1), (0, -100), (560, 60), (0.5, 1)),
                                                                       text("", 30, [0.86, 0.89, 0.96, 1], alignment="MiddleCenter")]}
    return {"id": "deleteConfirm", "name": "DeleteConfirm", "active": False, "components": [STRETCH],
            "children": [sp.backdrop(), sp.panel(CONFIRM, [
                sp.title("Delete this level?", -28, CONFIRM[0], size=40),
                name,
                key("confirmDelete", at((0.5, 0), (-130, 40), (240, 84), (0.5, 0)), DELETE, "Delete", "ConfirmDelete",
                    font=36),
                key("keepLevel", at((0.5, 0), (130, 40), (240, 84), (0.5, 0)), sp.GREY, "Keep", "KeepLevel", font=36)])]}


LIST_TOP = 110     # canvas units the title takes at the top
LIST_BOTTOM = 190  # and the keys and the page line at the bottom


def levels_list():
    """The player's own levels: Campaign (back to the game) at the top left, the title, the rows
    (built by the screen), the page line, and New level between the page keys at the bottom."""
    screen = {"id": "levelsScreen", "name": "CustomLevels", "components": [
        {"type": "CustomLevelsScreen", "fields": {"rows": {"ref": "rows"}, "status": {"ref": "listStatus"},
                                                  "empty": {"ref": "emptyHint"}, "previous": {"ref": "previousPage"},
                                                  "next": {"ref": "nextPage"}, "offer": {"ref": "sharedOffer"},
                                                  "offerTitle": {"ref": "offerTitle"},
                                                  "deleteConfirm": {"ref": "deleteConfirm"},
                                                  "deleteTitle": {"ref": "deleteTitle"}, "rowStep": 116,
                                                  "reservedUnits": LIST_TOP + 60 + LIST_BOTTOM}}]}

    def key(ident, place, colour, label, operation, font=34):
        return sp.button(ident, place, colour, label, [("levelsScreen", "CustomLevelsScreen", operation)], corner=22,
                         font=font)
    back = key("campaign", at((0, 1), (sp.MARGIN, -sp.TOP), (210, sp.ROW), (0, 1)), sp.GREY, "Campaign",
               "BackToCampaign", font=30)
    back["components"].append(SAFE_AREA)
    title = {"name": "Title", "components": [at((0.5, 1), (0, -sp.TOP - sp.ROW - 8), (600, 56), (0.5, 1)),
                                             text("My levels", 46, sp.GOLD, alignment="MiddleCenter")]}
    rows = {"id": "rows", "name": "Rows", "components": [
        rect((0.5, 0), (0.5, 1), (0, (LIST_BOTTOM - LIST_TOP - 60) / 2), (640, -(LIST_TOP + 60 + LIST_BOTTOM)), (0.5, 0.5))]}
    hint = {"id": "emptyHint", "name": "EmptyHint", "active": False,
            "components": [at((0.5, 0.5), (0, 0), (600, 200)),
                           text("No levels of your own yet.\nTap New level to build one: place ground, the squad and "
                                "the helicopter, then win it once to share it.", 30, [0.86, 0.89, 0.96, 1],
                                alignment="MiddleCenter")]}
    hint["components"][1]["fields"]["wrap"] = True
    status = {"name": "Status", "components": [at((0.5, 0), (0, 128), (600, 40), (0.5, 0))],
              "children": [{"id": "listStatus", "name": "StatusText",
                            "components": [STRETCH, text("", 26, [0.86, 0.89, 0.96, 1], alignment="MiddleCenter")]}]}
    bottom = [key("previousPage", at((0.5, 0), (-250, 30), (96, 84), (0.5, 0)), sp.GREY, "<", "PreviousPage", font=44),
              key("newLevel", at((0.5, 0), (0, 30), (320, 84), (0.5, 0)), sp.GREEN, "New level", "NewLevel", font=38),
              key("nextPage", at((0.5, 0), (250, 30), (96, 84), (0.5, 0)), sp.GREY, ">", "NextPage", font=44)]
    backdrop = {"name": "Backdrop", "components": [STRETCH, image([0.08, 0.1, 0.16, 1])]}
    ui = {"name": "LevelsUI", "layer": "UI", "components": [canvas(5)],
          "children": [backdrop, title, rows, hint, status, back] + bottom + [shared_offer(key), delete_confirm(key)]}
    return [camera([0, 0, -10], pitch=0, fov=50), screen, ui]
