"""The nine screen layout files, with the widget names, classes and touch settings the game looks up.

Every image a layout shows is a file of its own folder (paths are resolved against the layout's folder,
so shared pictures are copied rather than reached through "..")."""
from . import ui


WIDTH, HEIGHT = 800, 480


class Screen:
    """One layout file being made: its folder, its images and its widget tree."""

    def __init__(self, bundle, folder, name):
        self.bundle, self.folder, self.name = bundle, folder, name
        self.images = {}

    def image(self, file, picture):
        if file not in self.images:
            self.images[file] = picture
            write = self.bundle.jpeg if file.endswith(".jpg") else self.bundle.png
            write(self.folder + "/" + file, picture)
        return {"path": file, "plistFile": "", "resourceType": 0}

    def write(self, root):
        self.bundle.json(self.folder + "/" + self.name + "_1.ExportJson", {
            "version": "1.6.0.0", "textures": [], "designWidth": WIDTH, "designHeight": HEIGHT,
            "widgetTree": root, "animation": {"actionlist": []}})


def _node(classname, name, options, children=()):
    return {"classname": classname, "name": name, "children": list(children), "options": options}


def _common(name, x, y, width, height, touch=False, anchor=(0.5, 0.5), visible=True):
    return {"name": name, "x": x, "y": y, "width": width, "height": height,
            "anchorPointX": anchor[0], "anchorPointY": anchor[1], "touchAble": touch, "visible": visible}


def root(children, overlay=False):
    """The full-screen root: transparent for screens, a dark touch-swallowing veil for overlays."""
    options = _common("root", 0, 0, WIDTH, HEIGHT, touch=overlay, anchor=(0, 0))
    if overlay:
        options.update({"colorType": 1, "bgColorR": 0, "bgColorG": 0, "bgColorB": 0, "bgColorOpacity": 150})
    else:
        options["colorType"] = 0
    return _node("Layout", "root", options, children)


def panel(name, x, y, width, height, background=None, children=(), anchor=(0.5, 0.5)):
    options = _common(name, x, y, width, height, anchor=anchor)
    options["colorType"] = 0
    if background:
        options["backGroundImageData"] = background
    return _node("Layout", name, options, children)


def image_view(screen, name, file, picture, x, y, size=None, visible=True):
    """An image at its own size, or fitted to size when one is given."""
    width, height = size or picture.size
    options = _common(name, x, y, width, height, visible=visible)
    options.update({"ignoreSize": size is None, "fileNameData": screen.image(file, picture)})
    return _node("ImageView", name, options)


def button(screen, name, face, x, y, file=None):
    normal, pressed, disabled = ui.button_states(face)
    stem = (file or name + ".png")[:-4]
    options = _common(name, x, y, face.width, face.height, touch=True)
    options.update({"ignoreSize": True,
                    "normalData": screen.image(stem + ".png", normal),
                    "pressedData": screen.image(stem + "_p.png", pressed),
                    "disabledData": screen.image(stem + "_d.png", disabled)})
    return _node("Button", name, options)


def loading_bar(screen, name, file, picture, x, y, direction):
    options = _common(name, x, y, picture.width, picture.height)
    options.update({"textureData": screen.image(file, picture), "direction": direction, "percent": 100})
    return _node("LoadingBar", name, options)


