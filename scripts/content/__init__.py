"""Generator of the game's bundle: every image, layout, armature, map and sound under resources/."""
