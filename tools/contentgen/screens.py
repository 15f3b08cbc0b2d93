"""The screens of the play scene, as widgets on a 1080 x 1920 canvas: start, instructions, the
game overlay, options, fail, ranking and won, and the backdrop of pop-ups."""

FLAG_DIR = "/usr/share/iso-flags-png-320x240"  # Debian's iso-flags-png-320x240 (public domain)
# The flag choice of the start screen, in its order (the stored index counts in it).
FLAG_OPTIONS = [
    ("Argentina", "ar"), ("Australia", "au"), ("Brazil", "br"), ("Canada", "ca"), ("China", "cn"),
    ("Denmark", "dk"), ("Egypt", "eg"), ("Finland", "fi"), ("France", "fr"), ("Germany", "de"),
    ("Greece", "gr"), ("India", "in"), ("Ireland", "ie"), ("Italy", "it"), ("Japan", "jp"),
    ("Kenya", "ke"), ("Mexico", "mx"), ("Netherlands", "nl"), ("Nigeria", "ng"), ("Norway", "no"),
    ("Poland", "pl"), ("Portugal", "pt"), ("South Korea", "kr"), ("Spain", "es"), ("Sweden", "se"),
    ("Switzerland", "ch"), ("Turkey", "tr"), ("Ukraine", "ua"), ("United Kingdom", "gb"), ("United States", "us"),
]
# Flags the ranking table's anonymous rows draw from.
COUNTRY_CODES = [code for _, code in FLAG_OPTIONS] + [
    "at", "be", "cl", "co", "cz", "hu", "id", "il", "is", "nz", "pe", "ph", "ro", "sg", "th", "vn", "za"]

WHITE = [1, 1, 1, 1]
INK = [0.1, 0.12, 0.2, 1]
HINT = [0.45, 0.48, 0.58, 1]
PANEL = [0.09, 0.13, 0.3, 0.96]
FIELD = [1, 1, 1, 0.96]
DIM = [0, 0, 0, 0.55]
GREEN = [0.27, 0.78, 0.38, 1]
YELLOW = [1.0, 0.78, 0.2, 1]
BLUE = [0.25, 0.55, 0.95, 1]
RED = [0.9, 0.33, 0.3, 1]
SHADOW = [0, 0, 0, 0.5]


def flag(code):
    return f"{FLAG_DIR}/{code}.png"


def rect(pos=(0, 0), size=(100, 100), anchor=(0.5, 0.5), anchor_max=None, pivot=None, cover=False):
    r = {"type": "RectTransform", "anchorMin": list(anchor), "anchorMax": list(anchor_max or anchor),
         "anchoredPosition": list(pos), "sizeDelta": list(size)}
    if pivot is not None:
        r["pivot"] = list(pivot)
    if cover:
        r["isCoveringScreen"] = True
    return r


def stretch(inset=0):
    """Fills the parent, `inset` reference pixels in from each edge."""
    return rect((0, 0), (-2 * inset, -2 * inset), (0, 0), (1, 1))


def widget(name, transform, components=(), children=None, active=True):
    o = {"name": name}
    if not active:
        o["active"] = False
    o["components"] = [transform, *components]
    if children:
        o["children"] = children
    return o


def image(color, sprite=None, radius=0, softness=0, aspect=False, target=False):
    c = {"type": "Image", "color": color}
    if sprite:
        c["sprite"] = sprite
    if radius:
        c["cornerRadius"] = radius
    if softness:
        c["softness"] = softness
    if aspect:
        c["isPreservingAspect"] = True
    if target:
        c["isPointerTarget"] = True
    return c


def text(value, size=56, color=WHITE, align="center", valign="middle", wrap=False, shadow=None, source=None, fit=False):
    c = {"type": "TextLabel", "text": value, "fontSize": size, "color": color}
    if align != "center":
        c["alignment"] = align
    if valign != "middle":
        c["verticalAlignment"] = valign
    if wrap:
        c["isWrapping"] = True
    if fit:
        c["isFitting"] = True
    if shadow:
        c["shadowColor"] = shadow
    if source:
        c["textSource"] = source
    return c


