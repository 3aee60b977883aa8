"""Small screen pieces: buttons, icons, bars, orbs, stars, panels, the digit strip and banners."""
import math

from .draw import Canvas, greyed, darker_and_shifted

GOLD = (255, 215, 80, 255)
WHITE = (255, 255, 255, 255)


def button_face(label, width, height, colour, round_face=False, text_size=None):
    canvas = Canvas(width, height)
    box = (2, 2, width - 2, height - 2)
    if round_face:
        canvas.ellipse(box, colour, outline=WHITE, width=3)
    else:
        canvas.rounded(box, min(width, height) // 4, colour, outline=WHITE, width=3)
    canvas.text((width / 2, height / 2), label, text_size or max(12, min(height // 2, 28)), max_width=width - 10)
    return canvas.result()


def button_states(face):
    """Normal, pressed and disabled images of one button."""
    return face, darker_and_shifted(face), greyed(face)


def toggle_icon(symbol, on):
    """The music ("music") or sound ("sound") switch, on or off."""
    canvas = Canvas(72, 72)
    canvas.ellipse((3, 3, 69, 69), (60, 120, 200, 255) if on else (90, 90, 100, 255), outline=WHITE, width=3)
    if symbol == "music":
        canvas.ellipse((20, 42, 34, 54), WHITE)
        canvas.ellipse((40, 38, 54, 50), WHITE)
        canvas.polygon([(30, 48), (34, 48), (34, 20), (30, 20)], WHITE)
        canvas.polygon([(50, 44), (54, 44), (54, 16), (50, 16)], WHITE)
        canvas.polygon([(30, 20), (54, 16), (54, 22), (30, 26)], WHITE)
    else:
        canvas.polygon([(18, 28), (28, 28), (40, 16), (40, 56), (28, 44), (18, 44)], WHITE)
        canvas.arc((34, 24, 54, 48), -60, 60, WHITE, 4)
    if not on:
        canvas.line([(14, 14), (58, 58)], (220, 40, 40, 255), 6)
    return canvas.result()


def bar(width, height, colour):
    canvas = Canvas(width, height)
    canvas.rounded((0, 0, width, height), height / 2, colour, outline=(30, 30, 30, 255), width=1.5)
    canvas.rounded((2, 2, width - 2, height / 2), height / 4, (255, 255, 255, 90))
    return canvas.result()


def orb(size, colour):
    canvas = Canvas(size, size)
    canvas.ellipse((1, 1, size - 1, size - 1), colour, outline=WHITE, width=2)
    canvas.ellipse((size * 0.25, size * 0.2, size * 0.5, size * 0.45), (255, 255, 255, 160))
    return canvas.result()


def star(size):
    canvas = Canvas(size, size)
    c, outer, inner = size / 2, size * 0.48, size * 0.2
    points = [(c + (outer if i % 2 == 0 else inner) * math.sin(i * math.pi / 5),
               c - (outer if i % 2 == 0 else inner) * math.cos(i * math.pi / 5)) for i in range(10)]
    canvas.polygon(points, (120, 80, 0, 255))
    inset = [(c + (x - c) * 0.85, c + (y - c) * 0.85) for x, y in points]
    canvas.polygon(inset, GOLD)
    return canvas.result()


def panel(width, height):
    canvas = Canvas(width, height)
    canvas.rounded((2, 2, width - 2, height - 2), 20, (30, 30, 50, 230), outline=GOLD, width=4)
    return canvas.result()


def caption(words, width, height, colour=(255, 255, 255, 255), backing=None, size=None):
    canvas = Canvas(width, height)
    if backing:
        canvas.rounded((1, 1, width - 1, height - 1), min(12, height // 3), backing)
    canvas.text((width / 2, height / 2), words, size or int(height * 0.55), fill=colour, max_width=width - 8)
    return canvas.result()


def digit_strip(cell_width=24, cell_height=32):
    """Cells "0" to "9" side by side, read by the character-map text."""
    canvas = Canvas(cell_width * 10, cell_height)
    for digit in range(10):
        canvas.text((cell_width * digit + cell_width / 2, cell_height / 2), str(digit), 26, fill=GOLD)
    return canvas.result()


def portrait_frame(size):
    """The placeholder shown where a portrait will be loaded."""
    canvas = Canvas(size, size)
    canvas.rounded((1, 1, size - 1, size - 1), 8, (40, 40, 60, 255), outline=GOLD, width=2)
    return canvas.result()


def pad(size):
    canvas = Canvas(size, size)
    canvas.ellipse((2, 2, size - 2, size - 2), (255, 255, 255, 60), outline=(255, 255, 255, 160), width=3)
    for points in ([(100, 12), (88, 30), (112, 30)], [(100, 188), (88, 170), (112, 170)],
                   [(12, 100), (30, 88), (30, 112)], [(188, 100), (170, 88), (170, 112)]):
        canvas.polygon([(x * size / 200, y * size / 200) for x, y in points], (255, 255, 255, 170))
    return canvas.result()


def knob(size):
    canvas = Canvas(size, size)
    canvas.ellipse((2, 2, size - 2, size - 2), (230, 230, 240, 220), outline=(80, 80, 100, 255), width=3)
    return canvas.result()


def empty_slot(size):
    canvas = Canvas(size, size)
    canvas.rounded((3, 3, size - 3, size - 3), 12, (0, 0, 0, 110), outline=(255, 255, 255, 200), width=3)
    canvas.text((size / 2, size / 2), "+", size // 2)
    return canvas.result()


def training_dummy():
    canvas = Canvas(96, 184)
    canvas.rounded((38, 20, 58, 184), 6, (140, 95, 55, 255))           # post
    canvas.rounded((18, 30, 78, 120), 20, (170, 120, 70, 255), outline=(90, 60, 30, 255), width=3)
    canvas.rounded((0, 60, 96, 74), 6, (120, 80, 45, 255))             # arms
    canvas.ellipse((28, 0, 68, 36), (180, 130, 80, 255), outline=(90, 60, 30, 255), width=3)
    canvas.rounded((20, 170, 76, 184), 4, (90, 60, 30, 255))           # foot block on the ground
    return canvas.result()
