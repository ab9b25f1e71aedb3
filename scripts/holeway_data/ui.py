"""Canvas pieces, in the canvas units of a 1280 x 720 reference resolution."""

WHITE = [1, 1, 1, 1]


def rect(anchor_min, anchor_max, position, size, pivot=(0.5, 0.5)):
    return {"type": "RectTransform", "fields": {"anchorMin": list(anchor_min), "anchorMax": list(anchor_max),
                                                "anchoredPosition": list(position), "sizeDelta": list(size),
                                                "pivot": list(pivot)}}


def at(anchor, position, size, pivot=(0.5, 0.5)):
    """A rect anchored at one point of its parent."""
    return rect(anchor, anchor, position, size, pivot)


STRETCH = rect((0, 0), (1, 1), (0, 0), (0, 0))

# Keeps an element clear of a phone's notch, rounded corners and home bar (its parent covers the
# screen); backdrops go without it, so they still reach the edges.
SAFE_AREA = {"type": "SafeArea"}


def image(color, sprite=None, corner=0.0, touch=False, **extra):
    """An image; only one that `touch`es takes the touches that land on it."""
    fields = {"color": list(color), "raycastTarget": touch}
    if sprite:
        fields["sprite"] = sprite
    if corner:
        fields["cornerRadius"] = corner
    fields.update(extra)
    return {"type": "Image", "fields": fields}


def text(words, size, color=WHITE, alignment=None):
    fields = {"text": words, "fontSize": size, "color": color}
    if alignment:
        fields["alignment"] = alignment
    fields["raycastTarget"] = False
    return {"type": "Text", "fields": fields}


def canvas(sorting_order=None):
    """A canvas matched half by width, half by height, so one layout serves phones held either
    way and desktop windows."""
    fields = {"referenceResolution": [1280, 720], "matchWidthOrHeight": 0.5}
    if sorting_order is not None:
        fields["sortingOrder"] = sorting_order
    return {"type": "Canvas", "fields": fields}