def label(name, value, transform, active=True, **style):
    return widget(name, transform, [text(value, **style)], active=active)


def button(name, transform, operation, caption, color, size=64, target=None, radius=None, children=None):
    """A rounded button that calls `operation` ("Type.Operation") when tapped."""
    b = {"type": "Button", "onClick": operation}
    if target:
        b["target"] = target
    height = transform["sizeDelta"][1]
    kids = [label("Label", caption, stretch(), size=size, shadow=SHADOW)] if caption else []
    return widget(name, transform, [image(color, radius=radius if radius is not None else height / 2), b],
                  kids + (children or []))


def dim():
    """A dark veil over the whole screen that takes every press."""
    return widget("Dim", rect(cover=True), [image(DIM, target=True)])


def panel(size, children, pos=(0, 0)):
    return widget("Panel", rect(pos, size), [image(PANEL, radius=56)], children)


def start_screen():
    nickname = widget("NicknameField", rect((0, 115), (760, 130)), [
        image(FIELD, radius=40),
        {"type": "InputField", "textComponent": "UI/StartScreen/NicknameField/Text",
         "placeholder": "UI/StartScreen/NicknameField/Placeholder", "characterLimit": 16, "caretColor": INK},
    ], [
        label("Placeholder", "You", stretch(44), size=58, color=HINT, align="left", fit=True),
        label("Text", "", stretch(44), size=58, color=INK, align="left", fit=True),
    ])
    options = [{"text": name, "image": flag(code)} for name, code in FLAG_OPTIONS]
    flags = widget("FlagDropdown", rect((0, -105), (760, 130)), [
        image(FIELD, radius=40),
        {"type": "Dropdown", "options": options, "captionText": "UI/StartScreen/FlagDropdown/Label",
         "captionImage": "UI/StartScreen/FlagDropdown/Flag", "itemHeight": 120, "listHeight": 720, "fontSize": 50},
    ], [
        widget("Flag", rect((110, 0), (130, 98), (0, 0.5)), [image(WHITE, sprite=flag(FLAG_OPTIONS[0][1]), aspect=True)]),
        label("Label", FLAG_OPTIONS[0][0], rect((60, 0), (-260, -20), (0, 0), (1, 1)), size=54, color=INK, align="left"),
        label("Arrow", "\u25BE", rect((-70, 0), (80, 80), (1, 0.5)), size=64, color=HINT),
    ])
    # One centred column about 1100 units high, so that it fits a landscape screen's shorter
    # canvas as well as a phone's, and at most 800 wide for the narrowest phones (about 820
    # units). The corner buttons come first, so that the open flag list draws over them.
    return widget("StartScreen", stretch(), [], [
        button("OptionsButton", rect((190, 120), (300, 130), (0, 0)), "UIManager.OpenOptionsScreen", "Options", BLUE,
               size=52),
        button("ShopButton", rect((-190, 120), (300, 130), (1, 0)), "UIManager.OpenShopScene", "Shop", YELLOW, size=52),
        label("Title", "Tosstide", rect((0, 505), (800, 200)), size=140, color=YELLOW, shadow=SHADOW),
        label("Subtitle", "Throw, clear your boxes, win the race", rect((0, 345), (760, 110)), size=44, wrap=True,
              shadow=SHADOW),
        label("NicknameTitle", "Nickname", rect((0, 220), (760, 60)), size=46, align="left", shadow=SHADOW),
        nickname,
        label("FlagTitle", "Flag", rect((0, 0), (760, 60)), size=46, align="left", shadow=SHADOW),
        flags,
        button("PlayButton", rect((0, -330), (620, 190)), "GameManager.StartGame", "PLAY", GREEN, size=96),
        # Part of the start screen, so that the start of play puts it away with the rest.
        instruction_screen(),
    ])


