"""Full-screen backgrounds: the four fight stages, the practice yard, the menu, versus and picker backdrops."""
from PIL import Image, ImageDraw

from .draw import Canvas, vertical_gradient, shade
from .rng import Rng

STAGE_WIDTH, SCREEN_WIDTH, HEIGHT = 2000, 800, 480
GROUND = 60  # the fighters' feet stand this far above the bottom edge

# name, sky top, sky bottom, far hills, near shapes, floor
STAGES = [
    ("dojo", (236, 214, 170), (250, 238, 205), (190, 160, 120), "pillars", (150, 100, 60)),
    ("bamboo", (150, 200, 170), (220, 240, 210), (100, 150, 110), "bamboo", (110, 90, 60)),
    ("rooftop", (70, 40, 90), (240, 140, 80), (90, 50, 80), "roofs", (70, 55, 60)),
    ("temple", (15, 20, 50), (50, 60, 110), (30, 35, 70), "lanterns", (55, 50, 60)),
]


def _hills(pen, rng, width, base, height, colour):
    points = [(0, HEIGHT)]
    for x in range(0, width + 80, 80):
        points.append((x, base - rng.uniform(0.3, 1.0) * height))
    points.append((width, HEIGHT))
    pen.polygon(points, fill=colour)


def _near_shapes(pen, rng, kind, width, colour):
    floor_top = HEIGHT - GROUND
    if kind == "pillars":
        for x in range(60, width, 260):
            pen.rectangle([x, 60, x + 34, floor_top], fill=shade(colour, 0.8))
        pen.rectangle([0, 40, width, 70], fill=shade(colour, 0.6))
    elif kind == "bamboo":
        for _ in range(70):
            x = rng.integer(0, width)
            pen.rectangle([x, 0, x + rng.integer(8, 16), floor_top], fill=shade(colour, rng.uniform(0.7, 1.1)))
    elif kind == "roofs":
        for x in range(0, width, 300):
            top = rng.integer(200, 300)
            pen.polygon([(x - 20, top + 30), (x + 150, top - 30), (x + 320, top + 30)], fill=shade(colour, 0.6))
            pen.rectangle([x, top + 30, x + 300, floor_top], fill=shade(colour, 0.8))
    elif kind == "lanterns":
        for x in range(100, width, 220):
            pen.line([(x, 0), (x, 120)], fill=(20, 20, 20), width=3)
            pen.ellipse([x - 20, 120, x + 20, 170], fill=(230, 80, 50))
        for x in range(0, width, 500):
            pen.rectangle([x + 40, 180, x + 80, floor_top], fill=(120, 30, 30))
            pen.rectangle([x + 380, 180, x + 420, floor_top], fill=(120, 30, 30))
            pen.rectangle([x + 10, 170, x + 450, 190], fill=(140, 35, 35))


def _floor(pen, width, colour):
    top = HEIGHT - GROUND
    pen.rectangle([0, top, width, HEIGHT], fill=colour)
    for x in range(0, width, 120):  # planks give a sense of scrolling
        pen.line([(x, top), (x - 40, HEIGHT)], fill=shade(colour, 0.8), width=2)
    pen.line([(0, top), (width, top)], fill=shade(colour, 0.6), width=3)


def stage(index):
    name, top, bottom, hills, near, floor = STAGES[index]
    rng = Rng(100 + index)
    image = vertical_gradient(STAGE_WIDTH, HEIGHT, top, bottom)
    pen = ImageDraw.Draw(image)
    _hills(pen, rng, STAGE_WIDTH, 300, 120, hills)
    _near_shapes(pen, rng, near, STAGE_WIDTH, hills)
    _floor(pen, STAGE_WIDTH, floor)
    return image


def practice_yard():
    rng = Rng(200)
    image = vertical_gradient(STAGE_WIDTH, HEIGHT, (140, 190, 235), (225, 240, 250))
    pen = ImageDraw.Draw(image)
    _hills(pen, rng, STAGE_WIDTH, 330, 90, (120, 160, 120))
    for x in range(0, STAGE_WIDTH, 40):  # a fence along the yard
        pen.rectangle([x, 330, x + 10, HEIGHT - GROUND], fill=(150, 110, 70))
    pen.rectangle([0, 350, STAGE_WIDTH, 360], fill=(130, 95, 60))
    _floor(pen, STAGE_WIDTH, (190, 160, 110))
    return image


def _title_screen(top, bottom, title, size, seed):
    rng = Rng(seed)
    image = vertical_gradient(SCREEN_WIDTH, HEIGHT, top, bottom)
    pen = ImageDraw.Draw(image)
    _hills(pen, rng, SCREEN_WIDTH, 420, 120, shade(bottom, 0.5))
    canvas = Canvas(SCREEN_WIDTH, 120)
    canvas.text((SCREEN_WIDTH / 2, 60), title, size, fill=(255, 220, 90, 255))
    image.alpha_composite(canvas.result(), (0, 40))
    return image


def menu_background():
    return _title_screen((30, 30, 70), (200, 90, 60), "KITE FIGHT", 72, 300)


def versus_background():
    image = _title_screen((60, 10, 10), (10, 10, 60), "VS", 96, 301)
    pen = ImageDraw.Draw(image)
    pen.polygon([(380, 0), (440, 0), (420, HEIGHT), (360, HEIGHT)], fill=(250, 230, 120))
    return image


def picker_backdrop():
    """The painted picker: portrait panel, team tray, preview plinth and headings."""
    image = vertical_gradient(SCREEN_WIDTH, HEIGHT, (40, 60, 100), (90, 60, 80))
    canvas = Canvas(SCREEN_WIDTH, HEIGHT)
    canvas.rounded((220, 55, 800, 260), 16, (0, 0, 0, 90))        # portrait panel (top-left origin)
    canvas.rounded((310, 275, 620, 365), 16, (0, 0, 0, 90))       # team tray
    canvas.ellipse((40, 310, 200, 350), (60, 40, 30, 200))        # plinth under the preview
    canvas.text((510, 30), "CHOOSE YOUR FIGHTER", 26)
    canvas.text((265, 320), "TEAM", 20, fill=(255, 220, 90, 255))
    image.alpha_composite(canvas.result())
    return image


def share_icon():
    canvas = Canvas(256, 256, (200, 60, 50, 255))
    canvas.ellipse((28, 28, 228, 228), (250, 220, 120, 255))
    canvas.text((128, 128), "KF", 96, fill=(200, 60, 50, 255), stroke=(255, 255, 255, 255))
    return canvas.result()
