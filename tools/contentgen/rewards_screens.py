"""The won sequence's parts of the screens and the combo pop-ups: the ranking table with its
moving rows, the prize wheel as a pop-up over the backdrop and the won screen's button that opens
it, the praise texts and emoji, and the two pop-up templates. `add_to_screens` puts them into the
screens' tree, so the screens' own module stays as it is."""

from .common import obj
from .screens import (BLUE, GREEN, PANEL, SHADOW, WHITE, YELLOW, button, dim, flag, image, label, panel, rect,
                      stretch, widget)

PRAISE = ["Nice!", "Good one!", "Great!", "Super!", "Awesome!", "On fire!", "Amazing!", "Unstoppable!", "Legendary!",
          "Perfect!"]
PRAISE_EMOJI = [f"images/emoji/praise_{i}.png" for i in range(10)]
# The message picks its emoji by the combo count itself: one entry per count up to this.
EMOJI_COUNTS = 100

ROWS = 9
ROW_HEIGHT = 110
ROW_WIDTH = 760
WINDOW_ROWS = 7
# A pass: the container runs one row down from the upper marker, in about 0.125 s. At the
# marker the player's row covers row 4, the row it stands for, so at rest the column reads
# on from the player's number up and down; one row keeps the window filled all the way.
PASS_ROWS = 1
PASS_SECONDS = 0.125

GOLD = [1.0, 0.84, 0.3, 1]
INK = [0.12, 0.1, 0.25, 1]
ROW = [1, 1, 1, 0.1]

RANKING = "UI/RankingPanel"
TABLE = f"{RANKING}/Panel/Rows"
WHEEL_PANEL = "UI/Popups/WheelPanel"


def hidden(node):
    node["active"] = False
    return node


def row_parts(color=WHITE, size=48, nickname="Anonymous", rank_name="Rank"):
    """Rank label, flag and nickname of a row, left to right."""
    return [
        label(rank_name, "#0", rect((-ROW_WIDTH / 2 + 120, 0), (200, ROW_HEIGHT)), size=size, color=color, align="left"),
        widget("Flag", rect((-ROW_WIDTH / 2 + 300, 0), (100, 68)), [image(WHITE, flag("_united_nations"), 8, aspect=True)]),
        label("Nickname", nickname, rect((180, 0), (400, ROW_HEIGHT)), size=size, color=color, align="left", fit=True),
    ]


