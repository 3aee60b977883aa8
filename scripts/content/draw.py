"""Drawing helpers: supersampled canvases, gradients and outlined text."""
from PIL import Image, ImageDraw, ImageFont

SUPERSAMPLE = 4
FONT_FILE = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"


class Canvas:
    """A transparent canvas drawn at four times the size and reduced smoothly at the end."""

    def __init__(self, width, height, background=(0, 0, 0, 0)):
        self.width, self.height = width, height
        self.image = Image.new("RGBA", (width * SUPERSAMPLE, height * SUPERSAMPLE), background)
        self.pen = ImageDraw.Draw(self.image)

    @staticmethod
    def _box(box):
        return [round(v * SUPERSAMPLE) for v in box]

    def rounded(self, box, radius, fill, outline=None, width=0):
        self.pen.rounded_rectangle(self._box(box), radius * SUPERSAMPLE, fill=fill, outline=outline,
                                   width=round(width * SUPERSAMPLE))

    def ellipse(self, box, fill, outline=None, width=0):
        self.pen.ellipse(self._box(box), fill=fill, outline=outline, width=round(width * SUPERSAMPLE))

    def polygon(self, points, fill):
        self.pen.polygon([(x * SUPERSAMPLE, y * SUPERSAMPLE) for x, y in points], fill=fill)

    def line(self, points, fill, width):
        self.pen.line([(x * SUPERSAMPLE, y * SUPERSAMPLE) for x, y in points], fill=fill,
                      width=round(width * SUPERSAMPLE), joint="curve")

    def arc(self, box, start, end, fill, width):
        self.pen.arc(self._box(box), start, end, fill=fill, width=round(width * SUPERSAMPLE))

    def text(self, centre, words, size, fill=(255, 255, 255, 255), stroke=(20, 20, 30, 255), max_width=None):
        """Outlined text centred on centre, made smaller when it would be wider than max_width."""
        font = ImageFont.truetype(FONT_FILE, size * SUPERSAMPLE)
        while max_width and size > 8 and font.getlength(words) > (max_width - size // 5) * SUPERSAMPLE:
            size -= 1
            font = ImageFont.truetype(FONT_FILE, size * SUPERSAMPLE)
        self.pen.text((centre[0] * SUPERSAMPLE, centre[1] * SUPERSAMPLE), words, font=font, fill=fill,
                      anchor="mm", stroke_width=max(2, size // 10) * SUPERSAMPLE, stroke_fill=stroke)

    def paste(self, image, at):
        big = image.resize((image.width * SUPERSAMPLE, image.height * SUPERSAMPLE), Image.NEAREST)
        self.image.alpha_composite(big, (at[0] * SUPERSAMPLE, at[1] * SUPERSAMPLE))

    def result(self):
        # Reduced premultiplied, so transparent edges do not darken.
        small = self.image.convert("RGBa").resize((self.width, self.height), Image.LANCZOS)
        return small.convert("RGBA")


def vertical_gradient(width, height, top, bottom):
    """An opaque image fading from colour top to colour bottom."""
    column = Image.new("RGB", (1, height))
    for y in range(height):
        t = y / max(1, height - 1)
        column.putpixel((0, y), tuple(round(a + (b - a) * t) for a, b in zip(top, bottom)))
    return column.resize((width, height)).convert("RGBA")


def shade(colour, factor):
    """The colour darker (factor < 1) or lighter (factor > 1), alpha kept."""
    rgb = [min(255, round(c * factor)) for c in colour[:3]]
    return tuple(rgb) + tuple(colour[3:])


def darker_and_shifted(image, shift=2):
    """The pressed look of a button: darker and moved down-right by a couple of pixels."""
    dark = Image.eval(image.convert("RGB"), lambda v: v * 7 // 10).convert("RGBA")
    dark.putalpha(image.getchannel("A"))
    pressed = Image.new("RGBA", image.size, (0, 0, 0, 0))
    pressed.alpha_composite(dark.crop((0, 0, image.width - shift, image.height - shift)), (shift, shift))
    return pressed


def greyed(image):
    """The disabled look of a button: grey at half opacity."""
    grey = image.convert("LA").convert("RGBA")
    grey.putalpha(image.getchannel("A").point(lambda a: a // 2))
    return grey