def instruction_screen():
    # Shown on the first launch over the rest of the start screen; a tap anywhere puts it away.
    return widget("InstructionScreen", stretch(), [
        image(DIM, target=True), {"type": "Popup"},
        {"type": "Button", "onClick": "Popup.Close", "target": "UI/StartScreen/InstructionScreen"},
    ], [
        panel((800, 900), [
            label("Title", "How to play", rect((0, -110), (760, 110), (0.5, 1)), size=84, color=YELLOW),
            label("Hand", "\u261D", rect((0, 150), (200, 200)), size=170),
            label("Text", "Press, drag up and let go to throw a ball. Drop balls into your box to clear it; "
                  "clear every box of your route before the others do.",
                  rect((0, -110), (700, 380)), size=48, wrap=True),
            label("Hint", "Tap to go on", rect((0, 90), (760, 80), (0.5, 0)), size=46, color=HINT),
        ]),
    ], active=False)


RACER_COLORS = [YELLOW, [0.85, 0.3, 0.75, 1], [0.95, 0.6, 0.15, 1]]
RACER_ROW = 60


def racer_row(i):
    """A racer's name and how far along its route it is, filled by the race display."""
    return widget(f"Racer{i}", rect((0, -i * RACER_ROW), (0, RACER_ROW - 8), (0, 1), (1, 1), pivot=(0.5, 1)), [], [
        label("Name", "", rect((0, 0), (230, RACER_ROW), (0, 0.5), pivot=(0, 0.5)), size=38, align="left",
              shadow=SHADOW, fit=True),
        widget("Track", rect((125, 0), (-250, 24), (0, 0.5), (1, 0.5)), [image([0, 0, 0, 0.4], radius=12)], [
            widget("Fill", rect((0, 0), (0, 0), (0, 0), (0, 1)), [image(RACER_COLORS[i], radius=12)]),
        ]),
    ], active=False)


def popping(node):
    """The label swells and settles when the race starts (its screen is first shown)."""
    node["components"].append({"type": "ScalePop", "amount": 0.35, "seconds": 0.7, "isPlayedOnStart": True})
    return node


def counting(node):
    """The total runs up to each new value on screen; the label itself always holds it."""
    node["components"].append({"type": "CountUp", "seconds": 0.6, "isFirstValueCounted": False})
    return node


def game_screen():
    # The top bar: options at the left, the level beside it, the diamonds at the right; under
    # it the race. Anchored to the corners, so a narrow phone (about 820 units) still fits it.
    race = widget("Race", rect((40, -210), (740, 3 * RACER_ROW), (0, 1), pivot=(0, 1)),
                  [{"type": "RaceProgress", "rows": "UI/GameScreen/Race"}], [racer_row(i) for i in range(3)])
    return widget("GameScreen", stretch(), [], [
        button("OptionsButton", rect((105, -110), (130, 130), (0, 1)), "UIManager.OpenOptionsScreen", "\u2699", BLUE,
               size=80),
        popping(label("LevelText", "Level 1", rect((200, -110), (320, 110), (0, 1), pivot=(0, 0.5)), size=60,
                      align="left", shadow=SHADOW)),
        widget("DiamondObject", rect((-155, -110), (250, 110), (1, 1)), [], [
            widget("Pill", stretch(), [image([0, 0, 0, 0.45], radius=55)], [
                counting(label("Count", "0", rect((-30, 0), (150, 100), (1, 0.5), pivot=(1, 0.5)), size=58,
                               align="right")),
            ]),
            widget("Diamond", rect((55, 0), (80, 80), (0, 0.5)), [image(WHITE, sprite="images/diamond.png", aspect=True)]),
        ]),
        race,
        label("WaterRisingText", "The water is rising!", rect((0, -480), (-80, 100), (0, 1), (1, 1)), active=False,
              size=56, color=[0.6, 0.88, 1.0, 1], shadow=SHADOW),
    ], active=False)