def ranking_panel():
    """Hidden until the won sequence shows it; its `PlayerRanker` runs it from then on."""
    height = ROWS * ROW_HEIGHT
    travel = PASS_ROWS * ROW_HEIGHT
    up_y = (ROWS // 2 - 4) * ROW_HEIGHT  # row 4 at the window's middle, behind the player's row
    down_y = up_y - travel - height / 2
    rows = [widget(f"Row{i}", rect((0, (ROWS // 2 - i) * ROW_HEIGHT), (ROW_WIDTH, ROW_HEIGHT - 14)), [],
                   [widget("Back", stretch(), [image(ROW, radius=24)])] + row_parts())
            for i in range(ROWS)]
    # The window shows fewer rows than the container holds, so the moving rows always fill it.
    window = widget("Rows", rect((0, 40), (ROW_WIDTH + 20, WINDOW_ROWS * ROW_HEIGHT)), [{"type": "RectMask"}], [
        widget("Container", rect((0, up_y), (ROW_WIDTH, height)), [], rows),
        widget("UpBorder", rect((0, up_y), (10, 10))),
        widget("DownBorder", rect((0, down_y), (10, 10))),
    ])
    player = widget("PlayerRow", rect((0, 40), (ROW_WIDTH + 30, ROW_HEIGHT + 10)), [image(GOLD, radius=30)],
                    row_parts(INK, 52, "You"))
    ranker = {"type": "PlayerRanker", "countryFlags": "Countries", "rowsPlayer": f"{RANKING}/Panel/PlayerRow",
              "rowsParent": TABLE, "upBorder": f"{TABLE}/UpBorder", "downBorder": f"{TABLE}/DownBorder",
              "movingSpeed": travel / PASS_SECONDS}
    return widget("RankingPanel", stretch(), [ranker], [
        dim(),
        panel((840, 1300), [
            label("Title", "Ranking", rect((0, -110), (760, 110), (0.5, 1)), size=84, color=YELLOW),
            window,
            player,
            hidden(button("NextButton", rect((0, 130), (460, 150), (0.5, 0)), "UIManager.WonScreenTransition", "Next",
                          GREEN)),
        ]),
    ], active=False)


def wheel_button():
    """Opens the wheel over the backdrop and hides itself."""
    # It fills its place on the won screen (170 high): a pill of that height.
    node = button("WheelButton", stretch(), "Popup.Open", "Spin the wheel", BLUE, target=WHEEL_PANEL, radius=85)
    for component in node["components"]:
        if component["type"] == "Button":
            component["alsoOnClick"] = "UIManager.GiveRewardWithAd"
    return node


def wheel_panel():
    """The wheel's pop-up; the wheel stands directly in it, so closing the wheel closes it."""
    wheel = {"type": "SpinWheel", "spinBtn": f"{WHEEL_PANEL}/SpinButton", "closeBtn": f"{WHEEL_PANEL}/CloseButton",
             "pointer": f"{WHEEL_PANEL}/Pointer",
             # Fast at first, a long slow run to the stop: 1 - (1 - t)^3.
             "easingCurve": [[0, 0, 3], [1, 1, 0]]}
    # Opaque: the won screen stays out of sight behind the wheel.
    card = PANEL[:3] + [1]
    return widget("WheelPanel", rect((0, 0), (820, 1400)), [image(card, radius=56), {"type": "Popup", "backdrop": "UI/PopupBackground"}], [
        label("Title", "Lucky wheel", rect((0, 610), (760, 130)), size=88, color=YELLOW, shadow=SHADOW),
        widget("Wheel", rect((0, 40), (740, 740)), [image(WHITE, "images/wheel.png"), wheel]),
        # Turns about its top, where it is held, when a peg knocks its tip.
        widget("Pointer", rect((0, 480), (96, 120), pivot=(0.5, 1)),
               [image(WHITE, "images/wheel_pointer.png"), {"type": "WheelPointer"}]),
        button("SpinButton", rect((0, -520), (520, 150)), "SpinWheel.Spin", "Spin", GREEN, target=f"{WHEEL_PANEL}/Wheel"),
        hidden(button("CloseButton", rect((0, -520), (520, 150)), "SpinWheel.DisableSpinPanel", "Collect", GREEN,
                      target=f"{WHEEL_PANEL}/Wheel")),
    ], active=False)


def child(node, name):
    return next(c for c in node.get("children", []) if c["name"] == name)


def add_to_screens(ui):
    """Puts the ranking table, the wheel's button and the wheel's pop-up into the screens' tree."""
    screens = ui["children"]
    screens[screens.index(child(ui, "RankingPanel"))] = ranking_panel()
    place = child(child(child(ui, "WonScreen"), "Panel"), "WheelButtonPlace")
    place.setdefault("children", []).append(wheel_button())
    child(ui, "Popups").setdefault("children", []).append(wheel_panel())
    return ui


def game_manager_fields():
    """The praise texts and the emoji by combo count for the message pop-ups."""
    return {"feedbacks": PRAISE, "emojiSprites": [PRAISE_EMOJI[i % len(PRAISE_EMOJI)] for i in range(EMOJI_COUNTS)]}


def score_fields():
    return {"comboFeedbackTextPrefab": "templates/popups/combo_counter",
            "comboFeedbackTextPrefab_2": "templates/popups/combo_message"}


def combo_counter_template():
    return obj("ComboCounter", [0, 0, 0], [{"type": "ComboPopup", "lifetime": 0.99, "riseSpeed": 1.2}], [
        obj("Text", [0, 0, 0], [{"type": "TextLabel", "text": "X2", "height": 0.7, "color": GOLD}]),
    ])


def combo_message_template():
    return obj("ComboMessage", [0, 0, 0], [{"type": "ComboPopup", "lifetime": 0.99, "riseSpeed": 0.8}], [
        obj("Text", [0, 0, 0], [{"type": "TextLabel", "text": "Nice!", "height": 0.55, "color": WHITE}]),
        obj("Emoji", [0, 1.2, 0], [{"type": "SpriteRenderer", "sprite": PRAISE_EMOJI[0], "size": 1.5}]),
    ])
