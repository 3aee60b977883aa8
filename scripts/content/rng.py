"""A tiny seeded generator (xorshift32), so the bundle never depends on Python's own random module."""


class Rng:
    def __init__(self, seed):
        self.state = (seed * 2654435761 + 1) & 0xFFFFFFFF or 1

    def next(self):
        x = self.state
        x ^= (x << 13) & 0xFFFFFFFF
        x ^= x >> 17
        x ^= (x << 5) & 0xFFFFFFFF
        self.state = x
        return x

    def uniform(self, low=0.0, high=1.0):
        return low + (high - low) * (self.next() / 4294967296.0)

    def integer(self, low, high):
        """An integer in low..high, both included."""
        return low + self.next() % (high - low + 1)
