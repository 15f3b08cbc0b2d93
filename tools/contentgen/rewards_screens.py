"""The won sequence's screens and the combo pop-ups: the ranking panel with its moving rows, the
prize wheel as a pop-up over the backdrop with the won screen's button that opens it, the flag
list of the anonymous rows, the praise texts and emoji, and the two pop-up templates."""

from .common import obj

FLAGS_DIR = "/usr/share/iso-flags-png-320x240"
# Flags of the anonymous rows (the iso-flags-png-320x240 package's files).
COUNTRY_CODES = ["ar", "at", "au", "be", "br", "ca", "ch", "cl", "cn", "co", "cz", "de", "dk", "eg", "es", "fi",
                 "fr", "gb", "gr", "hu", "id", "ie", "in", "it", "jp", "ke", "kr", "mx", "ng", "nl", "no", "nz",
                 "pe", "ph", "pl", "pt", "ro", "se", "th", "tr", "ua", "us", "vn", "za"]
PLAYER_FLAG = f"{FLAGS_DIR}/_united_nations.png"

PRAISE = ["Nice!", "Good one!", "Great!", "Super!", "Awesome!", "On fire!", "Amazing!", "Unstoppable!", "Legendary!",
          "Perfect!"]
PRAISE_EMOJI = [f"images/emoji/praise_{i}.png" for i in range(10)]
# The message picks its emoji by the combo count itself: one entry per count up to this.
EMOJI_COUNTS = 100

ROWS = 9
ROW_HEIGHT = 120
ROW_WIDTH = 880
WINDOW_ROWS = 7
# A pass: the container runs two rows down from the upper marker, in about 0.25 s.
PASS_ROWS = 2
PASS_SECONDS = 0.25

INK = [0.16, 0.11, 0.3, 1]
CARD = [0.27, 0.19, 0.5, 1]
GOLD = [1.0, 0.84, 0.3, 1]
WHITE = [1, 1, 1, 1]


def rect(position=(0, 0), size=(100, 100), anchor_min=(0.5, 0.5), anchor_max=None, covering=False):
    r = {"type": "RectTransform", "anchorMin": list(anchor_min), "anchorMax": list(anchor_max or anchor_min),
         "anchoredPosition": list(position), "sizeDelta": list(size)}
    if covering:
        r["isCoveringScreen"] = True
    return r


def stretch():
    return rect((0, 0), (0, 0), (0, 0), (1, 1))


def image(color, sprite=None, radius=0, pointer=False, aspect=False, softness=0):
    c = {"type": "Image", "color": color}
    if sprite:
        c["sprite"] = sprite
    if radius:
        c["cornerRadius"] = radius
    if softness:
        c["softness"] = softness
    if pointer:
        c["isPointerTarget"] = True
    if aspect:
        c["isPreservingAspect"] = True
    return c


def text(value, size, color=WHITE, align="center", shadow=False):
    c = {"type": "TextLabel", "text": value, "fontSize": size, "color": color, "alignment": align}
    if shadow:
        c["shadowColor"] = [0, 0, 0, 0.35]
    return c


def button(name, label, position, size, on_click, target=None, color=GOLD, active=True, also=None, also_target=None):
    b = {"type": "Button", "onClick": on_click}
    if target:
        b["target"] = target
    if also:
        b["alsoOnClick"] = also
    if also_target:
        b["alsoTarget"] = also_target
    return obj(name, components=[rect(position, size), image(color, radius=size[1] / 2), b], active=active,
               children=[obj("Label", components=[stretch(), text(label, 64, INK)])])


def row_parts(y, rank_name="Rank"):
    """Rank label, flag and nickname of a row, left to right."""
    return [
        obj(rank_name, components=[rect((-ROW_WIDTH / 2 + 130, 0), (220, ROW_HEIGHT)), text("#0", 50, align="left")]),
        obj("Flag", components=[rect((-ROW_WIDTH / 2 + 330, 0), (120, 80)), image(WHITE, PLAYER_FLAG, 8, aspect=True)]),
        obj("Nickname", components=[rect((200, 0), (440, ROW_HEIGHT)), text("Anonymous", 48, align="left")]),
    ]