def text_atlas(screen, name, x, y):
    digits = ui.digit_strip()
    options = _common(name, x, y, digits.width // 10, digits.height)
    options.update({"charMapFileData": screen.image("digits.png", digits), "stringValue": "0",
                    "itemWidth": 24, "itemHeight": 32, "startCharMap": "0"})
    return _node("TextAtlas", name, options)


# The screens.

def main_menu(bundle, menu_background):
    s = Screen(bundle, "MainScene", "MainScene")
    s.write(root([
        image_view(s, "bg", "menu_bg.jpg", menu_background, 400, 240),
        button(s, "start", ui.button_face("START", 240, 72, (200, 70, 50, 255)), 400, 230),
        button(s, "challenge", ui.button_face("CHALLENGE", 240, 72, (60, 110, 190, 255)), 400, 140),
        button(s, "bgMusic", ui.toggle_icon("music", True), 660, 430, file="l1.png"),
        button(s, "sound", ui.toggle_icon("sound", True), 745, 430, file="y1.png"),
    ]))


# Bottom-left rectangles of the eight direction areas inside the 200 x 200 pad, in tag order.
PAD_AREAS = [("up", 62, 138, 76, 62), ("down", 62, 0, 76, 62), ("right", 138, 62, 62, 76),
             ("left", 0, 62, 62, 76), ("right_up", 138, 138, 62, 62), ("right_down", 138, 0, 62, 62),
             ("left_up", 0, 138, 62, 62), ("left_down", 0, 0, 62, 62)]


def controls(bundle):
    s = Screen(bundle, "ControllerScene", "ControllerScene")
    areas = [panel(name, x, y, w, h, anchor=(0, 0)) for name, x, y, w, h in PAD_AREAS]
    knob = image_view(s, "yuan", "knob.png", ui.knob(80), 100, 100)
    pad = panel("moveBg", 30, 20, 200, 200, background=s.image("pad.png", ui.pad(200)),
                children=[knob] + areas, anchor=(0, 0))
    attack = lambda name, label, colour, x, y: button(
        s, name, ui.button_face(label, 90, 90, colour, round_face=True, text_size=17), x, y)
    s.write(root([
        pad,
        attack("qingji", "LIGHT", (60, 150, 220, 230), 540, 70),
        attack("zhongji", "HEAVY", (210, 70, 60, 230), 640, 70),
        attack("ti", "KICK", (230, 150, 40, 230), 690, 165),
        attack("fangyu", "GUARD", (90, 170, 90, 230), 740, 70),
        button(s, "fight", ui.button_face("FIGHT", 160, 64, (200, 50, 50, 255)), 700, 430),
        image_view(s, "introduce", "introduce.png",
                   ui.caption("PRACTICE - press FIGHT when ready", 420, 48, backing=(0, 0, 0, 140), size=20),
                   400, 440),
        image_view(s, "guideMoveIntroduce", "guide_move.png",
                   ui.caption("drag: move, up jump, down crouch", 240, 64, backing=(0, 0, 0, 160), size=14),
                   150, 265),
        image_view(s, "guideAtkIntroduce", "guide_attack.png",
                   ui.caption("double-tap forward, then LIGHT/HEAVY", 240, 64, backing=(0, 0, 0, 160), size=13),
                   640, 260),
    ]))


def fight_hud(bundle):
    s = Screen(bundle, "FightScene", "FightScene")
    frame = ui.portrait_frame(64)
    hp, mp, full = ui.bar(280, 18, (220, 50, 50, 255)), ui.bar(200, 10, (60, 140, 240, 255)), ui.orb(22, (80, 170, 255, 255))
    pause_face = ui.button_face("II", 48, 48, (70, 70, 90, 255))
    s.write(root([
        image_view(s, "touxiang1", "frame.png", frame, 42, 438, size=(64, 64)),
        image_view(s, "touxiang2", "frame.png", frame, 758, 438, size=(64, 64)),
        loading_bar(s, "playerHp", "hp_bar.png", hp, 224, 450, 0),
        loading_bar(s, "AIHp", "hp_bar.png", hp, 576, 450, 1),
        loading_bar(s, "playerMp", "mp_bar.png", mp, 184, 428, 0),
        loading_bar(s, "AIMp", "mp_bar.png", mp, 616, 428, 1),
        image_view(s, "playerMpFull1", "mp_full.png", full, 300, 428),
        image_view(s, "playerMpFull2", "mp_full.png", full, 324, 428),
        image_view(s, "AIMpFull1", "mp_full.png", full, 500, 428),
        image_view(s, "AIMpFull2", "mp_full.png", full, 476, 428),
        button(s, "pause", pause_face, 400, 446),
        image_view(s, "comboPicture", "combo.png", ui.caption("COMBO", 120, 36, colour=ui.GOLD), 90, 360),
        text_atlas(s, "comboNum", 90, 322),
    ]))


def _overlay(s, title, widgets):
    return root([image_view(s, "panel", "panel.png", ui.panel(420, 320), 400, 240),
                 image_view(s, "title", "title.png", ui.caption(title, 320, 56, colour=ui.GOLD), 400, 360)]
                + widgets, overlay=True)


def _wide_button(s, name, label, x, y):
    return button(s, name, ui.button_face(label, 200, 60, (60, 110, 190, 255)), x, y)


def pause(bundle):
    s = Screen(bundle, "PauseLayer", "PauseLayer")
    s.write(_overlay(s, "PAUSED", [_wide_button(s, "resume", "RESUME", 400, 235),
                                   _wide_button(s, "menu", "MENU", 400, 155)]))


STAR_SPOTS = [(320, 290), (400, 300), (480, 290)]


def _stars(s):
    picture = ui.star(80)
    return [image_view(s, "stars%d" % (i + 1), "star.png", picture, x, y) for i, (x, y) in enumerate(STAR_SPOTS)]


def results(bundle):
    def screen(kind, title, widgets):
        s = Screen(bundle, "EndScene/" + kind, kind)
        s.write(_overlay(s, title, widgets(s)))

    screen("ChallengeFailure", "DEFEATED", lambda s: [
        image_view(s, "gameOver", "game_over.png", ui.caption("GAME OVER", 300, 60, colour=(255, 80, 60, 255)), 400, 290),
        image_view(s, "youLost", "you_lost.png", ui.caption("YOU LOST", 300, 60, colour=(255, 160, 60, 255)), 400, 290),
        _wide_button(s, "continue", "CONTINUE", 400, 130)])
    screen("ChallengePass", "LEVEL CLEARED", lambda s: _stars(s) + [
        image_view(s, "unlockHero1", "unlock.png", ui.portrait_frame(100), 350, 200),
        image_view(s, "unlockHero2", "unlock.png", ui.portrait_frame(100), 450, 200),
        _wide_button(s, "continue", "CONTINUE", 400, 120)])
    screen("ChallengeWin", "YOU WIN", lambda s: _stars(s) + [
        text_atlas(s, "comboNum", 400, 200),
        _wide_button(s, "continue", "CONTINUE", 400, 130)])
    screen("NormalFailure", "YOU LOST", lambda s: [
        _wide_button(s, "restart", "RESTART", 400, 250),
        _wide_button(s, "menu", "MENU", 400, 160)])
    screen("NormalWin", "YOU WIN", lambda s: _stars(s) + [
        text_atlas(s, "comboNum", 400, 200),
        _wide_button(s, "menu", "MENU", 400, 130)])


def make(bundle, menu_background):
    main_menu(bundle, menu_background)
    controls(bundle)
    fight_hud(bundle)
    pause(bundle)
    results(bundle)