# The options' two switches: a tick (on) and a close mark (off) each, on the switch's button.
OPTION_MARKS = {"audioTickBtn": "Sound/SoundTick", "audioCloseBtn": "Sound/SoundClose",
                "vibrationTickBtn": "Vibration/VibrationTick", "vibrationCloseBtn": "Vibration/VibrationClose"}


def option_marks_paths():
    return {field: f"UI/OptionsScreen/Panel/{path}" for field, path in OPTION_MARKS.items()}


def switch(name, caption, operation, y):
    marks = [
        widget(f"{name}Tick", rect((-80, 0), (110, 110), (1, 0.5)), [image(GREEN, radius=55)],
               [label("Mark", "\u2713", stretch(), size=76)]),
        widget(f"{name}Close", rect((-80, 0), (110, 110), (1, 0.5)), [image(RED, radius=55)],
               [label("Mark", "\u2717", stretch(), size=76)], active=False),
    ]
    row = widget(name, rect((0, y), (720, 150)), [image([1, 1, 1, 0.12], radius=40),
                                                  {"type": "Button", "onClick": operation}], [
        label("Label", caption, rect((-50, 0), (-200, 0), (0, 0), (1, 1)), size=60, align="left"),
        *marks,
    ])
    return row


def options_screen():
    return widget("OptionsScreen", stretch(), [], [
        dim(),
        panel((800, 900), [
            label("Title", "Options", rect((0, -110), (720, 110), (0.5, 1)), size=84, color=YELLOW),
            switch("Sound", "Sound", "OptionsManager.ChangeStatusOfSoundEffects", 110),
            switch("Vibration", "Vibration", "OptionsManager.ChangeStatusOfVibrationEffects", -80),
            button("CloseButton", rect((0, 130), (460, 140), (0.5, 0)), "UIManager.CloseOptionsScreen", "Close", BLUE),
        ]),
    ], active=False)


def earned_row(name, source=None):
    """"Diamonds earned" with the number between two diamonds, centred; `source` mirrors another
    row's number. "Amount" holds the exact number; "Count" shows it counting up."""
    amount = f"UI/WonScreen/Panel/DiamondContent/Amount" if source else f"UI/WonScreen/Panel/{name}/Amount"
    count = label("Count", "0", rect((0, -45), (400, 110)), size=96, shadow=SHADOW)
    count["components"].append({"type": "CountUp", "source": amount})
    return widget(name, rect((0, 60), (700, 220)), [], [
        label("Title", "Diamonds earned", rect((0, 55), (700, 80)), size=50, color=[0.8, 0.85, 1, 1]),
        label("Amount", "0", rect((0, -45), (400, 110)), size=96, color=[1, 1, 1, 0], source=source),
        count,
        widget("Diamond", rect((-250, -45), (90, 90)), [image(WHITE, sprite="images/diamond.png", aspect=True)]),
        widget("DiamondRight", rect((250, -45), (90, 90)), [image(WHITE, sprite="images/diamond.png", aspect=True)]),
    ])


def fail_screen():
    return widget("FailScreen", stretch(), [], [
        dim(),
        panel((800, 860), [
            label("Title", "Level failed", rect((0, -120), (720, 120), (0.5, 1)), size=92, color=RED, shadow=SHADOW),
            earned_row("EarnedDiamonds", source="UI/WonScreen/Panel/DiamondContent/Amount"),
            button("RetryButton", rect((0, 150), (560, 170), (0.5, 0)), "UIManager.OpenAgain", "Try again", GREEN,
                   size=76),
        ]),
    ], active=False)


