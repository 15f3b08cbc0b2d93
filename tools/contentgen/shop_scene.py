"""The shop scene "ShopScene": a stage under a soft gradient where the character on show turns on
a turntable with its name over it, the balance with a diamond, a price display for each character
that must be bought, and the previous, next, buy and play buttons."""

from .characters import CHARACTERS
from .common import ANIMATION_FLAGS, mesh, obj

DARK = [0.12, 0.14, 0.24, 1]
PANEL = [0.08, 0.1, 0.22, 0.72]


def rect(anchor, pivot, position, size):
    return {"type": "RectTransform", "anchorMin": anchor, "anchorMax": anchor, "pivot": pivot,
            "anchoredPosition": position, "sizeDelta": size}


def text(name, value, anchor, pivot, position, size, font_size, color=None, alignment="center"):
    label = {"type": "TextLabel", "text": value, "fontSize": font_size, "alignment": alignment,
             "color": color or [1, 1, 1, 1], "shadowColor": [0, 0, 0, 0.35]}
    return obj(name, None, [rect(anchor, pivot, position, size), label])


def diamond_icon(position, size):
    return obj("Diamond", None, [rect([0, 0.5], [0.5, 0.5], position, [size, size]),
                                 {"type": "Image", "sprite": "images/diamond.png", "isPreservingAspect": True}])


def button(name, operation, caption, anchor, pivot, position, size, color, font_size=72, caption_color=None):
    """A rounded button that calls "ShopManager.<operation>" when tapped."""
    return obj(name, None, [
        rect(anchor, pivot, position, size),
        {"type": "Image", "color": color, "cornerRadius": size[1] / 2},
        {"type": "Button", "onClick": f"ShopManager.{operation}"},
    ], [text("Caption", caption, [0.5, 0.5], [0.5, 0.5], [0, 0], size, font_size, caption_color)])


def buy_button():
    """Green while the character on show can be bought; dimmed when too dear, and "Owned"."""
    made = button("Buy", "BuyItem", "Buy", [0.5, 0], [0.5, 0], [0, 260], [460, 140], [0.25, 0.75, 0.4, 1])
    # A press while too dear buys nothing but shakes the button and says why.
    next(c for c in made["components"] if c["type"] == "Button")["alsoOnClick"] = "BuyButtonLook.SayWhyNot"
    made["components"].append({"type": "BuyButtonLook", "shop": "ShopManager", "caption": "UI/Buy/Caption",
                               "tooDearNotice": "UI/TooDear", "previousArrow": "UI/Previous",
                               "nextArrow": "UI/Next"})
    return made


def too_dear_notice():
    notice = text("TooDear", "Not enough diamonds", [0.5, 0], [0.5, 0], [0, 600], [900, 90], 56, [0.85, 0.12, 0.2, 1])
    notice["active"] = False
    return notice


def price_display(index, price):
    """Shown under the stage while the character on show is not owned."""
    return obj(f"Price{index}", None, [
        rect([0.5, 0], [0.5, 0], [0, 440], [400, 120]),
        {"type": "Image", "color": PANEL, "cornerRadius": 60},
    ], [diamond_icon([80, 0], 84), text("Amount", str(price), [0, 0.5], [0, 0.5], [140, 0], [240, 110], 68,
                                         alignment="left")], active=False)


def stage_character(index, name, build):
    """The model on the stage: the figure on its own turntable, and its name, which stays facing
    the camera."""
    # It starts facing the camera.
    turning = obj("Figure", [0, 0, 0], [{"type": "Turntable", "degreesPerSecond": 40},
                                        {"type": "Animator", "parameters": ANIMATION_FLAGS},
                                        {"type": "CharacterPose"}],
                  build([0.0, 1.5, 0.6]), rotation=[0, 180, 0])
    tag = obj("Name", [0, 2.95, 0], [{"type": "TextLabel", "text": name, "height": 0.17}])
    return obj(f"Character{index}", [0, 0, 0], [], [turning, tag], active=index == 0)


def scene():
    gradient = {"type": "GradientBackground",
                "colorKeys": [{"color": [0.3, 0.22, 0.58, 1], "time": 0}, {"color": [0.95, 0.62, 0.7, 1], "time": 1}],
                "alphaKeys": [{"alpha": 1, "time": 0}, {"alpha": 0.2, "time": 1}]}
    characters = [stage_character(i, name, build) for i, (name, build, _) in enumerate(CHARACTERS)]
    prices = [price_display(i, price) for i, (_, _, price) in enumerate(CHARACTERS) if i > 0]

    ui = obj("UI", None, [{"type": "Canvas", "referenceResolution": [1080, 1920]}], [
        text("Title", "Characters", [0.5, 1], [0.5, 1], [0, -90], [800, 120], 88),
        obj("Balance", None, [rect([1, 1], [1, 1], [-40, -230], [380, 120]),
                              {"type": "Image", "color": PANEL, "cornerRadius": 60}], [
            diamond_icon([70, 0], 84),
            text("Text", "0", [0, 0.5], [0, 0.5], [130, 0], [230, 110], 66, alignment="left"),
        ]),
        button("Previous", "PrevFunc", "<", [0, 0.5], [0, 0.5], [40, 60], [150, 150], [1, 1, 1, 0.9], 96, DARK),
        button("Next", "NextFunc", ">", [1, 0.5], [1, 0.5], [-40, 60], [150, 150], [1, 1, 1, 0.9], 96, DARK),
    ] + prices + [
        buy_button(),
        too_dear_notice(),
        button("Play", "OpenMainLevel", "Play", [0.5, 0], [0.5, 0], [0, 90], [460, 130], [0.25, 0.5, 0.95, 1]),
    ])

    shop = {"type": "ShopManager", "diamondText": "UI/Balance/Text", "characters": [
        {"charGO": f"Characters/Character{i}", "priceUI": f"UI/Price{i}" if i > 0 else None, "characterIndex": i,
         "price": price}
        for i, (_, _, price) in enumerate(CHARACTERS)]}

    objects = [
        obj("Main Camera", [0, 3.2, -9.5], [
            {"type": "Camera", "backgroundColor": [0.97, 0.85, 0.8, 1], "fieldOfView": 36}, gradient,
        ], rotation=[12, 0, 0]),
        obj("Stage", [0, -0.2, 0], [mesh("cylinder", [0.5, 0.42, 0.7, 1])], scale=[2.6, 0.2, 2.6]),
        obj("StageRim", [0, -0.3, 0], [mesh("cylinder", [0.3, 0.24, 0.48, 1])], scale=[2.9, 0.12, 2.9]),
        obj("Characters", [0, 0, 0], [], characters),
        obj("ShopManager", [0, 0, 0], [shop]),
        ui,
    ]
    return {"scene": "ShopScene", "objects": objects}
