"""Images loaded by bare name from the bundle root, plus the practice yard."""
from . import scenery, ui


def make(bundle):
    for index in range(len(scenery.STAGES)):
        bundle.jpeg("%d.jpg" % (index + 1), scenery.stage(index))
    bundle.jpeg("TrainingScene/TrainingSceneBg.jpg", scenery.practice_yard())
    bundle.jpeg("vs.jpg", scenery.versus_background())
    bundle.png("ready.png", ui.caption("READY", 200, 90, colour=ui.GOLD, size=56))
    bundle.png("fight.png", ui.caption("FIGHT!", 200, 90, colour=(255, 90, 60, 255), size=56))
    for stem, symbol in (("l", "music"), ("y", "sound")):
        bundle.png(stem + "1.png", ui.toggle_icon(symbol, True))
        bundle.png(stem + "2.png", ui.toggle_icon(symbol, False))
    bundle.png("play.png", ui.button_face("PLAY", 160, 64, (200, 70, 50, 255)))
    bundle.png("back.png", ui.button_face("BACK", 160, 64, (90, 90, 110, 255)))
    bundle.png("l.png", ui.empty_slot(100))
    bundle.png("muzhuang.png", ui.training_dummy())
    bundle.jpeg("shareicon.jpg", scenery.share_icon())