def ranking_panel():
    """Hidden until the won sequence shows it; `PlayerRanker` runs it from then on."""
    height = ROWS * ROW_HEIGHT
    travel = PASS_ROWS * ROW_HEIGHT
    up_y = travel / 2
    down_y = -travel / 2 - height / 2
    rows = []
    for i in range(ROWS):
        rows.append(obj(f"Row{i}", components=[rect((0, (ROWS // 2 - i) * ROW_HEIGHT), (ROW_WIDTH, ROW_HEIGHT - 14))],
                        children=[obj("Back", components=[stretch(), image([1, 1, 1, 0.1], radius=24)])] + row_parts(0)))
    window = obj("Rows", components=[rect((0, 20), (ROW_WIDTH + 20, WINDOW_ROWS * ROW_HEIGHT)), {"type": "RectMask"}],
                 children=[
                     obj("Container", components=[rect((0, up_y), (ROW_WIDTH, height))], children=rows),
                     obj("UpBorder", components=[rect((0, up_y), (10, 10))]),
                     obj("DownBorder", components=[rect((0, down_y), (10, 10))]),
                 ])
    player = obj("PlayerRow", components=[rect((0, 20), (ROW_WIDTH + 40, ROW_HEIGHT + 10)), image(GOLD, radius=30)],
                 children=[
                     obj("Rank", components=[rect((-ROW_WIDTH / 2 + 130, 0), (220, ROW_HEIGHT)), text("#0", 54, INK, "left")]),
                     obj("Flag", components=[rect((-ROW_WIDTH / 2 + 330, 0), (120, 80)), image(WHITE, PLAYER_FLAG, 8, aspect=True)]),
                     obj("Nickname", components=[rect((200, 0), (440, ROW_HEIGHT)), text("You", 52, INK, "left")]),
                 ])
    ranker = {"type": "PlayerRanker", "countryFlags": "Countries", "rowsPlayer": "UI/RankingPanel/PlayerRow",
              "rowsParent": "UI/RankingPanel/Rows", "upBorder": "UI/RankingPanel/Rows/UpBorder",
              "downBorder": "UI/RankingPanel/Rows/DownBorder", "movingSpeed": travel / PASS_SECONDS}
    return obj("RankingPanel", components=[stretch(), image([0.05, 0.03, 0.12, 0.55], pointer=True), ranker], active=False,
               children=[
                   obj("Card", components=[rect((0, 20), (1000, 1320)), image(CARD, radius=60)]),
                   obj("Title", components=[rect((0, 560), (900, 140)), text("Ranking", 96, GOLD, shadow=True)]),
                   window,
                   player,
                   button("NextButton", "Next", (0, -560), (520, 150), "UIManager.WonScreenTransition", active=False),
               ])


def won_screen_parts():
    """Children added to the won screen: the multiplier label and the button that opens the wheel."""
    return [
        # Beside the earned diamonds (their label stands at 55 % of the screen's height).
        obj("Multiplier", components=[rect((310, 96), (240, 140)), text("X1", 90, GOLD, "left", shadow=True)], active=False),
        button("WheelButton", "Spin the wheel", (0, -200), (700, 160), "Popup.Open", target="UI/WheelPanel",
               also="UIManager.GiveRewardWithAd"),
    ]


def wheel_popup():
    """The backdrop behind pop-ups, and the wheel's panel over it."""
    backdrop = obj("PopupBackground", components=[rect(covering=True), image([0.02, 0.01, 0.06, 0.72], pointer=True)],
                   active=False)
    wheel = {"type": "SpinWheel", "spinBtn": "UI/WheelPanel/SpinButton", "closeBtn": "UI/WheelPanel/CloseButton",
             # Fast at first, a long slow run to the stop: 1 - (1 - t)^3.
             "easingCurve": [[0, 0, 3], [1, 1, 0]]}
    panel = obj("WheelPanel", components=[stretch(), {"type": "Popup", "backdrop": "UI/PopupBackground"}], active=False,
                children=[
                    obj("Card", components=[rect((0, 40), (1000, 1400)), image(CARD, radius=60)]),
                    obj("Title", components=[rect((0, 640), (900, 140)), text("Lucky wheel", 90, GOLD, shadow=True)]),
                    obj("Wheel", components=[rect((0, 40), (860, 860)), image(WHITE, "images/wheel.png"), wheel]),
                    obj("Pointer", components=[rect((0, 480), (96, 120)), image(WHITE, "images/wheel_pointer.png")]),
                    button("SpinButton", "Spin", (0, -480), (520, 150), "SpinWheel.Spin", target="UI/WheelPanel/Wheel"),
                    button("CloseButton", "Collect", (0, -480), (520, 150), "SpinWheel.DisableSpinPanel",
                           target="UI/WheelPanel/Wheel", active=False),
                ])
    return [backdrop, panel]


def countries():
    return obj("Countries", components=[{"type": "Countries", "flags": [f"{FLAGS_DIR}/{c}.png" for c in COUNTRY_CODES]}])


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
