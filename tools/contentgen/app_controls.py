"""The app's own controls, shown only where the surroundings offer them (the browser page):
full screen on the start screen, and in the options a panel for the saves (a note when the
browser may clear them, export and import of the progress)."""

from .rewards_screens import child
from .screens import BLUE, PANEL, SHADOW, button, image, label, rect, widget


def fullscreen_button():
    control = button("FullscreenButton", rect((-190, -110), (300, 110), (1, 1)), "AppControls.ToggleFullscreen",
                     "Full screen", BLUE, size=44)
    control["active"] = False
    return control


def saves_panel():
    return widget("SavesPanel", rect((0, -640), (860, 330)), [image(PANEL, radius=56)], [
        label("StorageNote", "", rect((0, -80), (760, 120), (0.5, 1)), size=40, wrap=True, shadow=SHADOW),
        button("ExportButton", rect((-200, 90), (340, 120), (0.5, 0)), "AppControls.ExportProgress", "Export", BLUE,
               size=52),
        button("ImportButton", rect((200, 90), (340, 120), (0.5, 0)), "AppControls.ImportProgress", "Import", BLUE,
               size=52),
    ], active=False)


def add_to_screens(ui):
    """Puts the controls into the screens' tree and their component on the canvas."""
    child(ui, "StartScreen")["children"].insert(0, fullscreen_button())
    child(ui, "OptionsScreen")["children"].append(saves_panel())
    ui["components"].append({"type": "AppControls", "fullscreenButton": "UI/StartScreen/FullscreenButton",
                             "savesPanel": "UI/OptionsScreen/SavesPanel",
                             "storageNote": "UI/OptionsScreen/SavesPanel/StorageNote"})
    return ui