def ranking_panel():
    # The table itself comes with the ranking; its next button leads on to the won screen.
    return widget("RankingPanel", stretch(), [], [
        dim(),
        panel((900, 1300), [
            label("Title", "Ranking", rect((0, -110), (800, 110), (0.5, 1)), size=84, color=YELLOW),
            widget("Table", rect((0, 40), (800, 900)), [image([1, 1, 1, 0.08], radius=36)]),
            button("NextButton", rect((0, 130), (460, 150), (0.5, 0)), "UIManager.WonScreenTransition", "Next", GREEN),
        ]),
    ], active=False)


def won_screen():
    return widget("WonScreen", stretch(), [], [
        dim(),
        panel((800, 1100), [
            label("Title", "Level complete!", rect((0, -120), (740, 120), (0.5, 1)), size=88, color=YELLOW,
                  shadow=SHADOW),
            earned_row("DiamondContent"),
            label("MultiplierText", "X2", rect((0, -120), (400, 100)), active=False, size=80, color=YELLOW,
                  shadow=SHADOW),
            # Where the prize wheel's button goes.
            widget("WheelButtonPlace", rect((0, 340), (600, 170), (0.5, 0))),
            button("NextButton", rect((0, 130), (460, 150), (0.5, 0)), "UIManager.OpenAgain", "Next", GREEN),
        ]),
    ], active=False)


def pause_screen():
    # Over everything; a tap anywhere goes on.
    return widget("PauseScreen", rect(cover=True), [
        image([0, 0, 0, 0.6], target=True), {"type": "Button", "onClick": "UIManager.ResumeGame"},
    ], [
        widget("Frame", stretch(), [], [
            label("Title", "Paused", rect((0, 80), (760, 200)), size=150, color=YELLOW, shadow=SHADOW),
            label("Hint", "Tap to go on", rect((0, -90), (760, 100)), size=64, shadow=SHADOW),
        ]),
    ], active=False)


def finish_banner():
    # After a lost race, over the view while the camera shows the winner.
    return widget("FinishBanner", rect((0, -330), (-80, 150), (0, 1), (1, 1)), [image([0, 0, 0, 0.45], radius=40)], [
        label("Text", "", stretch(20), size=72, color=YELLOW, shadow=SHADOW, fit=True),
    ], active=False)


def ui_object():
    """The canvas with every screen and the screen manager; drawn in this order, later on top."""
    manager = {
        "type": "UIManager",
        "waterRisingText": "UI/GameScreen/WaterRisingText",
        "multiplierText": "UI/WonScreen/Panel/MultiplierText",
        "diamondContent": "UI/WonScreen/Panel/DiamondContent",
        "rankingNextBtn": "UI/RankingPanel/Panel/NextButton",
        "flagsDropdown": "UI/StartScreen/FlagDropdown",
        "nicknameInputfield": "UI/StartScreen/NicknameField",
        "startScreen": "UI/StartScreen", "instructionScreen": "UI/StartScreen/InstructionScreen", "gameScreen": "UI/GameScreen",
        "optionsScreen": "UI/OptionsScreen", "failScreen": "UI/FailScreen", "wonScreen": "UI/WonScreen",
        "rankingTablePanel": "UI/RankingPanel", "pauseScreen": "UI/PauseScreen",
        "finishBanner": "UI/FinishBanner",
    }
    # A landscape screen shows the same screens 1400 units high: larger text than the portrait
    # column would give, and every panel still fits.
    canvas = {"type": "Canvas", "referenceResolution": [1080, 1920], "landscapeHeight": 1400}
    return {"name": "UI", "components": [canvas, manager], "children": [
        game_screen(),
        finish_banner(),
        start_screen(),
        fail_screen(),
        ranking_panel(),
        won_screen(),
        widget("PopupBackground", rect(cover=True), [image([0, 0, 0, 0.6], target=True)], active=False),
        widget("Popups", stretch()),
        options_screen(),
        pause_screen(),
    ]}


def countries_object():
    return {"name": "Countries", "components": [{"type": "Countries", "flags": [flag(c) for c in COUNTRY_CODES]}]}
